// Passed pawns beyond their rank value: advance scaled by the defender's
// material, king escort, blockade, connected pairs, pawn races against a
// side without pieces, and outside passed pawns. All White-relative.
#pragma once

#include "core/position.h"
#include "eval/eval_state.h"

int evaluate_passed_pawns(const Position& pos, Evaluation& e);
int evaluate_pawn_race(const Position& pos, Evaluation& e, int wtm);
int evaluate_outside_passed(const Position& pos, Evaluation& e);

// 1 when the king k of the side with the pawn has the opposition against
// the defending king d; mover = 1 when k's side is to move.
int has_opposition(int mover, int k, int d);

// Advance bonus per rank, by the defender's piece weight (0..19).
extern const int passed_scale[20];
// Own king next to a passed pawn, by the rank from the owner's view.
extern const int king_escort_bonus[8];
// Outside passed pawn by the defender's piece weight; entry 20 holds for
// every weight of 20 or more.
extern const int outside_passed_value[21];
// outside_passed_value of any piece weight.
int outside_passed_for_weight(int weight);
