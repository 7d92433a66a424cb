// The modern continuation history: the keys of moves, the entries a quiet
// move reads after the moves one and two plies before it, their update at a
// cut, and the quiet-move order they give.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "search/modern/history.h"
#include "search/modern/picker.h"
#include "search/next_move.h"
#include "search/search_state.h"
#include "selection_support.h"
#include "support/clean_state.h"
#include "support/test_position.h"

using namespace selection;

namespace {

// (side * 8 + piece) * 64 + destination, with a1 = 0 and h8 = 63.
TEST(ModernHistory, KeysTellSidePieceAndDestination) {
  struct Case {
    Move move;
    int wtm, key;
  };
  const Case cases[] = {
      {make_move_word(G1, F3, KNIGHT), 1, (8 + 2) * 64 + 21},          // 661
      {make_move_word(E7, E5, PAWN), 0, (0 + 1) * 64 + 36},            // 100
      {make_move_word(E8, G8, KING), 0, (0 + 3) * 64 + 62},            // 254
      {make_move_word(D1, H5, QUEEN), 1, (8 + 7) * 64 + 39},           // 999
      {make_move_word(A7, A8, PAWN, 0, QUEEN), 1, (8 + 1) * 64 + 56},  // 632: the pawn moves
      {make_move_word(H2, A8, BISHOP, ROOK), 0, (0 + 5) * 64 + 56},    // 376
      {make_move_word(A1, H8, QUEEN), 1, HISTORY_KEYS - 1},            // the last key
  };
  for (const Case& c : cases) EXPECT_EQ(modern::history_key(c.move, c.wtm), c.key) << c.key;
}

// The narrow entries follow the same gravity as the wide ones:
// entry + bonus - entry |bonus| / 16384, in integers.
TEST(ModernHistory, NarrowEntriesMoveTowardsTheBound) {
  struct Case {
    int entry, bonus, after;
  };
  const Case cases[] = {
      {0, 288, 288},          {10000, -1600, 7424},  // 10000 - 1600 - 976
      {16384, 1600, 16384},   {-16384, -1600, -16384},
      {-16000, 1600, -12838},  // -16000 + 1600 + 1562
  };
  for (const Case& c : cases) {
    int16_t entry = int16_t(c.entry);
    modern::update_history(entry, c.bonus);
    EXPECT_EQ(entry, c.after) << c.entry << " " << c.bonus;
  }
}

class ContinuationTest : public CleanState {
 protected:
  // White plays at ply 3 after 1. e4 (ply 1) e5 (ply 2).
  const Move e4 = make_move_word(E2, E4, PAWN);
  const Move e5 = make_move_word(E7, E5, PAWN);
  const int16_t& entry(int before_key, Move move) {
    return game_search.modern_tables.continuation[before_key][modern::history_key(move, 1)];
  }
  static constexpr int kE5 = (0 + 1) * 64 + 36;  // Black's pawn to e5
  static constexpr int kE4 = (8 + 1) * 64 + 28;  // White's pawn to e4
};

// One ply back is the opponent's move, two plies back one's own; a null
// move, or a ply before the game position, has no entry.
TEST_F(ContinuationTest, EntriesFollowTheMovesOneAndTwoPliesBefore) {
  const Move nf3 = make_move_word(G1, F3, KNIGHT);
  game_search.current_move[1] = e4;
  game_search.current_move[2] = e5;
  EXPECT_EQ(modern::continuation_entry(game_search, nf3, 3, 1, 1), &entry(kE5, nf3));
  EXPECT_EQ(modern::continuation_entry(game_search, nf3, 3, 2, 1), &entry(kE4, nf3));
  game_search.current_move[2] = 0;
  EXPECT_EQ(modern::continuation_entry(game_search, nf3, 3, 1, 1), nullptr);
  EXPECT_EQ(modern::continuation_entry(game_search, nf3, 3, 2, 1), &entry(kE4, nf3));
  EXPECT_EQ(modern::continuation_entry(game_search, nf3, 1, 2, 1), nullptr);
}

// A quiet cut at 3 plies: 288 for the cut move after each of the two moves
// before, -288 for the quiet move tried first; the tried capture and the
// other side's entries stay. Then a null move one ply back: only the entry
// after e4 learns (288 + 288 - 288 * 288 / 16384 = 571).
TEST_F(ContinuationTest, ACutRewardsTheMoveAfterEachMoveBeforeAndPunishesTheQuietsTried) {
  const Move nf3 = make_move_word(G1, F3, KNIGHT);
  const Move nc3 = make_move_word(B1, C3, KNIGHT);
  const Move capture = make_move_word(D1, D7, QUEEN, PAWN);
  game_search.current_move[1] = e4;
  game_search.current_move[2] = e5;
  modern::TriedMoves tried;
  modern::note_tried(tried, nc3);
  modern::note_tried(tried, capture);
  ASSERT_EQ(tried.quiet_count, 1);
  modern::record_cut_move(game_search, nf3, tried, 3, 3 * PLY, 1);
  EXPECT_EQ(entry(kE5, nf3), 288);
  EXPECT_EQ(entry(kE4, nf3), 288);
  EXPECT_EQ(entry(kE5, nc3), -288);
  EXPECT_EQ(entry(kE4, nc3), -288);
  EXPECT_EQ(entry(kE5, capture), 0);
  const int black_nf3 = modern::history_key(nf3, 0);
  EXPECT_EQ(game_search.modern_tables.continuation[kE5][black_nf3], 0);

  game_search.current_move[2] = 0;
  modern::record_cut_move(game_search, nf3, modern::TriedMoves{}, 3, 3 * PLY, 1);
  EXPECT_EQ(entry(kE4, nf3), 571);
  EXPECT_EQ(entry(kE5, nf3), 288);
}

// Between searches the entries keep half (rounded towards zero); a new
// position clears them.
TEST_F(ContinuationTest, EntriesAreHalvedBetweenSearchesAndClearedForANewPosition) {
  auto& continuation = game_search.modern_tables.continuation;
  continuation[kE5][0] = 7;
  continuation[kE4][HISTORY_KEYS - 1] = -5;
  continuation[0][kE4] = -16384;
  age_history(game_search);
  EXPECT_EQ(continuation[kE5][0], 3);
  EXPECT_EQ(continuation[kE4][HISTORY_KEYS - 1], -2);
  EXPECT_EQ(continuation[0][kE4], -8192);
  clear_search_memory(game_search);
  EXPECT_EQ(continuation[kE4][HISTORY_KEYS - 1], 0);
  EXPECT_EQ(continuation[0][kE4], 0);
}

class ContinuationOrder : public CleanState {};

// Position A, White to move at ply 1 after Black's Kh8-g8: the quiet
// moves by butterfly plus continuation entry. Ng5 has 500 + 0, Ke2
// 200 + 400 = 600, Qd4 0 - 700 = -700 behind every quiet move at 0, so the
// order is Ke2, Ng5, the rest in generation order, Qd4, then the losing
// capture.
TEST_F(ContinuationOrder, QuietMovesByButterflyAndContinuationTogether) {
  const int wtm = test_position::setup_fen_at_ply_1(kPositionA);
  const Move previous = make_move_word(H8, G8, KING);
  game_search.current_move[0] = previous;
  const int before = modern::history_key(previous, 0);
  auto& tables = game_search.modern_tables;
  tables.history[1][kNg5 & 0xfff] = 500;
  tables.history[1][kKe2 & 0xfff] = 200;
  tables.continuation[before][modern::history_key(kKe2, 1)] = 400;
  tables.continuation[before][modern::history_key(kQd4, 1)] = -700;
  // The same moves by Black, or after another move, are not read.
  tables.continuation[before][modern::history_key(kQd4, 0)] = 9000;
  tables.continuation[modern::history_key(make_move_word(H8, G7, KING), 0)]
                     [modern::history_key(kQd4, 1)] = 9000;
  const std::vector<Move> quiets = noncaptures_at(1, wtm);
  std::vector<Handed> expected = {{modern::kGoodCaptures, kCxd5}, {modern::kGoodCaptures, kNxh4}};
  expected = concat(expected, in_phase(modern::kRemaining, {kKe2, kNg5}));
  expected = concat(expected, in_phase(modern::kRemaining, without(quiets, {kKe2, kNg5, kQd4})));
  expected = concat(expected, in_phase(modern::kRemaining, {kQd4, kQxd5}));
  EXPECT_EQ(drain(1, [&] { return modern::next_move(game_search, 1, wtm); }), expected);
}

}  // namespace
