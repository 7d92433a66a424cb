// Draw tests on the repetition lists: inside the search and at game level.
#pragma once

#include "core/position.h"

// 1 when the position at ply (wtm to move there) is a draw by insufficient
// material or repeats an earlier position; enters the position in the
// repetition list of the side to move.
int repetition_check(Position& pos, int ply, int wtm);

// For the game position with wtm to move: 1 = third occurrence of the
// position, 2 = fifty-move rule, 0 = neither.
int draw_check(const Position& pos, int wtm);
