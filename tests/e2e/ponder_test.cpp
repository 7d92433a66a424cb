// Thinking on the opponent's time and the input that arrives during a
// search, with a front end on the other side of the pipes: the predicted
// move, another move, "?", ".", refused commands, the interrupt signal, and
// a long game of the engine against itself.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "e2e_runner.h"

using namespace std::chrono_literals;

namespace {

// The rest of the line after the last occurrence of marker in the output,
// once its line feed has arrived.
std::string rest_of_line(LiveEngine& engine, const std::string& marker) {
  if (!engine.wait_for("\n").found()) return "";
  const std::string& out = engine.output();
  const size_t at = out.rfind(marker);
  if (at == std::string::npos) return "";
  const size_t begin = at + marker.size();
  const size_t end = out.find('\n', begin);
  return end == std::string::npos ? "" : out.substr(begin, end - begin);
}

// A front end's engine after "xboard", "post" (so that the move pondered on
// is shown as a hint) and the given lines.
void start_front_end_engine(LiveEngine& engine, const std::vector<std::string>& lines) {
  ASSERT_TRUE(engine.started()) << engine.start_error();
  for (const char* line : {"xboard", "post"}) ASSERT_TRUE(engine.send(line));
  for (const std::string& line : lines) ASSERT_TRUE(engine.send(line));
}

TEST(Pondering, PredictedMoveIsAnsweredFromTheOngoingSearch) {
  LiveEngine engine(plain_setup());
  start_front_end_engine(engine, {"verbose 1", "st 1", "e4"});
  ASSERT_TRUE(shows(engine, "1. ... "));
  ASSERT_TRUE(shows(engine, "Hint: "));
  const std::string hint = rest_of_line(engine, "Hint: ");
  ASSERT_FALSE(hint.empty()) << engine.output();
  ASSERT_TRUE(engine.send(hint));
  EXPECT_TRUE(shows(engine, "predicted move made.\n"));
  EXPECT_TRUE(shows(engine, "2. ... "));
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0)) << engine.output();
}

TEST(Pondering, AnotherMoveEndsThePonderSearchAndIsPlayed) {
  LiveEngine engine(plain_setup());
  start_front_end_engine(engine, {"st 1", "e4"});
  ASSERT_TRUE(shows(engine, "Hint: "));
  const std::string hint = rest_of_line(engine, "Hint: ");
  // Neither a3 nor h3 can be blocked by Black's first move.
  const std::string other = hint == "a3" ? "h3" : "a3";
  ASSERT_TRUE(engine.send(other));
  EXPECT_TRUE(shows(engine, "2. ... "));
  ASSERT_TRUE(engine.send("history"));
  EXPECT_TRUE(shows(engine, "  2  " + other));
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
  EXPECT_EQ(engine.output().find("predicted move made."), std::string::npos);
  EXPECT_EQ(engine.output().find("illegal move"), std::string::npos) << engine.output();
}

// Thirty seconds a move: every answer the test waits for has to come from
// the input, not from the clock.
TEST(Pondering, InputDuringTheEnginesOwnSearch) {
  LiveEngine engine(plain_setup());
  start_front_end_engine(engine, {"st 30", "e4"});
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(engine.send("."));
  EXPECT_TRUE(shows(engine, "stat01: "));
  ASSERT_TRUE(engine.send("ponder off"));
  EXPECT_TRUE(shows(engine, "command not legal now.\n"));
  ASSERT_TRUE(engine.send("?"));
  EXPECT_TRUE(shows(engine, "1. ... ", 10s));
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
}

TEST(Pondering, StatusDuringThePonderSearch) {
  LiveEngine engine(plain_setup());
  start_front_end_engine(engine, {"st 1", "e4"});
  ASSERT_TRUE(shows(engine, "Hint: "));
  ASSERT_TRUE(engine.send("."));
  EXPECT_TRUE(shows(engine, "stat01: "));
  // "?" is for the engine's own search; while pondering it changes nothing.
  ASSERT_TRUE(engine.send("?"));
  ASSERT_TRUE(engine.send("history"));
  EXPECT_TRUE(shows(engine, "  1  e4          "));
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
}

TEST(Pondering, InterruptSignalAfterTheXboardCommandLeavesTheEngineRunning) {
  LiveEngine engine(plain_setup());
  start_front_end_engine(engine, {"ponder off", "st 30"});
  ASSERT_TRUE(shows(engine, "pondering disabled.\n"));
  // While it waits for input the signal does nothing.
  ASSERT_TRUE(engine.signal(SIGINT));
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(engine.send("e4"));
  std::this_thread::sleep_for(500ms);
  // While it thinks the signal makes it move now.
  ASSERT_TRUE(engine.signal(SIGINT));
  EXPECT_TRUE(shows(engine, "1. ... ", 10s));
  ASSERT_TRUE(engine.send("history"));
  EXPECT_TRUE(shows(engine, "  1  e4"));
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0)) << engine.output();
}

TEST(Pondering, EndOfInputDuringThePonderSearchEndsTheProgram) {
  LiveEngine engine(plain_setup());
  start_front_end_engine(engine, {"st 1", "e4"});
  ASSERT_TRUE(shows(engine, "Hint: "));
  engine.close_input();
  EXPECT_TRUE(engine.wait_exit(10s).exited_with(0)) << engine.output();
}

// Pondering is on by default, but a script piped into the console mode is
// never polled: the engine plays and reaches the end of the script.
TEST(Pondering, ScriptInConsoleModeIsNotHeldUpByPondering) {
  RunSetup setup;
  setup.make_dirs = {"log"};
  setup.input = "sd 2\ngo\n";
  setup.timeout_seconds = 20;
  RunResult result;
  run_vorlan(setup, result);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(find_in_order(result.output, {"White(1): ", "Black(1): ", "execution complete."}), "");
}

// Two engines play each other through the front-end protocol, both
// pondering, until the game ends or 120 plies have been played.
TEST(Pondering, LongGameOfTheEngineAgainstItself) {
  LiveEngine white(plain_setup()), black(plain_setup());
  start_front_end_engine(white, {"sd 4", "go"});
  start_front_end_engine(black, {"sd 4"});
  LiveEngine* sides[2] = {&white, &black};
  int ply = 0;
  for (; ply < 120; ply++) {
    LiveEngine& mover = *sides[ply % 2];
    LiveEngine& other = *sides[1 - ply % 2];
    const std::string marker = std::to_string(ply / 2 + 1) + ". ... ";
    const WaitResult moved = mover.wait_for(marker);
    if (!moved.found()) {
      // The side to move had no legal move: the game ended by mate or
      // stalemate, which its opponent's last move announced.
      ASSERT_NE(moved.outcome, WaitResult::kEnded) << moved.describe();
      break;
    }
    const std::string move = rest_of_line(mover, marker);
    ASSERT_FALSE(move.empty()) << mover.output();
    if (mover.output().find("checkmate") != std::string::npos) break;
    ASSERT_TRUE(other.send(move));
  }
  for (LiveEngine* engine : sides) {
    ASSERT_TRUE(engine->send("quit"));
    EXPECT_TRUE(engine->wait_exit().exited_with(0)) << engine->output();
    for (const char* fault : {"illegal move", "ERROR", "unrecognized"})
      EXPECT_EQ(engine->output().find(fault), std::string::npos) << fault << "\n"
                                                                 << engine->output();
  }
  EXPECT_GT(ply, 20);
}

}  // namespace
