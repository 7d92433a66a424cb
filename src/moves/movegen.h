// Move generators for the side to move in the global position: captures
// (with queen promotions), non-captures (with castling and under-promotions)
// and check evasions. Each writes at list and returns the end of its moves.
#pragma once

#include "core/position.h"
#include "core/sliding.h"
#include "core/tables.h"

Move* generate_captures(const Position& pos, int ply, int wtm, Move* list);
Move* generate_noncaptures(const Position& pos, int ply, int wtm, Move* list);
// Precondition: side wtm is in check.
Move* generate_evasions(const Position& pos, int ply, int wtm, Move* list);

// 1 when side wtm can play move in p at ply as far as piece placement, paths
// and castling go (not whether it leaves its king in check): the test of a
// stored move (the table's, a killer, a remembered line) before it is played.
int valid_move(const Position& p, int ply, int wtm, Move move);

// Squares strictly between a checking slider and the king; dir is
// direction[checker][king], and 0 (pawn, knight, no line) gives none.
inline Bitboard interpose_squares(int dir, int king, int checker) {
  return dir ? squares_between[checker][king] : 0;
}

// 1 when the piece of side wtm on square is pinned against its own king.
inline int pinned(const Position& pos, int wtm, int square) {
  const Position& p = pos;
  int king = wtm ? p.white_king : p.black_king;
  int dir = direction[square][king];
  Bitboard line;
  Bitboard sliders;
  Bitboard enemy = wtm ? p.b_occupied : p.w_occupied;
  switch (dir < 0 ? -dir : dir) {
    case 1:
      line = rank_attacks(pos, square);
      sliders = p.rooks_queens;
      break;
    case 8:
      line = file_attacks(pos, square);
      sliders = p.rooks_queens;
      break;
    case 7:
      line = diag_attacks_l45(pos, square);
      sliders = p.bishops_queens;
      break;
    case 9:
      line = diag_attacks_r45(pos, square);
      sliders = p.bishops_queens;
      break;
    default:
      return 0;
  }
  return (line & set_mask[king]) && (line & sliders & enemy);
}
