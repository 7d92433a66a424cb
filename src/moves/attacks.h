// Attack tests on a position and the static exchange evaluator.
#pragma once

#include "core/position.h"
#include "core/sliding.h"
#include "core/tables.h"

// Material value of each signed piece code -7..7 (the same for both
// colours); piece_values[code] may be indexed with a negative code.
inline constexpr int piece_value_table[15] = {
    QUEEN_VALUE, ROOK_VALUE,   BISHOP_VALUE, 0, KING_VALUE,   KNIGHT_VALUE, PAWN_VALUE, 0,
    PAWN_VALUE,  KNIGHT_VALUE, KING_VALUE,   0, BISHOP_VALUE, ROOK_VALUE,   QUEEN_VALUE};
inline constexpr const int* piece_values = piece_value_table + 7;

// Squares attacked by the piece on square (empty set for an empty square);
// wtm picks the pawn direction (1 = White).
inline Bitboard attacks_from(const Position& pos, int square, int wtm) {
  switch (pos.board[square] < 0 ? -pos.board[square] : pos.board[square]) {
    case PAWN:
      return wtm ? w_pawn_attacks[square] : b_pawn_attacks[square];
    case KNIGHT:
      return knight_attacks[square];
    case KING:
      return king_attacks[square];
    case BISHOP:
      return bishop_attacks(pos, square);
    case ROOK:
      return rook_attacks(pos, square);
    case QUEEN:
      return queen_attacks(pos, square);
    default:
      return 0;
  }
}

// The squares the pawns of one colour (wtm 1: White) attack.
inline Bitboard pawn_attack_set(Bitboard pawns, int wtm) {
  // Square s is bit 63 - s: White's captures go to s + 7 and s + 9.
  return wtm ? ((pawns & mask_not_a_file) >> 7) | ((pawns & mask_not_h_file) >> 9)
             : ((pawns & mask_not_h_file) << 7) | ((pawns & mask_not_a_file) << 9);
}

// Every piece of either colour that attacks square.
inline Bitboard attacks_to(const Position& pos, int square) {
  const Position& p = pos;
  return ((p.w_knight | p.b_knight) & knight_attacks[square]) |
         (p.w_pawn & b_pawn_attacks[square]) | (p.b_pawn & w_pawn_attacks[square]) |
         (p.bishops_queens & bishop_attacks(pos, square)) |
         (p.rooks_queens & rook_attacks(pos, square)) |
         ((set_mask[p.white_king] | set_mask[p.black_king]) & king_attacks[square]);
}

// 1 when side (1 = White) attacks square. The cheap single-lookup tests come
// first; a slider lookup is done only when a slider of the side stands on
// one of the square's lines at all.
inline int attacked(const Position& pos, int square, int side) {
  const Position& p = pos;
  if (side) {
    if (b_pawn_attacks[square] & p.w_pawn) return 1;
    if (knight_attacks[square] & p.w_knight) return 1;
    Bitboard diagonal = p.bishops_queens & p.w_occupied;
    if ((bishop_attacks_empty[square] & diagonal) && (bishop_attacks(pos, square) & diagonal))
      return 1;
    Bitboard straight = p.rooks_queens & p.w_occupied;
    if ((rook_attacks_empty[square] & straight) && (rook_attacks(pos, square) & straight)) return 1;
    return (king_attacks[square] & set_mask[p.white_king]) != 0;
  }
  if (w_pawn_attacks[square] & p.b_pawn) return 1;
  if (knight_attacks[square] & p.b_knight) return 1;
  Bitboard diagonal = p.bishops_queens & p.b_occupied;
  if ((bishop_attacks_empty[square] & diagonal) && (bishop_attacks(pos, square) & diagonal))
    return 1;
  Bitboard straight = p.rooks_queens & p.b_occupied;
  if ((rook_attacks_empty[square] & straight) && (rook_attacks(pos, square) & straight)) return 1;
  return (king_attacks[square] & set_mask[p.black_king]) != 0;
}

// 1 when the king of side (1 = White) stands attacked by the other side.
inline int king_in_check(const Position& pos, int side) {
  return attacked(pos, side ? pos.white_king : pos.black_king, 1 - side);
}

// Expected material gain for side wtm when its piece on from captures on to
// and both sides go on recapturing there while it pays.
int static_exchange(const Position& pos, int from, int to, int wtm);

// attackers plus the slider standing behind square as seen from the target
// along dir (the step from the target towards square).
Bitboard exchange_xray(const Position& pos, Bitboard attackers, int square, int dir);

// The least valuable piece of side in attackers (pawn, knight, bishop, rook,
// queen, king; the lowest square within a type), or 64 when side has none.
int least_valuable_attacker(const Position& pos, Bitboard attackers, int side);
