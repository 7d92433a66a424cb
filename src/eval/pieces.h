// Terms that depend on pieces and kings: trapped bishops, king safety,
// development in the opening, and the piece terms of kings, knights,
// bishops, the bishop pair, rooks and queens. All White-relative.
#pragma once

#include "core/position.h"
#include "eval/eval_state.h"

// Bishops on a7/h7 (a2/h2) shut in by a pawn: 1500 each.
int evaluate_trapped_bishops(const Position& pos, const Evaluation& e);

// Sets king_danger_w and king_danger_b and returns the combined king-safety
// term. It applies only when both piece weights exceed 13; otherwise both
// counts are 0 and so is the result.
int evaluate_king_safety(const Position& pos, Evaluation& e);

// Development, castling and centre pawns at the node of ply (opening only);
// position_status[1] holds the castling states of the search root.
int evaluate_development(const Position& pos, Evaluation& e, int ply);

// Kings, knights, bishops, bishop pair, rooks and queens, in that order.
int evaluate_pieces(const Position& pos, Evaluation& e);

// The designed square table of a piece type (KNIGHT, BISHOP, ROOK, QUEEN; KING gives
// the end-game king table), indexed by square; both colours read it by the
// square itself. nullptr for any other code.
const int* piece_square_table(int piece);
