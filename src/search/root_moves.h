// The root move list: every legal move of the root position, scored and
// sorted, with the easy-move test.
#pragma once

struct SearchContext;

#include "core/position.h"
#include "core/types.h"

// Builds the list at move_list_end[0] .. move_list_end[1] and sets easy_move.
void generate_root_moves(SearchContext& c, int wtm);

// Keeps the lists generate_root_moves builds to the legal moves among moves
// (a client's "searchmoves"; at most ROOT_MOVES of them count), in the order
// of their scores. When none of them is legal, or count is 0, the lists hold
// every legal move again.
void restrict_root_moves(const Move* moves, int count);

// The material side can win by a capture sequence against the piece on
// square (0 when side does not attack it); may be negative: the static
// exchange of its least valuable attacker's capture.
int hanging_value(const Position& p, int square, int side);

// Puts opponent_last_move and the restriction back to their start-up values.
void reset_root_moves();
