// Charging the clocks after each move of the game.
#include "search/time_control.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "support/clean_state.h"

namespace {

using Clocks = CleanState;

// These tests set fields of the global time_control, call update_clocks with the time used and a
// side flag (1 for the opponent, 0 for the engine), then check both clocks and the moves left to
// the control. The fixture resets the globals before each test, so the expected sums start from
// 180000 on each clock and 60 moves to go, and must follow if those start-up values change.
TEST_F(Clocks, OpponentMoveIsChargedToTheOpponentWithIncrement) {
  time_control.tc_increment = 500;
  update_clocks(1200, 1);
  EXPECT_EQ(time_control.opponent_clock, 180000 - 1200 + 500);
  EXPECT_EQ(time_control.engine_clock, 180000);
  EXPECT_EQ(time_control.tc_moves_to_go, 60);
}

TEST_F(Clocks, EngineMoveCountsTowardsTheTimeControl) {
  update_clocks(3000, 0);
  EXPECT_EQ(time_control.engine_clock, 177000);
  EXPECT_EQ(time_control.tc_moves_to_go, 59);
}

TEST_F(Clocks, NoClockGoesBelowZero) {
  time_control.opponent_clock = 100;
  time_control.engine_clock = 50;
  // One call per side, because a call charges only the mover's clock: 100 - min(1000, 100) and 50
  // - min(1000, 50) both give 0.
  update_clocks(1000, 1);
  update_clocks(1000, 0);
  EXPECT_EQ(time_control.opponent_clock, 0);
  EXPECT_EQ(time_control.engine_clock, 0);
}

TEST_F(Clocks, ReachingTheControlAddsTheSecondaryTimeToBothClocks) {
  time_control.tc_moves_to_go = 1;
  time_control.tc_sudden_death = 2;
  time_control.tc_increment = 100;
  testing::internal::CaptureStdout();
  update_clocks(6000, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "time control reached\n");
  EXPECT_EQ(time_control.tc_moves_to_go, 30);
  // Both clocks gain the 90000, but only the mover gets the increment: 264100 here against 270000
  // for the opponent.
  EXPECT_EQ(time_control.engine_clock, 180000 - 6000 + 90000 + 100);
  EXPECT_EQ(time_control.opponent_clock, 180000 + 90000);
  EXPECT_EQ(time_control.tc_sudden_death, 1);
}

TEST_F(Clocks, TheControlIsReachedOnlyByTheEngineReachingZeroMovesToGo) {
  struct Case {
    const char* what;
    int opponent;  // 1: the opponent's move
    int moves_to_go;
    int sudden_death;
    int engine_after, opponent_after, moves_to_go_after, sudden_death_after;
    const char* printed;
  };
  // 5000 used, increment 2 seconds, 15 minutes added at the control.
  const Case cases[] = {
      // 180000 - 5000 + 200; moves to go 2 - 1.
      {"engine, one move before the control", 0, 2, 0, 175200, 180000, 1, 0, ""},
      // 180000 - 5000 + 90000 + 200 and 180000 + 90000; 0 + 30 moves to go.
      {"engine reaches a control of moves", 0, 1, 0, 265200, 270000, 30, 0,
       "time control reached\n"},
      {"engine reaches a control before sudden death", 0, 1, 2, 265200, 270000, 30, 1,
       "time control reached\n"},
      // The opponent's moves do not count towards the control: 180000 - 5000 + 200.
      {"opponent, one move before the control", 1, 1, 0, 180000, 175200, 1, 0, ""},
  };
  for (const Case& c : cases) {
    // The fixture resets only around the whole test, so each row needs its own reset; without it
    // the second row would start with the engine at 175200 instead of 180000.
    reset_linked_state();
    time_control.tc_increment = 200;
    time_control.tc_moves_to_go = c.moves_to_go;
    time_control.tc_sudden_death = c.sudden_death;
    testing::internal::CaptureStdout();
    update_clocks(5000, c.opponent);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.what;
    EXPECT_EQ(time_control.engine_clock, c.engine_after) << c.what;
    EXPECT_EQ(time_control.opponent_clock, c.opponent_after) << c.what;
    EXPECT_EQ(time_control.tc_moves_to_go, c.moves_to_go_after) << c.what;
    EXPECT_EQ(time_control.tc_sudden_death, c.sudden_death_after) << c.what;
  }
}

TEST_F(Clocks, TheMessageShowsAtEveryVerbosity) {
  verbosity = 0;
  time_control.tc_moves_to_go = 1;
  testing::internal::CaptureStdout();
  update_clocks(100, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "time control reached\n");
}

TEST_F(Clocks, TheIncrementIsAddedAfterAnEmptiedClock) {
  // 50 - min(1000, 50) + 100.
  time_control.engine_clock = 50;
  // A nonzero increment makes the order visible: added before the charge, it would give 150 -
  // min(1000, 150) = 0 instead of 100.
  time_control.tc_increment = 100;
  update_clocks(1000, 0);
  EXPECT_EQ(time_control.engine_clock, 100);
}

}  // namespace
