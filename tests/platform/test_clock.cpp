// Tests of the elapsed and processor clocks.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/clock.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

TEST(ElapsedClock, NeverRunsBackwardsAndFollowsRealTime) {
  int previous = elapsed_centiseconds();
  EXPECT_GE(previous, 0);
  for (int i = 0; i < 100000; i++) {
    const int now = elapsed_centiseconds();
    ASSERT_GE(now, previous);
    previous = now;
  }
  // A sleep lasts at least as long as asked on the monotonic clock, so after
  // 50 ms the clock shows at least 4 hundredths more (one hundredth may be
  // lost to the truncation of each reading); no upper bound is assumed.
  const int before = elapsed_centiseconds();
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_GE(elapsed_centiseconds() - before, 4);
}

TEST(ProcessorClock, CountsWorkNotSleep) {
  const long start_ms = cpu_milliseconds();
  const int start_cs = cpu_centiseconds();
  // Burn processor time until 30 ms have been used. However loaded the
  // machine, that takes far less than the minute after which a clock that
  // does not advance is given up on.
  volatile unsigned sink = 0;
  const auto give_up = steady_clock::now() + std::chrono::seconds(60);
  while (cpu_milliseconds() - start_ms < 30 && steady_clock::now() < give_up)
    for (int i = 0; i < 10000; i++) sink = sink + i;
  const long used_ms = cpu_milliseconds() - start_ms;
  EXPECT_GE(used_ms, 30);
  EXPECT_GE(cpu_centiseconds() - start_cs, 2);

  // Sleeping uses (almost) no processor time: a clock that counted real time
  // would show at least the 200 ms slept.
  const long before_sleep = cpu_milliseconds();
  std::this_thread::sleep_for(milliseconds(200));
  EXPECT_LT(cpu_milliseconds() - before_sleep, 100);
}

TEST(ProcessorClock, UnitsAgree) {
  const long ms_before = cpu_milliseconds();
  const int cs = cpu_centiseconds();
  const long ms_after = cpu_milliseconds();
  EXPECT_GE(cs, ms_before / 10);
  EXPECT_LE(cs, ms_after / 10);
}

}  // namespace
