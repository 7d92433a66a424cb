// The last move of a time control, through both protocols: the engine's
// answer leaves time on its clock.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "e2e_runner.h"

using namespace std::chrono_literals;

namespace {

using Clock = std::chrono::steady_clock;

// A clock of 2 seconds for the one move left: the answer comes well before
// it runs out.
constexpr auto kWellBeforeTheFlag = 1500ms;

TEST(LastMoveOfAControl, UciMovesToGoOne) {
  WorkSetup setup = plain_setup();
  setup.args = {"uci"};
  LiveEngine engine(setup);
  ASSERT_TRUE(engine.started()) << engine.start_error();
  ASSERT_TRUE(engine.send("uci"));
  ASSERT_TRUE(shows(engine, "uciok\n"));
  ASSERT_TRUE(engine.send("setoption name OwnBook value false"));
  ASSERT_TRUE(engine.send("position startpos moves e2e4 e7e5 g1f3"));
  ASSERT_TRUE(engine.send("isready"));
  ASSERT_TRUE(shows(engine, "readyok\n"));
  const Clock::time_point sent = Clock::now();
  ASSERT_TRUE(engine.send("go movestogo 1 wtime 2000 btime 2000"));
  ASSERT_TRUE(shows(engine, "bestmove "));
  EXPECT_LT(Clock::now() - sent, kWellBeforeTheFlag) << engine.output();
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
}

TEST(LastMoveOfAControl, XboardOneMoveInTwoSeconds) {
  LiveEngine engine(plain_setup());
  ASSERT_TRUE(engine.started()) << engine.start_error();
  for (const char* line : {"xboard", "new", "level 1 0:02 0", "time 200", "otim 200", "ping 1"})
    ASSERT_TRUE(engine.send(line));
  ASSERT_TRUE(shows(engine, "pong 1\n"));
  const Clock::time_point sent = Clock::now();
  ASSERT_TRUE(engine.send("go"));
  ASSERT_TRUE(shows(engine, "1. ... "));
  EXPECT_LT(Clock::now() - sent, kWellBeforeTheFlag) << engine.output();
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
}

}  // namespace
