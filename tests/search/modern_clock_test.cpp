// The modern clock: the soft limit from the history of the iterations, the
// hard limit, the record each iteration leaves, the changes of the best move
// the root selector counts, and the fixed search times that stay exact.
#include <gtest/gtest.h>

#include <cstring>

#include "search/iteration_time.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/time_control.h"
#include "support/clean_state.h"

namespace {

constexpr Move kFirst = 0x1234, kSecond = 0x2345, kThird = 0x3456;

int fake_now = 0;
int fake_clock() { return fake_now; }

// The game's search in the modern style, thinking on its move, with three
// root moves listed and a clock the test sets; the search started at 5.00
// and is in its third iteration.
class ModernClock : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    search_style = game_search.style = Style::modern;
    set_clock_for_testing(fake_clock);
    modes.thinking = 1;
    Move* list = game_search.move_list_end[0];
    list[0] = kFirst;
    list[1] = kSecond;
    list[2] = kThird;
    game_search.move_list_end[1] = list + 3;
    game_search.iteration_depth = 3;
    game_search.start_time = 500;
  }
  void TearDown() override {
    set_clock_for_testing(nullptr);
    std::memset(game_search.root_move_nodes, 0, sizeof game_search.root_move_nodes);
    CleanState::TearDown();
  }
  static void at_elapsed(int elapsed) { fake_now = game_search.start_time + elapsed; }
};

// A history of the iterations: changes in the running iteration, earlier
// changes in hundredths, the values newest first, the best move's share.
ClockHistory history(int changes, int earlier, std::initializer_list<int> values, int share) {
  ClockHistory h;
  h.changes = changes;
  h.earlier_changes = earlier;
  for (int v : values) h.values[h.value_count++] = v;
  h.best_move_share = share;
  return h;
}

// Each change of the best move adds 50% (at most 3 changes count), a fall of
// the value a percent per 0.008 pawn (90% to 200%), a fail low a further fall
// of the root window (0.3 pawn); a best move beyond 60% of the nodes takes a
// percent off per percent beyond. The product of the three applies to the
// target, at most the hard limit, at least 1.
TEST_F(ModernClock, TheSoftLimitScalesTheTarget) {
  struct Case {
    const char* what;
    int target, hard;
    ClockHistory h;
    int failed_low;
    int soft;
  };
  const Case cases[] = {
      {"nothing known yet", 46, 138, history(0, 0, {}, 0), 0, 46},
      {"one value, a share of 60%", 46, 138, history(0, 0, {150}, 60), 0, 46},
      // 46 * 150% = 69.
      {"a change in this iteration", 46, 138, history(1, 0, {}, 0), 0, 69},
      // 46 * 125% = 57.5.
      {"a change two iterations ago", 46, 138, history(0, 50, {}, 0), 0, 57},
      // 250 + 200 hundredths counted as 300: 46 * 250% = 115.
      {"changes beyond three", 46, 138, history(2, 250, {}, 0), 0, 115},
      // The mean of 200 and 300 is 250, 350 above -100: 350 / 8 = 43, 143%.
      {"the value fell", 100, 1000, history(0, 0, {-100, 200, 300}, 0), 0, 143},
      // 1000 / 8 = 125, 225% held at 200%.
      {"the value fell a pawn", 100, 1000, history(0, 0, {-1000, 0, 0}, 0), 0, 200},
      // -300 / 8 = -37: 63% held at 90%.
      {"the value rose", 100, 1000, history(0, 0, {300, 0}, 0), 0, 90},
      // -8 / 8 = -1: 99%.
      {"the value rose a little", 100, 1000, history(0, 0, {8, 0}, 0), 0, 99},
      // One value has nothing to fall from; the fail low falls 300: 137%.
      {"a fail low after one iteration", 100, 1000, history(0, 0, {50}, 0), 1, 137},
      // 100 + 300 = 400, 400 / 8 = 50: 150%.
      {"a fail low after a fall", 100, 1000, history(0, 0, {0, 100}, 0), 1, 150},
      // A mate score lost: the fall is held at 200%.
      {"a mate lost", 100, 1000, history(0, 0, {0, 262000, 262000}, 0), 1, 200},
      // 90% is 30 beyond 60: 70%.
      {"the best move took 90% of the nodes", 100, 1000, history(0, 0, {}, 90), 0, 70},
      {"the best move took all the nodes", 100, 1000, history(0, 0, {}, 100), 0, 60},
      {"the best move took 61% of the nodes", 100, 1000, history(0, 0, {}, 61), 0, 99},
      {"the best move took less than 60%", 100, 1000, history(0, 0, {}, 20), 0, 100},
      // 46 * 150% * 143% * 80% = 78.936.
      {"all three", 46, 138, history(1, 0, {-100, 200, 300}, 80), 0, 78},
      // 46 * 250% * 200% = 230, held at the hard limit.
      {"beyond the hard limit", 46, 138, history(3, 0, {-1000, 0, 0}, 0), 0, 138},
      // 1 * 60% = 0.6, raised to 1.
      {"at least 1", 1, 1, history(0, 0, {}, 100), 0, 1},
  };
  for (const Case& k : cases)
    EXPECT_EQ(soft_time_limit(k.target, k.hard, k.h, k.failed_low, Style::modern), k.soft)
        << k.what;
}

// Each completed iteration adds its value (the three newest kept), halves
// the earlier changes and adds its own whole, and leaves its best move's
// share of the nodes of the listed root moves.
TEST_F(ModernClock, EachIterationLeavesItsRecord) {
  struct Step {
    int changes;
    uint64_t nodes[4];  // the fourth lies beyond the list of three
    int value;
    int values[3];
    int value_count;
    int earlier;
    int share;
  };
  const Step steps[] = {
      {0, {600, 300, 100, 5000}, 50, {50, 0, 0}, 1, 0, 60},
      // 100 of 400 nodes.
      {1, {100, 100, 200, 5000}, 20, {20, 50, 0}, 2, 100, 25},
      // 100 / 2 + 200; 900 of 1000 nodes.
      {2, {900, 50, 50, 0}, -30, {-30, 20, 50}, 3, 250, 90},
      // 250 / 2 = 125; no nodes counted: no share.
      {0, {0, 0, 0, 7}, 10, {10, -30, 20}, 3, 125, 0},
      // 2 of 3 nodes: 66%.
      {0, {2, 1, 0, 0}, 10, {10, 10, -30}, 3, 62, 66},
  };
  SearchContext& c = game_search;
  int i = 0;
  for (const Step& s : steps) {
    c.clock_history.changes = s.changes;
    for (int m = 0; m < 4; m++) c.root_move_nodes[m] = s.nodes[m];
    record_iteration(c, s.value);
    const ClockHistory& h = c.clock_history;
    EXPECT_EQ(h.value_count, s.value_count) << i;
    for (int v = 0; v < s.value_count; v++) EXPECT_EQ(h.values[v], s.values[v]) << i << " " << v;
    EXPECT_EQ(h.earlier_changes, s.earlier) << i;
    EXPECT_EQ(h.changes, 0) << i;
    EXPECT_EQ(h.best_move_share, s.share) << i;
    i++;
  }
}

// The root selector's look at the clock sees which move stands first; the
// reports put a new best move there. The first move seen is no change.
TEST_F(ModernClock, TheRootSelectorCountsChangesOfTheBestMove) {
  SearchContext& c = game_search;
  Move* list = c.move_list_end[0];
  at_elapsed(0);
  struct Step {
    Move front;
    int from_root_selector;
    int changes;
  };
  const Step steps[] = {
      {kFirst, 1, 0},   // the first move seen
      {kFirst, 1, 0},   // the same move again
      {kSecond, 0, 0},  // inside the tree nothing is counted
      {kSecond, 1, 1},
      {kThird, 1, 2},
      {kFirst, 1, 3},
      // The same move with other flags is the same move.
      {kFirst | (1u << 24), 1, 3},
  };
  for (const Step& s : steps) {
    list[0] = s.front;
    time_check(c, s.from_root_selector);
    EXPECT_EQ(c.clock_history.changes, s.changes) << std::hex << s.front;
  }
  EXPECT_EQ(c.clock_history.best_move, kFirst);

  // The first two iterations count too.
  c.iteration_depth = 1;
  list[0] = kSecond;
  time_check(c, 1);
  EXPECT_EQ(c.clock_history.changes, 4);
}

// Several lines, a fixed search time, a depth limit and the classic style
// count nothing.
TEST_F(ModernClock, NoChangesCountedWhereNoSoftLimitApplies) {
  SearchContext& c = game_search;
  Move* list = c.move_list_end[0];
  at_elapsed(0);
  struct Case {
    const char* what;
    int lines;
    int fixed_time;
    int depth_limit;
    Style style;
  };
  const Case cases[] = {{"two lines", 2, 0, 0, Style::modern},
                        {"a fixed search time", 1, 1000, 0, Style::modern},
                        {"a depth limit", 1, 0, 8, Style::modern},
                        {"classic", 1, 0, 0, Style::classic}};
  for (const Case& k : cases) {
    c.clock_history = {};
    c.lines_wanted = k.lines;
    time_control.search_time_limit = k.fixed_time;
    search_settings.search_depth = k.depth_limit;
    c.style = k.style;
    list[0] = kFirst;
    time_check(c, 1);
    list[0] = kSecond;
    time_check(c, 1);
    EXPECT_EQ(c.clock_history.changes, 0) << k.what;
    EXPECT_EQ(c.clock_history.best_move, 0) << k.what;
  }
}

// The target is 10 seconds, the hard limit 30: inside the tree only the
// hard limit stops the search, between root moves the soft limit.
TEST_F(ModernClock, TheTreeStopsAtTheHardLimitTheRootAtTheSoftLimit) {
  struct Case {
    const char* what;
    ClockHistory h;
    int failed_low;
    int elapsed;
    int in_tree, at_root;
  };
  const Case cases[] = {
      {"before the target", {}, 0, 999, 0, 0},
      {"at the target", {}, 0, 1000, 0, 1},
      {"just below the hard limit", {}, 0, 2999, 0, 1},
      {"at the hard limit", {}, 0, 3000, 1, 1},
      // 1000 * 150%.
      {"a change, before the soft limit", history(1, 0, {}, 0), 0, 1499, 0, 0},
      {"a change, at the soft limit", history(1, 0, {}, 0), 0, 1500, 0, 1},
      // 1000 * 137%.
      {"a fail low, before the soft limit", history(0, 0, {50}, 0), 1, 1369, 0, 0},
      {"a fail low, at the soft limit", history(0, 0, {50}, 0), 1, 1370, 0, 1},
      // 1000 * 70%.
      {"a busy best move, before the soft limit", history(0, 0, {}, 90), 0, 699, 0, 0},
      {"a busy best move, at the soft limit", history(0, 0, {}, 90), 0, 700, 0, 1},
      // 1000 * 250% * 200%, held at 3000.
      {"everything unsettled", history(3, 0, {-1000, 0, 0}, 0), 1, 2999, 0, 0},
      {"everything unsettled, hard limit", history(3, 0, {-1000, 0, 0}, 0), 1, 3000, 1, 1},
  };
  SearchContext& c = game_search;
  for (const Case& k : cases) {
    c.time_limit = 1000;
    c.absolute_time_limit = 3000;
    c.root_failed_low = k.failed_low;
    at_elapsed(k.elapsed);
    // The front move is the one the history saw: no change is counted here.
    c.clock_history = k.h;
    c.clock_history.best_move = kFirst;
    EXPECT_EQ(time_check(c, 0), k.in_tree) << k.what;
    EXPECT_EQ(time_check(c, 1), k.at_root) << k.what;
  }
}

// Beyond the hard limit the search still goes on in its first two
// iterations, under a depth limit, pondering and in an analysis.
TEST_F(ModernClock, SearchesThatNeverStopOnTime) {
  struct Case {
    const char* what;
    int iteration, depth_limit, pondering, analysis;
    int stop;
  };
  const Case cases[] = {{"the second iteration", 2, 0, 0, 0, 0},
                        {"a depth limit", 3, 8, 0, 0, 0},
                        {"pondering", 3, 0, 1, 0, 0},
                        {"an analysis", 3, 0, 0, 1, 0},
                        {"a move of the game", 3, 0, 0, 0, 1}};
  SearchContext& c = game_search;
  c.time_limit = 1000;
  c.absolute_time_limit = 3000;
  at_elapsed(9000);
  for (const Case& k : cases) {
    c.iteration_depth = k.iteration;
    search_settings.search_depth = k.depth_limit;
    modes.pondering = k.pondering;
    modes.analyze_mode = k.analysis;
    EXPECT_EQ(time_check(c, 0), k.stop) << k.what;
    EXPECT_EQ(time_check(c, 1), k.stop) << k.what;
  }
}

// Thinking on its move, the engine starts no iteration once the soft limit
// has passed; pondering goes on. The fail low of the iteration just ended
// is in its value already: it adds nothing. Under a depth limit the target
// holds, as in the classic style.
TEST_F(ModernClock, NoIterationStartsAfterTheSoftLimit) {
  SearchContext& c = game_search;
  c.start_time = 1000;
  c.time_limit = 500;
  c.absolute_time_limit = 1500;
  struct Case {
    ClockHistory h;
    int failed_low;
    int now, thinking;
    bool more;
    int depth_limit = 0;
  };
  // 500 * 150% = 750; 500 * 70% = 350; a fall of 300 from 100 to -200: 500 * 137% = 685.
  const Case cases[] = {
      {{}, 0, 1499, 1, true},
      {{}, 0, 1500, 1, false},
      {history(0, 100, {}, 0), 0, 1749, 1, true},
      {history(0, 100, {}, 0), 0, 1750, 1, false},
      {history(0, 0, {}, 90), 0, 1349, 1, true},
      {history(0, 0, {}, 90), 0, 1350, 1, false},
      {history(0, 0, {-200, 100}, 0), 1, 1684, 1, true},
      {history(0, 0, {-200, 100}, 0), 1, 1685, 1, false},
      {{}, 0, 9000, 0, true},
      {history(0, 100, {}, 0), 0, 1499, 1, true, 8},
      {history(0, 100, {}, 0), 0, 1500, 1, false, 8},
  };
  for (const Case& k : cases) {
    c.clock_history = k.h;
    c.root_failed_low = k.failed_low;
    search_settings.search_depth = k.depth_limit;
    fake_now = k.now;
    modes.thinking = k.thinking;
    EXPECT_EQ(time_left_for_iteration(c), k.more) << k.now << (k.thinking ? " thinking" : "");
  }
}

// A fixed search time ("st", UCI "movetime") is both limits, and the search
// stops exactly at it however the iterations went: a history that would
// lengthen the soft limit or shorten it changes nothing.
TEST_F(ModernClock, AFixedSearchTimeStaysExact) {
  SearchContext& c = game_search;
  struct Case {
    const char* what;
    int fixed;
    int engine, increment;
  };
  const Case cases[] = {{"st 10", 1000, 180000, 0},
                        {"movetime 1500 at 10 s + 0.1 s", 150, 1000, 10},
                        {"movetime 3000 with 1 s left", 300, 100, 0}};
  const ClockHistory histories[] = {history(3, 300, {-1000, 0, 0}, 0), history(0, 0, {}, 100)};
  for (const Case& k : cases) {
    time_control.tc_sudden_death = 1;
    time_control.engine_clock = k.engine;
    time_control.tc_increment = k.increment;
    time_control.search_time_limit = k.fixed;
    set_time_limit(c, SEARCH_SILENT);
    EXPECT_EQ(c.time_limit, k.fixed) << k.what;
    EXPECT_EQ(c.absolute_time_limit, k.fixed) << k.what;
    for (const ClockHistory& h : histories) {
      c.clock_history = h;
      c.root_failed_low = h.changes ? 1 : 0;
      at_elapsed(k.fixed - 1);
      EXPECT_EQ(time_check(c, 0), 0) << k.what;
      EXPECT_EQ(time_check(c, 1), 0) << k.what;
      EXPECT_TRUE(time_left_for_iteration(c)) << k.what;
      at_elapsed(k.fixed);
      EXPECT_EQ(time_check(c, 0), 1) << k.what;
      EXPECT_EQ(time_check(c, 1), 1) << k.what;
      EXPECT_FALSE(time_left_for_iteration(c)) << k.what;
    }
  }
}

// From the clocks to both limits: the target is the usable clock (less 0.05
// s) over the moves to go (25 in sudden death) plus three quarters of the
// increment, the hard limit three targets within a quarter of the usable
// clock (on the last move of a control 0.6 and 0.8 of it), both within the
// clock less a fifth and half a second; the soft limit scales the target.
TEST_F(ModernClock, TheLimitsOfAMoveFromTheClockAndTheIterations) {
  struct Case {
    const char* what;
    int sudden_death, moves, time, moves_to_go, engine, increment;
    ClockHistory h;
    int failed_low;
    int target, hard, soft;
  };
  const Case cases[] = {
      // 995 / 25 + 7 = 46, 3 * 46 = 138.
      {"10 s + 0.1 s, the start", 1, 1000, 0, 1000, 1000, 10, {}, 0, 46, 138, 46},
      // 46 * 150%.
      {"10 s + 0.1 s, a change last iteration", 1, 1000, 0, 1000, 1000, 10, history(0, 100, {}, 0),
       0, 46, 138, 69},
      // 46 * 65% = 29.9.
      {"10 s + 0.1 s, a best move of 95%", 1, 1000, 0, 1000, 1000, 10, history(0, 0, {}, 95), 0, 46,
       138, 29},
      // A fall of 300: 46 * 137% = 63.02.
      {"10 s + 0.1 s, the value fell", 1, 1000, 0, 1000, 1000, 10,
       history(0, 0, {-200, 100, 100}, 0), 0, 46, 138, 63},
      // 95 / 25 + 7 = 10; 3 * 10 = 30 within 95 / 4 = 23.
      {"10 s + 0.1 s, 1 s left, unsettled", 1, 1000, 0, 1000, 100, 10, history(3, 0, {}, 0), 0, 10,
       23, 23},
      // 5995 / 25 + 45 = 284, 3 * 284 = 852; 284 * 137% = 389.08.
      {"1 min + 0.6 s, a fail low", 1, 1000, 0, 1000, 6000, 60, history(0, 0, {10}, 0), 1, 284, 852,
       389},
      // 54 / 25 + 45 = 47 (the hard limit no less), but the clock less a fifth
      // and half a second is 59 - 11 - 50 < 1: both limits 1.
      {"1 min + 0.6 s, 0.59 s left", 1, 1000, 0, 1000, 59, 60, history(1, 0, {}, 0), 0, 1, 1, 1},
      // level 40 5 0: 29995 / 40 = 749; max(29995 / 10, 3 * 749) = 2999; 749 * 150% = 1123.5.
      {"40 moves in 5 minutes, the start", 0, 40, 30000, 40, 30000, 0, history(1, 0, {}, 0), 0, 749,
       2999, 1123},
      // The last move of the control: 495 * 6 / 10 = 297, 495 * 8 / 10 = 396 held at
      // 500 - 100 - 50 = 350; 297 * 200% beyond it.
      {"40 moves in 5 minutes, the last move, 5 s left", 0, 40, 30000, 1, 500, 0,
       history(0, 0, {-1000, 0}, 0), 0, 297, 350, 350},
      // UCI movestogo 5 with 20 s: 1995 / 5 = 399, 3 * 399 held at 1995 / 4 = 498;
      // 399 * 60% = 239.4.
      {"movestogo 5, 20 s, one move took every node", 0, 5, 2000, 5, 2000, 0,
       history(0, 0, {}, 100), 0, 399, 498, 239},
  };
  SearchContext& c = game_search;
  for (const Case& k : cases) {
    time_control.tc_sudden_death = k.sudden_death;
    time_control.tc_moves = k.moves;
    time_control.tc_time = k.time;
    time_control.tc_moves_to_go = k.moves_to_go;
    time_control.engine_clock = k.engine;
    time_control.opponent_clock = k.engine;
    time_control.tc_increment = k.increment;
    set_time_limit(c, SEARCH_SILENT);
    c.clock_history = k.h;
    c.root_failed_low = k.failed_low;
    EXPECT_EQ(c.time_limit, k.target) << k.what;
    EXPECT_EQ(c.absolute_time_limit, k.hard) << k.what;
    EXPECT_EQ(soft_time_limit(c), k.soft) << k.what;
  }
}

}  // namespace
