// Start-up tables: bit-scan tables, masks, Zobrist keys from the
// fixed-seed lagged generator, board geometry, evaluation masks and the
// pawn-race tables, built once by initialize_tables in a fixed order.
#include "core/tables.h"

#include <algorithm>
#include <cstdlib>

#include "core/sliding.h"

// ---------------------------------------------------------------------------
// Table storage.

uint8_t first_one_16[65536];
// Entry i holds the position of the lowest set bit of i, counted from the most significant bit: 1
// gives 15 and 0x8000 gives 0.
uint8_t last_one_16[65536];
uint8_t first_one_8[256];
uint8_t last_one_8[256];
// Each byte maps to the larger position of its rightmost pair of neighbouring set bits, counting 0
// from the most significant bit, or to 0 when no two neighbours are set. For example 0x03 gives 7
// and 0xC0 gives 1.
uint8_t adjacent_pair_8[256];

Bitboard set_mask[65];
Bitboard clear_mask[65];
Bitboard set_mask_rl90[65];
Bitboard set_mask_rl45[65];
Bitboard set_mask_rr45[65];
Bitboard clear_mask_rl90[65];
Bitboard clear_mask_rl45[65];
Bitboard clear_mask_rr45[65];

Bitboard mask_1, mask_2, mask_3, mask_4, mask_8, mask_16, mask_32, mask_72, mask_80, mask_85,
    mask_96, mask_107, mask_108, mask_112, mask_118, mask_120, mask_121, mask_127;
uint64_t hash_entry_reset_mask;

Bitboard rank_mask[8];
Bitboard file_mask[8];
Bitboard files_east[8];
Bitboard files_west[8];
Bitboard files_east_2[8];
Bitboard files_west_2[8];

Bitboard ray_north[65], ray_south[65], ray_east[65], ray_west[65];
Bitboard ray_north_east[65], ray_north_west[65], ray_south_east[65], ray_south_west[65];
Bitboard bishop_attacks_empty[64];
Bitboard rook_attacks_empty[64];
Bitboard queen_attacks_empty[64];
Bitboard knight_attacks[64];
Bitboard king_attacks[64];
Bitboard king_area[64];
Bitboard king_area_2[64];
Bitboard w_pawn_attacks[64];
Bitboard b_pawn_attacks[64];

Bitboard squares_between[64][64];
int8_t direction[64][64];

uint64_t w_pawn_random[64], b_pawn_random[64];
uint64_t w_knight_random[64], b_knight_random[64];
uint64_t w_bishop_random[64], b_bishop_random[64];
uint64_t w_rook_random[64], b_rook_random[64];
uint64_t w_queen_random[64], b_queen_random[64];
uint64_t w_king_random[64], b_king_random[64];
uint64_t w_castle_random[2], b_castle_random[2];
uint64_t enpassant_random[65];
uint64_t side_random[2];

Bitboard adjacent_files[64];
Bitboard pawn_neighbours[64];
Bitboard w_passed_mask[64];
Bitboard b_passed_mask[64];
Bitboard adjacent_files_north[64];
Bitboard adjacent_files_south[64];
Bitboard enpassant_neighbours[64];
Bitboard w_shelter_neighbours[64];
Bitboard b_shelter_neighbours[64];

Bitboard w_pawn_race_wtm[64], w_pawn_race_btm[64];
Bitboard b_pawn_race_wtm[64], b_pawn_race_btm[64];

Bitboard mask_kingside, mask_queenside, mask_not_a_file, mask_not_h_file, mask_b_to_g_files,
    mask_not_rank_1, mask_not_rank_8, mask_not_ranks_2_3, mask_not_ranks_6_7, mask_rank_3,
    mask_rank_6, mask_dark_squares, mask_light_squares, mask_centre, mask_corners, mask_b2_g2,
    mask_b7_g7, mask_a2, mask_a1a2, mask_a1b1a2, mask_h2, mask_h1h2, mask_g1h1h2, mask_a7,
    mask_a7a8, mask_a7a8b8, mask_h7, mask_h7h8, mask_h7g8h8, mask_a2h2, mask_a7h7, mask_a3c3,
    mask_a6c6, mask_f3h3, mask_f6h6, mask_b2b3, mask_b6b7, mask_g2g3, mask_g6g7, mask_a1c1b2,
    mask_f1h1g2, mask_b7a8c8, mask_g7f8h8, mask_a4b4c4, mask_a5b5c5, mask_f4g4h4, mask_f5g5h5,
    mask_d4e4f4, mask_d5e5f5, mask_a1_c3, mask_a1_c4, mask_f1_h3, mask_f1_h4, mask_a6_c8,
    mask_a5_c8, mask_f6_h8, mask_f5_h8, mask_a1a2b1b2, mask_g1h1g2h2, mask_a7b7a8b8, mask_g7h7g8h8,
    mask_d2e2, mask_d7e7, mask_b1c1f1g1, mask_b8c8f8g8;

// ---------------------------------------------------------------------------
// Random number generator: additive lagged generator over 55 words.

namespace {

// clang-format off
const uint32_t seed_table[55] = {
    1410651636u, 3012776752u, 3497475623u, 2892145026u, 1571949714u, 3253082284u,
    3489895018u, 387949491u,  2597396737u, 1981903553u, 3160251843u, 129444464u,
    1851443344u, 4156445905u, 224604922u,  1455067070u, 3953493484u, 1460937157u,
    2528362617u, 317430674u,  3229354360u, 117491133u,  832845075u,  1961600170u,
    1321557429u, 747750121u,  545747446u,  810476036u,  503334515u,  4088144633u,
    2824216555u, 3738252341u, 3493754131u, 3672533954u, 29494241u,   1180928407u,
    4213624418u, 33062851u,   3221315737u, 1145213552u, 2957984897u, 4078668503u,
    2262661702u, 65478801u,   2527208841u, 1960622036u, 315685891u,  1196037864u,
    804614524u,  1421733266u, 2017105031u, 3882325900u, 810735053u,  384606609u,
    2393861397u};
// clang-format on

uint32_t rng_state[55];
// Both indices step down once per draw and wrap together, so their distance stays 31 modulo 55.
// Changing either start value changes the whole sequence, and with it the Zobrist keys.
int rng_j = 23;
int rng_k = 54;
// While this is false, the next draw copies the seed table again and restarts both indices.
bool rng_loaded = false;

}  // namespace

// Each draw adds one state word into another and returns the sum, which unsigned arithmetic wraps
// modulo 2^32. The first draw adds words 23 and 54: 1961600170 + 2393861397 = 4355461567, which
// wraps to 60494271.
uint32_t random32() {
  if (!rng_loaded) {
    for (int i = 0; i < 55; i++) rng_state[i] = seed_table[i];
    rng_j = 23;
    rng_k = 54;
    rng_loaded = true;
  }
  rng_state[rng_k] += rng_state[rng_j];
  uint32_t result = rng_state[rng_k];
  if (--rng_j < 0) rng_j = 54;
  if (--rng_k < 0) rng_k = 54;
  return result;
}

// Two draws make one value, the first becoming the low half. They are separate statements because
// operands of a single expression could be evaluated in either order, which would swap the halves.
uint64_t random64() {
  uint64_t low = random32();
  uint64_t high = random32();
  return high << 32 | low;
}

// The state itself is left alone here; the reload happens inside the next random32 call.
void reset_random() { rng_loaded = false; }

// ---------------------------------------------------------------------------
// Bit utilities by the table method.

Bitboard mask_bits(int n) {
  // Up to 64 the result has the top n bits set; from 65 to 127 it has the low 128 - n bits set. So
  // 3 gives the three highest bits and 72 gives the low 56. Values outside 1..127 give an empty
  // mask.
  if (n <= 0 || n >= 128) return 0;
  // A shift by 64 is undefined for a 64-bit value, so the full mask needs its own case.
  if (n <= 64) return n == 64 ? ~Bitboard(0) : ~(~Bitboard(0) >> n);
  return ~Bitboard(0) >> (n - 64);
}

// Clearing the lowest set bit with half & (half - 1) makes each loop run once per set bit, so an
// empty half costs no iterations.
int pop_cnt_by_halves(Bitboard b) {
  int count = 0;
  for (uint32_t half = uint32_t(b >> 32); half; half &= half - 1) count++;
  for (uint32_t half = uint32_t(b); half; half &= half - 1) count++;
  return count;
}

// Returns the lowest-numbered occupied square, since square 0 is the top bit. Words are tried from
// the top and the first non-zero one decides. Square 20 is bit 43, found in the second word as bit
// 11, whose table entry is 4, giving 16 + 4 = 20. An empty set gives 64.
int first_one_by_table(Bitboard b) {
  if (uint32_t q = uint32_t(b >> 48) & 0xffff) return first_one_16[q];
  if (uint32_t q = uint32_t(b >> 32) & 0xffff) return 16 + first_one_16[q];
  if (uint32_t q = uint32_t(b >> 16) & 0xffff) return 32 + first_one_16[q];
  if (uint32_t q = uint32_t(b) & 0xffff) return 48 + first_one_16[q];
  return 64;
}

// The mirror of first_one_by_table: starting at the low word finds the highest-numbered square.
// The offset is the number of squares that lie before the word, so square 63 gives 48 + 15.
int last_one_by_table(Bitboard b) {
  if (uint32_t q = uint32_t(b) & 0xffff) return 48 + last_one_16[q];
  if (uint32_t q = uint32_t(b >> 16) & 0xffff) return 32 + last_one_16[q];
  if (uint32_t q = uint32_t(b >> 32) & 0xffff) return 16 + last_one_16[q];
  if (uint32_t q = uint32_t(b >> 48) & 0xffff) return last_one_16[q];
  return 64;
}

// ---------------------------------------------------------------------------
// Builders.

namespace {

bool on_board(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// The square at (file, rank) as a set, empty when off the board.
Bitboard square_set(int file, int rank) {
  // The bounds test lets callers add steps blindly near an edge: a target past the h-file vanishes
  // instead of wrapping to the next rank. It reads set_mask, so build_masks must have run.
  return on_board(file, rank) ? set_mask[make_square(file, rank)] : 0;
}

// All squares of the rectangle files f0..f1, ranks r0..r1 (inclusive).
Bitboard block(int f0, int r0, int f1, int r1) {
  Bitboard b = 0;
  for (int r = r0; r <= r1; r++)
    for (int f = f0; f <= f1; f++) b |= square_set(f, r);
  return b;
}

// The number of moves a king needs between two squares on an empty board; 0 when they are the same
// square.
int chebyshev(int a, int b) {
  return std::max(std::abs(rank_of(a) - rank_of(b)), std::abs(file_of(a) - file_of(b)));
}

void build_bit_scan_tables() {
  // Zero is set by hand because the scans below stop at a set bit and would find none. The loop
  // therefore starts at 1.
  first_one_16[0] = 16;
  last_one_16[0] = 16;
  for (int i = 1; i < 65536; i++) {
    int above = 0;
    for (int bit = 15; !(i & (1 << bit)); bit--) above++;
    first_one_16[i] = uint8_t(above);
    int below = 0;
    for (int bit = 0; !(i & (1 << bit)); bit++) below++;
    last_one_16[i] = uint8_t(15 - below);
  }
  first_one_8[0] = 8;
  last_one_8[0] = 8;
  for (int i = 1; i < 256; i++) {
    int above = 0;
    for (int bit = 7; !(i & (1 << bit)); bit--) above++;
    first_one_8[i] = uint8_t(above);
    int below = 0;
    for (int bit = 0; !(i & (1 << bit)); bit++) below++;
    last_one_8[i] = uint8_t(7 - below);
  }
  for (int i = 0; i < 256; i++) {
    adjacent_pair_8[i] = 0;
    // Position n is bit 7 - n and its left neighbour is bit 8 - n. Counting down and stopping at
    // the first match makes the rightmost pair win: 0x63 has pairs at 2 and 7 and stores 7.
    for (int n = 7; n >= 1; n--) {
      if ((i & (1 << (7 - n))) && (i & (1 << (8 - n)))) {
        adjacent_pair_8[i] = uint8_t(n);
        break;
      }
    }
  }
}

void build_masks() {
  mask_1 = mask_bits(1);
  mask_2 = mask_bits(2);
  mask_3 = mask_bits(3);
  mask_4 = mask_bits(4);
  mask_8 = mask_bits(8);
  mask_16 = mask_bits(16);
  mask_32 = mask_bits(32);
  mask_72 = mask_bits(72);
  mask_80 = mask_bits(80);
  mask_85 = mask_bits(85);
  mask_96 = mask_bits(96);
  mask_107 = mask_bits(107);
  mask_108 = mask_bits(108);
  mask_112 = mask_bits(112);
  mask_118 = mask_bits(118);
  mask_120 = mask_bits(120);
  mask_121 = mask_bits(121);
  mask_127 = mask_bits(127);
  // Clears bits 58 to 60 and bits 21 to 39 and keeps the rest. mask_3 >> 3 moves the top three
  // bits down to 60..58, while mask_bits(109) is the low 19 bits, moved up by 21.
  hash_entry_reset_mask = ~(mask_3 >> 3 | mask_bits(109) << 21);

  for (int s = 0; s < 64; s++) {
    // Square 0 is the most significant bit and square 63 the least. The rotated masks apply the
    // same rule to the square's mapped position, so one piece has a different bit in each of the
    // four boards.
    set_mask[s] = Bitboard(1) << (63 - s);
    set_mask_rl90[s] = Bitboard(1) << (63 - rotate_l90[s]);
    set_mask_rl45[s] = Bitboard(1) << (63 - rotate_l45[s]);
    set_mask_rr45[s] = Bitboard(1) << (63 - rotate_r45[s]);
    clear_mask[s] = ~set_mask[s];
    clear_mask_rl90[s] = ~set_mask_rl90[s];
    clear_mask_rl45[s] = ~set_mask_rl45[s];
    clear_mask_rr45[s] = ~set_mask_rr45[s];
  }
  // Entry 64 adds nothing when a set mask is ORed or XORed in, but ANDing with a clear mask at 64
  // empties the board instead of leaving it unchanged.
  set_mask[64] = clear_mask[64] = 0;
  set_mask_rl90[64] = set_mask_rl45[64] = set_mask_rr45[64] = 0;
  clear_mask_rl90[64] = clear_mask_rl45[64] = clear_mask_rr45[64] = 0;

  // The first rank is the top byte, so moving up a rank shifts right by 8 and moving one file east
  // shifts right by 1. Seven file shifts keep each bit inside its own byte.
  rank_mask[0] = mask_8;
  for (int r = 1; r < 8; r++) rank_mask[r] = rank_mask[r - 1] >> 8;
  file_mask[0] = 0;
  for (int shift = 0; shift <= 56; shift += 8) file_mask[0] |= mask_1 >> shift;
  for (int f = 1; f < 8; f++) file_mask[f] = file_mask[f - 1] >> 1;

  // The plain sets start at the neighbouring file, the _2 sets one file further. For f = 3, east
  // holds files 4 to 7 and east_2 holds 5 to 7, while west holds 0 to 2 and west_2 holds 0 and 1.
  for (int f = 0; f < 8; f++) {
    files_east[f] = files_west[f] = files_east_2[f] = files_west_2[f] = 0;
    for (int g = 0; g < 8; g++) {
      if (g > f) files_east[f] |= file_mask[g];
      if (g < f) files_west[f] |= file_mask[g];
      if (g >= f + 2) files_east_2[f] |= file_mask[g];
      if (g <= f - 2) files_west_2[f] |= file_mask[g];
    }
  }

  mask_kingside = file_mask[4] | file_mask[5] | file_mask[6] | file_mask[7];
  mask_queenside = file_mask[0] | file_mask[1] | file_mask[2] | file_mask[3];
  mask_not_a_file = ~file_mask[0];
  mask_not_h_file = ~file_mask[7];
  mask_b_to_g_files = ~(file_mask[0] | file_mask[7]);
  mask_not_rank_1 = ~rank_mask[0];
  mask_not_rank_8 = ~rank_mask[7];
  mask_not_ranks_2_3 = ~(rank_mask[1] | rank_mask[2]);
  mask_not_ranks_6_7 = ~(rank_mask[5] | rank_mask[6]);
  mask_rank_3 = rank_mask[2];
  mask_rank_6 = rank_mask[5];
  mask_corners = set_mask[A1] | set_mask[H1] | set_mask[A8] | set_mask[H8];
}

// Zobrist keys; the order of the draws is fixed (book files depend on it).
void build_zobrist_keys() {
  // White and black keys alternate within a square before the next square begins. Filling one
  // whole table at a time would give different keys from the same seed.
  for (int s = 0; s < 64; s++) {
    w_pawn_random[s] = random64();
    b_pawn_random[s] = random64();
    w_knight_random[s] = random64();
    b_knight_random[s] = random64();
    w_bishop_random[s] = random64();
    b_bishop_random[s] = random64();
    w_rook_random[s] = random64();
    b_rook_random[s] = random64();
    w_queen_random[s] = random64();
    b_queen_random[s] = random64();
    w_king_random[s] = random64();
    b_king_random[s] = random64();
  }
  for (int i = 0; i < 2; i++) {
    w_castle_random[i] = random64();
    b_castle_random[i] = random64();
  }
  // Index 0 takes no draw, so XORing it into a hash changes nothing. Indices 1 to 64 each have a
  // drawn key, including 64.
  enpassant_random[0] = 0;
  for (int s = 1; s <= 64; s++) enpassant_random[s] = random64();
  side_random[0] = random64();
  side_random[1] = random64();
  // These draws still advance the generator, so whoever draws next starts after 842 64-bit values.
  // Removing them would shift that later sequence by eight 32-bit words.
  for (int i = 0; i < 4; i++) random64();  // drawn but not used
}

// The ray from s with steps of (df, dr), s itself excluded, up to the edge.
Bitboard build_ray(int s, int df, int dr) {
  // File and rank advance separately and are tested at each step, so a diagonal ends at the edge
  // instead of wrapping. A start on the edge facing outward gives an empty ray.
  Bitboard ray = 0;
  int f = file_of(s) + df, r = rank_of(s) + dr;
  while (on_board(f, r)) {
    ray |= set_mask[make_square(f, r)];
    f += df;
    r += dr;
  }
  return ray;
}

// Pairs a ray table with the step that built it, so build_geometry can handle the eight directions
// in one loop. The steps here must match those passed to build_ray for the same table.
struct RayDef {
  Bitboard* table;
  int df, dr;
};

// clang-format off
const RayDef ray_defs[8] = {
    {ray_north, 0, 1},      {ray_south, 0, -1},     {ray_east, 1, 0},
    {ray_west, -1, 0},      {ray_north_east, 1, 1}, {ray_north_west, -1, 1},
    {ray_south_east, 1, -1}, {ray_south_west, -1, -1},
};
// clang-format on

void build_geometry() {
  for (int s = 0; s < 64; s++) {
    int f = file_of(s), r = rank_of(s);
    // Edge files yield a single target and the last rank none. Squares on the first rank still
    // receive white attack sets, and those on the eighth black ones, though pawns cannot stand
    // there.
    w_pawn_attacks[s] = r < 7 ? square_set(f - 1, r + 1) | square_set(f + 1, r + 1) : 0;
    b_pawn_attacks[s] = r > 0 ? square_set(f - 1, r - 1) | square_set(f + 1, r - 1) : 0;
  }
  static const int knight_steps[8][2] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1},
                                         {-2, 1},  {2, 1},  {-1, 2},  {1, 2}};
  for (int s = 0; s < 64; s++) {
    knight_attacks[s] = 0;
    for (const auto& step : knight_steps)
      knight_attacks[s] |= square_set(file_of(s) + step[0], rank_of(s) + step[1]);
  }

  // Diagonal rays first, then the orthogonal ones.
  for (int s = 0; s < 64; s++) {
    ray_north_east[s] = build_ray(s, 1, 1);
    ray_north_west[s] = build_ray(s, -1, 1);
    ray_south_east[s] = build_ray(s, 1, -1);
    ray_south_west[s] = build_ray(s, -1, -1);
    bishop_attacks_empty[s] =
        ray_north_east[s] | ray_north_west[s] | ray_south_east[s] | ray_south_west[s];
  }
  // The table scans return 64 for an empty set, so using that result as an index here gives an
  // empty ray without a separate test.
  for (const RayDef& def : ray_defs) def.table[64] = 0;
  for (int s = 0; s < 64; s++) {
    ray_north[s] = build_ray(s, 0, 1);
    ray_south[s] = build_ray(s, 0, -1);
    ray_east[s] = build_ray(s, 1, 0);
    ray_west[s] = build_ray(s, -1, 0);
    rook_attacks_empty[s] = ray_north[s] | ray_south[s] | ray_east[s] | ray_west[s];
    // The bishop sets must already be complete, which is why the diagonal loop comes first.
    queen_attacks_empty[s] = bishop_attacks_empty[s] | rook_attacks_empty[s];
  }

  for (int s = 0; s < 64; s++) {
    king_attacks[s] = king_area[s] = king_area_2[s] = 0;
    for (int t = 0; t < 64; t++) {
      // Distance 0 is the square itself, so king_attacks leaves it out while both areas include
      // it. Away from the edges the areas are 3 by 3 and 5 by 5 squares.
      int d = chebyshev(s, t);
      if (d == 1) king_attacks[s] |= set_mask[t];
      if (d <= 1) king_area[s] |= set_mask[t];
      if (d <= 2) king_area_2[s] |= set_mask[t];
    }
  }

  for (int a = 0; a < 64; a++) {
    for (int b = 0; b < 64; b++) {
      // Pairs that share no line, and a square paired with itself, keep all bits set. Adjacent
      // squares on a line get an empty set instead, so a test for blockers fails for unaligned
      // pairs as soon as any piece is on the board.
      squares_between[a][b] = ~Bitboard(0);
      direction[a][b] = 0;
    }
    for (const RayDef& def : ray_defs) {
      int step = def.dr * 8 + def.df;
      Bitboard ray = def.table[a];
      int before = a;
      // The bits of rest serve as a counter of the ray's length; which bit is cleared does not
      // matter, because b is found by adding the step.
      for (Bitboard rest = ray; rest; rest &= rest - 1) {
        // The ray's squares in increasing distance from a.
        int b = before + step;
        // Removing the ray of the previous square from the ray of a leaves the squares after a up
        // to and including that previous one. From A1 north to A4, before is A3, and the
        // difference is A2 and A3. On the first step before equals a, so the result is empty.
        squares_between[a][b] = ray ^ def.table[before];
        // The stored value is the square-number difference of one step from a towards b: 9 from A1
        // to H8 and -9 back. Zero marks pairs without a common line.
        direction[a][b] = int8_t(step);
        before = b;
      }
    }
  }

  initialize_sliding_tables();
}

void build_evaluation_masks() {
  for (int s = 0; s < 64; s++) {
    int f = file_of(s), r = rank_of(s);
    // The file tests keep the index inside file_mask; a- and h-file squares have one neighbouring
    // file.
    Bitboard neighbour_files = (f > 0 ? file_mask[f - 1] : 0) | (f < 7 ? file_mask[f + 1] : 0);
    Bitboard north = 0, south = 0;
    // Both sets exclude the square's own rank, so north is empty on the eighth rank and south on
    // the first.
    for (int q = r + 1; q < 8; q++) north |= rank_mask[q];
    for (int q = r - 1; q >= 0; q--) south |= rank_mask[q];

    adjacent_files[s] = neighbour_files;
    // A pawn is passed when no enemy pawn stands in this set. For white on E5 it is files D to F
    // on ranks 6 to 8, nine squares.
    w_passed_mask[s] = (neighbour_files | file_mask[f]) & north;
    b_passed_mask[s] = (neighbour_files | file_mask[f]) & south;
    pawn_neighbours[s] = adjacent_files_north[s] = adjacent_files_south[s] = 0;
    // The rank limits also protect the lookups at r - 1 and r + 1, which would leave the array on
    // the outer ranks. Those squares keep empty sets.
    if (r >= 1 && r <= 6) {
      pawn_neighbours[s] = neighbour_files & (rank_mask[r - 1] | rank_mask[r] | rank_mask[r + 1]);
      adjacent_files_north[s] = neighbour_files & north;
      adjacent_files_south[s] = neighbour_files & south;
    }
    enpassant_neighbours[s] = 0;
    // A double pawn step lands on one of these two ranks, so the squares beside it are where an
    // enemy pawn could capture en passant.
    if (r == 3 || r == 4) enpassant_neighbours[s] = square_set(f - 1, r) | square_set(f + 1, r);
    w_shelter_neighbours[s] = 0;
    // Filled for squares on the second and third ranks, and covers both of those ranks on the
    // neighbouring files. The black table does the same on the sixth and seventh.
    if (r == 1 || r == 2) w_shelter_neighbours[s] = neighbour_files & (rank_mask[1] | rank_mask[2]);
    b_shelter_neighbours[s] = 0;
    if (r == 5 || r == 6) b_shelter_neighbours[s] = neighbour_files & (rank_mask[5] | rank_mask[6]);
  }

  mask_dark_squares = 0;
  // A1 has file and rank 0, an even sum, and is dark; the light squares are the complement, so
  // this set must be complete first.
  for (int s = 0; s < 64; s++)
    if ((file_of(s) + rank_of(s)) % 2 == 0) mask_dark_squares |= set_mask[s];
  mask_light_squares = ~mask_dark_squares;
  mask_centre = set_mask[D4] | set_mask[E4] | set_mask[D5] | set_mask[E5];
  // Arguments are zero-based: first file, first rank, last file, last rank. An underscore between
  // two squares in a mask name marks the full rectangle, so mask_b2_g2 has six squares, whereas
  // mask_a2h2 is just the two named ones.
  mask_b2_g2 = block(1, 1, 6, 1);
  mask_b7_g7 = block(1, 6, 6, 6);
  mask_a2 = set_mask[A2];
  mask_a1a2 = set_mask[A1] | set_mask[A2];
  mask_a1b1a2 = set_mask[A1] | set_mask[B1] | set_mask[A2];
  mask_h2 = set_mask[H2];
  mask_h1h2 = set_mask[H1] | set_mask[H2];
  mask_g1h1h2 = set_mask[G1] | set_mask[H1] | set_mask[H2];
  mask_a7 = set_mask[A7];
  mask_a7a8 = set_mask[A7] | set_mask[A8];
  mask_a7a8b8 = set_mask[A7] | set_mask[A8] | set_mask[B8];
  mask_h7 = set_mask[H7];
  mask_h7h8 = set_mask[H7] | set_mask[H8];
  mask_h7g8h8 = set_mask[H7] | set_mask[G8] | set_mask[H8];
  mask_a2h2 = set_mask[A2] | set_mask[H2];
  mask_a7h7 = set_mask[A7] | set_mask[H7];
  mask_a3c3 = set_mask[A3] | set_mask[C3];
  mask_a6c6 = set_mask[A6] | set_mask[C6];
  mask_f3h3 = set_mask[F3] | set_mask[H3];
  mask_f6h6 = set_mask[F6] | set_mask[H6];
  mask_b2b3 = set_mask[B2] | set_mask[B3];
  mask_b6b7 = set_mask[B6] | set_mask[B7];
  mask_g2g3 = set_mask[G2] | set_mask[G3];
  mask_g6g7 = set_mask[G6] | set_mask[G7];
  mask_a1c1b2 = set_mask[A1] | set_mask[C1] | set_mask[B2];
  mask_f1h1g2 = set_mask[F1] | set_mask[H1] | set_mask[G2];
  mask_b7a8c8 = set_mask[B7] | set_mask[A8] | set_mask[C8];
  mask_g7f8h8 = set_mask[G7] | set_mask[F8] | set_mask[H8];
  mask_a4b4c4 = block(0, 3, 2, 3);
  mask_a5b5c5 = block(0, 4, 2, 4);
  mask_f4g4h4 = block(5, 3, 7, 3);
  mask_f5g5h5 = block(5, 4, 7, 4);
  mask_d4e4f4 = block(3, 3, 5, 3);
  mask_d5e5f5 = block(3, 4, 5, 4);
  mask_a1_c3 = block(0, 0, 2, 2);
  mask_a1_c4 = block(0, 0, 2, 3);
  mask_f1_h3 = block(5, 0, 7, 2);
  mask_f1_h4 = block(5, 0, 7, 3);
  mask_a6_c8 = block(0, 5, 2, 7);
  mask_a5_c8 = block(0, 4, 2, 7);
  mask_f6_h8 = block(5, 5, 7, 7);
  mask_f5_h8 = block(5, 4, 7, 7);
}

// Each set holds the enemy king squares from which the pawn can still be caught, judged by
// distance alone without regard to other pieces. Pawns on the outer ranks get empty sets.
void build_pawn_race_tables() {
  for (int s = 0; s < 64; s++) {
    w_pawn_race_wtm[s] = w_pawn_race_btm[s] = b_pawn_race_wtm[s] = b_pawn_race_btm[s] = 0;
    int f = file_of(s), r = rank_of(s);
    if (r < 1 || r > 6) continue;
    int w_promotion = make_square(f, 7), b_promotion = make_square(f, 0);
    // The adjustment accounts for the double step: from the second rank a pawn needs five moves to
    // promote, the same as from the third.
    int w_distance = 7 - std::max(r, 2);  // a pawn on rank 2 counts as on rank 3
    int b_distance = std::min(r, 5);      // a pawn on rank 7 counts as on rank 6
    for (int k = 0; k < 64; k++) {
      int w_king_distance = chebyshev(k, w_promotion);
      int b_king_distance = chebyshev(k, b_promotion);
      // The king may arrive one move after promotion and capture there, so equal distances still
      // catch the pawn. When the king's side moves first it gains a tempo, hence the + 1. A white
      // pawn on E4 needs 4 moves: the black king must be within 4 of E8 with white to move, within
      // 5 with black to move.
      if (w_distance >= w_king_distance) w_pawn_race_wtm[s] |= set_mask[k];
      if (w_distance + 1 >= w_king_distance) w_pawn_race_btm[s] |= set_mask[k];
      // For black pawns the extra tempo belongs to white to move, so the + 1 sits in the wtm table
      // here, opposite to the white pair.
      if (b_distance + 1 >= b_king_distance) b_pawn_race_wtm[s] |= set_mask[k];
      if (b_distance >= b_king_distance) b_pawn_race_btm[s] |= set_mask[k];
    }
  }
  // These fixed masks have nothing to do with the race tables, but they stay empty until this last
  // builder has run.
  mask_d2e2 = set_mask[D2] | set_mask[E2];
  mask_d7e7 = set_mask[D7] | set_mask[E7];
  mask_b1c1f1g1 = set_mask[B1] | set_mask[C1] | set_mask[F1] | set_mask[G1];
  mask_b8c8f8g8 = set_mask[B8] | set_mask[C8] | set_mask[F8] | set_mask[G8];
  mask_a1a2b1b2 = block(0, 0, 1, 1);
  mask_g1h1g2h2 = block(6, 0, 7, 1);
  mask_a7b7a8b8 = block(0, 6, 1, 7);
  mask_g7h7g8h8 = block(6, 6, 7, 7);
}

}  // namespace

// The builders depend on each other: rays, attack sets and evaluation masks read the square, rank
// and file masks, and the king distances of the race tables are stored through set_mask. Calling
// this again also rewinds the shared generator for every other user of random32.
void initialize_tables() {
  // The keys are the generator's first draws at every call, so that a
  // program building the tables again (the tuner's commands, the tests)
  // hashes as a fresh one does.
  reset_random();
  build_bit_scan_tables();   // 1
  build_masks();             // 2
  build_zobrist_keys();      // 3
  build_geometry();          // 4, ending with the compressed sliding tables
  build_evaluation_masks();  // 5
  build_pawn_race_tables();  // 6
}
