// Compressed sliding-piece attack tables, built at start-up by
// initialize_sliding_tables from a list of line descriptors.
#include "core/sliding.h"

#include <algorithm>
#include <cstdlib>

uint8_t occupancy_index[8][64];
uint8_t reverse_6[64];
uint8_t rank_attack_bytes[8][12];
Bitboard file_attack_sets[8][12];
uint8_t mobility_8[8][12];
uint8_t mobility_1[1], mobility_2[2], mobility_3[5], mobility_4[10], mobility_5[18], mobility_6[30],
    mobility_7[47];
Bitboard diag_attacks_r45_table[296];
Bitboard diag_attacks_l45_table[296];
DiagInfo diag_info[64];

// Distinct attack sets of a slider at position p of a line of length n:
// (choices to the west) x (choices to the east).
// clang-format off
const int pattern_count[9][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},   {1, 0, 0, 0, 0, 0, 0, 0},     {1, 1, 0, 0, 0, 0, 0, 0},
    {2, 1, 2, 0, 0, 0, 0, 0},   {3, 2, 2, 3, 0, 0, 0, 0},     {4, 3, 4, 3, 4, 0, 0, 0},
    {5, 4, 6, 6, 4, 5, 0, 0},   {6, 5, 8, 9, 8, 5, 6, 0},     {7, 6, 10, 12, 12, 10, 6, 7},
};
// clang-format on

const int pattern_total[8] = {0, 1, 2, 5, 10, 18, 30, 47};

// Lowest bit of the square's diagonal in occupied_rl45 (constant file + rank)
// and occupied_rr45 (constant file - rank): 63 minus the largest map index on
// that diagonal. Rows are ranks 1..8.
// clang-format off
const int diag_base_l45[64] = {
    59, 57, 54, 50, 45, 39, 32,  0,
    57, 54, 50, 45, 39, 32,  0,  8,
    54, 50, 45, 39, 32,  0,  8, 15,
    50, 45, 39, 32,  0,  8, 15, 21,
    45, 39, 32,  0,  8, 15, 21, 60,
    39, 32,  0,  8, 15, 21, 60, 26,
    32,  0,  8, 15, 21, 60, 26, 29,
     0,  8, 15, 21, 60, 26, 29, 31,
};
// clang-format on

// clang-format off
const int diag_base_r45[64] = {
     0,  8, 15, 21, 60, 26, 29, 31,
    32,  0,  8, 15, 21, 60, 26, 29,
    39, 32,  0,  8, 15, 21, 60, 26,
    45, 39, 32,  0,  8, 15, 21, 60,
    50, 45, 39, 32,  0,  8, 15, 21,
    54, 50, 45, 39, 32,  0,  8, 15,
    57, 54, 50, 45, 39, 32,  0,  8,
    59, 57, 54, 50, 45, 39, 32,  0,
};
// clang-format on

namespace {

// One line whose attack sets are stored: its squares in position order, the
// running pointers of its attack sets and mobility counts (null = none), and
// whether it uses 12 fixed slots per position (rank and file) or
// pattern_count[n][p] (diagonals).
struct Line {
  int n;
  int squares[8];
  Bitboard* attacks;
  uint8_t* mobility;
  bool fixed_slots;
};

Line lines[32];
int line_count;

uint8_t* const short_mobility[8] = {nullptr,    mobility_1, mobility_2, mobility_3,
                                    mobility_4, mobility_5, mobility_6, mobility_7};

int line_slots(const Line& line, int p) { return line.fixed_slots ? 12 : pattern_count[line.n][p]; }

uint8_t diag_mask(int n) { return n >= 3 ? uint8_t(((1 << (n - 2)) - 1) << (8 - n)) : 0; }

// Lists one diagonal starting at `start` with step +9 (r45) or +7 (l45) and
// fills the DiagInfo halves of its squares.
void add_diagonal(int start, int n, int step, bool r45, Bitboard*& family_attacks,
                  bool store_mobility) {
  Line& line = lines[line_count++];
  line.n = n;
  line.attacks = family_attacks;
  line.mobility = store_mobility ? short_mobility[n] : nullptr;
  line.fixed_slots = false;
  // The running pointer into the mobility table of this length; every line
  // of length n reads the same table.
  const uint8_t* mobility = n == 8 ? &mobility_8[0][0] : short_mobility[n];
  for (int p = 0; p < n; p++) {
    int s = start + p * step;
    line.squares[p] = s;
    DiagInfo& d = diag_info[s];
    if (r45) {
      d.r45_attacks = family_attacks;
      d.r45_mobility = mobility;
      d.r45_index = occupancy_index[p];
      d.r45_shift = uint8_t(diag_base_r45[s] + n - 7);
      d.r45_mask = diag_mask(n);
    } else {
      d.l45_attacks = family_attacks;
      d.l45_mobility = mobility;
      d.l45_index = occupancy_index[p];
      d.l45_shift = uint8_t(diag_base_l45[s] + n - 7);
      d.l45_mask = diag_mask(n);
    }
    family_attacks += pattern_count[n][p];
    mobility += n == 8 ? 12 : pattern_count[n][p];
  }
}

}  // namespace

void initialize_sliding_tables() {
  for (int v = 0; v < 64; v++) {
    int r = 0;
    for (int i = 0; i < 6; i++)
      if (v & (1 << i)) r |= 1 << (5 - i);
    reverse_6[v] = uint8_t(r);
  }

  // Line descriptors.
  line_count = 0;
  Bitboard* r45_attacks = diag_attacks_r45_table;
  // a1-h8 direction: starts a8, a7, ..., a1, then b1 .. h1.
  for (int start_rank = 7; start_rank >= 0; start_rank--) {
    int start = make_square(0, start_rank);
    int n = 8 - start_rank;
    add_diagonal(start, n, 9, true, r45_attacks, n < 8);
  }
  for (int start_file = 1; start_file < 8; start_file++)
    add_diagonal(make_square(start_file, 0), 8 - start_file, 9, true, r45_attacks, false);
  // a8-h1 direction: starts a1 .. h1, then h2 .. h8.
  Bitboard* l45_attacks = diag_attacks_l45_table;
  for (int start_file = 0; start_file < 8; start_file++)
    add_diagonal(make_square(start_file, 0), 8 - (7 - start_file), 7, false, l45_attacks, false);
  for (int start_rank = 1; start_rank < 8; start_rank++)
    add_diagonal(make_square(7, start_rank), 8 - start_rank, 7, false, l45_attacks, false);

  // The h-file, with the mobility counts of 8-square lines.
  Line& file_line = lines[line_count++];
  file_line.n = 8;
  for (int p = 0; p < 8; p++) file_line.squares[p] = make_square(7, p);
  file_line.attacks = &file_attack_sets[0][0];
  file_line.mobility = &mobility_8[0][0];
  file_line.fixed_slots = true;

  // The 8th rank, into a temporary table that becomes rank_attack_bytes.
  static Bitboard rank_8_attacks[8][12];
  Line& rank_line = lines[line_count++];
  rank_line.n = 8;
  for (int p = 0; p < 8; p++) rank_line.squares[p] = make_square(p, 7);
  rank_line.attacks = &rank_8_attacks[0][0];
  rank_line.mobility = nullptr;
  rank_line.fixed_slots = true;

  for (int i = 0; i < 8; i++)
    for (int j = 0; j < 12; j++) {
      file_attack_sets[i][j] = 0;
      rank_8_attacks[i][j] = 0;
      mobility_8[i][j] = 0;
    }

  // Filling the tables, position by position.
  for (int p = 0; p < 8; p++) {
    int pair_west[12], pair_east[12];
    int pairs = 0;
    for (int v = 0; v < 64; v++) {
      auto occupied = [v](int q) { return q >= 1 && q <= 6 && (v & (1 << (q - 1))); };
      int west = 0;
      for (int q = p - 1; q >= 0; q--) {
        west++;
        if (occupied(q)) break;
      }
      int east = 0;
      for (int q = p + 1; q <= 7; q++) {
        east++;
        if (occupied(q)) break;
      }
      int i = 0;
      while (i < pairs && !(pair_west[i] == west && pair_east[i] == east)) i++;
      if (i == pairs) {
        pair_west[pairs] = west;
        pair_east[pairs] = east;
        pairs++;
        for (int l = 0; l < line_count; l++) {
          Line& line = lines[l];
          if (line.n <= p || pattern_count[line.n][p] <= i) continue;
          int reach_east = std::min(east, line.n - 1 - p);
          Bitboard set = 0;
          for (int q = p - 1; q >= p - west; q--) set |= set_mask[line.squares[q]];
          for (int q = p + 1; q <= p + reach_east; q++) set |= set_mask[line.squares[q]];
          if (line.mobility) line.mobility[i] = uint8_t(west + reach_east);
          line.attacks[i] = set;
        }
      }
      occupancy_index[p][reverse_6[v]] = uint8_t(i);
    }
    for (int l = 0; l < line_count; l++) {
      Line& line = lines[l];
      if (line.n <= p) continue;
      line.attacks += line_slots(line, p);
      if (line.mobility) line.mobility += line_slots(line, p);
    }
  }

  for (int p = 0; p < 8; p++)
    for (int i = 0; i < 12; i++) rank_attack_bytes[p][i] = uint8_t(rank_8_attacks[p][i]);
}
