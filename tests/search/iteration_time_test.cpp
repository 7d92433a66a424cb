// The driver's time rules between iterations: the interval of clock and
// input checks from the measured speed and the time limit, a helper's
// interval, and whether another iteration starts when thinking.
#include "search/iteration_time.h"

#include <gtest/gtest.h>

#include "search/search_state.h"
#include "search/time_control.h"
#include "support/clean_state.h"

namespace {

using IterationTime = CleanState;

int fake_now = 0;
int fake_clock() { return fake_now; }

// About one check a second from the measured speed, at most every 200000
// nodes; ten times as often below 3.01 seconds, twenty below 1.01 and a
// hundred below 0.51 seconds; every 4000 nodes in an analysis.
TEST_F(IterationTime, TheCheckIntervalFollowsTheSpeedAndTheLimit) {
  struct Case {
    int nps, time_limit, analyze, interval;
  };
  const Case cases[] = {
      {150000, 3000, 0, 150000},
      {500000, 3000, 0, 200000},
      {150000, 301, 0, 150000},
      {150000, 300, 0, 15000},
      {150000, 101, 0, 15000},
      {150000, 100, 0, 7500},
      {150000, 51, 0, 7500},
      {150000, 50, 0, 1500},
      {150000, 1, 0, 1500},
      {500000, 50, 0, 2000},
      {150000, 3000, 1, 4000},
      {150000, 50, 1, 4000},
      // However slow the search, it looks at least every node.
      {50, 50, 0, 1},
  };
  SearchContext& c = game_search;
  for (const Case& k : cases) {
    c.nps = k.nps;
    c.time_limit = k.time_limit;
    modes.analyze_mode = k.analyze;
    retune_time_checks(c);
    EXPECT_EQ(c.nodes_between_time_checks, k.interval)
        << k.nps << " nps, limit " << k.time_limit << (k.analyze ? ", analysis" : "");
  }
}

// A helper looks at its stop flag every 1024 nodes whatever the speed, and
// under a small node limit often enough to stop within a 32nd of it.
TEST_F(IterationTime, AHelperLooksAtItsStopFlagOften) {
  const std::atomic<int> stop{0};
  SearchContext& c = game_search;
  c.stop = &stop;
  struct Case {
    uint64_t node_limit;
    int interval;
  };
  const Case cases[] = {{0, 1024},   {1 << 20, 1024}, {32 * 1024, 1024},
                        {3200, 100}, {32, 1},         {5, 1}};
  for (const Case& k : cases) {
    c.node_limit = k.node_limit;
    c.nps = 150000;
    c.time_limit = 3000;
    retune_time_checks(c);
    EXPECT_EQ(c.nodes_between_time_checks, k.interval) << k.node_limit;
    EXPECT_EQ(helper_check_interval(c), k.interval) << k.node_limit;
  }
  c.stop = nullptr;
  c.node_limit = 0;
}

// Thinking on its own move, the engine starts no iteration once the target
// time has passed; pondering and analysis go on (they end by input).
TEST_F(IterationTime, NoIterationStartsAfterTheTargetWhenThinking) {
  SearchContext& c = game_search;
  set_clock_for_testing(fake_clock);
  c.start_time = 1000;
  c.time_limit = 500;
  struct Case {
    int now, thinking;
    bool more;
  };
  const Case cases[] = {{1499, 1, true}, {1500, 1, false}, {9000, 1, false}, {9000, 0, true}};
  for (const Case& k : cases) {
    fake_now = k.now;
    modes.thinking = k.thinking;
    EXPECT_EQ(time_left_for_iteration(c), k.more) << k.now << (k.thinking ? " thinking" : "");
  }
  set_clock_for_testing(nullptr);
}

}  // namespace
