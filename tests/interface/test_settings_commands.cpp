// The time controls that "time" and "level" set, in hundredths of a second,
// and the squares the weak-pawn report accepts.
#include <gtest/gtest.h>

#include <string>

#include "interface/commands.h"
#include "interface/server_report.h"
#include "search/time_control.h"
#include "support/clean_state.h"

namespace {

class TimeControls : public CleanState {};

TEST_F(TimeControls, TimeAndLevelSetBothControlsAndTheClocks) {
  struct Case {
    const char* line;
    int moves, time, secondary_moves, secondary_time, increment, sudden_death;
  };
  const Case cases[] = {
      {"time", 60, 180000, 60, 180000, 0, 0},
      {"time 40/120/20/60/5", 40, 720000, 20, 360000, 500, 0},
      {"time sd/30", 1000, 180000, 1000, 180000, 0, 1},
      {"time 60/30/sd/30", 60, 180000, 1000, 180000, 0, 2},
      {"level 0 5 12", 1000, 30000, 1000, 30000, 1200, 1},
      {"level 40 5 0", 40, 30000, 40, 30000, 0, 0},
      // Minutes:seconds, and a decimal increment.
      {"level 40 0:30 0", 40, 3000, 40, 3000, 0, 0},
      {"level 0 0:05 0.05", 1000, 500, 1000, 500, 5, 1},
  };
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(execute_command_text(c.line), CMD_DONE) << c.line;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(time_control.tc_moves, c.moves) << c.line;
    EXPECT_EQ(time_control.tc_time, c.time) << c.line;
    EXPECT_EQ(time_control.tc_secondary_moves, c.secondary_moves) << c.line;
    EXPECT_EQ(time_control.tc_secondary_time, c.secondary_time) << c.line;
    EXPECT_EQ(time_control.tc_increment, c.increment) << c.line;
    EXPECT_EQ(time_control.tc_sudden_death, c.sudden_death) << c.line;
    EXPECT_EQ(time_control.engine_clock, c.time) << c.line;
    EXPECT_EQ(time_control.opponent_clock, c.time) << c.line;
    EXPECT_EQ(time_control.tc_moves_to_go, c.moves) << c.line;
  }
}

TEST_F(TimeControls, LevelTurnsWhisperingOffOnlyForLongGames) {
  struct Case {
    const char* line;
    int whisper_after;
  };
  const Case cases[] = {{"level 0 5 3", 2}, {"level 0 5 12", 0}, {"level 0 6 0", 0}};
  for (const Case& c : cases) {
    reports.whisper_level = 2;
    testing::internal::CaptureStdout();
    execute_command_text(c.line);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(reports.whisper_level, c.whisper_after) << c.line;
  }
}

TEST_F(TimeControls, MovesBelowOneAreRefusedAndChangeNothing) {
  for (const char* line : {"time 0/30", "time 40/30/-1/10", "settc 0 10 10", "level -1 5 0"}) {
    testing::internal::CaptureStdout();
    execute_command_text(line);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("usage:  ", 0), 0u) << line << ": " << printed;
    EXPECT_EQ(time_control.tc_moves, 60) << line;
    EXPECT_EQ(time_control.tc_moves_to_go, 60) << line;
    EXPECT_EQ(time_control.tc_secondary_moves, 30) << line;
  }
}

}  // namespace

namespace {

// wp reports the weak-pawn test of a square a pawn can stand on; on the
// first and the last rank it says that no pawn stands there (the test looks
// a rank or two beyond the pawn), and what is no square gets the usage line.
TEST(WeakPawnCommand, OnlySquaresAPawnCanStandOn) {
  reset_linked_state();
  struct Case {
    const char* line;
    const char* printed;  // nullptr: the two evaluation lines
  };
  const char* const usage = "usage:  wp <n>\n";
  const char* const no_pawn = "no pawn can stand on the first or last rank\n";
  const Case cases[] = {{"wp 0", no_pawn},  {"wp 7", no_pawn}, {"wp 56", no_pawn},
                        {"wp 63", no_pawn}, {"wp -3", usage},  {"wp 64", usage},
                        {"wp pwp", usage},  {"wp 8", nullptr}, {"wp 55", nullptr}};
  for (const Case& c : cases) {
    testing::internal::CaptureStdout();
    execute_command_text(c.line);
    const std::string output = testing::internal::GetCapturedStdout();
    if (c.printed)
      EXPECT_EQ(output, c.printed) << c.line;
    else
      EXPECT_NE(output.find("white weak pawn eval="), std::string::npos) << c.line;
  }
}

}  // namespace
