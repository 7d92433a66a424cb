// The sizes of a move stack: the list of one position, and one list for
// every ply (each search context holds such a stack).
#pragma once

#include "core/types.h"

// Upper bound on the pseudo-legal moves of one position as the capture and
// non-capture generators produce them (evasions are a subset). setboard
// accepts no more material than a game can reach: besides the king, a side
// has its queen, two rooks, two bishops, two knights and eight pawns, each
// of which may have promoted. A queen has at most 27 moves, a rook 14, a
// bishop 13, a knight 8, a king 8 plus two castling moves, and a pawn at
// most 12 (three destinations times four promotion pieces), fewer than the
// queen it could become. So no position yields more than
// 9 * 27 + 2 * 14 + 2 * 13 + 2 * 8 + 10 = 323 moves, well above the 218
// legal moves of the richest known position.
constexpr int MAX_MOVES_PER_POSITION = 9 * 27 + 2 * 14 + 2 * 13 + 2 * 8 + 10;

// One full list for every ply from 1 to MAXPLY: no line of the search or of
// perft can run the stack over, whatever the positions on it.
constexpr int MOVE_LIST_SIZE = MAXPLY * MAX_MOVES_PER_POSITION;
