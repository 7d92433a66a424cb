// The start-up tables: masks, rays, attack sets, square pairs,
// evaluation masks, pawn-race tables, and the rotation maps.
#include "core/tables.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <set>

#include "core/sliding.h"
#include "square_helpers.h"

namespace {

using namespace square_helpers;

// The squares f0..f1 x r0..r1 (inclusive), files and ranks 0-based.
Bitboard rect(int f0, int r0, int f1, int r1) {
  Bitboard b = 0;
  for (int r = r0; r <= r1; r++)
    for (int f = f0; f <= f1; f++) b |= bit(r * 8 + f);
  return b;
}

// Follows one direction to the edge of an empty board and leaves s out, so a square on the edge
// gives an empty set when walking outwards.
Bitboard walk(int s, int df, int dr) {
  Bitboard b = 0;
  for (int f = s % 8 + df, r = s / 8 + dr; on_board(f, r); f += df, r += dr) b |= bit(r * 8 + f);
  return b;
}

// The number of king moves between two squares on an empty board: the larger of the rank and file
// distances, for example 2 from a1 to c2.
int cheb(int a, int b) { return std::max(std::abs(a / 8 - b / 8), std::abs(a % 8 - b % 8)); }

}  // namespace

TEST(Rotations, MapsArePermutationsWithTheStatedShape) {
  const int* maps[3] = {rotate_l90, rotate_l45, rotate_r45};
  for (const int* m : maps) {
    // With 64 distinct values, a minimum of 0 and a maximum of 63, no index can be missing or used
    // twice.
    std::set<int> seen(m, m + 64);
    EXPECT_EQ(seen.size(), 64u);
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 63);
  }
  // Files become rows: a2 (8) maps to 1 and b1 (1) maps to 8, so the squares of a file end up next
  // to each other.
  for (int s = 0; s < 64; s++) EXPECT_EQ(rotate_l90[s], 8 * (s % 8) + s / 8);
  // Spot checks against the printed tables (rows = ranks, columns = files).
  EXPECT_EQ(rotate_l45[sq("a1")], 4);
  EXPECT_EQ(rotate_l45[sq("h1")], 56);
  EXPECT_EQ(rotate_l45[sq("h5")], 0);
  EXPECT_EQ(rotate_l45[sq("e8")], 3);
  EXPECT_EQ(rotate_l45[sq("a8")], 63);
  EXPECT_EQ(rotate_l45[sq("h8")], 32);
  EXPECT_EQ(rotate_r45[sq("a1")], 56);
  EXPECT_EQ(rotate_r45[sq("e1")], 0);
  EXPECT_EQ(rotate_r45[sq("h1")], 32);
  EXPECT_EQ(rotate_r45[sq("a8")], 4);
  EXPECT_EQ(rotate_r45[sq("h8")], 63);
  EXPECT_EQ(rotate_r45[sq("d5")], 28);
}

// The diagonal lookups cut a pattern out with one shift and one mask. That works only if the
// squares of a diagonal have consecutive rotated indices, and reading from a single 32-bit half
// also needs the run to stay on one side of index 32.
TEST(Rotations, DiagonalsAreContiguousRunsInOneHalf) {
  for (int family = 0; family < 2; family++) {
    const int* m = family == 0 ? rotate_l45 : rotate_r45;
    // The range joins the keys of both families: file plus rank runs from 0 to 14, file minus rank
    // from -7 to 7. Keys that do not occur in a family are skipped below.
    for (int key = -7; key <= 14; key++) {
      std::vector<int> idx;
      for (int s = 0; s < 64; s++) {  // increasing s = increasing rank
        int k = family == 0 ? s % 8 + s / 8 : s % 8 - s / 8;
        if (k == key) idx.push_back(m[s]);
      }
      if (idx.empty()) continue;
      // Indices must rise with the rank, not merely be adjacent, because the place of the slider
      // is counted from the lower end.
      for (size_t i = 1; i < idx.size(); i++) EXPECT_EQ(idx[i], idx[0] + int(i)) << key;
      EXPECT_EQ(idx.front() < 32, idx.back() < 32) << key;
    }
  }
  // Placement of the a8-h1 diagonals in the rotated bitboard.
  auto range_l45 = [](int key, int lo, int hi) {
    for (int s = 0; s < 64; s++)
      if (s % 8 + s / 8 == key) {
        EXPECT_GE(rotate_l45[s], lo) << key;
        EXPECT_LE(rotate_l45[s], hi) << key;
      }
  };
  // Key 11 is the diagonal h5-e8; its four squares fill indices 0 to 3. It is the only one of the
  // upper keys 7 to 14 kept in the first half; the others fill 32 to 63 exactly.
  range_l45(11, 0, 3);
  range_l45(7, 56, 63);
  range_l45(8, 49, 55);
  range_l45(9, 43, 48);
  range_l45(10, 38, 42);
  range_l45(12, 35, 37);
  range_l45(13, 33, 34);
  range_l45(14, 32, 32);
  // The keys 0 to 6 have 1 + 2 + ... + 7 = 28 squares, exactly the room left between 4 and 31.
  for (int key = 0; key <= 6; key++) range_l45(key, 4, 31);
}

TEST(Masks, SetAndClearMasks) {
  for (int s = 0; s < 64; s++) {
    EXPECT_EQ(set_mask[s], bit(s));
    EXPECT_EQ(clear_mask[s], ~bit(s));
    // The rotated masks are still indexed by the ordinary square; only the bit they set is moved,
    // to 63 minus the rotated index.
    EXPECT_EQ(set_mask_rl90[s], Bitboard(1) << (63 - rotate_l90[s]));
    EXPECT_EQ(set_mask_rl45[s], Bitboard(1) << (63 - rotate_l45[s]));
    EXPECT_EQ(set_mask_rr45[s], Bitboard(1) << (63 - rotate_r45[s]));
    EXPECT_EQ(clear_mask_rl90[s], ~set_mask_rl90[s]);
    EXPECT_EQ(clear_mask_rl45[s], ~set_mask_rl45[s]);
    EXPECT_EQ(clear_mask_rr45[s], ~set_mask_rr45[s]);
  }
  EXPECT_EQ(set_mask[A1], 0x8000000000000000ull);
  EXPECT_EQ(set_mask[H8], 1ull);
}

// Scanning an empty set gives 64, so the tables carry an extra entry that lets such a result be
// used as an index without a test beforehand. The clear masks are 0 there as well, which means
// that clear_mask[64] is not the complement of set_mask[64] and wipes out a set it is applied to.
TEST(Masks, EntrySixtyFourIsEmptyEverywhere) {
  const Bitboard* tables[] = {set_mask,       clear_mask,      set_mask_rl90,   set_mask_rl45,
                              set_mask_rr45,  clear_mask_rl90, clear_mask_rl45, clear_mask_rr45,
                              ray_north,      ray_south,       ray_east,        ray_west,
                              ray_north_east, ray_north_west,  ray_south_east,  ray_south_west};
  for (const Bitboard* t : tables) EXPECT_EQ(t[64], 0u);
  // The en-passant keys are the exception: their empty entry is 0 and entry 64 holds a real key.
  EXPECT_EQ(enpassant_random[0], 0u);
  EXPECT_EQ(ray_north[first_one(0)], 0u);
  EXPECT_EQ(set_mask[last_one(0)], 0u);
}

// Up to 64 the argument counts squares kept from a1 onwards; above 64 it counts n - 64 squares
// dropped from a1 onwards. So 8 is the first rank and 72 is everything except the first rank. Both
// ends of the range, 0 and 128, are empty.
TEST(Masks, MaskBits) {
  EXPECT_EQ(mask_bits(0), 0u);
  EXPECT_EQ(mask_bits(128), 0u);
  EXPECT_EQ(mask_bits(64), ~Bitboard(0));
  for (int n = 1; n <= 127; n++) {
    Bitboard expected = 0;
    // The two rules meet at 64, where keeping 64 squares and dropping none give the same full
    // board.
    if (n <= 64)
      for (int s = 0; s < n; s++) expected |= bit(s);
    else
      for (int s = n - 64; s < 64; s++) expected |= bit(s);
    ASSERT_EQ(mask_bits(n), expected) << n;
  }
  EXPECT_EQ(mask_1, bit(A1));
  EXPECT_EQ(mask_2, squares({"a1", "b1"}));
  EXPECT_EQ(mask_3, squares({"a1", "b1", "c1"}));
  EXPECT_EQ(mask_4, squares({"a1", "b1", "c1", "d1"}));
  EXPECT_EQ(mask_8, rect(0, 0, 7, 0));
  EXPECT_EQ(mask_16, rect(0, 0, 7, 1));
  EXPECT_EQ(mask_32, rect(0, 0, 7, 3));
  EXPECT_EQ(mask_72, rect(0, 1, 7, 7));
  EXPECT_EQ(mask_80, rect(0, 2, 7, 7));
  EXPECT_EQ(mask_85, mask_bits(85));
  // 85 - 64 = 21 squares are dropped, so 43 remain and the first one is square 21.
  EXPECT_EQ(pop_cnt(mask_85), 43);
  EXPECT_EQ(first_one(mask_85), 21);
  EXPECT_EQ(mask_96, rect(0, 4, 7, 7));
  EXPECT_EQ(first_one(mask_107), 43);
  EXPECT_EQ(first_one(mask_108), 44);
  EXPECT_EQ(mask_112, rect(0, 6, 7, 7));
  EXPECT_EQ(first_one(mask_118), 54);
  EXPECT_EQ(mask_120, rect(0, 7, 7, 7));
  // 121 drops 57 squares, a8 being the last of them, which leaves b8 to h8.
  EXPECT_EQ(mask_121, rect(1, 7, 7, 7));
  EXPECT_EQ(mask_127, bit(H8));
  EXPECT_EQ(hash_entry_reset_mask, 0xe3ffff00001fffffull);
}

TEST(Masks, RanksFilesAndGroups) {
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(rank_mask[i], rect(0, i, 7, i));
    EXPECT_EQ(file_mask[i], rect(i, 0, i, 7));
    // The file itself is not part of the group, so the h-file has nothing to its east and the
    // a-file nothing to its west.
    EXPECT_EQ(files_east[i], i < 7 ? rect(i + 1, 0, 7, 7) : 0);
    EXPECT_EQ(files_west[i], i > 0 ? rect(0, 0, i - 1, 7) : 0);
    // The variants with _2 also leave out the neighbouring file: for the d-file the eastern group
    // starts at f. They are empty for the last two files on their side.
    EXPECT_EQ(files_east_2[i], i < 6 ? rect(i + 2, 0, 7, 7) : 0);
    EXPECT_EQ(files_west_2[i], i > 1 ? rect(0, 0, i - 2, 7) : 0);
  }
  EXPECT_EQ(mask_kingside, rect(4, 0, 7, 7));
  EXPECT_EQ(mask_queenside, rect(0, 0, 3, 7));
  EXPECT_EQ(mask_not_a_file, rect(1, 0, 7, 7));
  EXPECT_EQ(mask_not_h_file, rect(0, 0, 6, 7));
  EXPECT_EQ(mask_b_to_g_files, rect(1, 0, 6, 7));
  EXPECT_EQ(mask_not_rank_1, rect(0, 1, 7, 7));
  EXPECT_EQ(mask_not_rank_8, rect(0, 0, 7, 6));
  EXPECT_EQ(mask_not_ranks_2_3, rect(0, 0, 7, 0) | rect(0, 3, 7, 7));
  EXPECT_EQ(mask_not_ranks_6_7, rect(0, 0, 7, 4) | rect(0, 7, 7, 7));
  EXPECT_EQ(mask_rank_3, rect(0, 2, 7, 2));
  EXPECT_EQ(mask_rank_6, rect(0, 5, 7, 5));
  EXPECT_EQ(mask_corners, squares({"a1", "h1", "a8", "h8"}));
}

// The mask names follow two patterns. Squares written together are a plain list, as in
// mask_a1b1a2, while an underscore between two squares names the opposite corners of a filled
// rectangle, as in mask_b2_g2.
TEST(Masks, FixedMasks) {
  EXPECT_TRUE(mask_dark_squares & bit(A1));
  EXPECT_TRUE(mask_dark_squares & bit(C1));
  EXPECT_TRUE(mask_dark_squares & bit(B2));
  EXPECT_TRUE(mask_dark_squares & bit(H8));
  EXPECT_FALSE(mask_dark_squares & bit(H1));
  // The samples above fix which colour is which, and the count rules out a mask with extra or
  // missing squares.
  EXPECT_EQ(pop_cnt(mask_dark_squares), 32);
  EXPECT_EQ(mask_light_squares, ~mask_dark_squares);
  EXPECT_EQ(mask_centre, squares({"d4", "e4", "d5", "e5"}));
  EXPECT_EQ(mask_b2_g2, rect(1, 1, 6, 1));
  EXPECT_EQ(mask_b7_g7, rect(1, 6, 6, 6));
  EXPECT_EQ(mask_a2, squares({"a2"}));
  EXPECT_EQ(mask_a1a2, squares({"a1", "a2"}));
  EXPECT_EQ(mask_a1b1a2, squares({"a1", "b1", "a2"}));
  EXPECT_EQ(mask_h2, squares({"h2"}));
  EXPECT_EQ(mask_h1h2, squares({"h1", "h2"}));
  EXPECT_EQ(mask_g1h1h2, squares({"g1", "h1", "h2"}));
  EXPECT_EQ(mask_a7, squares({"a7"}));
  EXPECT_EQ(mask_a7a8, squares({"a7", "a8"}));
  EXPECT_EQ(mask_a7a8b8, squares({"a7", "a8", "b8"}));
  EXPECT_EQ(mask_h7, squares({"h7"}));
  EXPECT_EQ(mask_h7h8, squares({"h7", "h8"}));
  EXPECT_EQ(mask_h7g8h8, squares({"h7", "g8", "h8"}));
  EXPECT_EQ(mask_a2h2, squares({"a2", "h2"}));
  EXPECT_EQ(mask_a7h7, squares({"a7", "h7"}));
  EXPECT_EQ(mask_a3c3, squares({"a3", "c3"}));
  EXPECT_EQ(mask_a6c6, squares({"a6", "c6"}));
  EXPECT_EQ(mask_f3h3, squares({"f3", "h3"}));
  EXPECT_EQ(mask_f6h6, squares({"f6", "h6"}));
  EXPECT_EQ(mask_b2b3, squares({"b2", "b3"}));
  EXPECT_EQ(mask_b6b7, squares({"b6", "b7"}));
  EXPECT_EQ(mask_g2g3, squares({"g2", "g3"}));
  EXPECT_EQ(mask_g6g7, squares({"g6", "g7"}));
  EXPECT_EQ(mask_a1c1b2, squares({"a1", "c1", "b2"}));
  EXPECT_EQ(mask_f1h1g2, squares({"f1", "h1", "g2"}));
  EXPECT_EQ(mask_b7a8c8, squares({"b7", "a8", "c8"}));
  EXPECT_EQ(mask_g7f8h8, squares({"g7", "f8", "h8"}));
  EXPECT_EQ(mask_a4b4c4, squares({"a4", "b4", "c4"}));
  EXPECT_EQ(mask_a5b5c5, squares({"a5", "b5", "c5"}));
  EXPECT_EQ(mask_f4g4h4, squares({"f4", "g4", "h4"}));
  EXPECT_EQ(mask_f5g5h5, squares({"f5", "g5", "h5"}));
  EXPECT_EQ(mask_d4e4f4, squares({"d4", "e4", "f4"}));
  EXPECT_EQ(mask_d5e5f5, squares({"d5", "e5", "f5"}));
  // Three files by three ranks give 9 squares; the variant ending in c4 adds a rank and has 12.
  EXPECT_EQ(mask_a1_c3, rect(0, 0, 2, 2));
  EXPECT_EQ(mask_a1_c4, rect(0, 0, 2, 3));
  EXPECT_EQ(mask_f1_h3, rect(5, 0, 7, 2));
  EXPECT_EQ(mask_f1_h4, rect(5, 0, 7, 3));
  EXPECT_EQ(mask_a6_c8, rect(0, 5, 2, 7));
  EXPECT_EQ(mask_a5_c8, rect(0, 4, 2, 7));
  EXPECT_EQ(mask_f6_h8, rect(5, 5, 7, 7));
  EXPECT_EQ(mask_f5_h8, rect(5, 4, 7, 7));
  EXPECT_EQ(mask_a1a2b1b2, squares({"a1", "a2", "b1", "b2"}));
  EXPECT_EQ(mask_g1h1g2h2, squares({"g1", "h1", "g2", "h2"}));
  EXPECT_EQ(mask_a7b7a8b8, squares({"a7", "b7", "a8", "b8"}));
  EXPECT_EQ(mask_g7h7g8h8, squares({"g7", "h7", "g8", "h8"}));
  EXPECT_EQ(mask_d2e2, squares({"d2", "e2"}));
  EXPECT_EQ(mask_d7e7, squares({"d7", "e7"}));
  EXPECT_EQ(mask_b1c1f1g1, squares({"b1", "c1", "f1", "g1"}));
  EXPECT_EQ(mask_b8c8f8g8, squares({"b8", "c8", "f8", "g8"}));
}

TEST(Geometry, Rays) {
  for (int s = 0; s < 64; s++) {
    EXPECT_EQ(ray_north[s], walk(s, 0, 1)) << s;
    EXPECT_EQ(ray_south[s], walk(s, 0, -1)) << s;
    EXPECT_EQ(ray_east[s], walk(s, 1, 0)) << s;
    EXPECT_EQ(ray_west[s], walk(s, -1, 0)) << s;
    EXPECT_EQ(ray_north_east[s], walk(s, 1, 1)) << s;
    EXPECT_EQ(ray_north_west[s], walk(s, -1, 1)) << s;
    EXPECT_EQ(ray_south_east[s], walk(s, 1, -1)) << s;
    EXPECT_EQ(ray_south_west[s], walk(s, -1, -1)) << s;
    // The empty-board attack sets are the unions of the four rays of each kind, so an error in one
    // ray also shows up here.
    Bitboard diag = walk(s, 1, 1) | walk(s, -1, 1) | walk(s, 1, -1) | walk(s, -1, -1);
    Bitboard orth = walk(s, 0, 1) | walk(s, 0, -1) | walk(s, 1, 0) | walk(s, -1, 0);
    EXPECT_EQ(bishop_attacks_empty[s], diag);
    EXPECT_EQ(rook_attacks_empty[s], orth);
    EXPECT_EQ(queen_attacks_empty[s], diag | orth);
  }
  EXPECT_EQ(ray_east[sq("h4")], 0u);
  EXPECT_EQ(ray_north_east[sq("a1")], squares({"b2", "c3", "d4", "e5", "f6", "g7", "h8"}));
}

// The samples cover corners and edges, where wrong wrapping would show first. The loop then
// compares each table with a definition based only on file and rank distances.
TEST(Geometry, KnightKingAndPawnAttacks) {
  EXPECT_EQ(knight_attacks[sq("a1")], squares({"b3", "c2"}));
  EXPECT_EQ(knight_attacks[sq("h8")], squares({"g6", "f7"}));
  EXPECT_EQ(w_pawn_attacks[sq("a1")], squares({"b2"}));
  EXPECT_EQ(b_pawn_attacks[sq("h8")], squares({"g7"}));
  EXPECT_EQ(w_pawn_attacks[sq("e4")], squares({"d5", "f5"}));
  EXPECT_EQ(b_pawn_attacks[sq("e4")], squares({"d3", "f3"}));
  EXPECT_EQ(w_pawn_attacks[sq("h2")], squares({"g3"}));
  for (int s = 0; s < 64; s++) {
    int f = s % 8, r = s / 8;
    Bitboard knight = 0, king = 0, area = 0, area2 = 0, wp = 0, bp = 0;
    for (int t = 0; t < 64; t++) {
      int df = std::abs(t % 8 - f), dr = std::abs(t / 8 - r);
      if ((df == 1 && dr == 2) || (df == 2 && dr == 1)) knight |= bit(t);
      // The king's own square has distance 0 and is excluded here, but it belongs to both king
      // areas below.
      if (cheb(s, t) == 1) king |= bit(t);
      if (cheb(s, t) <= 1) area |= bit(t);
      if (cheb(s, t) <= 2) area2 |= bit(t);
      // The rank comparison is signed, which separates the colours. Nothing is excluded for ranks
      // where pawns cannot stand, so a1 attacks b2, and on rank 8 the White set is empty because
      // there is no rank above.
      if (df == 1 && t / 8 == r + 1) wp |= bit(t);
      if (df == 1 && t / 8 == r - 1) bp |= bit(t);
    }
    EXPECT_EQ(knight_attacks[s], knight) << s;
    EXPECT_EQ(king_attacks[s], king) << s;
    EXPECT_EQ(king_area[s], area) << s;
    EXPECT_EQ(king_area_2[s], area2) << s;
    EXPECT_EQ(w_pawn_attacks[s], wp) << s;
    EXPECT_EQ(b_pawn_attacks[s], bp) << s;
  }
}

// Two different empty results must be kept apart. Adjacent squares on a line have nothing between
// them and give 0, while squares not on a common line, including a square paired with itself, give
// all ones, so that combining them with a non-empty occupancy never looks like a free path.
TEST(Geometry, SquaresBetweenAndDirection) {
  EXPECT_EQ(squares_between[sq("a1")][sq("h8")], squares({"b2", "c3", "d4", "e5", "f6", "g7"}));
  EXPECT_EQ(squares_between[sq("d4")][sq("e5")], 0u);
  EXPECT_EQ(squares_between[sq("a1")][sq("c2")], ~Bitboard(0));
  // The direction is the index step from the first square towards the second, one rank and one
  // file down here: -8 - 1 = -9.
  EXPECT_EQ(direction[sq("d4")][sq("a1")], -9);
  EXPECT_EQ(direction[sq("d4")][sq("b5")], 0);
  EXPECT_EQ(direction[sq("d4")][sq("d4")], 0);
  EXPECT_EQ(squares_between[sq("d4")][sq("d4")], ~Bitboard(0));
  EXPECT_EQ(squares_between[sq("h1")][sq("a1")], squares({"b1", "c1", "d1", "e1", "f1", "g1"}));
  static const int steps[8][2] = {{0, 1}, {0, -1}, {1, 0},  {-1, 0},
                                  {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
  for (int a = 0; a < 64; a++) {
    Bitboard expected_between[64];
    int expected_direction[64];
    // Start from the answers for unaligned squares; the walks below overwrite the squares that
    // share a line with a.
    for (int b = 0; b < 64; b++) {
      expected_between[b] = ~Bitboard(0);
      expected_direction[b] = 0;
    }
    for (const auto& st : steps) {
      Bitboard between = 0;
      for (int f = a % 8 + st[0], r = a / 8 + st[1]; on_board(f, r); f += st[0], r += st[1]) {
        // The set is stored before the current square is added, so the target is never part of its
        // own between-set. From a1 along the diagonal, b2 gets nothing, c3 gets b2, and d4 gets b2
        // and c3.
        expected_between[r * 8 + f] = between;
        expected_direction[r * 8 + f] = st[1] * 8 + st[0];
        between |= bit(r * 8 + f);
      }
    }
    for (int b = 0; b < 64; b++) {
      ASSERT_EQ(squares_between[a][b], expected_between[b]) << a << " " << b;
      ASSERT_EQ(direction[a][b], expected_direction[b]) << a << " " << b;
    }
  }
}

TEST(EvaluationMasks, PerSquareTables) {
  for (int s = 0; s < 64; s++) {
    int f = s % 8, r = s / 8;
    // The guards at the a- and h-file leave one neighbouring file there instead of two.
    Bitboard neighbours =
        (f > 0 ? rect(f - 1, 0, f - 1, 7) : 0) | (f < 7 ? rect(f + 1, 0, f + 1, 7) : 0);
    Bitboard north = r < 7 ? rect(0, r + 1, 7, 7) : 0;
    Bitboard south = r > 0 ? rect(0, 0, 7, r - 1) : 0;
    // Pawns stand on ranks 2 to 7 only, and three of the tables below are empty for squares
    // outside them. The file and passed-pawn masks are filled for the outer ranks too.
    bool inner = r >= 1 && r <= 6;
    EXPECT_EQ(adjacent_files[s], neighbours) << s;
    // The pawn's own file and its neighbours, strictly ahead of the pawn. For White on e4 that is
    // d5 to f8, 12 squares.
    EXPECT_EQ(w_passed_mask[s], (neighbours | rect(f, 0, f, 7)) & north) << s;
    EXPECT_EQ(b_passed_mask[s], (neighbours | rect(f, 0, f, 7)) & south) << s;
    // Up to six squares: the neighbouring files on the pawn's own rank and on the ranks just below
    // and above it.
    EXPECT_EQ(pawn_neighbours[s], inner ? neighbours & rect(0, r - 1, 7, r + 1) : 0) << s;
    EXPECT_EQ(adjacent_files_north[s], inner ? neighbours & north : 0) << s;
    EXPECT_EQ(adjacent_files_south[s], inner ? neighbours & south : 0) << s;
    // The file guards are needed because s - 1 from the a-file would be the h-file square of the
    // rank below.
    Bitboard beside = (f > 0 ? bit(s - 1) : 0) | (f < 7 ? bit(s + 1) : 0);
    // Only ranks 4 and 5 count, since a double step ends there.
    EXPECT_EQ(enpassant_neighbours[s], (r == 3 || r == 4) ? beside : 0) << s;
    // The result covers both shelter ranks whichever of them s is on, so g2 and g3 share the same
    // set. Black has the same arrangement on ranks 6 and 7.
    EXPECT_EQ(w_shelter_neighbours[s], (r == 1 || r == 2) ? neighbours & rect(0, 1, 7, 2) : 0) << s;
    EXPECT_EQ(b_shelter_neighbours[s], (r == 5 || r == 6) ? neighbours & rect(0, 5, 7, 6) : 0) << s;
  }
  EXPECT_EQ(adjacent_files[sq("a4")], rect(1, 0, 1, 7));
  EXPECT_EQ(enpassant_neighbours[sq("e5")], squares({"d5", "f5"}));
  EXPECT_EQ(enpassant_neighbours[sq("a4")], squares({"b4"}));
  EXPECT_EQ(w_shelter_neighbours[sq("g2")], squares({"f2", "h2", "f3", "h3"}));
}

TEST(PawnRace, RaceMasksOfTypicalSquares) {
  // The pawn on d4 needs 4 moves to d8, so the square reaches down 4 ranks from rank 8 to rank 4.
  // With Black to move it grows by one rank.
  EXPECT_EQ(w_pawn_race_wtm[sq("d4")], rect(0, 3, 7, 7));
  EXPECT_EQ(w_pawn_race_btm[sq("d4")], rect(0, 2, 7, 7));
  EXPECT_EQ(w_pawn_race_wtm[sq("a1")], 0u);
  EXPECT_EQ(w_pawn_race_wtm[sq("a8")], 0u);
  // Mirror images for Black: the side that moves first is swapped.
  EXPECT_EQ(b_pawn_race_btm[sq("d5")], rect(0, 0, 7, 4));
  EXPECT_EQ(b_pawn_race_wtm[sq("d5")], rect(0, 0, 7, 5));
}

// A king catches the pawn if it can reach the promotion square in no more moves than the pawn
// needs, plus one if the king's side moves first. Pieces in the way play no part in these tables.
TEST(PawnRace, RuleOfTheSquare) {
  for (int s = 0; s < 64; s++) {
    int f = s % 8, r = s / 8;
    Bitboard wwtm = 0, wbtm = 0, bwtm = 0, bbtm = 0;
    // Squares on the first and last rank keep empty masks because no pawn can stand there.
    if (r >= 1 && r <= 6) {
      // A pawn on its starting rank gains a move through the double step, so it is counted one
      // rank further on: e2 gives 7 - 2 = 5 moves, not 6.
      int wd = 7 - (r == 1 ? 2 : r), bd = r == 6 ? 5 : r;
      for (int k = 0; k < 64; k++) {
        // 56 + f is the White promotion square on the pawn's file, and f alone is the Black one.
        int to_w = cheb(k, 56 + f), to_b = cheb(k, f);
        if (wd >= to_w) wwtm |= bit(k);
        if (wd + 1 >= to_w) wbtm |= bit(k);
        // For a Black pawn the extra king move belongs to White to move, the reverse of the White
        // pawn's tables.
        if (bd + 1 >= to_b) bwtm |= bit(k);
        if (bd >= to_b) bbtm |= bit(k);
      }
    }
    EXPECT_EQ(w_pawn_race_wtm[s], wwtm) << s;
    EXPECT_EQ(w_pawn_race_btm[s], wbtm) << s;
    EXPECT_EQ(b_pawn_race_wtm[s], bwtm) << s;
    EXPECT_EQ(b_pawn_race_btm[s], bbtm) << s;
  }
  // A White pawn on rank 2 races like one on rank 3.
  EXPECT_EQ(w_pawn_race_wtm[sq("e2")], w_pawn_race_wtm[sq("e3")]);
  EXPECT_EQ(b_pawn_race_btm[sq("e7")], b_pawn_race_btm[sq("e6")]);
}
