// New games: the log number advances with each game and keeps to the three
// digits of the log names.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "game/startup.h"
#include "interface/game_record.h"
#include "platform/console.h"
#include "search/time_control.h"
#include "support/clean_state.h"

namespace {

class NewGame : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    char pattern[] = "/tmp/vorlan-logs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    log_path = dir;
  }
  void TearDown() override {
    CleanState::TearDown();
    std::filesystem::remove_all(dir);
  }
  std::string dir;
};

TEST_F(NewGame, LogNumberStopsAt999) {
  log_number = 998;
  log_file = fopen((dir + "/998.log").c_str(), "w");
  ASSERT_NE(log_file, nullptr);
  for (const int expected : {999, 999, 999}) {
    new_game(0);
    EXPECT_EQ(log_number, expected);
    EXPECT_EQ(log_filename, dir + "/" + std::to_string(expected) + ".log");
    EXPECT_EQ(history_filename, dir + "/" + std::to_string(expected) + ".gam");
    ASSERT_NE(log_file, nullptr);
  }
}

}  // namespace

namespace {

// Console output reaches the log only while the move's time limit is at
// least one second.
TEST_F(NewGame, LogCopyFollowsTheTimeLimit) {
  struct Case {
    int time_limit;
    bool logged;
  };
  for (const Case c : {Case{100, true}, Case{99, false}, Case{12000, true}, Case{0, false}}) {
    FILE* log = tmpfile();
    ASSERT_NE(log, nullptr);
    log_file = log;
    game_search.time_limit = c.time_limit;
    testing::internal::CaptureStdout();
    console_print(9, "seen\n");
    testing::internal::GetCapturedStdout();
    log_file = nullptr;
    EXPECT_EQ(ftell(log) > 0, c.logged) << c.time_limit;
    fclose(log);
  }
}

}  // namespace
