// The shared move stack of the search and its per-ply end marks: the moves
// of ply p are move_list_end[p - 1] .. move_list_end[p] - 1.
#pragma once

#include "core/types.h"

// Upper bound on the pseudo-legal moves of one position as the capture and
// non-capture generators produce them (evasions are a subset). A side has at
// most nine queens (27 moves each at best), two rooks (14), two bishops (13),
// two knights (8) and a king (8 plus two castling moves); any pawn that has
// not promoted has at most 12 moves (three destinations times four
// promotion pieces), fewer than the queen it could become. So no position
// yields more than 9 * 27 + 2 * 14 + 2 * 13 + 2 * 8 + 10 = 323 moves, well
// above the 218 legal moves of the richest known position.
constexpr int MAX_MOVES_PER_POSITION = 9 * 27 + 2 * 14 + 2 * 13 + 2 * 8 + 10;

// One full list for every ply from 1 to MAXPLY: no line of the search or of
// perft can run the stack over, whatever the positions on it.
constexpr int MOVE_LIST_SIZE = MAXPLY * MAX_MOVES_PER_POSITION;

extern Move move_list[MOVE_LIST_SIZE];
// move_list_end[0] is the start of move_list.
extern Move* move_list_end[PLY_SLOTS];
