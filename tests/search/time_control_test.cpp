// Charging the clocks after each move of the game.
#include "search/time_control.h"

#include <gtest/gtest.h>

#include <string>

#include "support/clean_state.h"

namespace {

using Clocks = CleanState;

TEST_F(Clocks, OpponentMoveIsChargedToTheOpponentWithIncrement) {
  tc_increment = 500;
  update_clocks(1200, 1);
  EXPECT_EQ(opponent_clock, 180000 - 1200 + 500);
  EXPECT_EQ(engine_clock, 180000);
  EXPECT_EQ(tc_moves_to_go, 60);
}

TEST_F(Clocks, EngineMoveCountsTowardsTheTimeControl) {
  update_clocks(3000, 0);
  EXPECT_EQ(engine_clock, 177000);
  EXPECT_EQ(tc_moves_to_go, 59);
}

TEST_F(Clocks, NoClockGoesBelowZero) {
  opponent_clock = 100;
  engine_clock = 50;
  update_clocks(1000, 1);
  update_clocks(1000, 0);
  EXPECT_EQ(opponent_clock, 0);
  EXPECT_EQ(engine_clock, 0);
}

TEST_F(Clocks, ReachingTheControlAddsTheSecondaryTimeToBothClocks) {
  tc_moves_to_go = 1;
  tc_sudden_death = 2;
  tc_increment = 100;
  testing::internal::CaptureStdout();
  update_clocks(6000, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "time control reached\n");
  EXPECT_EQ(tc_moves_to_go, 30);
  EXPECT_EQ(engine_clock, 180000 - 6000 + 90000 + 100);
  EXPECT_EQ(opponent_clock, 180000 + 90000);
  EXPECT_EQ(tc_sudden_death, 1);
}

}  // namespace
