// The transposition table: entry layout, the five probe results, mate
// scores across plies, the depth-preferred and always-replace tables with
// aging, principal-variation moves, forgetting and clearing, and sizing.
#include "search/hash.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <utility>

#include "core/position.h"
#include "eval/eval_state.h"
#include "eval/pawn_hash.h"
#include "moves/movegen.h"
#include "platform/console.h"
#include "search/iterate.h"
#include "search/next_move.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/time_control.h"
#include "support/clean_state.h"
#include "support/position_setup.h"

namespace {

class Hash : public CleanState {};

// Two positions sharing the index 0x1ef0 in both default tables (low 32 bits
// 0x9abcdef0: & 0x1fff = 0x1ef0, & 0x3fff = 0x1ef0) with different stored
// keys: the high 32 bits at bit 16 of word2, 0x123456780000 and
// 0x223456780000.
constexpr uint64_t kKey1 = 0x123456789abcdef0ULL;
constexpr uint64_t kKey2 = 0x223456789abcdef0ULL;
constexpr int kIndex = 0x1ef0;

// e2-e4 and g1-f3: 12 | 28 << 6 | 1 << 12 = 5900; 6 | 21 << 6 | 2 << 12 = 9670.
constexpr Move kE4 = make_move_word(12, 28, PAWN);
constexpr Move kNf3 = make_move_word(6, 21, KNIGHT);

constexpr uint64_t kCleared = uint64_t(7) << 61;

void store_exact(uint64_t key, int ply, int depth, int wtm, int value, Move move) {
  position.hash_key = key;
  game_search.pv[ply + 1].moves[ply] = move;
  game_search.pv[ply + 1].last_ply = uint8_t(ply);
  store_hash(game_search, ply, depth, wtm, value, value - 1);
}

void store_upper(uint64_t key, int ply, int depth, int wtm, int value) {
  position.hash_key = key;
  store_hash(game_search, ply, depth, wtm, value, value);
}

void store_lower(uint64_t key, int ply, int depth, int wtm, int value, Move move) {
  position.hash_key = key;
  game_search.current_move[ply] = move;
  store_lower_bound(game_search, ply, depth, wtm, value);
}

struct Probe {
  int result, alpha, beta;
  Move move;
  bool operator==(const Probe&) const = default;
};

void PrintTo(const Probe& p, std::ostream* out) {
  *out << "{result " << p.result << ", alpha " << p.alpha << ", beta " << p.beta << ", move "
       << p.move << "}";
}

Probe probe(uint64_t key, int ply, int depth, int wtm, int alpha, int beta) {
  position.hash_key = key;
  game_search.hash_move[ply] = 12345;  // must be overwritten
  const int result = probe_hash(game_search, ply, depth, wtm, &alpha, &beta);
  return {result, alpha, beta, game_search.hash_move[ply]};
}

void quietly_set_hash_size(long long bytes) {
  testing::internal::CaptureStdout();
  set_hash_size(transposition_table, bytes);
  testing::internal::GetCapturedStdout();
}

// The memory of this process the system holds for it, in bytes.
long long resident_bytes() {
  long long size = 0, resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return -1;
  if (std::fscanf(statm, "%lld %lld", &size, &resident) != 2) resident = -1;
  std::fclose(statm);
  return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace

TEST_F(Hash, StartUpTablesAreDefaultSizeAndCleared) {
  EXPECT_EQ(transposition_table.hash_entries, 8192);
  EXPECT_EQ(transposition_table.log_hash_entries, 13);
  EXPECT_EQ(transposition_table.transposition_age, 0);
  for (int side = 0; side < 2; side++) {
    ASSERT_NE(transposition_table.hash_table_depth[side], nullptr);
    ASSERT_NE(transposition_table.hash_table_always[side], nullptr);
    for (int i = 0; i < 8192; i++)
      ASSERT_EQ(depth_preferred_entry(transposition_table, side, i).word1, kCleared);
    for (int i = 0; i < 16384; i++)
      ASSERT_EQ(always_replace_entry(transposition_table, side, i).word2, 0u);
  }
  EXPECT_EQ(probe(kKey1, 1, 60, 1, -100, 100).result, 0);
}

TEST_F(Hash, EntryPacking) {
  advance_age(transposition_table);  // age 1
  store_lower(kKey1, 2, 300, 1, 1500, kE4);
  const HashEntry d = depth_preferred_entry(transposition_table, 1, kIndex);
  // word1: move 5900, value 1500 + 262144 = 263644 at bit 21, type 2 at bit
  // 59, age 1 at bit 61. word2: no evaluation (0), key 0x12345678 at bit
  // 16, depth 300 at bit 48.
  EXPECT_EQ(d.word1, 5900u | uint64_t(263644) << 21 | uint64_t(2) << 59 | uint64_t(1) << 61);
  EXPECT_EQ(d.word2, 0x123456780000ULL | uint64_t(300) << 48);
  // The black table is untouched and does not answer.
  EXPECT_EQ(depth_preferred_entry(transposition_table, 0, kIndex).word1, kCleared);
  EXPECT_EQ(probe(kKey1, 2, 60, 0, -100, 100).move, 0u);

  // Negative values: an upper bound of -2500 is held as 262144 - 2500 = 259644.
  store_upper(kKey2, 3, 120, 0, -2500);
  EXPECT_EQ(depth_preferred_entry(transposition_table, 0, kIndex).word1,
            uint64_t(259644) << 21 | uint64_t(1) << 59 | uint64_t(1) << 61);
  EXPECT_EQ(depth_preferred_entry(transposition_table, 0, kIndex).word2,
            0x223456780000ULL | uint64_t(120) << 48);
}

// The static evaluation in the low 16 bits of word2, plus 32768; 0 when the
// entry has none. Values beyond -32767..32767 are held at the end.
TEST_F(Hash, StaticEvaluationPacking) {
  struct Case {
    int eval;
    uint64_t field;
    int read;
  };
  const Case cases[] = {
      {-2500, 30268, -2500},  // 32768 - 2500
      {0, 32768, 0},          // an evaluation of 0 is not "none"
      {1234, 34002, 1234},   {32767, 65535, 32767}, {40000, 65535, 32767},
      {-32767, 1, -32767},   {-40000, 1, -32767},   {HASH_NO_EVAL, 0, HASH_NO_EVAL},
  };
  for (const Case& c : cases) {
    reset_hash();
    position.hash_key = kKey1;
    game_search.current_move[1] = kE4;
    store_lower_bound(game_search, 1, 300, 1, 700, c.eval);
    const HashEntry d = depth_preferred_entry(transposition_table, 1, kIndex);
    EXPECT_EQ(d.word2, c.field | 0x123456780000ULL | uint64_t(300) << 48) << c.eval;
    EXPECT_EQ(hash_entry_eval(d), c.read) << c.eval;
    // The rest of the entry, and what a probe answers, are as without it.
    EXPECT_EQ(hash_entry_key(d), 0x123456780000ULL);
    EXPECT_EQ(hash_entry_depth(d), 300);
    EXPECT_EQ(probe(kKey1, 1, 300, 1, 0, 100), (Probe{2, 0, 700, kE4})) << c.eval;
  }
  // An upper bound and an exact value keep theirs too.
  reset_hash();
  position.hash_key = kKey2;
  store_hash(game_search, 1, 120, 0, -2500, -2500, -321);
  EXPECT_EQ(hash_entry_eval(depth_preferred_entry(transposition_table, 0, kIndex)), -321);
  game_search.pv[2].moves[1] = kE4;
  game_search.pv[2].last_ply = 1;
  store_hash(game_search, 1, 240, 0, 40, 39, 55);
  EXPECT_EQ(hash_entry_eval(depth_preferred_entry(transposition_table, 0, kIndex)), 55);
  EXPECT_EQ(hash_entry_eval(always_replace_entry(transposition_table, 0, kIndex)), -321);
}

// Forgetting the values forgets the evaluations (they came from the
// evaluation that changed); the rest of word2 stays.
TEST_F(Hash, ForgetHashValuesDropsTheStaticEvaluation) {
  position.hash_key = kKey1;
  game_search.current_move[1] = kE4;
  store_lower_bound(game_search, 1, 300, 1, 700, -2500);
  forget_hash_values(transposition_table);
  const HashEntry d = depth_preferred_entry(transposition_table, 1, kIndex);
  EXPECT_EQ(d.word2, 0x123456780000ULL | uint64_t(300) << 48);
  EXPECT_EQ(hash_entry_eval(d), HASH_NO_EVAL);
  // A store after the forget keeps its own.
  store_lower_bound(game_search, 1, 300, 1, 700, 99);
  EXPECT_EQ(hash_entry_eval(depth_preferred_entry(transposition_table, 1, kIndex)), 99);
}

TEST_F(Hash, AlwaysReplaceIndexUsesOneMoreBit) {
  // Low 32 bits 0x3005: depth-preferred index 0x3005 & 0x1fff = 0x1005,
  // always-replace index 0x3005 & 0x3fff = 0x3005.
  constexpr uint64_t key = 0x0000abcd00003005ULL;
  store_lower(key, 1, 600, 1, 10, kE4);
  store_lower(key, 1, 300, 1, 20, kNf3);  // shallower: goes to always-replace
  EXPECT_EQ(hash_entry_move(depth_preferred_entry(transposition_table, 1, 0x1005)), kE4);
  EXPECT_EQ(hash_entry_move(always_replace_entry(transposition_table, 1, 0x3005)), kNf3);
  EXPECT_EQ(hash_entry_key(always_replace_entry(transposition_table, 1, 0x3005)),
            0x0000abcd0000ULL);
  EXPECT_EQ(always_replace_entry(transposition_table, 1, 0x1005).word2, 0u);
}

// Each case stores one entry at ply 2 and probes it at ply 2.
struct BoundCase {
  const char* name;
  int type;  // 1 upper (store_hash, no move), 2 lower (move e4), 3 exact (move e4)
  int value, stored_depth;
  int depth, alpha, beta;
  Probe expected;
};

// clang-format off
const BoundCase kBoundCases[] = {
    // Upper -200 <= alpha -100: alpha becomes -200.
    {"upper below alpha", 1, -200, 240, 240, -100, 100, {1, -200, 100, 0}},
    // Upper equal to alpha: returns 1, alpha unchanged.
    {"upper at alpha", 1, -100, 240, 240, -100, 100, {1, -100, 100, 0}},
    // Upper alpha + 1: no cutoff; 240 >= 240 - 180 and -99 < 100, so 4.
    {"upper above alpha", 1, -99, 240, 240, -100, 100, {4, -100, 100, 0}},
    // Upper -99 with beta -99: not below beta, so 0.
    {"upper at beta", 1, -99, 240, 240, -100, -99, {0, -100, -99, 0}},
    // Lower 300 >= beta 100: beta becomes 300.
    {"lower above beta", 2, 300, 240, 240, -100, 100, {2, -100, 300, kE4}},
    // Lower at beta: returns 2.
    {"lower at beta", 2, 100, 240, 240, -100, 100, {2, -100, 100, kE4}},
    // Lower 50 < beta 100: no cutoff, and a lower bound never gives 4.
    {"lower below beta", 2, 50, 240, 240, -100, 100, {0, -100, 100, kE4}},
    // Exact 40: alpha becomes 40 whatever the window.
    {"exact", 3, 40, 240, 240, -100, 100, {3, 40, 100, kE4}},
    {"exact outside window", 3, 400, 300, 240, -100, 100, {3, 400, 100, kE4}},
    // Exact stored at 180 probed at 300: too shallow; 180 >= 300 - 180 = 120
    // and 40 < 100, so 4.
    {"exact shallow, null move fails low", 3, 40, 180, 300, -100, 100, {4, -100, 100, kE4}},
    // Exact 40 stored at 180, beta 40: 40 is not below beta, so 0.
    {"exact shallow at beta", 3, 40, 180, 300, 30, 40, {0, 30, 40, kE4}},
    // Upper stored at 119 probed at 300: 119 < 120, so 0.
    {"upper too shallow for null", 1, -200, 119, 300, -100, 100, {0, -100, 100, 0}},
    // Upper stored at exactly 300 - 180 = 120 gives 4.
    {"upper shallow at null depth", 1, -200, 120, 300, -100, 100, {4, -100, 100, 0}},
    // Lower 500 stored at 120 probed at 300: too shallow, 0, move still given.
    {"lower too shallow", 2, 500, 120, 300, -100, 100, {0, -100, 100, kE4}},
};
// clang-format on

TEST_F(Hash, ProbeResultsByBoundAndDepth) {
  for (const BoundCase& c : kBoundCases) {
    SCOPED_TRACE(c.name);
    reset_hash();
    if (c.type == 1) store_upper(kKey1, 2, c.stored_depth, 1, c.value);
    if (c.type == 2) store_lower(kKey1, 2, c.stored_depth, 1, c.value, kE4);
    if (c.type == 3) store_exact(kKey1, 2, c.stored_depth, 1, c.value, kE4);
    const Probe p = probe(kKey1, 2, c.depth, 1, c.alpha, c.beta);
    EXPECT_EQ(p.result, c.expected.result);
    EXPECT_EQ(p.alpha, c.expected.alpha);
    EXPECT_EQ(p.beta, c.expected.beta);
    EXPECT_EQ(p.move, c.expected.move);
  }
}

TEST_F(Hash, ExactStoreWithoutBestMoveKeepsNoMove) {
  position.hash_key = kKey1;
  game_search.pv[3].last_ply = 1;  // the line at ply 3 does not reach ply 2
  game_search.pv[3].moves[2] = kE4;
  store_hash(game_search, 2, 240, 1, 40, 39);
  EXPECT_EQ(probe(kKey1, 2, 240, 1, -100, 100).move, 0u);
  EXPECT_EQ(probe(kKey1, 2, 240, 1, -100, 100).alpha, 40);
}

struct MateCase {
  const char* name;
  int value, store_ply, probe_ply;
  int held, read;
};

// clang-format off
const MateCase kMateCases[] = {
    // MATE - 9 at ply 5 is held as MATE - 9 + 4 = MATE - 5; at ply 3 it reads
    // MATE - 5 - 2 = MATE - 7.
    {"mating, read higher", MATE - 9, 5, 3, MATE - 5, MATE - 7},
    // Read at the ply it was stored: back to MATE - 9.
    {"mating, same ply", MATE - 9, 5, 5, MATE - 5, MATE - 9},
    // Stored at ply 3 as MATE - 7 + 2 = MATE - 5, read at ply 5: MATE - 9.
    {"mating, read deeper", MATE - 7, 3, 5, MATE - 5, MATE - 9},
    // -(MATE - 10) at ply 5 is held as -(MATE - 10) - 4 = -(MATE - 6); at
    // ply 3 it reads -(MATE - 6) + 2 = -(MATE - 8).
    {"mated, read higher", -(MATE - 10), 5, 3, -(MATE - 6), -(MATE - 8)},
    {"mated, read deeper", -(MATE - 8), 3, 5, -(MATE - 6), -(MATE - 10)},
    // 262044 counts as a mate score when storing: held 262044 + 4 = 262048,
    // read at ply 5 as 262048 - 4 = 262044.
    {"at the mate bound", MATE - 100, 5, 5, MATE - 96, MATE - 100},
    // 262043 is no mate score: held and read as it stands.
    {"below the mate bound", MATE - 101, 5, 3, MATE - 101, MATE - 101},
    {"ply 1 needs no correction", MATE - 3, 1, 1, MATE - 3, MATE - 3},
};
// clang-format on

TEST_F(Hash, ExactMateScoresAreHeldRelativeToTheNode) {
  for (const MateCase& c : kMateCases) {
    SCOPED_TRACE(c.name);
    reset_hash();
    store_exact(kKey1, c.store_ply, 600, 1, c.value, kE4);
    EXPECT_EQ(hash_entry_value(depth_preferred_entry(transposition_table, 1, kIndex)), c.held);
    const Probe p = probe(kKey1, c.probe_ply, 600, 1, -ROOT_INFINITY, ROOT_INFINITY);
    EXPECT_EQ(p.result, 3);
    EXPECT_EQ(p.alpha, c.read);
  }
}

TEST_F(Hash, MateBoundsAreStoredAsTheyStand) {
  // A lower bound MATE - 9 at ply 5 is not corrected; at ply 3 with beta 0
  // it cuts off with beta = MATE - 9.
  store_lower(kKey1, 5, 600, 1, MATE - 9, kE4);
  EXPECT_EQ(hash_entry_value(depth_preferred_entry(transposition_table, 1, kIndex)), MATE - 9);
  EXPECT_EQ(probe(kKey1, 3, 600, 1, -10, 0).beta, MATE - 9);
  // An upper bound -(MATE - 10) at ply 5, read at ply 3 with alpha 0.
  reset_hash();
  store_upper(kKey1, 5, 600, 1, -(MATE - 10));
  EXPECT_EQ(probe(kKey1, 3, 600, 1, 0, 10).alpha, -(MATE - 10));
}

TEST_F(Hash, DeeperEntryKeepsTheDepthPreferredSlot) {
  advance_age(transposition_table);
  store_lower(kKey1, 1, 600, 1, 500, kE4);
  store_lower(kKey2, 1, 300, 1, 700, kNf3);
  EXPECT_EQ(hash_entry_key(depth_preferred_entry(transposition_table, 1, kIndex)),
            0x123456780000ULL);
  EXPECT_EQ(hash_entry_key(always_replace_entry(transposition_table, 1, kIndex)),
            0x223456780000ULL);
  // Both positions are found, each with its own move and value.
  EXPECT_EQ(probe(kKey1, 1, 600, 1, 0, 100), (Probe{2, 0, 500, kE4}));
  EXPECT_EQ(probe(kKey2, 1, 300, 1, 0, 100), (Probe{2, 0, 700, kNf3}));
}

TEST_F(Hash, EqualOrDeeperEntryTakesTheSlotAndMovesTheOldOne) {
  advance_age(transposition_table);
  store_lower(kKey1, 1, 300, 1, 500, kE4);
  store_lower(kKey2, 1, 300, 1, 700, kNf3);  // equal depth replaces
  EXPECT_EQ(hash_entry_key(depth_preferred_entry(transposition_table, 1, kIndex)),
            0x223456780000ULL);
  EXPECT_EQ(hash_entry_key(always_replace_entry(transposition_table, 1, kIndex)),
            0x123456780000ULL);
  EXPECT_EQ(probe(kKey1, 1, 300, 1, 0, 100).beta, 500);
  EXPECT_EQ(probe(kKey2, 1, 300, 1, 0, 100).beta, 700);
}

TEST_F(Hash, AnOlderSearchesEntryIsReplacedWhateverItsDepth) {
  advance_age(transposition_table);  // 1
  store_lower(kKey1, 1, 900, 1, 500, kE4);
  advance_age(transposition_table);  // 2: the entry of age 1 is stale
  store_lower(kKey2, 1, 60, 1, 700, kNf3);
  EXPECT_EQ(hash_entry_key(depth_preferred_entry(transposition_table, 1, kIndex)),
            0x223456780000ULL);
  EXPECT_EQ(hash_entry_age(depth_preferred_entry(transposition_table, 1, kIndex)), 2);
  EXPECT_EQ(hash_entry_key(always_replace_entry(transposition_table, 1, kIndex)),
            0x123456780000ULL);
  EXPECT_EQ(hash_entry_age(always_replace_entry(transposition_table, 1, kIndex)), 1);
  EXPECT_EQ(probe(kKey1, 1, 900, 1, 0, 100).beta, 500);
}

TEST_F(Hash, EntriesStoredRightAfterClearingNeverGoStale) {
  // Age 0 entries (stored before the first advance_age) keep their slot by
  // depth alone.
  store_lower(kKey1, 1, 900, 1, 500, kE4);
  advance_age(transposition_table);
  store_lower(kKey2, 1, 60, 1, 700, kNf3);
  EXPECT_EQ(hash_entry_key(depth_preferred_entry(transposition_table, 1, kIndex)),
            0x123456780000ULL);
  EXPECT_EQ(hash_entry_key(always_replace_entry(transposition_table, 1, kIndex)),
            0x223456780000ULL);
}

TEST_F(Hash, MatchingShallowDepthPreferredEntryHidesTheAlwaysReplaceOne) {
  advance_age(transposition_table);
  store_exact(kKey1, 1, 600, 1, 40, kE4);
  advance_age(transposition_table);  // the deep entry is stale: the shallow one pushes it out
  store_exact(kKey1, 1, 120, 1, 80, kNf3);
  EXPECT_EQ(hash_entry_depth(depth_preferred_entry(transposition_table, 1, kIndex)), 120);
  EXPECT_EQ(hash_entry_depth(always_replace_entry(transposition_table, 1, kIndex)), 600);
  // Depth 600: the depth-preferred entry matches but is too shallow
  // (120 < 600, and 120 < 600 - 180, so not 4 either); the deep one is not used.
  EXPECT_EQ(probe(kKey1, 1, 600, 1, -100, 100), (Probe{0, -100, 100, kNf3}));
}

TEST_F(Hash, SidesHaveTheirOwnTables) {
  store_lower(kKey1, 1, 300, 1, 500, kE4);
  store_lower(kKey1, 1, 300, 0, -500, kNf3);
  EXPECT_EQ(probe(kKey1, 1, 300, 1, 0, 100), (Probe{2, 0, 500, kE4}));
  EXPECT_EQ(probe(kKey1, 1, 300, 0, -1000, -600), (Probe{2, -1000, -500, kNf3}));
}

TEST_F(Hash, AdvanceAgeCyclesOneToSeven) {
  const int expected[] = {1, 2, 3, 4, 5, 6, 7, 1, 2};
  for (int age : expected) {
    advance_age(transposition_table);
    EXPECT_EQ(transposition_table.transposition_age, age);
  }
}

TEST_F(Hash, StorePvInstallsAWorthlessEntryWithTheMove) {
  const int wtm =
      test_position::setup_fen_at_ply_1("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  if (!valid_move(game_search.position, 1, wtm, kE4))
    GTEST_SKIP() << "valid_move does not accept moves yet";
  advance_age(transposition_table);
  testing::internal::CaptureStdout();
  store_pv(game_search, kE4, 1, wtm);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const uint64_t key = position.hash_key;
  const HashEntry a = always_replace_entry(transposition_table, wtm, key);
  // Move e4, value field 262144, type 0, age 1; no evaluation, the high 32
  // bits of the key at bit 16, depth 0.
  EXPECT_EQ(a.word1, 5900u | uint64_t(262144) << 21 | uint64_t(1) << 61);
  EXPECT_EQ(a.word2, (key >> 32) << 16);
  EXPECT_EQ(depth_preferred_entry(transposition_table, wtm, key).word1, kCleared);
  // Worthless: no bound, no 4, but the move.
  EXPECT_EQ(probe(key, 1, 60, wtm, -100, 100), (Probe{0, -100, 100, kE4}));
}

TEST_F(Hash, StorePvRefusesAnUnplayableMove) {
  const int wtm =
      test_position::setup_fen_at_ply_1("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  // A knight from e4, an empty square, to c5.
  const Move bogus = make_move_word(28, 34, KNIGHT);
  testing::internal::CaptureStdout();
  store_pv(game_search, bogus, 1, wtm);
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.rfind("\ninstalling bogus move...ply=1\ninstalling ", 0), 0u) << printed;
  EXPECT_EQ(always_replace_entry(transposition_table, wtm, position.hash_key).word1, kCleared);
  EXPECT_EQ(always_replace_entry(transposition_table, wtm, position.hash_key).word2, 0u);
}

TEST_F(Hash, ForgetHashValuesKeepsMovesDropsValues) {
  advance_age(transposition_table);
  advance_age(transposition_table);  // age 2
  store_exact(kKey1, 1, 600, 1, 40, kE4);
  store_lower(kKey2, 1, 300, 1, 700, kNf3);  // shallower: always-replace
  forget_hash_values(transposition_table);
  const HashEntry d = depth_preferred_entry(transposition_table, 1, kIndex);
  const HashEntry a = always_replace_entry(transposition_table, 1, kIndex);
  // Move, age, key and depth kept; value field 262144 and type 0.
  EXPECT_EQ(d.word1, uint64_t(kE4) | uint64_t(262144) << 21 | uint64_t(2) << 61);
  EXPECT_EQ(d.word2, 0x123456780000ULL | uint64_t(600) << 48);
  EXPECT_EQ(a.word1, uint64_t(kNf3) | uint64_t(262144) << 21 | uint64_t(2) << 61);
  EXPECT_EQ(a.word2, 0x223456780000ULL | uint64_t(300) << 48);
  // Cleared entries keep their age 7 and get the value 0.
  EXPECT_EQ(depth_preferred_entry(transposition_table, 0, 0).word1, kCleared | uint64_t(262144)
                                                                                   << 21);
  EXPECT_EQ(probe(kKey1, 1, 60, 1, -100, 100), (Probe{0, -100, 100, kE4}));
  EXPECT_EQ(probe(kKey2, 1, 60, 1, -100, 100), (Probe{0, -100, 100, kNf3}));
  // The old depth still counts on replacement: a depth-300 store of the
  // current age does not displace the depth-600 entry.
  store_lower(kKey2, 1, 300, 1, 900, kNf3);
  EXPECT_EQ(hash_entry_key(depth_preferred_entry(transposition_table, 1, kIndex)),
            0x123456780000ULL);
}

TEST_F(Hash, ClearHashTablesEmptiesEverything) {
  advance_age(transposition_table);
  store_exact(kKey1, 1, 600, 1, 40, kE4);
  store_lower(kKey2, 1, 300, 0, 700, kNf3);
  store_lower(kKey2, 1, 60, 0, 700, kNf3);
  pawn_hash.table[5].word[0] = 77;
  pawn_hash.table[9].word[1] = 88;
  clear_hash_tables(transposition_table);
  EXPECT_EQ(transposition_table.transposition_age, 0);
  for (int side = 0; side < 2; side++) {
    for (int i = 0; i < 8192; i++) {
      ASSERT_EQ(depth_preferred_entry(transposition_table, side, i).word1, kCleared);
      ASSERT_EQ(depth_preferred_entry(transposition_table, side, i).word2, 0u);
    }
    for (int i = 0; i < 16384; i++) {
      ASSERT_EQ(always_replace_entry(transposition_table, side, i).word1, kCleared);
      ASSERT_EQ(always_replace_entry(transposition_table, side, i).word2, 0u);
    }
  }
  EXPECT_EQ(pawn_hash.table[5].word[0], 0u);
  EXPECT_EQ(pawn_hash.table[9].word[1], 0u);
  EXPECT_EQ(probe(kKey1, 1, 60, 1, -100, 100), (Probe{0, -100, 100, 0}));
}

TEST_F(Hash, ALargeTableTakesNoMemoryToAllocateClearOrForget) {
  const long long before = resident_bytes();
  ASSERT_GT(before, 0);
  // 768M: 805306368 / 96 = 2^23 entries, all of them reading as cleared.
  quietly_set_hash_size(768LL << 20);
  ASSERT_EQ(transposition_table.hash_entries, 1 << 23);
  // A few megabytes at most, against the 805 of the tables.
  constexpr long long kLittle = 32LL << 20;
  EXPECT_LT(resident_bytes() - before, kLittle);
  EXPECT_EQ(depth_preferred_entry(transposition_table, 1, (1 << 23) - 1).word1, kCleared);
  EXPECT_EQ(always_replace_entry(transposition_table, 0, (1 << 24) - 1).word1, 0u);
  constexpr uint64_t kKey = 0x123456789a7fffffULL;  // the last index of both tables
  advance_age(transposition_table);
  store_lower(kKey, 1, 300, 1, 500, kE4);
  forget_hash_values(transposition_table);
  EXPECT_EQ(probe(kKey, 1, 300, 1, 0, 100), (Probe{0, 0, 100, kE4}));
  clear_hash_tables(transposition_table);
  EXPECT_EQ(probe(kKey, 1, 300, 1, 0, 100), (Probe{0, 0, 100, 0}));
  EXPECT_EQ(depth_preferred_entry(transposition_table, 1, kKey).word1, kCleared);
  EXPECT_EQ(always_replace_entry(transposition_table, 1, kKey).word1, kCleared);
  EXPECT_LT(resident_bytes() - before, kLittle);
}

TEST_F(Hash, PreparedMemoryKeepsTheEntries) {
  EXPECT_FALSE(
      prepare_hash_memory(transposition_table, 1 << 20));  // the start-up tables are there already
  quietly_set_hash_size(48LL << 20);                       // 2^19 entries, 48M in all
  advance_age(transposition_table);
  store_lower(kKey1, 1, 300, 1, 500, kE4);
  const long long before = resident_bytes();
  int pieces = 1;
  while (prepare_hash_memory(transposition_table, 1 << 20)) pieces++;
  EXPECT_EQ(pieces, 48);
  EXPECT_FALSE(prepare_hash_memory(transposition_table, 1 << 20));
  // The system holds (nearly) all of it now.
  EXPECT_GT(resident_bytes() - before, 40LL << 20);
  EXPECT_EQ(probe(kKey1, 1, 300, 1, 0, 100), (Probe{2, 0, 500, kE4}));
  EXPECT_EQ(depth_preferred_entry(transposition_table, 0, kIndex).word1, kCleared);
  EXPECT_EQ(always_replace_entry(transposition_table, 1, 12345).word1, 0u);
}

TEST_F(Hash, EntriesReadTheSameAcrossHundredsOfThousandsOfClearsAndForgets) {
  // The tables count clears and forgets in a field of their own, which
  // starts again after 262143 of them; 600000 pass that twice.
  advance_age(transposition_table);
  store_lower(kKey1, 1, 300, 0, 700, kNf3);
  clear_hash_tables(transposition_table);
  advance_age(transposition_table);
  store_exact(kKey1, 1, 600, 1, 40, kE4);
  for (int i = 0; i < 600000; i++) forget_hash_values(transposition_table);
  EXPECT_EQ(probe(kKey1, 1, 60, 0, -100, 100), (Probe{0, -100, 100, 0}));
  EXPECT_EQ(probe(kKey1, 1, 60, 1, -100, 100), (Probe{0, -100, 100, kE4}));
  EXPECT_EQ(depth_preferred_entry(transposition_table, 1, kKey1).word1,
            uint64_t(kE4) | uint64_t(262144) << 21 | uint64_t(1) << 61);
  EXPECT_EQ(depth_preferred_entry(transposition_table, 1, kKey1).word2,
            0x123456780000ULL | uint64_t(600) << 48);
  EXPECT_EQ(depth_preferred_entry(transposition_table, 0, kKey1).word1, kCleared | uint64_t(262144)
                                                                                       << 21);
  EXPECT_EQ(depth_preferred_entry(transposition_table, 0, kKey1).word2, 0u);
  // New entries are good until the next forget or clear.
  store_lower(kKey2, 1, 600, 1, 900, kNf3);
  EXPECT_EQ(probe(kKey2, 1, 600, 1, 0, 100), (Probe{2, 0, 900, kNf3}));
  for (int i = 0; i < 300000; i++) clear_hash_tables(transposition_table);
  EXPECT_EQ(probe(kKey2, 1, 60, 1, -100, 100), (Probe{0, -100, 100, 0}));
  EXPECT_EQ(depth_preferred_entry(transposition_table, 1, kKey2).word1, kCleared);
  EXPECT_EQ(always_replace_entry(transposition_table, 1, kKey1).word1, kCleared);
}

// A search of fen to depth plies from the tables as they are: its nodes and
// its line.
std::pair<uint64_t, std::string> search_from_the_tables(const char* fen, int depth) {
  const int wtm = test_position::setup_fen_at_ply_1(fen);
  reset_evaluation_for_new_position(evaluation);
  clear_search_memory(game_search);
  game_search.last_mate_score = 0;
  search_settings.search_depth = depth;
  iterate(game_search, wtm, SEARCH_MOVE);
  std::string line;
  for (int i = 1; i <= game_search.pv[1].last_ply; i++)
    line += std::to_string(game_search.pv[1].moves[i]) + " ";
  return {game_search.nodes_searched, line};
}

TEST_F(Hash, AClearedTableSearchesNodeForNodeAsANewOne) {
  verbosity = 0;
  time_control.search_time_limit = 100000;
  constexpr const char* kFilling =
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
  constexpr const char* kSearched =
      "2r2rk1/pp3ppp/2n1pn2/q2p4/3P4/P1N1PN2/1PQ2PPP/2R2RK1 b - - 0 15";
  quietly_set_hash_size(3LL << 20);
  search_from_the_tables(kFilling, 10);
  clear_hash_tables(transposition_table);
  const auto after_clear = search_from_the_tables(kSearched, 10);
  quietly_set_hash_size(3LL << 20);
  clear_pawn_hash();
  const auto new_tables = search_from_the_tables(kSearched, 10);
  EXPECT_GT(new_tables.first, 10000u);
  EXPECT_EQ(after_clear, new_tables);
}

struct SizeCase {
  long long bytes;
  long long entries;
  int log;
  const char* message;
};

// clang-format off
const SizeCase kSizeCases[] = {
    // 102400 / 96 = 1066 -> 2^10; 1024 * 96 = 98304 bytes = 96K.
    {102400, 1024, 10, "hash table memory = 96K bytes.\n"},
    // 3145728 / 96 = 32768 = 2^15; 3145728 bytes = 3M exactly.
    {3145728, 32768, 15, "hash table memory = 3M bytes.\n"},
    // 65536 / 96 = 682 -> 2^9; 512 * 96 = 49152 = 48K.
    {65536, 512, 9, "hash table memory = 48K bytes.\n"},
    // 96M / 96 = 2^20, 96M.  48M / 96 = 2^19, 48M.
    {100663296, 1048576, 20, "hash table memory = 96M bytes.\n"},
    {50331648, 524288, 19, "hash table memory = 48M bytes.\n"},
    // 2097152 / 96 = 21845 -> 2^14; 16384 * 96 = 1572864 = 1.5M.
    {2097152, 16384, 14, "hash table memory = 1.5M bytes.\n"},
    // 1048576 / 96 = 10922 -> 2^13: the default 786432 bytes = 768K.
    {1048576, 8192, 13, "hash table memory = 768K bytes.\n"},
};
// clang-format on

TEST_F(Hash, SetHashSizeAllocatesAPowerOfTwo) {
  for (const SizeCase& c : kSizeCases) {
    SCOPED_TRACE(c.bytes);
    store_lower(kKey1, 1, 300, 1, 500, kE4);
    testing::internal::CaptureStdout();
    set_hash_size(transposition_table, c.bytes);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    EXPECT_EQ(transposition_table.hash_entries, c.entries);
    EXPECT_EQ(transposition_table.log_hash_entries, c.log);
    // New tables: depth-preferred entries of age 7, always-replace all zero.
    for (int side = 0; side < 2; side++) {
      for (long long i = 0; i < c.entries; i++) {
        ASSERT_EQ(depth_preferred_entry(transposition_table, side, i).word1, kCleared);
        ASSERT_EQ(depth_preferred_entry(transposition_table, side, i).word2, 0u);
      }
      for (long long i = 0; i < 2 * c.entries; i++) {
        ASSERT_EQ(always_replace_entry(transposition_table, side, i).word1, 0u);
        ASSERT_EQ(always_replace_entry(transposition_table, side, i).word2, 0u);
      }
    }
    EXPECT_EQ(probe(kKey1, 1, 60, 1, -100, 100).move, 0u);
  }
}

TEST_F(Hash, ResizedTablesIndexWithTheirOwnMasks) {
  testing::internal::CaptureStdout();
  set_hash_size(transposition_table, 65536);  // N = 512: masks 0x1ff and 0x3ff
  testing::internal::GetCapturedStdout();
  // Low bits 0x3205: depth-preferred 0x005, always-replace 0x205.
  constexpr uint64_t key = 0x0000777700003205ULL;
  store_lower(key, 1, 600, 1, 10, kE4);
  store_lower(key, 1, 300, 1, 20, kNf3);
  EXPECT_EQ(hash_entry_move(depth_preferred_entry(transposition_table, 1, 0x005)), kE4);
  EXPECT_EQ(hash_entry_move(always_replace_entry(transposition_table, 1, 0x205)), kNf3);
  EXPECT_EQ(probe(key, 1, 600, 1, -100, 0), (Probe{2, -100, 10, kE4}));
}

TEST_F(Hash, TooSmallSizesAreRefusedAndChangeNothing) {
  struct Refused {
    long long bytes;
    const char* message;
  };
  // clang-format off
  const Refused cases[] = {
      // 60K = 61440 < 65536.
      {61440, "ERROR.  Minimum hash table size is 64K bytes.\nhash table memory = 768K bytes.\n"},
      {65535, "ERROR.  Minimum hash table size is 64K bytes.\nhash table memory = 768K bytes.\n"},
      {0, "ERROR.  Minimum hash table size is 64K bytes.\n"
          "ERROR:  hash table size must be > 0\nhash table memory = 768K bytes.\n"},
      {-1048576, "ERROR.  Minimum hash table size is 64K bytes.\n"
                 "ERROR:  hash table size must be > 0\nhash table memory = 768K bytes.\n"},
  };
  // clang-format on
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.bytes);
    advance_age(transposition_table);
    store_lower(kKey1, 1, 300, 1, 500, kE4);
    testing::internal::CaptureStdout();
    set_hash_size(transposition_table, c.bytes);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    EXPECT_EQ(transposition_table.hash_entries, 8192);
    EXPECT_EQ(transposition_table.log_hash_entries, 13);
    EXPECT_EQ(probe(kKey1, 1, 300, 1, 0, 100), (Probe{2, 0, 500, kE4}));
  }
}

TEST_F(Hash, ResetHashGoesBackToTheDefaultTables) {
  testing::internal::CaptureStdout();
  set_hash_size(transposition_table, 3145728);
  testing::internal::GetCapturedStdout();
  advance_age(transposition_table);
  store_lower(kKey1, 1, 300, 1, 500, kE4);
  reset_hash();
  EXPECT_EQ(transposition_table.hash_entries, 8192);
  EXPECT_EQ(transposition_table.log_hash_entries, 13);
  EXPECT_EQ(transposition_table.transposition_age, 0);
  EXPECT_EQ(probe(kKey1, 1, 60, 1, -100, 100), (Probe{0, -100, 100, 0}));
  EXPECT_EQ(depth_preferred_entry(transposition_table, 1, kIndex).word1, kCleared);
}

namespace {

// Until a size is asked for, the modern style searches with 16M bytes of
// tables (16777216 / 96 = 174762 -> 2^17 entries), the classic one with the
// start-up 8192; a size that was set holds in both.
TEST_F(Hash, EachStyleHasItsDefaultSizeUntilOneIsSet) {
  search_style = Style::modern;
  use_style_hash_size();
  EXPECT_EQ(transposition_table.hash_entries, 131072);
  use_style_hash_size();
  EXPECT_EQ(transposition_table.hash_entries, 131072);
  search_style = Style::classic;
  use_style_hash_size();
  EXPECT_EQ(transposition_table.hash_entries, 8192);
  quietly_set_hash_size(3LL << 20);
  EXPECT_EQ(transposition_table.hash_entries, 32768);
  search_style = Style::modern;
  use_style_hash_size();
  EXPECT_EQ(transposition_table.hash_entries, 32768);
  reset_hash();
  use_style_hash_size();
  EXPECT_EQ(transposition_table.hash_entries, 131072);
}

}  // namespace
