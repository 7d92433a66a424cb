// The value of a drawn position from the program's side: the operator's
// draw score lowered by a contempt that depends on the phase of the game and
// on the opponent's clock.
#pragma once

#include "core/position.h"
#include "eval/eval_state.h"

// The draw value of e's inputs: default_draw_score, lowered by the contempt
// unless plain_draw_score is set. Without a known clock the clocks count as
// plentiful (no clock contempt).
int draw_score(const Evaluation& e);

// 1 when p is a pawnless ending that the search already scores as a draw
// (value equals draw_score(e)): equal piece weights, or both at most 4.
int draw_is_likely(const Position& p, const Evaluation& e, int value);
