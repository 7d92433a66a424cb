// Sliding-piece attack lookups over the rotated occupancy bitboards: each
// line's six inner squares form a pattern that indexes compressed tables.
#pragma once

#include "core/position.h"
#include "core/tables.h"

struct DiagInfo {
  const Bitboard* r45_attacks;  // first attack set of the square, a1-h8 diagonal
  const uint8_t* r45_mobility;  // first mobility count
  const uint8_t* r45_index;     // occupancy_index row of the square's position
  uint8_t r45_shift;
  uint8_t r45_mask;
  uint8_t l45_shift;
  uint8_t l45_mask;
  const uint8_t* l45_index;
  const uint8_t* l45_mobility;
  const Bitboard* l45_attacks;
};

extern uint8_t occupancy_index[8][64];
extern uint8_t reverse_6[64];
extern uint8_t rank_attack_bytes[8][12];
extern Bitboard file_attack_sets[8][12];
extern uint8_t mobility_8[8][12];
extern uint8_t mobility_1[1], mobility_2[2], mobility_3[5], mobility_4[10], mobility_5[18],
    mobility_6[30], mobility_7[47];
extern Bitboard diag_attacks_r45_table[296];
extern Bitboard diag_attacks_l45_table[296];
extern DiagInfo diag_info[64];

extern const int pattern_count[9][8];
extern const int pattern_total[8];
extern const int diag_base_l45[64];
extern const int diag_base_r45[64];

// Builds the tables above; run by initialize_tables after the rays.
void initialize_sliding_tables();

// A 64-bit shift by the stored amount reads the same bits as the 32-bit-half
// rule: every diagonal lies inside one half and the mask keeps only its inner
// squares. Masking the shift with 63 keeps the wrapped shifts of the short
// diagonals (whose mask is 0) defined.
inline Bitboard rank_attacks(const Position& pos, int s) {
  int r = rank_of(s), f = file_of(s);
  Bitboard occupied = pos.w_occupied | pos.b_occupied;
  int pattern = (occupied >> (57 - 8 * r)) & 63;
  return Bitboard(rank_attack_bytes[f][occupancy_index[f][pattern]]) << (56 - 8 * r);
}

inline Bitboard file_attacks(const Position& pos, int s) {
  int r = rank_of(s), f = file_of(s);
  int pattern = (pos.occupied_rl90 >> (57 - 8 * f)) & 63;
  return file_attack_sets[r][occupancy_index[r][pattern]] << (7 - f);
}

inline Bitboard rook_attacks(const Position& pos, int s) {
  return rank_attacks(pos, s) | file_attacks(pos, s);
}

inline int diag_pattern_r45(const Position& pos, const DiagInfo& d) {
  return (pos.occupied_rr45 >> (d.r45_shift & 63)) & d.r45_mask;
}

inline int diag_pattern_l45(const Position& pos, const DiagInfo& d) {
  return (pos.occupied_rl45 >> (d.l45_shift & 63)) & d.l45_mask;
}

inline Bitboard diag_attacks_r45(const Position& pos, int s) {
  const DiagInfo& d = diag_info[s];
  return d.r45_attacks[d.r45_index[diag_pattern_r45(pos, d)]];
}

inline Bitboard diag_attacks_l45(const Position& pos, int s) {
  const DiagInfo& d = diag_info[s];
  return d.l45_attacks[d.l45_index[diag_pattern_l45(pos, d)]];
}

inline Bitboard bishop_attacks(const Position& pos, int s) {
  return diag_attacks_r45(pos, s) | diag_attacks_l45(pos, s);
}

inline Bitboard queen_attacks(const Position& pos, int s) {
  return bishop_attacks(pos, s) | rook_attacks(pos, s);
}

inline int diag_mobility_r45(const Position& pos, int s) {
  const DiagInfo& d = diag_info[s];
  return d.r45_mobility[d.r45_index[diag_pattern_r45(pos, d)]];
}

inline int diag_mobility_l45(const Position& pos, int s) {
  const DiagInfo& d = diag_info[s];
  return d.l45_mobility[d.l45_index[diag_pattern_l45(pos, d)]];
}
