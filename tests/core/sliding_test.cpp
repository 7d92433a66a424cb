// Sliding attack lookups against a square-by-square walk, and the
// constant and built tables behind them.
#include "core/sliding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "core/position.h"
#include "core/tables.h"
#include "square_helpers.h"
#include "support/test_random.h"

namespace {

using namespace square_helpers;

// Puts occ into the global position: split into White and Black at random,
// with the rotated bitboards built from the rotated set masks.
void set_occupancy(Bitboard occ, uint64_t split = 0x5555aaaa3333ccccull) {
  // The two halves never overlap and together give back occ, whatever the split is.
  position.w_occupied = occ & split;
  position.b_occupied = occ & ~split;
  // The position is global and the loop below only adds bits, so the rotated sets of the previous
  // call have to be cleared first.
  position.occupied_rl90 = position.occupied_rl45 = position.occupied_rr45 = 0;
  for (int s = 0; s < 64; s++) {
    if (!(occ & set_mask[s])) continue;
    position.occupied_rl90 |= set_mask_rl90[s];
    position.occupied_rl45 |= set_mask_rl45[s];
    position.occupied_rr45 |= set_mask_rr45[s];
  }
}

// The reference for one direction: it leaves out s itself, includes the first occupied square and
// stops there. From d4 going east with a piece on f4 the result is e4 and f4. Whether s is
// occupied makes no difference.
Bitboard walk(int s, Bitboard occ, int df, int dr) {
  Bitboard b = 0;
  // File and rank are stepped and tested separately, because a plain index step from the h-file
  // would run on into the next rank.
  for (int f = s % 8 + df, r = s / 8 + dr; f >= 0 && f < 8 && r >= 0 && r < 8; f += df, r += dr) {
    b |= bit(r * 8 + f);
    if (occ & bit(r * 8 + f)) break;
  }
  return b;
}

// Here r45 is the diagonal parallel to a1-h8 and l45 the one parallel to a8-h1. The braced list in
// expected_attacks() depends on this field order.
struct Expected {
  Bitboard rank, file, r45, l45;
};

Expected expected_attacks(int s, Bitboard occ) {
  return {walk(s, occ, 1, 0) | walk(s, occ, -1, 0), walk(s, occ, 0, 1) | walk(s, occ, 0, -1),
          walk(s, occ, 1, 1) | walk(s, occ, -1, -1), walk(s, occ, -1, 1) | walk(s, occ, 1, -1)};
}

// Checks every lookup of square s for the occupancy in the global position.
::testing::AssertionResult lookups_agree(int s, Bitboard occ) {
  // The argument occ feeds only the reference walk, while the lookups read the global position, so
  // set_occupancy() must have been called with the same set.
  Expected e = expected_attacks(s, occ);
  auto fail = [&](const char* what) {
    return ::testing::AssertionFailure()
           << what << " of square " << s << " with occupancy 0x" << std::hex << occ;
  };
  // Single lines are compared before their unions, so a bad line table is reported by its own
  // lookup and not by rook_attacks or queen_attacks.
  if (rank_attacks(position, s) != e.rank) return fail("rank_attacks");
  if (file_attacks(position, s) != e.file) return fail("file_attacks");
  if (rook_attacks(position, s) != (e.rank | e.file)) return fail("rook_attacks");
  if (diag_attacks_r45(position, s) != e.r45) return fail("diag_attacks_r45");
  if (diag_attacks_l45(position, s) != e.l45) return fail("diag_attacks_l45");
  if (bishop_attacks(position, s) != (e.r45 | e.l45)) return fail("bishop_attacks");
  if (queen_attacks(position, s) != (e.rank | e.file | e.r45 | e.l45)) return fail("queen_attacks");
  // Mobility counts the attacked squares including the blocker, which makes it the population
  // count of the attack set.
  if (diag_mobility_r45(position, s) != pop_cnt(e.r45)) return fail("diag_mobility_r45");
  if (diag_mobility_l45(position, s) != pop_cnt(e.l45)) return fail("diag_mobility_l45");
  return ::testing::AssertionSuccess();
}

void check_all_squares(Bitboard occ) {
  set_occupancy(occ);
  // A failed ASSERT leaves only this helper; the calling test carries on with its next statement.
  for (int s = 0; s < 64; s++) ASSERT_TRUE(lookups_agree(s, occ));
}

// The squares of the four lines through s, in line order.
std::vector<std::vector<int>> lines_through(int s) {
  std::vector<std::vector<int>> lines;
  const int dirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {-1, 1}};
  for (const auto& d : dirs) {
    // Step back to the edge first, then collect forwards, so the line comes out whole and in order
    // with s on it. For d4 and direction (-1, 1) the walk back ends on g1 and the line runs from
    // g1 to a7, seven squares.
    int f = s % 8, r = s / 8;
    while (f - d[0] >= 0 && f - d[0] < 8 && r - d[1] >= 0) f -= d[0], r -= d[1];
    std::vector<int> line;
    for (; f >= 0 && f < 8 && r < 8; f += d[0], r += d[1]) line.push_back(r * 8 + f);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

// For a line of n squares with the slider at place p, this counts the distinct attack sets. A side
// with k > 0 squares gives k sets, since a blocker on the last square attacks the same squares as
// no blocker; an empty side gives one. With n = 8 and p = 3 that is 3 * 4 = 12.
TEST(SlidingTables, ConstantTables) {
  for (int n = 0; n <= 8; n++) {
    int total = 0;
    for (int p = 0; p < 8; p++) {
      int expected = 0;
      if (p < n) {
        int west = p == 0 ? 1 : p;
        int east = p == n - 1 ? 1 : n - 1 - p;
        expected = west * east;
      }
      EXPECT_EQ(pattern_count[n][p], expected) << n << " " << p;
      total += pattern_count[n][p];
    }
    if (n < 8) {
      EXPECT_EQ(pattern_total[n], total) << n;
    }
  }
  const int totals[8] = {0, 1, 2, 5, 10, 18, 30, 47};
  for (int n = 0; n < 8; n++) EXPECT_EQ(pattern_total[n], totals[n]);
  // A family has two diagonals of each length from 1 to 7 and one of length 8, whose places add up
  // to 7 + 6 + 10 + 12 + 12 + 10 + 6 + 7 = 70. The total of 2 * 113 + 70 = 296 is the table size
  // used in DiagInfoFields.
  int diag_sets = 2 * (1 + 2 + 5 + 10 + 18 + 30 + 47) + 70;
  EXPECT_EQ(diag_sets, 296);
}

TEST(SlidingTables, DiagBaseExamples) {
  // Entries for a1 to h1. For example e1 to h4 takes rotated indices 0 to 3, so its lowest bit is
  // 63 - 3 = 60, the fifth value of r45.
  const int l45[8] = {59, 57, 54, 50, 45, 39, 32, 0};
  const int r45[8] = {0, 8, 15, 21, 60, 26, 29, 31};
  for (int f = 0; f < 8; f++) {
    EXPECT_EQ(diag_base_l45[f], l45[f]) << f;
    EXPECT_EQ(diag_base_r45[f], r45[f]) << f;
  }
}

// The base is the bit number of the lowest bit of a diagonal. Rotated index i sits at bit 63 - i,
// so the highest index on the diagonal decides it.
TEST(SlidingTables, DiagBaseByDefinition) {
  for (int s = 0; s < 64; s++) {
    int max_l = -1, max_r = -1;
    for (int t = 0; t < 64; t++) {
      // File plus rank is constant along an a8-h1 diagonal, file minus rank along an a1-h8 one.
      if (t % 8 + t / 8 == s % 8 + s / 8) max_l = std::max(max_l, rotate_l45[t]);
      if (t % 8 - t / 8 == s % 8 - s / 8) max_r = std::max(max_r, rotate_r45[t]);
    }
    EXPECT_EQ(diag_base_l45[s], 63 - max_l) << s;
    EXPECT_EQ(diag_base_r45[s], 63 - max_r) << s;
  }
}

TEST(SlidingTables, Reverse6) {
  for (int v = 0; v < 64; v++) {
    int r = 0;
    // Bit i moves to bit 5 - i, so 000110 (6) becomes 011000 (24).
    for (int i = 0; i < 6; i++) r |= (v >> i & 1) << (5 - i);
    EXPECT_EQ(reverse_6[v], r);
  }
}

TEST(SlidingTables, OccupancyIndexNumbersSetsInOrderOfAppearance) {
  for (int p = 0; p < 8; p++) {
    // Starting at -1 forces the first set seen to be number 0.
    int highest = -1;
    for (int v = 0; v < 64; v++) {
      int i = occupancy_index[p][reverse_6[v]];
      EXPECT_LE(i, highest + 1) << p << " " << v;  // a new set gets the next number
      highest = std::max(highest, i);
    }
    // Together with the step limit above, this shows that the numbers have no gaps: p = 3 uses
    // exactly 0 to 11.
    EXPECT_EQ(highest + 1, pattern_count[8][p]) << p;
  }
}

TEST(SlidingTables, DiagInfoFields) {
  for (int s = 0; s < 64; s++) {
    int f = s % 8, r = s / 8;
    // These are the lengths of the two diagonals through s; a1 gives 8 for r45 and 1 for l45.
    int n_r45 = 8 - std::abs(f - r), n_l45 = 8 - std::abs((7 - f) - r);
    // Only inner squares can change an attack set, so n squares give n - 2 pattern bits, and lines
    // shorter than 3 give none. The bits sit at the top of the six, which lets short diagonals
    // share the index rows made for length 8: n = 4 gives 3 << 4 = 48.
    auto mask = [](int n) { return n >= 3 ? ((1 << (n - 2)) - 1) << (8 - n) : 0; };
    const DiagInfo& d = diag_info[s];
    // The shift brings the inner squares under the mask. For e1-h4 the base is 60 and the length
    // 4, so the shift is 57 and inner bits 61 and 62 land on bits 4 and 5.
    EXPECT_EQ(d.r45_shift, uint8_t(diag_base_r45[s] + n_r45 - 7)) << s;
    EXPECT_EQ(d.l45_shift, uint8_t(diag_base_l45[s] + n_l45 - 7)) << s;
    EXPECT_EQ(d.r45_mask, mask(n_r45)) << s;
    EXPECT_EQ(d.l45_mask, mask(n_l45)) << s;
    // The place on the diagonal is the number of squares on it below s, limited by the nearer
    // edge: d4 has 3 in both families.
    int p_r45 = std::min(f, r), p_l45 = std::min(7 - f, r);
    EXPECT_EQ(d.r45_index, occupancy_index[p_r45]) << s;
    EXPECT_EQ(d.l45_index, occupancy_index[p_l45]) << s;
    long r45_offset = d.r45_attacks - diag_attacks_r45_table;
    long l45_offset = d.l45_attacks - diag_attacks_l45_table;
    EXPECT_GE(r45_offset, 0);
    // A square's block of sets must end within the 296 entries; an overrun would read beyond the
    // table.
    EXPECT_LE(r45_offset + pattern_count[n_r45][p_r45], 296);
    EXPECT_GE(l45_offset, 0);
    EXPECT_LE(l45_offset + pattern_count[n_l45][p_l45], 296);
  }
  // The first and the last square of each family's table.
  EXPECT_EQ(diag_info[sq("a8")].r45_attacks, diag_attacks_r45_table);
  // h1 is alone on its a1-h8 diagonal and so needs a single entry, the last one, at index 295. The
  // same holds for h8 in the other family.
  EXPECT_EQ(diag_info[sq("h1")].r45_attacks, diag_attacks_r45_table + 295);
  EXPECT_EQ(diag_info[sq("a1")].l45_attacks, diag_attacks_l45_table);
  EXPECT_EQ(diag_info[sq("h8")].l45_attacks, diag_attacks_l45_table + 295);
}

// The inline lookups shift the whole 64-bit word; the documented rule reads one
// 32-bit half. Both give the same pattern for every square and occupancy.
TEST(SlidingTables, HalfWordRuleGivesTheSamePattern) {
  TestRandom rng(0x2545f4914f6cdd1dull);
  for (int n = 0; n < 2000; n++) {
    Bitboard occ = rng.next();
    if (n & 1) occ &= rng.next();
    set_occupancy(occ);
    for (int s = 0; s < 64; s++) {
      const DiagInfo& d = diag_info[s];
      auto half_rule = [](Bitboard rotated, uint8_t shift, uint8_t mask) {
        // One half is enough because a diagonal never crosses the middle of the rotated word. The
        // diagonal g1-a7 has shift 32, so it takes the upper half and shifts by 0.
        uint32_t half = shift >= 32 ? uint32_t(rotated >> 32) : uint32_t(rotated);
        return int((half >> (shift % 32)) & mask);
      };
      ASSERT_EQ(diag_pattern_r45(position, d),
                half_rule(position.occupied_rr45, d.r45_shift, d.r45_mask));
      ASSERT_EQ(diag_pattern_l45(position, d),
                half_rule(position.occupied_rl45, d.l45_shift, d.l45_mask));
    }
  }
}

TEST(SlidingTables, MobilityTablesCountTheirSets) {
  for (int p = 0; p < 8; p++)
    for (int i = 0; i < 12; i++) {
      Bitboard set = file_attack_sets[p][i];
      EXPECT_EQ(mobility_8[p][i], pop_cnt(set)) << p << " " << i;
      if (i >= pattern_count[8][p]) {
        EXPECT_EQ(set, 0u);
      }
      // Rank and file tables hold the same sets, turned.
      Bitboard rank_set = 0;
      for (int f = 0; f < 8; f++)
        if (rank_attack_bytes[p][i] >> (7 - f) & 1) rank_set |= bit(f);
      // The file sets are read on the h-file, and rank r is turned into file r so that both sides
      // can be compared on the first rank.
      Bitboard file_set = 0;
      for (int r = 0; r < 8; r++)
        if (set & bit(r * 8 + 7)) file_set |= bit(r);
      EXPECT_EQ(rank_set, file_set) << p << " " << i;
    }
}

TEST(SlidingLookups, EdgeSquaresAndFullBoards) {
  set_occupancy(0);
  EXPECT_EQ(bishop_attacks(position, sq("d4")), squares({"a1", "b2", "c3", "e5", "f6", "g7", "h8",
                                                         "a7", "b6", "c5", "e3", "f2", "g1"}));
  // The long diagonal a1-h8 offers 7 squares from d4 and g1-a7 offers 6.
  EXPECT_EQ(diag_mobility_r45(position, sq("d4")) + diag_mobility_l45(position, sq("d4")), 13);
  EXPECT_TRUE(rook_attacks(position, sq("a1")) & bit(sq("h1")));
  // Occupying the slider's own square and the far edge must leave the result as it was on the
  // empty board.
  set_occupancy(squares({"a1", "h1"}));
  EXPECT_TRUE(rook_attacks(position, sq("a1")) & bit(sq("h1")));
  EXPECT_EQ(rank_attacks(position, sq("a1")), squares({"b1", "c1", "d1", "e1", "f1", "g1", "h1"}));
  // a1 and h1 each form a diagonal of one square, so the attack set has to be empty even with the
  // slider's own square occupied.
  set_occupancy(squares({"a1"}));
  EXPECT_EQ(diag_attacks_l45(position, sq("a1")), 0u);
  EXPECT_EQ(diag_mobility_l45(position, sq("a1")), 0);
  EXPECT_EQ(diag_attacks_r45(position, sq("h1")), 0u);
  EXPECT_EQ(diag_mobility_r45(position, sq("h1")), 0);
  set_occupancy(squares({"c4", "f4", "d4"}));
  EXPECT_EQ(rank_attacks(position, sq("d4")), squares({"c4", "e4", "f4"}));
}

TEST(SlidingLookups, EmptyAndFullBoards) {
  check_all_squares(0);
  check_all_squares(~Bitboard(0));
  set_occupancy(0);
  for (int s = 0; s < 64; s++) {
    EXPECT_EQ(bishop_attacks(position, s), bishop_attacks_empty[s]);
    EXPECT_EQ(rook_attacks(position, s), rook_attacks_empty[s]);
    EXPECT_EQ(queen_attacks(position, s), queen_attacks_empty[s]);
  }
}

TEST(SlidingLookups, RandomOccupancies) {
  TestRandom rng(0x2545f4914f6cdd1dull);
  for (int n = 0; n < 20000; n++) {
    Bitboard occ = rng.next();
    switch (n % 4) {
      case 1:
        occ &= rng.next();
        break;  // about 16 squares
      case 2:
        occ &= rng.next() & rng.next();
        break;  // sparse
      case 3:
        occ |= rng.next() | rng.next();
        break;  // dense
      default:
        break;
    }
    // Drawing a new split each time also varies which colour blocks, independently of the density
    // chosen above.
    set_occupancy(occ, rng.next());
    for (int s = 0; s < 64; s++) ASSERT_TRUE(lookups_agree(s, occ));
  }
}

TEST(SlidingLookups, EverySubsetOfEveryLine) {
  // For every square and each of its four lines, every subset of the line's
  // squares (the slider's own square and the ends included), with random
  // noise on the rest of the board.
  TestRandom rng(0x2545f4914f6cdd1dull);
  for (int s = 0; s < 64; s++) {
    for (const std::vector<int>& line : lines_through(s)) {
      int n = int(line.size());
      Bitboard line_set = 0;
      for (int t : line) line_set |= bit(t);
      // The subset number is a bit map over line positions, so a line of 8 squares gives 256 cases
      // and a corner diagonal of length 1 gives 2.
      for (int subset = 0; subset < (1 << n); subset++) {
        Bitboard on_line = 0;
        for (int i = 0; i < n; i++)
          if (subset >> i & 1) on_line |= bit(line[i]);
        for (int noise_kind = 0; noise_kind < 3; noise_kind++) {
          // An empty, a full and a random surrounding show that squares off the line do not leak
          // into its pattern.
          Bitboard noise = noise_kind == 0 ? 0 : noise_kind == 1 ? ~Bitboard(0) : rng.next();
          // Noise is removed from the line itself, otherwise the subset under test would be
          // altered.
          Bitboard occ = on_line | (noise & ~line_set);
          set_occupancy(occ, rng.next());
          ASSERT_TRUE(lookups_agree(s, occ));
        }
      }
    }
  }
}

// A split of 0 puts the whole set into b_occupied and a split of all ones puts it into w_occupied.
// The queen attacks must be identical, because a slider stops at either colour and captures are
// sorted out elsewhere than in these lookups.
TEST(SlidingLookups, ColourOfTheBlockerDoesNotMatter) {
  TestRandom rng(0x2545f4914f6cdd1dull);
  for (int n = 0; n < 500; n++) {
    Bitboard occ = rng.next() & rng.next();
    set_occupancy(occ, 0);
    Bitboard white_only[64];
    for (int s = 0; s < 64; s++) white_only[s] = queen_attacks(position, s);
    set_occupancy(occ, ~Bitboard(0));
    for (int s = 0; s < 64; s++) ASSERT_EQ(queen_attacks(position, s), white_only[s]);
  }
}
