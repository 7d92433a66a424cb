// The pawn hash table and its entry contents: sizing
// and its messages, index and verification, always-replace stores, zeroed
// entries, a table without entries, and the pawn evaluation through it.
#include "eval/pawn_hash.h"

#include <gtest/gtest.h>

#include <string>

#include "core/position.h"
#include "eval/eval_state.h"
#include "eval/pawn_test_support.h"
#include "eval/pawns.h"
#include "support/clean_state.h"

using namespace pawn_test;
using test_position::setup_fen;

namespace {

class PawnHash : public CleanState {};

constexpr uint64_t kKey = 0xfedcba9876543210ULL;

struct Results {
  int score;
  uint8_t w_passed, b_passed, w_weak, b_weak, w_queen, w_king, b_queen, b_king;
  int w_weak_count, b_weak_count;
  bool operator==(const Results&) const = default;
};

Results current() {
  return {
      evaluation.pawn_score,         evaluation.w_passed_files,      evaluation.b_passed_files,
      evaluation.w_weak_files,       evaluation.b_weak_files,        evaluation.w_queenside_defects,
      evaluation.w_kingside_defects, evaluation.b_queenside_defects, evaluation.b_kingside_defects,
      evaluation.w_weak_count,       evaluation.b_weak_count};
}

void set_results(const Results& r) {
  evaluation.pawn_score = r.score;
  evaluation.w_passed_files = r.w_passed;
  evaluation.b_passed_files = r.b_passed;
  evaluation.w_weak_files = r.w_weak;
  evaluation.b_weak_files = r.b_weak;
  evaluation.w_queenside_defects = r.w_queen;
  evaluation.w_kingside_defects = r.w_king;
  evaluation.b_queenside_defects = r.b_queen;
  evaluation.b_kingside_defects = r.b_king;
  evaluation.w_weak_count = r.w_weak_count;
  evaluation.b_weak_count = r.b_weak_count;
}

// Distinct values in every field; the weak counts are those of the masks.
const Results kSample = {-1234, 0x24, 0x13, 0x82, 0x01, 0xff, 17, 6, 35, 2, 1};
const Results kClobbered = {777, 0x55, 0x55, 0x55, 0x55, 99, 99, 99, 99, 9, 9};

bool all_entries_zero() {
  for (int i = 0; i < pawn_hash.entries; i++)
    if (pawn_hash.table[i].word[0] || pawn_hash.table[i].word[1]) return false;
  return true;
}

std::string size_messages(long long bytes) {
  testing::internal::CaptureStdout();
  set_pawn_hash_size(bytes);
  return testing::internal::GetCapturedStdout();
}

// A middle-game structure with passed, isolated, doubled, backward and
// blocked pawns and damaged shelters.
const char* const kStructure = "r4rk1/1p3p1p/p2p2p1/2pP4/2P1P3/1P3P2/P5PP/R4RK1 w - - 0 1";
// The same pawns with other pieces.
const char* const kSamePawns = "3q1rk1/1p3p1p/p2p2p1/2pP4/2P1P3/1P3P2/P5PP/3Q1RK1 b - - 0 1";

}  // namespace

TEST_F(PawnHash, StartUpTable) {
  EXPECT_EQ(pawn_hash.entries, 4096);
  EXPECT_EQ(pawn_hash.log_entries, 12);
  ASSERT_NE(pawn_hash.table, nullptr);
  EXPECT_TRUE(all_entries_zero());
}

TEST_F(PawnHash, EntryLayout) {
  set_results(kSample);
  const PawnHashEntry e = pack_pawn_entry(evaluation, kKey);
  // Word 0: key bits 0-42, nothing in 43-48, score + 16384 in 49-63.
  EXPECT_EQ(e.word[0] & PAWN_HASH_KEY_MASK, kKey >> 21);
  EXPECT_EQ((e.word[0] >> 43) & 0x3f, 0u);
  EXPECT_EQ(e.word[0] >> 49, uint64_t(16384 - 1234));
  // Word 1 from its lowest byte: b_weak, w_weak, b_passed, w_passed,
  // b_kingside, b_queenside, w_kingside, w_queenside.
  EXPECT_EQ(e.word[1], 0xff11062324138201ULL);
}

TEST_F(PawnHash, EveryFieldRoundTrips) {
  for (int score : {-1234, -16384, 16383, 0, 1}) {
    Results sample = kSample;
    sample.score = score;
    set_results(sample);
    store_pawn_hash(evaluation, kKey);
    const PawnHashEntry& slot = pawn_hash.table[uint32_t(kKey) & 4095];
    EXPECT_EQ(slot.word[0], pack_pawn_entry(evaluation, kKey).word[0]);
    EXPECT_EQ(slot.word[1], pack_pawn_entry(evaluation, kKey).word[1]);
    set_results(kClobbered);
    ASSERT_EQ(probe_pawn_hash(evaluation, kKey), 1) << score;
    EXPECT_TRUE(current() == sample) << score;
  }
}

TEST_F(PawnHash, IndexAndVerification) {
  set_results(kSample);
  store_pawn_hash(evaluation, kKey);
  const uint32_t index = uint32_t(kKey) & 4095;
  for (int i = 0; i < pawn_hash.entries; i++) {
    const bool written = pawn_hash.table[i].word[0] || pawn_hash.table[i].word[1];
    EXPECT_EQ(written, uint32_t(i) == index) << i;
  }
  EXPECT_EQ(pawn_hash_slot(pawn_hash, kKey), pawn_hash.table + index);

  set_results(kClobbered);
  // Same index, another key in the upper 43 bits: a miss that changes
  // nothing.
  EXPECT_EQ(probe_pawn_hash(evaluation, kKey ^ (uint64_t(1) << 50)), 0);
  EXPECT_EQ(probe_pawn_hash(evaluation, kKey ^ (uint64_t(1) << 21)), 0);
  EXPECT_TRUE(current() == kClobbered);
  // Same upper bits, another index: the other slot is empty.
  EXPECT_EQ(probe_pawn_hash(evaluation, kKey ^ 1), 0);
  // Bits 12-20 take part in neither the index of 4096 entries nor the
  // verification: such keys share the entry.
  EXPECT_EQ(probe_pawn_hash(evaluation, kKey ^ (uint64_t(1) << 15)), 1);
  EXPECT_TRUE(current() == kSample);
}

TEST_F(PawnHash, StoresAlwaysReplace) {
  const uint64_t other = kKey ^ (uint64_t(1) << 60);  // same slot
  set_results(kSample);
  store_pawn_hash(evaluation, kKey);
  Results second = kSample;
  second.score = 42;
  set_results(second);
  store_pawn_hash(evaluation, other);
  EXPECT_EQ(probe_pawn_hash(evaluation, kKey), 0);
  set_results(kClobbered);
  EXPECT_EQ(probe_pawn_hash(evaluation, other), 1);
  EXPECT_TRUE(current() == second);
}

TEST_F(PawnHash, ZeroedEntries) {
  set_results(kSample);
  store_pawn_hash(evaluation, kKey);
  clear_pawn_hash();
  EXPECT_TRUE(all_entries_zero());
  EXPECT_EQ(probe_pawn_hash(evaluation, kKey), 0);
  // A zeroed entry matches a key whose upper 43 bits are 0: score -16384,
  // every fact 0.
  set_results(kClobbered);
  EXPECT_EQ(probe_pawn_hash(evaluation, 0x1fffffULL), 1);
  EXPECT_TRUE(current() == (Results{-16384, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(PawnHash, NoTableMeansNoProbesAndNoStores) {
  // What a failed allocation leaves.
  pawn_hash.table = nullptr;
  pawn_hash.entries = 0;
  pawn_hash.log_entries = 0;
  EXPECT_EQ(pawn_hash_slot(pawn_hash, kKey), nullptr);
  set_results(kSample);
  store_pawn_hash(evaluation, kKey);
  EXPECT_EQ(probe_pawn_hash(evaluation, kKey), 0);
  clear_pawn_hash();
  // The evaluation still computes: e2 alone is -100 + 80.
  setup_fen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
  EXPECT_EQ(evaluate_pawns(position, evaluation), -20);
  EXPECT_EQ(evaluate_pawns(position, evaluation), -20);
  EXPECT_EQ(evaluation.w_passed_files, 0x08);
}

TEST_F(PawnHash, SizingMessages) {
  struct Case {
    long long bytes;
    int entries, log;
    const char* output;
  } cases[] = {
      {0, 4096, 12,
       "ERROR:  pawn hash table size must be > 0\npawn hash table memory = 64K bytes.\n"},
      {-5, 4096, 12,
       "ERROR:  pawn hash table size must be > 0\npawn hash table memory = 64K bytes.\n"},
      {10, 1, 0, "pawn hash table memory = 0K bytes.\n"},
      {16, 1, 0, "pawn hash table memory = 0K bytes.\n"},
      {1048576, 65536, 16, "pawn hash table memory = 1M bytes.\n"},
      {65536, 4096, 12, "pawn hash table memory = 64K bytes.\n"},
      {102400, 4096, 12, "pawn hash table memory = 64K bytes.\n"},
      {1048575, 32768, 15, "pawn hash table memory = 512K bytes.\n"},
      {3145728, 131072, 17, "pawn hash table memory = 2M bytes.\n"},
  };
  for (const Case& c : cases) {
    reset_pawn_hash();
    set_results(kSample);
    store_pawn_hash(evaluation, kKey);
    EXPECT_EQ(size_messages(c.bytes), c.output) << c.bytes;
    EXPECT_EQ(pawn_hash.entries, c.entries) << c.bytes;
    EXPECT_EQ(pawn_hash.log_entries, c.log) << c.bytes;
    ASSERT_NE(pawn_hash.table, nullptr);
    if (c.bytes > 0) {
      EXPECT_TRUE(all_entries_zero()) << c.bytes;
    }
  }
  // The report alone, as the info command prints it.
  testing::internal::CaptureStdout();
  report_pawn_hash_size();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "pawn hash table memory = 2M bytes.\n");
  // Back to the start-up table.
  reset_pawn_hash();
  EXPECT_EQ(pawn_hash.entries, 4096);
  EXPECT_EQ(pawn_hash.log_entries, 12);
  EXPECT_TRUE(all_entries_zero());
}

TEST_F(PawnHash, OneEntryTable) {
  testing::internal::CaptureStdout();
  set_pawn_hash_size(10);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(pawn_hash.entries, 1);
  EXPECT_EQ(pawn_hash_slot(pawn_hash, kKey), pawn_hash.table);
  EXPECT_EQ(pawn_hash_slot(pawn_hash, ~kKey), pawn_hash.table);
  // Two structures take turns in the one slot and keep their scores.
  setup_fen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
  EXPECT_EQ(evaluate_pawns(position, evaluation), -20);
  setup_fen("4k3/8/8/8/8/2P5/2P5/4K3 w - - 0 1");
  EXPECT_EQ(evaluate_pawns(position, evaluation), -200);
  setup_fen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
  EXPECT_EQ(evaluate_pawns(position, evaluation), -20);
  EXPECT_EQ(evaluation.w_passed_files, 0x08);
}

TEST_F(PawnHash, SameScoreColdAndWarm) {
  fill_pawn_tables(kMiddleGameWeights);
  setup_fen(kStructure);
  const uint64_t key = position.pawn_hash_key;
  clear_pawn_hash();
  const int cold = evaluate_pawns(position, evaluation);
  const Results facts = current();
  EXPECT_EQ(evaluation.pawn_score_key, uint32_t(key));

  // The entry holds the results under the position's key.
  const PawnHashEntry* slot = pawn_hash_slot(pawn_hash, key);
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(pawn_hash_verifies(*slot, key));
  EXPECT_EQ(slot->word[0], pack_pawn_entry(evaluation, key).word[0]);
  EXPECT_EQ(slot->word[1], pack_pawn_entry(evaluation, key).word[1]);

  // Warm: a hit restores every result after they were clobbered. Changing
  // the pawn tables shows that nothing was recomputed.
  for (int& v : evaluation.pawn_pst_w) v += 1;
  set_results(kClobbered);
  evaluation.pawn_score_key = 0;
  EXPECT_EQ(evaluate_pawns(position, evaluation), cold);
  EXPECT_TRUE(current() == facts);
  EXPECT_EQ(evaluation.pawn_score_key, uint32_t(key));

  // The same pawns with other pieces and the other side to move share the
  // entry.
  setup_fen(kSamePawns);
  EXPECT_EQ(position.pawn_hash_key, key);
  EXPECT_EQ(evaluate_pawns(position, evaluation), cold);

  // Cold again after clearing, with the tables of the first run.
  fill_pawn_tables(kMiddleGameWeights);
  clear_pawn_hash();
  set_results(kClobbered);
  EXPECT_EQ(evaluate_pawns(position, evaluation), cold);
  EXPECT_TRUE(current() == facts);
}

TEST_F(PawnHash, WeakCountsAgreeColdAndWarm) {
  // Two isolated c-pawns with nothing in front: both weak, one weak file.
  // The counts are the popcounts of the masks, on a miss as on a hit.
  setup_fen("4k3/8/8/8/8/2P5/2P5/4K3 w - - 0 1");
  clear_pawn_hash();
  evaluate_pawns(position, evaluation);
  EXPECT_EQ(evaluation.w_weak_files, 0x20);
  EXPECT_EQ(evaluation.w_weak_count, 1);
  evaluation.w_weak_count = 5;
  evaluate_pawns(position, evaluation);
  EXPECT_EQ(evaluation.w_weak_count, 1);
  // Weak pawns on two files of each side.
  setup_fen("4k3/p6p/8/8/8/8/P6P/4K3 w - - 0 1");
  clear_pawn_hash();
  evaluate_pawns(position, evaluation);
  EXPECT_EQ(evaluation.w_weak_files, 0x00);  // each has an enemy pawn in front of it
  setup_fen("4k3/p7/8/8/8/8/7P/4K3 w - - 0 1");
  clear_pawn_hash();
  evaluate_pawns(position, evaluation);
  EXPECT_EQ(evaluation.w_weak_files, 0x01);
  EXPECT_EQ(evaluation.b_weak_files, 0x80);
  setup_fen("4k3/p1p5/8/8/8/8/5P1P/4K3 w - - 0 1");
  clear_pawn_hash();
  evaluate_pawns(position, evaluation);
  EXPECT_EQ(evaluation.w_weak_count, 2);
  EXPECT_EQ(evaluation.b_weak_count, 2);
  evaluation.w_weak_count = evaluation.b_weak_count = 0;
  evaluate_pawns(position, evaluation);
  EXPECT_EQ(evaluation.w_weak_count, 2);
  EXPECT_EQ(evaluation.b_weak_count, 2);
}
