// Resignation, draw offers and draws at hand after the engine's moves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/book_files.h"
#include "eval/draw_score.h"
#include "game/resign_draw.h"
#include "interface/front_end.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "support/clean_state.h"
#include "support/position_setup.h"

namespace {

class ResignDraw : public CleanState {
 protected:
  // These tests are about the decisions and their lines: the end-of-game
  // book learning that a decision runs has its own tests.
  void SetUp() override {
    CleanState::SetUp();
    book_settings.learning = 0;
  }
  // The lines resign_or_draw prints for value after a move of White.
  static std::string after_move(int value, int wtm = 1) {
    testing::internal::CaptureStdout();
    resign_or_draw(value, wtm);
    return testing::internal::GetCapturedStdout();
  }
  static void play(const std::vector<const char*>& moves) {
    int side = 1;
    for (const char* text : moves) {
      const Move m = input_move(position, text, 0, side, 1, 0);
      ASSERT_NE(m, 0u) << text;
      make_move_root(position, m, side);
      side ^= 1;
    }
  }
};

TEST_F(ResignDraw, ResignsAfterTheCountOfMovesBelowTheThreshold) {
  for (int move = 1; move <= 4; move++) EXPECT_EQ(after_move(-5001), "") << move;
  EXPECT_EQ(after_move(-5001), "\nVorlan resigns.\n\n");
  // The counter is not cleared: the resignation repeats while it holds.
  EXPECT_EQ(after_move(-5001), "\nVorlan resigns.\n\n");
  EXPECT_EQ(resign_counter, 6);
}

TEST_F(ResignDraw, WhatCountsTowardResignation) {
  struct Case {
    int value;
    bool counts;
  };
  const Case cases[] = {
      {-5001, true},     // more than five pawns down
      {-5000, false},    // exactly the threshold
      {-262135, true},   // mated within the next 14 plies
      {-262129, false},  // mated in 15 plies: a mate score, but not soon
      {-262100, false},  // a mate 44 plies away
      {-262044, false},  // the mate bound itself
      {-262043, true},   // the largest loss that is no mate score
  };
  for (const Case& c : cases) {
    resign_counter = 3;
    EXPECT_EQ(after_move(c.value), "") << c.value;
    EXPECT_EQ(resign_counter, c.counts ? 4 : 0) << c.value;
  }
}

TEST_F(ResignDraw, ThresholdZeroNeverResignsAndLeavesTheCounter) {
  resign_threshold = 0;
  resign_counter = 2;
  for (int move = 1; move <= 8; move++) EXPECT_EQ(after_move(-30000), "") << move;
  EXPECT_EQ(resign_counter, 2);
}

TEST_F(ResignDraw, OffersADrawAfterTenMovesAtTheDrawScore) {
  game_search.moves_out_of_book = 4;
  const int draw = draw_score(evaluation);
  for (int move = 1; move <= 9; move++) EXPECT_EQ(after_move(draw), "") << move;
  EXPECT_EQ(after_move(draw), "\nVorlan offers a draw.\n\n");
  EXPECT_EQ(draw_counter, 0);
  // Another value breaks the run.
  after_move(draw);
  after_move(draw + 1);
  EXPECT_EQ(draw_counter, 0);
}

TEST_F(ResignDraw, NoOfferWhileTheBookIsFresh) {
  game_search.moves_out_of_book = 3;
  for (int move = 1; move <= 12; move++) EXPECT_EQ(after_move(draw_score(evaluation)), "") << move;
  EXPECT_EQ(draw_counter, 0);
}

TEST_F(ResignDraw, ShortOpponentClockFreezesTheCountersButNotTheDrawAtHand) {
  time_control.opponent_clock = 1000;
  time_control.tc_increment = 0;
  resign_counter = 4;
  draw_counter = 9;
  game_search.moves_out_of_book = 10;
  EXPECT_EQ(after_move(-9000), "");
  EXPECT_EQ(after_move(draw_score(evaluation)), "");
  EXPECT_EQ(resign_counter, 4);
  EXPECT_EQ(draw_counter, 9);
  // The engine's move repeated the start position for the third time.
  play({"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6", "Ng1", "Ng8"});
  EXPECT_EQ(after_move(100, 0), "\nVorlan offers a draw.\n\n");
  EXPECT_EQ(resign_counter, 4);
  EXPECT_EQ(draw_counter, 9);
}

TEST_F(ResignDraw, LinesForServersAndFrontEnds) {
  struct Case {
    int xboard, ics, wtm;
    const char* resign;
    const char* draw_at_hand;
  };
  const Case cases[] = {
      {0, 1, 1, "\n*resign\n", "\n*draw\n"},
      {1, 0, 1, "resign\n", "offer draw\n"},
      {2, 0, 1, "resign\nBlack wins - Vorlan resigns.\n", "offer draw\nDraw\n"},
      {2, 0, 0, "resign\nWhite wins - Vorlan resigns.\n", "offer draw\nDraw\n"},
      {2, 1, 0, "resign\nWhite wins - Vorlan resigns.\n", "offer draw\nDraw\n"},
  };
  for (const Case& c : cases) {
    reset_resign_draw();
    front_end.xboard_mode = c.xboard;
    front_end.ics_mode = c.ics;
    resign_count = 1;
    test_position::setup_fen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    EXPECT_EQ(after_move(-6000, c.wtm), c.resign) << c.xboard << c.ics << c.wtm;
    // Rook against rook: a pawnless ending scored as a draw is a draw at
    // hand after every move.
    test_position::setup_fen("r3k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    EXPECT_EQ(after_move(draw_score(evaluation), c.wtm), c.draw_at_hand) << c.xboard << c.ics;
    EXPECT_EQ(after_move(draw_score(evaluation), c.wtm), c.draw_at_hand) << c.xboard << c.ics;
  }
}

TEST_F(ResignDraw, ACountedOfferInXboardModeIsTheOfferAlone) {
  front_end.xboard_mode = 2;
  draw_count = 1;
  game_search.moves_out_of_book = 5;
  EXPECT_EQ(after_move(draw_score(evaluation)), "offer draw\n");
}

}  // namespace
