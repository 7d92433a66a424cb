// Draw rules: insufficient material, repetitions inside the search and at
// game level, and the fifty-move rule.
#include "moves/draw.h"

#include <gtest/gtest.h>

#include "support/test_position.h"

using namespace test_position;

namespace {

const Move kNf3 = make_move_word(G1, F3, KNIGHT);
const Move kNg1 = make_move_word(F3, G1, KNIGHT);
const Move kKd8 = make_move_word(E8, D8, KING);
const Move kKe8 = make_move_word(D8, E8, KING);
// A pawn each, so that the material is sufficient.
const char* const kShuffle = "4k3/p7/8/8/8/8/P7/4K1N1 w - - 0 1";

}  // namespace

TEST(RepetitionCheck, InsufficientMaterial) {
  struct Case {
    const char* fen;
    int expected;
  } cases[] = {
      {"k7/8/8/8/8/8/8/K7 w - - 0 1", 1},     // kings alone
      {"k7/8/8/8/8/8/8/KN6 w - - 0 1", 1},    // knight
      {"k7/8/8/8/8/8/8/KB6 b - - 0 1", 1},    // bishop
      {"kb6/8/8/8/8/8/8/KNN5 w - - 0 1", 1},  // two knights against a bishop
      {"kb6/8/8/8/8/8/8/KB6 w - - 0 1", 1},   // a bishop each
      {"k7/8/8/8/8/8/8/KNB5 w - - 0 1", 0},   // knight and bishop
      {"k7/8/8/8/8/8/8/KR6 w - - 0 1", 0},    // rook
      {"k7/p7/8/8/8/8/8/K7 w - - 0 1", 0},    // a pawn
      {"knn5/8/8/8/8/8/8/KB6 b - - 0 1", 1},  // the same for Black
  };
  for (const Case& c : cases) {
    int wtm = setup_fen_at_ply_1(c.fen);
    EXPECT_EQ(repetition_check(position, 1, wtm), c.expected) << c.fen;
  }
}

// As the search does: ply 1 enters the root, every node checks itself.
TEST(RepetitionCheck, OneRepetitionInsideTheSearchIsADraw) {
  int wtm = setup_fen_at_ply_1(kShuffle);
  repetition_check(position, 1, wtm);
  const Move line[4] = {kNf3, kKd8, kNg1, kKe8};
  for (int ply = 1; ply <= 4; ply++) {
    make_move(position, ply, line[ply - 1], ply % 2);
    int expected = ply == 4 ? 1 : 0;  // ply 5 is the root position again
    EXPECT_EQ(repetition_check(position, ply + 1, (ply + 1) % 2), expected) << "ply " << ply + 1;
  }
  for (int ply = 4; ply >= 1; ply--) unmake_move(position, ply, line[ply - 1], ply % 2);
}

TEST(RepetitionCheck, SearchFindsAGamePositionBeforeTheRoot) {
  int wtm = setup_fen(kShuffle);
  make_move_root(position, kNf3, wtm);
  make_move_root(position, kKd8, 0);
  // The search returns to the start position of the game at ply 3.
  position.position_status[1] = position.position_status[0];
  repetition_check(position, 1, 1);
  make_move(position, 1, kNg1, 1);
  EXPECT_EQ(repetition_check(position, 2, 0), 0);
  make_move(position, 2, kKe8, 0);
  EXPECT_EQ(repetition_check(position, 3, 1), 1);
  unmake_move(position, 2, kKe8, 0);
  unmake_move(position, 1, kNg1, 1);
}

// The knights' cycle from kShuffle: game plies to the root, then search
// plies, each node entered as the search does; at the last node any earlier
// occurrence, in the game or in the search, is a draw.
TEST(RepetitionCheck, AnyEarlierOccurrenceIsADraw) {
  struct Case {
    int game_plies, search_plies;
  } cases[] = {
      {2, 2},  // the start position, once in the game
      {6, 2},  // the start position, twice in the game
      {0, 4},  // back to the root, which stood there once
      {4, 4},  // back to the root, which stood there twice
      {0, 5},  // the position of ply 2 again, inside the search
  };
  const Move cycle[4] = {kNf3, kKd8, kNg1, kKe8};
  for (const Case& c : cases) {
    int side = setup_fen(kShuffle);
    for (int i = 0; i < c.game_plies; i++) {
      make_move_root(position, cycle[i % 4], side);
      side = 1 - side;
    }
    position.position_status[1] = position.position_status[0];
    repetition_check(position, 1, side);
    int result = 0;
    for (int ply = 1; ply <= c.search_plies; ply++) {
      make_move(position, ply, cycle[(c.game_plies + ply - 1) % 4], side);
      side = 1 - side;
      result = repetition_check(position, ply + 1, side);
    }
    EXPECT_EQ(result, 1) << c.game_plies << " + " << c.search_plies;
    for (int ply = c.search_plies; ply >= 1; ply--) {
      side = 1 - side;
      unmake_move(position, ply, cycle[(c.game_plies + ply - 1) % 4], side);
    }
  }
}

TEST(RepetitionCheck, SlotsBeyondTheListAreNotWritten) {
  int wtm = setup_fen(kShuffle);
  for (int i = 0; i < 60; i++) {
    make_move_root(position, i % 2 ? kNg1 : kNf3, wtm);
    make_move_root(position, i % 2 ? kKe8 : kKd8, 1 - wtm);
  }
  ASSERT_EQ(position.rep_end_wtm, REP_LIST_GAME);
  // Ply 63 uses the last slot; the scratch ply would lie beyond the list.
  position.position_status[63] = position.position_status[0];
  position.position_status[65] = position.position_status[0];
  EXPECT_EQ(repetition_check(position, 63, 1), 1);
  EXPECT_EQ(repetition_check(position, 65, 1), 0);
}

TEST(DrawCheck, ThirdOccurrenceAtGameLevel) {
  int wtm = setup_fen(kShuffle);
  const Move cycle[4] = {kNf3, kKd8, kNg1, kKe8};
  int side = wtm;
  for (int round = 1; round <= 2; round++) {
    for (Move m : cycle) {
      EXPECT_EQ(draw_check(position, side), 0) << "round " << round;
      make_move_root(position, m, side);
      side = 1 - side;
    }
  }
  // The start position with White to move: first set up, then twice again.
  EXPECT_EQ(draw_check(position, side), 1);
}

TEST(DrawCheck, FiftyMoveRule) {
  int wtm = setup_fen(kShuffle);
  // 100 plies without capture or pawn move over four positions per cycle.
  const Move cycle[4] = {kNf3, kKd8, kNg1, kKe8};
  int side = wtm;
  for (int ply = 0; ply < 100; ply++) {
    make_move_root(position, cycle[ply % 4], side);
    side = 1 - side;
  }
  EXPECT_EQ(position.position_status[0].rule_50_moves, 100);
  EXPECT_EQ(draw_check(position, side), 2);
  position.position_status[0].rule_50_moves = 99;
  EXPECT_NE(draw_check(position, side), 2);
}

TEST(DrawCheck, FiftyMoveCountStaysAtItsLimitInALongGame) {
  int side = setup_fen(kShuffle);
  const Move cycle[4] = {kNf3, kKd8, kNg1, kKe8};
  // 300 quiet plies: the 8-bit count must neither wrap to 0 (which would
  // read as a capture and empty the repetition lists) nor stop the draw.
  for (int ply = 0; ply < 300; ply++) {
    make_move_root(position, cycle[ply % 4], side);
    side = 1 - side;
  }
  EXPECT_EQ(position.position_status[0].rule_50_moves, 255);
  EXPECT_EQ(draw_check(position, side), 2);
  EXPECT_GT(position.rep_end_wtm, 0);
}

// A new game's start position, standard or stored, is its own first
// occurrence: the knights' round trip twice over repeats it a third time.
TEST(DrawCheck, StartPositionCountsAsTheFirstOccurrence) {
  struct Case {
    const char* stored;  // "" for the standard position
    Move cycle[4];
  };
  const Case cases[] = {
      {"", {kNf3, make_move_word(G8, F6, KNIGHT), kNg1, make_move_word(F6, G8, KNIGHT)}},
      {"4k3/p7/8/8/8/8/P7/4K1N1 w", {kNf3, kKd8, kNg1, kKe8}},
  };
  for (const Case& c : cases) {
    initial_position_fen = c.stored;
    set_initial_position(position.position_status[0]);
    int side = 1;
    for (int ply = 0; ply < 8; ply++) {
      EXPECT_EQ(draw_check(position, side), 0) << c.stored << " ply " << ply;
      make_move_root(position, c.cycle[ply % 4], side);
      side = 1 - side;
    }
    EXPECT_EQ(draw_check(position, side), 1) << c.stored;
  }
  initial_position_fen.clear();
  set_initial_position(position.position_status[0]);
}
