// Draw tests on the repetition lists: inside the search and at game level.
#pragma once

#include "core/position.h"

// Neither side can mate: no pawns, and at most one minor piece, or two
// knights, each.
bool no_mating_material(const Position& p);

// 1 when the position at ply (wtm to move there) is a draw by insufficient
// material or repeats an earlier position; enters the position in the
// repetition list of the side to move.
int repetition_check(Position& pos, int ply, int wtm);

// Whether the game position with wtm to move is drawn: its third
// occurrence, or the fifty-move rule.
enum GameDraw : int { NOT_DRAWN = 0, DRAW_BY_REPETITION = 1, DRAW_BY_FIFTY_MOVES = 2 };
GameDraw draw_check(const Position& pos, int wtm);
