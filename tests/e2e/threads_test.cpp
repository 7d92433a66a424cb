// The search on several threads as a front end drives it: the program ends
// at "quit" while its helper threads are still thinking on the opponent's
// time.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "e2e_runner.h"

using namespace std::chrono_literals;

namespace {

TEST(SeveralThreads, QuitDuringAPonderSearchEndsTheProgram) {
  LiveEngine engine(plain_setup());
  ASSERT_TRUE(engine.started()) << engine.start_error();
  for (const char* line : {"xboard", "post", "cores 4", "st 1", "e4"})
    ASSERT_TRUE(engine.send(line));
  // The hint is the move the engine now ponders on.
  ASSERT_TRUE(shows(engine, "Hint: "));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(engine.send("quit"));
  const ExitResult end = engine.wait_exit();
  EXPECT_TRUE(end.exited_with(0)) << end.describe() << "\n" << engine.output();
}

}  // namespace
