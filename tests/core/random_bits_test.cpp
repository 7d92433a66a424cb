// The fixed-seed generator, the order of the Zobrist draws, and the bit
// utilities (hardware versions against the table methods).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/tables.h"
#include "support/test_random.h"

// Pins the generator to known values, then uses it as the reference for the key tables: after
// reset_random() the draws must reproduce the tables entry by entry, so one extra or missing draw
// shifts the comparisons that follow. The generator state is shared, so the tests that compare
// draws start with a reset. The BitScan tests hold the scan functions, their table variants and a
// square-by-square definition against each other. Squares count from the most significant bit, so
// a1 is 0 and h8 is 63, and an empty set scans to 64.
TEST(Random, FirstDrawsAfterReset) {
  reset_random();
  // The first call returns x[54] + x[23] of the seeding table, the low word.
  EXPECT_EQ(random32(), 0x039b11bfu);
  EXPECT_EQ(random32(), 0x4890d6a4u);
  // Without this second reset the 64-bit draws would begin at the third 32-bit word and could not
  // be compared with the two values above.
  reset_random();
  uint64_t first = random64();
  uint64_t second = random64();
  EXPECT_EQ(first, 0x4890d6a4039b11bfull);  // low word first, then high
  EXPECT_EQ(second, 0xa7e3a10437539b8aull);
  EXPECT_EQ(w_pawn_random[A1], first);
  EXPECT_EQ(b_pawn_random[A1], second);
}

TEST(Random, TablesBuiltAgainHaveTheSameKeys) {
  // Draws in between (the book's choices) must not shift the keys of a
  // second build.
  for (int i = 0; i < 7; i++) random32();
  initialize_tables();
  EXPECT_EQ(w_pawn_random[A1], 0x4890d6a4039b11bfull);
  EXPECT_EQ(b_pawn_random[A1], 0xa7e3a10437539b8aull);
  EXPECT_EQ(w_pawn_random[B1], 0x3c3cf99dabf131aaull);
}

TEST(Random, QuotedKeyIsThirteenthDraw) {
  // 0x3c3cf99dabf131aa is documented as "the next key (the Black pawn on
  // a1)". With the listed generator and draw order it is the 13th draw, the
  // first key of the second square: the White pawn on b1.
  reset_random();
  std::vector<uint64_t> draws;
  for (int i = 0; i < 13; i++) draws.push_back(random64());
  EXPECT_EQ(draws[12], 0x3c3cf99dabf131aaull);
  EXPECT_EQ(w_pawn_random[B1], 0x3c3cf99dabf131aaull);
}

TEST(Random, WrapsTheIndicesAfter55Calls) {
  // Reference: the generator written out directly.
  static const uint32_t seed[55] = {
      1410651636u, 3012776752u, 3497475623u, 2892145026u, 1571949714u, 3253082284u, 3489895018u,
      387949491u,  2597396737u, 1981903553u, 3160251843u, 129444464u,  1851443344u, 4156445905u,
      224604922u,  1455067070u, 3953493484u, 1460937157u, 2528362617u, 317430674u,  3229354360u,
      117491133u,  832845075u,  1961600170u, 1321557429u, 747750121u,  545747446u,  810476036u,
      503334515u,  4088144633u, 2824216555u, 3738252341u, 3493754131u, 3672533954u, 29494241u,
      1180928407u, 4213624418u, 33062851u,   3221315737u, 1145213552u, 2957984897u, 4078668503u,
      2262661702u, 65478801u,   2527208841u, 1960622036u, 315685891u,  1196037864u, 804614524u,
      1421733266u, 2017105031u, 3882325900u, 810735053u,  384606609u,  2393861397u};
  uint32_t x[55];
  for (int i = 0; i < 55; i++) x[i] = seed[i];
  // Both indices step down and wrap from 0 to 54 independently, j after 24 calls and k after 55.
  // From call 24 on, the addend is a word this loop has already updated: x[30] += x[54].
  int j = 23, k = 54;
  reset_random();
  for (int n = 0; n < 1000; n++) {
    // The sum must wrap modulo 2^32, as in the first call: 2393861397 + 1961600170 leaves
    // 60494271, which is 0x039b11bf.
    x[k] += x[j];
    uint32_t expected = x[k];
    j = j == 0 ? 54 : j - 1;
    k = k == 0 ? 54 : k - 1;
    ASSERT_EQ(random32(), expected) << "call " << n;
  }
}

// The draw order is part of the contract, since swapping two tables would change the keys while
// each table still looked random. The sequence is 64 * 12 = 768 piece keys, 4 castling keys, 64
// en-passant keys and 2 side keys, 838 in total.
TEST(Random, ZobristKeysInTheListedOrder) {
  reset_random();
  for (int s = 0; s < 64; s++) {
    uint64_t* tables[12] = {w_pawn_random,   b_pawn_random,   w_knight_random, b_knight_random,
                            w_bishop_random, b_bishop_random, w_rook_random,   b_rook_random,
                            w_queen_random,  b_queen_random,  w_king_random,   b_king_random};
    // The table loop is the inner one: all twelve keys of a square are drawn before the next
    // square begins.
    for (uint64_t* table : tables) ASSERT_EQ(table[s], random64()) << "square " << s;
  }
  for (int i = 0; i < 2; i++) {
    // White and Black alternate within each index, giving w[0], b[0], w[1], b[1].
    EXPECT_EQ(w_castle_random[i], random64());
    EXPECT_EQ(b_castle_random[i], random64());
  }
  EXPECT_EQ(enpassant_random[0], 0u);
  // Entry 0 is a fixed zero and consumes no draw, so the keys start at index 1 and run through 64.
  for (int s = 1; s <= 64; s++) EXPECT_EQ(enpassant_random[s], random64()) << s;
  EXPECT_EQ(side_random[0], random64());
  EXPECT_EQ(side_random[1], random64());
}

// Two equal keys would change a hash in the same way for different features, so those positions
// could not be told apart.
TEST(Random, KeysAreDistinct) {
  std::vector<uint64_t> keys;
  const uint64_t* tables[12] = {w_pawn_random,   b_pawn_random,   w_knight_random, b_knight_random,
                                w_bishop_random, b_bishop_random, w_rook_random,   b_rook_random,
                                w_queen_random,  b_queen_random,  w_king_random,   b_king_random};
  for (const uint64_t* t : tables) keys.insert(keys.end(), t, t + 64);
  keys.insert(keys.end(), {w_castle_random[0], w_castle_random[1], b_castle_random[0],
                           b_castle_random[1], side_random[0], side_random[1]});
  // The zero in entry 0 is left out because it is not a drawn key.
  keys.insert(keys.end(), enpassant_random + 1, enpassant_random + 65);
  std::sort(keys.begin(), keys.end());
  // Sorting brings equal keys together, so comparing neighbours is enough to find a duplicate
  // among the 838.
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

// ---------------------------------------------------------------------------

TEST(BitScan, EdgeCases) {
  EXPECT_EQ(first_one(0), 64);
  EXPECT_EQ(last_one(0), 64);
  EXPECT_EQ(pop_cnt(0), 0);
  EXPECT_EQ(first_one(Bitboard(1)), 63);  // h8 only
  EXPECT_EQ(last_one(Bitboard(1)), 63);
  EXPECT_EQ(first_one(Bitboard(1) << 63), 0);  // a1 only
  EXPECT_EQ(last_one(Bitboard(1) << 63), 0);
  EXPECT_EQ(pop_cnt(~Bitboard(0)), 64);
  EXPECT_EQ(first_one_by_table(0), 64);
  EXPECT_EQ(last_one_by_table(0), 64);
  EXPECT_EQ(first_one_by_table(Bitboard(1)), 63);
  EXPECT_EQ(last_one_by_table(Bitboard(1) << 63), 0);
  EXPECT_EQ(pop_cnt_by_halves(~Bitboard(0)), 64);
}

TEST(BitScan, SixteenAndEightBitTables) {
  EXPECT_EQ(first_one_16[0], 16);
  EXPECT_EQ(last_one_16[0], 16);
  EXPECT_EQ(first_one_8[0], 8);
  EXPECT_EQ(last_one_8[0], 8);
  // The loop starts at 1 because __builtin_clz and __builtin_ctz are undefined for 0; the zero
  // entries are checked above. The builtins work on 32 bits, hence the correction: for i = 1, clz
  // is 31 and the 16-bit answer is 31 - 16 = 15.
  for (int i = 1; i < 65536; i++) {
    ASSERT_EQ(first_one_16[i], __builtin_clz(unsigned(i)) - 16) << i;
    ASSERT_EQ(last_one_16[i], 15 - __builtin_ctz(unsigned(i))) << i;
  }
  for (int i = 1; i < 256; i++) {
    ASSERT_EQ(first_one_8[i], __builtin_clz(unsigned(i)) - 24) << i;
    ASSERT_EQ(last_one_8[i], 7 - __builtin_ctz(unsigned(i))) << i;
  }
  // Read as file sets (bit 7 = a-file): lowest and highest file present.
  EXPECT_EQ(first_one_8[0x80], 0);  // a-file
  EXPECT_EQ(last_one_8[0x81], 7);   // a and h: highest file h
  EXPECT_EQ(first_one_8[0x21], 2);  // c and h: lowest file c
}

// The table gives the higher file of a neighbouring pair, so a real pair yields at least 1 and 0
// is free to mean that there is none.
TEST(BitScan, AdjacentPair8) {
  EXPECT_EQ(adjacent_pair_8[0x03], 7);  // files g and h
  EXPECT_EQ(adjacent_pair_8[0x0C], 5);  // files e and f
  EXPECT_EQ(adjacent_pair_8[0xAA], 0);  // no neighbours
  EXPECT_EQ(adjacent_pair_8[0xC0], 1);  // files a and b
  EXPECT_EQ(adjacent_pair_8[0xC3], 7);  // the east-most pair wins
  EXPECT_EQ(adjacent_pair_8[0], 0);
  for (int i = 0; i < 256; i++) {
    int expected = 0;
    // Files are tried in rising order and later hits overwrite earlier ones, so 0xC3 first gives 1
    // for a-b and ends at 7 for g-h.
    for (int file = 1; file < 8; file++)  // higher file of the pair
      if ((i >> (7 - file) & 1) && (i >> (8 - file) & 1)) expected = file;
    ASSERT_EQ(adjacent_pair_8[i], expected) << i;
  }
}

// These sets aim at the borders where a table method changes from one part of the word to the
// next: single squares, single gaps, runs from either end, pairs of squares, and patterns confined
// to one 16-bit quarter.
TEST(BitScan, HardwareAgreesWithTablesOnStructuredSets) {
  std::vector<Bitboard> sets = {0, ~Bitboard(0), Bitboard(1), Bitboard(1) << 63};
  for (int i = 0; i < 64; i++) {
    sets.push_back(Bitboard(1) << i);
    sets.push_back(~(Bitboard(1) << i));
    sets.push_back(mask_bits(i));
    sets.push_back(mask_bits(64 + i));
    for (int j = 0; j < 64; j++) sets.push_back(Bitboard(1) << i | Bitboard(1) << j);
  }
  // The value is widened to Bitboard before the shift, because shifts of up to 48 do not fit an
  // int.
  for (int q = 0; q < 4; q++)
    for (int v = 1; v < 65536; v += 37) sets.push_back(Bitboard(v) << (16 * q));
  for (Bitboard b : sets) {
    ASSERT_EQ(first_one(b), first_one_by_table(b)) << std::hex << b;
    ASSERT_EQ(last_one(b), last_one_by_table(b)) << std::hex << b;
    ASSERT_EQ(pop_cnt(b), pop_cnt_by_halves(b)) << std::hex << b;
  }
}

TEST(BitScan, HardwareAgreesWithTablesOnRandomSets) {
  TestRandom rng(0x9e3779b97f4a7c15ull);
  for (int n = 0; n < 200000; n++) {
    Bitboard b = rng.next();
    // Combining three random words leaves about 8 squares here and about 56 in the dense case,
    // against about 32 for a plain draw.
    if (n % 3 == 1) b &= rng.next() & rng.next();  // sparse
    if (n % 3 == 2) b |= rng.next() | rng.next();  // dense
    ASSERT_EQ(first_one(b), first_one_by_table(b)) << std::hex << b;
    ASSERT_EQ(last_one(b), last_one_by_table(b)) << std::hex << b;
    ASSERT_EQ(pop_cnt(b), pop_cnt_by_halves(b)) << std::hex << b;
  }
}

// Agreement between two implementations would not reveal a mistake they share, so this test
// derives the answers from the square numbering alone.
TEST(BitScan, ScansByDefinition) {
  TestRandom rng(0x9e3779b97f4a7c15ull);
  for (int n = 0; n < 2000; n++) {
    Bitboard b = rng.next() & rng.next() & rng.next();
    // The start value 64 doubles as the marker for "nothing found yet" and as the expected answer
    // for an empty set.
    int first = 64, last = 64, count = 0;
    for (int s = 0; s < 64; s++) {
      if (!(b >> (63 - s) & 1)) continue;
      if (first == 64) first = s;
      last = s;
      count++;
    }
    ASSERT_EQ(first_one(b), first);
    ASSERT_EQ(last_one(b), last);
    ASSERT_EQ(pop_cnt(b), count);
  }
}
