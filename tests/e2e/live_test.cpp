// End-to-end tests that talk to a running engine one line at a time, and
// tests of the live runner's own promises (timeouts, exit, clean-up).
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>

#include "e2e_runner.h"

using namespace std::chrono_literals;

namespace {

TEST(LiveEngine, PlaysAMoveCountsMovesAndQuits) {
  LiveEngine engine(plain_setup());
  ASSERT_TRUE(engine.started()) << engine.start_error();
  ASSERT_TRUE(shows(engine, "White(1): "));
  ASSERT_TRUE(engine.send("sd 1"));
  ASSERT_TRUE(shows(engine, "White(1): "));
  ASSERT_TRUE(engine.send("e4"));
  ASSERT_TRUE(shows(engine, "\n\aBlack(1): "));
  ASSERT_TRUE(shows(engine, "White(2): "));

  // The engine's reply is replaced by f6; after 2.Qh5+ Black's only legal
  // move is g6, so that is the engine's answer.
  ASSERT_TRUE(engine.send("force f6"));
  ASSERT_TRUE(shows(engine, "White(2): "));
  ASSERT_TRUE(engine.send("Qh5"));
  EXPECT_TRUE(shows(engine, "\n\aBlack(2): g6 \n"));
  ASSERT_TRUE(shows(engine, "White(3): "));

  // After 1.e4 f6 2.Qh5+ g6 White has 43 moves, 798 positions arise two
  // plies on and 31789 three plies on (counted by a referee engine). The
  // command prints the sum over the depths 1 to 3.
  ASSERT_TRUE(engine.send("perft 3"));
  EXPECT_TRUE(shows(engine, "total moves=32630\n"));
  ASSERT_TRUE(shows(engine, "White(3): "));

  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(shows(engine, "execution complete.\n"));
  const ExitResult end = engine.wait_exit();
  EXPECT_TRUE(end.exited_with(0)) << end.describe() << "\n" << engine.output();
}

// The setup reaches the engine: a command-line word sets the log directory
// before the log is created, and the start-up file runs before the first
// prompt (perft 2 of the start position: 20 + 400).
TEST(LiveEngine, StartsWithTheWordsFilesAndDirectoriesOfItsSetup) {
  WorkSetup setup;
  setup.args = {"logpath=games"};
  setup.make_dirs = {"games"};
  setup.files = {{"vorlan.rc", "perft 2\n"}};
  LiveEngine engine(setup);
  ASSERT_TRUE(engine.started()) << engine.start_error();
  EXPECT_TRUE(shows(engine, "total moves=420\n"));
  ASSERT_TRUE(shows(engine, "White(1): "));
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(engine.dir()) / "games/001.log"));
  ASSERT_TRUE(engine.send("quit"));
  const ExitResult end = engine.wait_exit();
  EXPECT_TRUE(end.exited_with(0)) << end.describe();
}

TEST(LiveEngine, ClosedInputEndsTheProgramNormally) {
  LiveEngine engine(plain_setup());
  ASSERT_TRUE(engine.started()) << engine.start_error();
  ASSERT_TRUE(shows(engine, "White(1): "));
  engine.close_input();
  EXPECT_FALSE(engine.send("e4"));
  EXPECT_TRUE(shows(engine, "execution complete.\n"));
  const ExitResult end = engine.wait_exit();
  EXPECT_TRUE(end.exited_with(0)) << end.describe() << "\n" << engine.output();

  const WaitResult after = engine.wait_for("White(1): ");
  EXPECT_EQ(after.outcome, WaitResult::kEnded) << after.describe();
}

// Outside xboard mode the interrupt signal keeps its default action: it ends
// the engine at once, without the orderly end of "quit".
TEST(LiveEngine, InterruptSignalEndsTheEngineOutsideXboardMode) {
  LiveEngine engine(plain_setup());
  ASSERT_TRUE(engine.started()) << engine.start_error();
  ASSERT_TRUE(shows(engine, "White(1): "));
  ASSERT_TRUE(engine.signal(SIGINT));
  const ExitResult end = engine.wait_exit();
  EXPECT_TRUE(end.ended_by(SIGINT)) << end.describe() << "\n" << engine.output();
  EXPECT_FALSE(end.exited_with(0));

  const WaitResult after = engine.wait_for("execution complete.");
  EXPECT_EQ(after.outcome, WaitResult::kEnded) << after.describe();
  EXPECT_FALSE(engine.signal(SIGINT));
}

TEST(LiveRunner, TimeoutsAreReportedAndConsumeNothing) {
  LiveEngine engine(plain_setup());
  ASSERT_TRUE(engine.started()) << engine.start_error();

  const WaitResult never = engine.wait_for("text the engine never prints", 300ms);
  EXPECT_EQ(never.outcome, WaitResult::kTimedOut);
  EXPECT_FALSE(never.found());
  EXPECT_EQ(
      never.describe().rfind(
          "timed out after 0.3 s waiting for [text the engine never prints]; output so far:\n", 0),
      0u)
      << never.describe();

  // The failed wait consumed nothing; a found fragment consumes the text up
  // to its end, so the banner before the prompt is not found again.
  ASSERT_TRUE(shows(engine, "\nVorlan v"));
  ASSERT_TRUE(shows(engine, "White(1): "));
  const WaitResult again = engine.wait_for("Vorlan v", 300ms);
  EXPECT_EQ(again.outcome, WaitResult::kTimedOut) << again.describe();
  EXPECT_NE(again.output.find("White(1): "), std::string::npos);

  // Waiting for a prompt, the engine does not end by itself: it is killed.
  const ExitResult end = engine.wait_exit(300ms);
  EXPECT_EQ(end.outcome, ExitResult::kTimedOut) << end.describe();
  EXPECT_EQ(end.describe(), "did not exit within 0.3 s; killed");
  EXPECT_FALSE(engine.signal(SIGINT));
}

TEST(LiveRunner, EndOfSessionReapsTheEngineAndRemovesItsDirectory) {
  pid_t pid = -1;
  std::string dir;
  {
    LiveEngine engine(plain_setup());
    ASSERT_TRUE(engine.started()) << engine.start_error();
    ASSERT_TRUE(shows(engine, "White(1): "));
    pid = engine.pid();
    dir = engine.dir();
    ASSERT_TRUE(std::filesystem::is_directory(std::filesystem::path(dir) / "log"));
  }
  // Not even a zombie is left: kill() finds no such process.
  errno = 0;
  EXPECT_EQ(kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
  EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
