// The time budget of a move and the time check of a running search.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "moves/move_list.h"
#include "platform/console.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/time_control.h"
#include "support/clean_state.h"

namespace {

// The designed allocation, unless a case says otherwise.
class TimeAllocation : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    search_style = game_search.style = Style::classic;
  }
};

// One call of set_time_limit; fields left out keep the start-up settings
// (60 moves in 30 minutes, both clocks at 30 minutes, 60 moves to go).
struct Allocation {
  const char* what;
  int sudden_death = 0;
  int moves = 60;
  int time = 180000;
  int moves_to_go = 60;
  int engine = 180000;
  int opponent = 180000;
  int increment = 0;
  int operator_reserve = 0;
  int usage = 0;
  int out_of_book = 5;
  int tournament = 0;
  int fixed_time = 0;
  int booking = 0;
  int easy = 0;
  int type = 1;
  int limit;
  int absolute;
  const char* printed;
  Style style = Style::classic;
};

const Allocation kAllocations[] = {
    // d = 180000 / 60 = 3000, surplus 180000 - 3000 * 60 = 0, h = 180000 / 60 = 3000;
    // absolute = min(3000 + 180000 / 4, 6 * 3000) = 18000.
    {.what = "defaults",
     .limit = 3000,
     .absolute = 18000,
     .printed = "              time surplus   0.00  time limit  30.00\n"},
    // 30000 / 36 = 833; absolute = min(833 + 7500, 4998).
    {.what = "sudden death, 5 minutes, no increment",
     .sudden_death = 1,
     .engine = 30000,
     .opponent = 30000,
     .limit = 833,
     .absolute = 4998,
     .printed = "              time limit   8.33\n"},
    // 1200 + 30000 / 36 = 2033; absolute = min(2033 + 7500, 6 * 2033).
    {.what = "sudden death with increment, 5 minutes",
     .sudden_death = 1,
     .engine = 30000,
     .opponent = 30000,
     .increment = 1200,
     .limit = 2033,
     .absolute = 9533,
     .printed = "              time limit  20.33\n"},
    // Below 30 seconds the increment alone: 1200; absolute = min(1200 + 500, 7200) = 1700,
    // kept at the clock less a fifth and half a second: 2000 - 400 - 50 = 1550.
    {.what = "sudden death with increment, 20 seconds",
     .sudden_death = 1,
     .engine = 2000,
     .opponent = 2000,
     .increment = 1200,
     .limit = 1200,
     .absolute = 1550,
     .printed = "              time limit  12.00\n"},
    // Below 15 seconds half the increment: 600; absolute = min(600 + 250, 3600) = 850,
    // at most 1000 - 200 - 50 = 750.
    {.what = "sudden death with increment, 10 seconds",
     .sudden_death = 1,
     .engine = 1000,
     .opponent = 1000,
     .increment = 1200,
     .limit = 600,
     .absolute = 750,
     .printed = "              time limit   6.00\n"},
    // At 30 seconds the share counts again: 1200 + 3000 / 36 = 1283;
    // absolute = min(1283 + 750, 7698).
    {.what = "sudden death with increment, 30 seconds",
     .sudden_death = 1,
     .engine = 3000,
     .opponent = 3000,
     .increment = 1200,
     .limit = 1283,
     .absolute = 2033,
     .printed = "              time limit  12.83\n"},
    // At 15 seconds the whole increment: 1200; absolute = min(1200 + 375, 7200) = 1575,
    // more than the clock. Both at most 1500 - 300 - 50 = 1150.
    {.what = "sudden death with increment, 15 seconds",
     .sudden_death = 1,
     .engine = 1500,
     .opponent = 1500,
     .increment = 1200,
     .limit = 1150,
     .absolute = 1150,
     .printed = "              time limit  11.50\n"},
    // 1200 * 1.2 = 1440; absolute = min(1440 + 500, 8640) = 1940, at most 1550.
    {.what = "20 seconds, first moves out of book",
     .sudden_death = 1,
     .engine = 2000,
     .opponent = 2000,
     .increment = 1200,
     .out_of_book = 1,
     .limit = 1440,
     .absolute = 1550,
     .printed = "              time limit  14.40\n"},
    // 600 * 1.2 = 720; absolute = min(720 + 250, 4320) = 970, at most 750.
    {.what = "10 seconds, first moves out of book",
     .sudden_death = 1,
     .engine = 1000,
     .opponent = 1000,
     .increment = 1200,
     .out_of_book = 0,
     .limit = 720,
     .absolute = 750,
     .printed = "              time limit   7.20\n"},
    // 1200 + (30000 - 3000) / 36 = 1950; absolute = min(1950 + 7500, 11700).
    {.what = "sudden death with increment and operator time",
     .sudden_death = 1,
     .engine = 30000,
     .opponent = 30000,
     .increment = 1200,
     .operator_reserve = 3000,
     .limit = 1950,
     .absolute = 9450,
     .printed = "              time limit  19.50\n"},
    // d = (180000 - 6000) / 60 = 2900, surplus = 180000 - 2900 * 60 = 6000,
    // h = (180000 - 6000) / 60 = 2900, 1.5 d = 4350 -> 2900;
    // absolute = min(2900 + 45000, 17400).
    {.what = "one minute of operator time",
     .operator_reserve = 6000,
     .limit = 2900,
     .absolute = 17400,
     .printed = "              time surplus   1:00  time limit  29.00\n"},
    // 40 moves in 120 minutes, 20 to go, 400000 left: d = 18000, surplus = 40000,
    // h = 20000, 1.5 d = 27000 -> 20000; absolute = min(20000 + 100000, 120000).
    {.what = "time in hand, the regular share",
     .moves = 40,
     .time = 720000,
     .moves_to_go = 20,
     .engine = 400000,
     .opponent = 400000,
     .limit = 20000,
     .absolute = 120000,
     .printed = "              time surplus   6:40  time limit   3:20\n"},
    // 10 to go: surplus = 400000 - 180000 = 220000, h = 40000, 1.5 d = 27000 -> 27000;
    // absolute = min(27000 + 100000, 162000).
    {.what = "much time in hand, at most 1.5 shares",
     .moves = 40,
     .time = 720000,
     .moves_to_go = 10,
     .engine = 400000,
     .opponent = 400000,
     .limit = 27000,
     .absolute = 127000,
     .printed = "              time surplus  36:40  time limit   4:30\n"},
    // surplus = 170000 - 180000 = -10000, h = 170000 / 60 = 2833 -> min(3000, 2833);
    // absolute = min(2833 + 42500, 16998). The deficit prints as negative seconds.
    {.what = "behind the regular share",
     .engine = 170000,
     .opponent = 170000,
     .limit = 2833,
     .absolute = 16998,
     .printed = "              time surplus -100.00  time limit  28.33\n"},
    // h = (500 * 60 + 180000) / 60 = 3500, 3500 * 1.2 = 4200; absolute = min(4200 + 45000, 25200).
    {.what = "increment, first moves out of book",
     .increment = 500,
     .out_of_book = 1,
     .limit = 4200,
     .absolute = 25200,
     .printed = "              time surplus   0.00  time limit  42.00\n"},
    // 3500 unchanged; absolute = min(3500 + 45000, 21000).
    {.what = "increment, later moves",
     .increment = 500,
     .out_of_book = 2,
     .limit = 3500,
     .absolute = 21000,
     .printed = "              time surplus   0.00  time limit  35.00\n"},
    // An increment of 2 is too small for the bonus: h = (120 + 180000) / 60 = 3002;
    // absolute = min(3002 + 45000, 18012).
    {.what = "increment of 2, first moves out of book",
     .increment = 2,
     .out_of_book = 0,
     .limit = 3002,
     .absolute = 18012,
     .printed = "              time surplus   0.00  time limit  30.02\n"},
    // The last move of a control: 40 moves in 120 minutes, 1 to go, 200 seconds left:
    // d = 18000, surplus = 20000 - 18000 = 2000, h = 20000, 1.5 d = 27000 -> 20000,
    // the whole clock; absolute = min(20000 + 5000, 120000). Both at most
    // 20000 - 4000 - 50 = 15950.
    {.what = "last move of a control",
     .moves = 40,
     .time = 720000,
     .moves_to_go = 1,
     .engine = 20000,
     .opponent = 20000,
     .limit = 15950,
     .absolute = 15950,
     .printed = "              time surplus  20.00  time limit   2:39\n"},
    // The client's "movestogo 1 wtime 2000": 1 move in 2 seconds. d = h = 200,
    // 1.5 d = 300 -> 200; absolute = min(200 + 50, 1200); at most 200 - 40 - 50 = 110.
    {.what = "one move to go in 2 seconds",
     .moves = 1,
     .time = 200,
     .moves_to_go = 1,
     .engine = 200,
     .opponent = 200,
     .limit = 110,
     .absolute = 110,
     .printed = "              time surplus   0.00  time limit   1.10\n"},
    // Two moves in 2 seconds: d = h = 100; absolute = min(100 + 50, 600) = 150, at most 110.
    {.what = "two moves to go in 2 seconds",
     .moves = 2,
     .time = 200,
     .moves_to_go = 2,
     .engine = 200,
     .opponent = 200,
     .limit = 100,
     .absolute = 110,
     .printed = "              time surplus   0.00  time limit   1.00\n"},
    // One move in 1 second with 1 second increment: d = 100, h = (100 + 100) / 1 = 200,
    // 1.5 d = 150 -> 150; absolute = min(150 + 25, 900); at most 100 - 20 - 50 = 30.
    {.what = "one move to go with an increment",
     .moves = 1,
     .time = 100,
     .moves_to_go = 1,
     .engine = 100,
     .opponent = 100,
     .increment = 100,
     .limit = 30,
     .absolute = 30,
     .printed = "              time surplus   0.00  time limit   0.30\n"},
    // 40 moves in 5 minutes, 1 to go, 30 seconds left: d = 750, surplus = 2250,
    // h = 3000, 1.5 d = 1125 -> 1125; absolute = min(1125 + 750, 6750) = 1875.
    // Both below 3000 - 600 - 50 = 2350: nothing changes.
    {.what = "last move of a control with time to spare",
     .moves = 40,
     .time = 30000,
     .moves_to_go = 1,
     .engine = 3000,
     .opponent = 3000,
     .limit = 1125,
     .absolute = 1875,
     .printed = "              time surplus  22.50  time limit  11.25\n"},
    // The last move before a secondary sudden death, 1 minute left: d = 18000,
    // surplus = 6000 - 18000 < 0, h = 6000 -> min(18000, 6000) = 6000;
    // absolute = min(6000 + 1500, 36000); both at most 6000 - 1200 - 50 = 4750.
    {.what = "last move before a secondary sudden death",
     .sudden_death = 2,
     .moves = 40,
     .time = 720000,
     .moves_to_go = 1,
     .engine = 6000,
     .opponent = 6000,
     .limit = 4750,
     .absolute = 4750,
     .printed = "              time limit  47.50\n"},
    // Sudden death with 0.6 seconds: 60 / 36 = 1, absolute = min(1 + 15, 6) = 6;
    // less than the reserve is left, so both are 1.
    {.what = "sudden death, less than the reserve left",
     .sudden_death = 1,
     .engine = 60,
     .opponent = 60,
     .limit = 1,
     .absolute = 1,
     .printed = "              time limit   0.01\n"},
    // The secondary sudden death not reached yet: moves in time, no surplus printed.
    {.what = "secondary control is sudden death",
     .sudden_death = 2,
     .limit = 3000,
     .absolute = 18000,
     .printed = "              time limit  30.00\n"},
    // 3000 * 1.1 = 3300 after the absolute limit was set from 3000.
    {.what = "usage +10",
     .usage = 10,
     .limit = 3300,
     .absolute = 18000,
     .printed = "              time surplus   0.00  time limit  33.00/(10)\n"},
    // 3000 * 0.5 = 1500.
    {.what = "usage -50",
     .usage = -50,
     .limit = 1500,
     .absolute = 18000,
     .printed = "              time surplus   0.00  time limit  15.00/(-50)\n"},
    // 6000 / 36 = 166; 4 * 6000 = 24000 is not below 18000, 2 * 6000 = 12000 is: 166 / 6 = 27;
    // absolute = min(166 + 1500, 996).
    {.what = "one minute against three, sudden death",
     .sudden_death = 1,
     .engine = 6000,
     .opponent = 18000,
     .limit = 27,
     .absolute = 996,
     .printed = "vorlan is behind  2.0 on time, reducing by 1/6.\n"
                "              time limit   0.27\n"},
    // surplus = 6000 - 180000 = -174000, h = 6000 / 60 = 100 -> 100, 100 / 6 = 16;
    // absolute = min(100 + 1500, 600).
    {.what = "one minute against three, moves in time",
     .engine = 6000,
     .opponent = 18000,
     .limit = 16,
     .absolute = 600,
     .printed = "vorlan is behind  2.0 on time, reducing by 1/6.\n"
                "              time surplus -1740.00  time limit   0.16\n"},
    {.what = "one minute against three, tournament mode",
     .sudden_death = 1,
     .engine = 6000,
     .opponent = 18000,
     .tournament = 1,
     .limit = 166,
     .absolute = 996,
     .printed = "              time limit   1.66\n"},
    // 2 * 12000 = 24000 is not below 18001, 1.5 * 12000 = 18000 is: 12000 / 36 = 333, / 3 = 111;
    // absolute = min(333 + 3000, 1998).
    {.what = "behind by more than half",
     .sudden_death = 1,
     .engine = 12000,
     .opponent = 18001,
     .limit = 111,
     .absolute = 1998,
     .printed = "vorlan is behind  1.5 on time, reducing by 1/3.\n"
                "              time limit   1.11\n"},
    // 1.5 * 12000 = 18000 is not below 18000.
    {.what = "exactly 1.5 behind is not behind",
     .sudden_death = 1,
     .engine = 12000,
     .opponent = 18000,
     .limit = 333,
     .absolute = 1998,
     .printed = "              time limit   3.33\n"},
    // 2500 / 36 = 69, below 30 seconds halved: 34; absolute = min(69 + 625, 414).
    {.what = "behind with less than 30 seconds",
     .sudden_death = 1,
     .engine = 2500,
     .opponent = 3000,
     .limit = 34,
     .absolute = 414,
     .printed = "              time limit   0.34\n"},
    {.what = "less than 30 seconds, not behind",
     .sudden_death = 1,
     .engine = 2500,
     .opponent = 2500,
     .limit = 69,
     .absolute = 414,
     .printed = "              time limit   0.69\n"},
    // 1500 / 36 = 41, halved twice: 20, 10; absolute = min(41 + 375, 246).
    {.what = "behind with less than 20 seconds",
     .sudden_death = 1,
     .engine = 1500,
     .opponent = 2000,
     .limit = 10,
     .absolute = 246,
     .printed = "              time limit   0.10\n"},
    // 900 / 36 = 25, halved twice, then 1; absolute = min(25 + 225, 150).
    {.what = "behind with less than 10 seconds",
     .sudden_death = 1,
     .engine = 900,
     .opponent = 1000,
     .limit = 1,
     .absolute = 150,
     .printed = "              time limit   0.01\n"},
    {.what = "less than 10 seconds, tournament mode",
     .sudden_death = 1,
     .engine = 900,
     .opponent = 1000,
     .tournament = 1,
     .limit = 25,
     .absolute = 150,
     .printed = "              time limit   0.25\n"},
    // With an increment the low-clock halvings do not apply: the increment, 100;
    // absolute = min(100 + 625, 600).
    {.what = "behind with little time but an increment",
     .sudden_death = 1,
     .engine = 2500,
     .opponent = 3000,
     .increment = 100,
     .limit = 100,
     .absolute = 600,
     .printed = "              time limit   1.00\n"},
    {.what = "fixed search time of 10 seconds",
     .fixed_time = 1000,
     .limit = 1000,
     .absolute = 1000,
     .printed = "              time surplus   0.00  time limit  10.00\n"},
    // 900 / 36 = 25; 32 * 900 = 28800 < 40000: / 96 = 0; then the fixed time.
    {.what = "fixed search time whatever the clocks",
     .sudden_death = 1,
     .engine = 900,
     .opponent = 40000,
     .fixed_time = 1000,
     .limit = 1000,
     .absolute = 1000,
     .printed = "vorlan is behind 32.0 on time, reducing by 1/96.\n"
                "              time limit  10.00\n"},
    // 1000 / 30 = 33, absolute 3 * 33.
    {.what = "fixed search time, choosing a move to ponder on",
     .fixed_time = 1000,
     .type = 2,
     .limit = 33,
     .absolute = 99,
     .printed = "              time surplus   0.00  time limit   0.33\n"},
    // 3000 / 30 = 100, absolute 300.
    {.what = "choosing a move to ponder on",
     .type = 2,
     .limit = 100,
     .absolute = 300,
     .printed = "              time surplus   0.00  time limit   1.00\n"},
    {.what = "a search of the book code",
     .booking = 1,
     .type = 1,
     .limit = 100,
     .absolute = 300,
     .printed = "              time surplus   0.00  time limit   1.00\n"},
    {.what = "the book flag of another search type",
     .booking = 1,
     .type = 4,
     .limit = 3000,
     .absolute = 18000,
     .printed = "              time surplus   0.00  time limit  30.00\n"},
    {.what = "the silent type of pondering",
     .type = 11,
     .limit = 3000,
     .absolute = 18000,
     .printed = ""},
    {.what = "easy move",
     .easy = 1,
     .limit = 3000,
     .absolute = 18000,
     .printed = "              time surplus   0.00  time limit  30.00 [easy move]\n"},
    // A control of no moves counts as one move: d = 180000, surplus = 180000 - 0,
    // h = 180000, 1.5 d = 270000 -> 180000; absolute = min(180000 + 45000, 1080000).
    // Both at most 180000 - 36000 - 50 = 143950.
    {.what = "a control of no moves",
     .moves = 0,
     .moves_to_go = 0,
     .limit = 143950,
     .absolute = 143950,
     .printed = "              time surplus  30:00  time limit  23:59\n"},
    // The modern budget, from the usable clock (the clock less 0.05 s).
    // 995 / 25 + 10 * 3 / 4 = 39 + 7 = 46; hard max(99, 138) = 138, within
    // 995 / 4.
    {.what = "modern, sudden death, 10 seconds and 0.1 second",
     .sudden_death = 1,
     .engine = 1000,
     .opponent = 1000,
     .increment = 10,
     .limit = 46,
     .absolute = 138,
     .printed = "              time limit   0.46\n",
     .style = Style::modern},
    // No reduction for being behind: 995 / 25 = 39; hard max(99, 117).
    {.what = "modern, sudden death, far behind the opponent",
     .sudden_death = 1,
     .engine = 1000,
     .opponent = 40000,
     .limit = 39,
     .absolute = 117,
     .printed = "              time limit   0.39\n",
     .style = Style::modern},
    // 11995 / 40 = 299; hard max(1199, 897) = 1199 within 11995 / 4;
    // surplus 12000 - 299 * 40 = 40.
    {.what = "modern, 40 moves in 2 minutes",
     .moves = 40,
     .time = 12000,
     .moves_to_go = 40,
     .engine = 12000,
     .opponent = 12000,
     .limit = 299,
     .absolute = 1199,
     .printed = "              time surplus   0.40  time limit   2.99\n",
     .style = Style::modern},
    // The last move of the control: 195 / 1 held at 195 * 6 / 10 = 117;
    // hard 3 * 117 = 351 held at 195 * 8 / 10 = 156; both within the
    // ceiling of 200 - 40 - 50 = 110; surplus 200 - 195.
    {.what = "modern, the last move of a control, 2 seconds left",
     .moves = 40,
     .time = 12000,
     .moves_to_go = 1,
     .engine = 200,
     .opponent = 200,
     .limit = 110,
     .absolute = 110,
     .printed = "              time surplus   0.05  time limit   1.10\n",
     .style = Style::modern},
    // 0.1 second left: 5 / 25 = 0, raised to the least limit of 1.
    {.what = "modern, a tenth of a second left",
     .sudden_death = 1,
     .engine = 10,
     .opponent = 1000,
     .limit = 1,
     .absolute = 1,
     .printed = "              time limit   0.01\n",
     .style = Style::modern},
};

TEST_F(TimeAllocation, TargetAndCeilingFromTheClocks) {
  for (const Allocation& c : kAllocations) {
    reset_linked_state();
    search_style = game_search.style = c.style;
    time_control.tc_sudden_death = c.sudden_death;
    time_control.tc_moves = c.moves;
    time_control.tc_time = c.time;
    time_control.tc_moves_to_go = c.moves_to_go;
    time_control.engine_clock = c.engine;
    time_control.opponent_clock = c.opponent;
    time_control.tc_increment = c.increment;
    time_control.operator_time = c.operator_reserve;
    time_control.time_usage_adjust = c.usage;
    game_search.moves_out_of_book = c.out_of_book;
    time_control.tournament_mode = c.tournament;
    time_control.search_time_limit = c.fixed_time;
    modes.booking = c.booking;
    game_search.easy_move = c.easy;
    testing::internal::CaptureStdout();
    set_time_limit(game_search, static_cast<SearchType>(c.type));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.what;
    EXPECT_EQ(game_search.time_limit, c.limit) << c.what;
    EXPECT_EQ(game_search.absolute_time_limit, c.absolute) << c.what;
  }
}

TEST_F(TimeAllocation, ALimitOfOneClearsTheUsageAdjustment) {
  // 900 / 36 = 25, 25 * 1.1 = 27, halved twice (13, 6), then 1: the adjustment goes.
  time_control.tc_sudden_death = 1;
  time_control.engine_clock = 900;
  time_control.opponent_clock = 1000;
  time_control.time_usage_adjust = 10;
  testing::internal::CaptureStdout();
  set_time_limit(game_search, SEARCH_MOVE);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "              time limit   0.01/(10)\n");
  EXPECT_EQ(game_search.time_limit, 1);
  EXPECT_EQ(time_control.time_usage_adjust, 0);
}

TEST_F(TimeAllocation, ALimitDividedToZeroBecomesOne) {
  // 1000 / 36 = 27, 27 * 1.1 = 29; 32 * 1000 < 40000: 29 / 96 = 0; halved twice: 0.
  // The line shows the limit before it is raised to 1; absolute = min(27 + 250, 162).
  time_control.tc_sudden_death = 1;
  time_control.engine_clock = 1000;
  time_control.opponent_clock = 40000;
  time_control.time_usage_adjust = 10;
  testing::internal::CaptureStdout();
  set_time_limit(game_search, SEARCH_MOVE);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "vorlan is behind 32.0 on time, reducing by 1/96.\n"
            "              time limit   0.00/(10)\n");
  EXPECT_EQ(game_search.time_limit, 1);
  EXPECT_EQ(game_search.absolute_time_limit, 162);
  EXPECT_EQ(time_control.time_usage_adjust, 0);
}

TEST_F(TimeAllocation, TheLinesFollowTheVerbosity) {
  verbosity = 0;
  time_control.engine_clock = 6000;
  time_control.opponent_clock = 18000;
  testing::internal::CaptureStdout();
  set_time_limit(game_search, SEARCH_MOVE);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(game_search.time_limit, 16);
}

// The designed time check, with a clock the test sets. Three root moves are
// listed; the target is 10 seconds, the ceiling 100 seconds, the search
// started at 5.00 and is in its third iteration; the previous iteration
// scored 0.100.
int fake_now = 0;
int fake_clock() { return fake_now; }

class TimeCheck : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    search_style = game_search.style = Style::classic;
    set_clock_for_testing(fake_clock);
    game_search.move_list_end[1] = game_search.move_list_end[0] + 3;
    game_search.iteration_depth = 3;
    game_search.start_time = 500;
    game_search.time_limit = 1000;
    game_search.absolute_time_limit = 10000;
    game_search.last_search_value = 100;
    game_search.root_alpha = -200;
    game_search.root_value = 100;
  }
  void TearDown() override {
    std::memset(game_search.root_move_searched, 0, sizeof game_search.root_move_searched);
    CleanState::TearDown();
  }
  static void mark_searched(int count) {
    for (int i = 0; i < 3; i++) game_search.root_move_searched[i] = i < count;
  }
  static void at_elapsed(int elapsed) { fake_now = game_search.start_time + elapsed; }
};

struct Check {
  const char* what;
  int elapsed;
  int searched;  // root moves marked searched, from the first
  int value;
  int last = 100;
  int alpha = -200;
  int failed_low = 0;
  int easy = 0;
  int limit = 1000;
  int clock = 180000;
  int in_tree;  // the answer inside the tree
  int at_root;  // the answer of the root selector
};

const Check kChecks[] = {
    {.what = "before the target",
     .elapsed = 999,
     .searched = 2,
     .value = 100,
     .in_tree = 0,
     .at_root = 0},
    // Holding score: the root move at hand is finished, the next one is not begun.
    {.what = "target, score holds",
     .elapsed = 1000,
     .searched = 2,
     .value = 100,
     .in_tree = 0,
     .at_root = 1},
    {.what = "target, only the first move searched, above alpha",
     .elapsed = 1000,
     .searched = 1,
     .value = 100,
     .in_tree = 1,
     .at_root = 1},
    // 0.7 pawn lower would get more time, but the first move has not even
    // reached the window.
    {.what = "target, only the first move searched, not above alpha",
     .elapsed = 1000,
     .searched = 1,
     .value = -600,
     .alpha = -600,
     .in_tree = 1,
     .at_root = 1},
    {.what = "target, first move only, at alpha after a fail low",
     .elapsed = 1000,
     .searched = 1,
     .value = -262145,
     .alpha = -262145,
     .failed_low = 1,
     .in_tree = 0,
     .at_root = 0},
    // 100 - 333 = -233 still holds.
    {.what = "a third of a pawn lower holds",
     .elapsed = 1500,
     .searched = 2,
     .value = -233,
     .in_tree = 0,
     .at_root = 1},
    {.what = "holding score, twice the target",
     .elapsed = 2000,
     .searched = 2,
     .value = 100,
     .in_tree = 0,
     .at_root = 1},
    {.what = "holding score, beyond twice the target",
     .elapsed = 2001,
     .searched = 2,
     .value = 100,
     .in_tree = 1,
     .at_root = 1},
    // 0.5 pawn lower: -400 < -233 and not below 100 - 667 = -567; 2.5 * 1000 = 2500.
    {.what = "half a pawn lower, below 2.5 targets",
     .elapsed = 2499,
     .searched = 2,
     .value = -400,
     .in_tree = 0,
     .at_root = 0},
    {.what = "half a pawn lower, at 2.5 targets",
     .elapsed = 2500,
     .searched = 2,
     .value = -400,
     .in_tree = 0,
     .at_root = 1},
    // 0.7 pawn lower: -600 < -567 runs to 6 * 1000.
    {.what = "0.7 pawn lower, past 2.5 targets",
     .elapsed = 4000,
     .searched = 2,
     .value = -600,
     .in_tree = 0,
     .at_root = 0},
    {.what = "0.7 pawn lower, below 6 targets",
     .elapsed = 5999,
     .searched = 2,
     .value = -600,
     .in_tree = 0,
     .at_root = 0},
    {.what = "0.7 pawn lower, at 6 targets",
     .elapsed = 6000,
     .searched = 2,
     .value = -600,
     .in_tree = 1,
     .at_root = 1},
    // After a fail low the window starts at -262145; a fail low counts as a drop.
    {.what = "failed low, one move re-searched",
     .elapsed = 1500,
     .searched = 1,
     .value = 150,
     .alpha = -262145,
     .failed_low = 1,
     .in_tree = 0,
     .at_root = 0},
    {.what = "failed low, below 6 targets",
     .elapsed = 5999,
     .searched = 2,
     .value = 150,
     .alpha = -262145,
     .failed_low = 1,
     .in_tree = 0,
     .at_root = 0},
    {.what = "failed low, at 6 targets",
     .elapsed = 6000,
     .searched = 2,
     .value = 150,
     .alpha = -262145,
     .failed_low = 1,
     .in_tree = 1,
     .at_root = 1},
    // 5 seconds stay on the clock: 2299 + 500 < 2800, 2300 + 500 is not.
    {.what = "0.7 pawn lower, more than 5 s left",
     .elapsed = 2299,
     .searched = 2,
     .value = -600,
     .clock = 2800,
     .in_tree = 0,
     .at_root = 0},
    {.what = "0.7 pawn lower, 5 s left",
     .elapsed = 2300,
     .searched = 2,
     .value = -600,
     .clock = 2800,
     .in_tree = 1,
     .at_root = 1},
    {.what = "half a pawn lower, 5 s left",
     .elapsed = 2300,
     .searched = 2,
     .value = -400,
     .clock = 2800,
     .in_tree = 0,
     .at_root = 1},
    // Above 3.5 pawns a drop of up to 0.667 holds: 4000 >= 4600 - 667 = 3933.
    {.what = "winning score 0.6 lower holds",
     .elapsed = 1500,
     .searched = 2,
     .value = 4000,
     .last = 4600,
     .in_tree = 0,
     .at_root = 1},
    {.what = "winning score 0.6 lower, beyond twice the target",
     .elapsed = 2001,
     .searched = 2,
     .value = 4000,
     .last = 4600,
     .in_tree = 1,
     .at_root = 1},
    // 4000 = 4667 - 667 exactly still holds.
    {.what = "winning score exactly 0.667 lower holds",
     .elapsed = 1500,
     .searched = 2,
     .value = 4000,
     .last = 4667,
     .in_tree = 0,
     .at_root = 1},
    // 5.5 pawns exactly still gets up to 6 targets: 5500 < 6500 - 667.
    {.what = "5.5 pawns after a big drop",
     .elapsed = 3000,
     .searched = 2,
     .value = 5500,
     .last = 6500,
     .in_tree = 0,
     .at_root = 0},
    // Above 5.5 pawns a big drop gets no more than 2.5 targets: 6000 < 7000 - 667.
    {.what = "won score falling, below 2.5 targets",
     .elapsed = 2400,
     .searched = 2,
     .value = 6000,
     .last = 7000,
     .in_tree = 0,
     .at_root = 0},
    {.what = "won score falling, past 2.5 targets",
     .elapsed = 6500,
     .searched = 2,
     .value = 6000,
     .last = 7000,
     .in_tree = 0,
     .at_root = 1},
    {.what = "beyond the ceiling",
     .elapsed = 10001,
     .searched = 2,
     .value = 6000,
     .last = 7000,
     .in_tree = 1,
     .at_root = 1},
    {.what = "at the ceiling",
     .elapsed = 10000,
     .searched = 2,
     .value = 6000,
     .last = 7000,
     .in_tree = 0,
     .at_root = 1},
    // An easy move may stop at a third of the target: 1000 / 3 = 333.
    {.what = "easy move, below a third",
     .elapsed = 332,
     .searched = 2,
     .value = 100,
     .easy = 1,
     .in_tree = 0,
     .at_root = 0},
    {.what = "easy move, at a third",
     .elapsed = 333,
     .searched = 2,
     .value = 100,
     .easy = 1,
     .in_tree = 0,
     .at_root = 1},
    {.what = "easy move, at a third, first move only",
     .elapsed = 333,
     .searched = 1,
     .value = 100,
     .easy = 1,
     .in_tree = 1,
     .at_root = 1},
    // With a target of at most one second the easy move gets no grace at all.
    {.what = "easy move, target of 1 s",
     .elapsed = 10,
     .searched = 2,
     .value = 100,
     .easy = 1,
     .limit = 100,
     .in_tree = 0,
     .at_root = 1},
    // 101 / 3 = 33.
    {.what = "easy move, target of 1.01 s, below a third",
     .elapsed = 32,
     .searched = 2,
     .value = 100,
     .easy = 1,
     .limit = 101,
     .in_tree = 0,
     .at_root = 0},
    {.what = "easy move, target of 1.01 s, at a third",
     .elapsed = 33,
     .searched = 2,
     .value = 100,
     .easy = 1,
     .limit = 101,
     .in_tree = 0,
     .at_root = 1},
};

TEST_F(TimeCheck, StopsOrGoesOnByTimeAndScore) {
  for (const Check& c : kChecks) {
    mark_searched(c.searched);
    game_search.root_value = c.value;
    game_search.last_search_value = c.last;
    game_search.root_alpha = c.alpha;
    game_search.root_failed_low = c.failed_low;
    game_search.easy_move = c.easy;
    game_search.time_limit = c.limit;
    time_control.engine_clock = c.clock;
    at_elapsed(c.elapsed);
    EXPECT_EQ(time_check(game_search, 0), c.in_tree) << c.what;
    EXPECT_EQ(time_check(game_search, 1), c.at_root) << c.what;
  }
}

TEST_F(TimeCheck, TheFirstTwoIterationsAlwaysFinish) {
  mark_searched(1);
  at_elapsed(20000);
  for (int depth : {1, 2}) {
    game_search.iteration_depth = depth;
    EXPECT_EQ(time_check(game_search, 0), 0) << depth;
    EXPECT_EQ(time_check(game_search, 1), 0) << depth;
  }
  game_search.iteration_depth = 3;
  EXPECT_EQ(time_check(game_search, 0), 1);
}

TEST_F(TimeCheck, DepthLimitPonderingAndAnalysisNeverStopOnTime) {
  mark_searched(1);
  at_elapsed(20000);
  search_settings.search_depth = 5;
  EXPECT_EQ(time_check(game_search, 1), 0);
  search_settings.search_depth = 0;
  modes.pondering = 1;
  EXPECT_EQ(time_check(game_search, 1), 0);
  modes.pondering = 0;
  modes.analyze_mode = 1;
  EXPECT_EQ(time_check(game_search, 1), 0);
  modes.analyze_mode = 0;
  EXPECT_EQ(time_check(game_search, 1), 1);
}

TEST_F(TimeCheck, AFixedSearchTimeStopsAtItsEnd) {
  // The score holds and two moves are searched: without a fixed time the tree
  // would go on at the target.
  time_control.search_time_limit = 1000;
  game_search.easy_move = 1;  // no early stop for an easy move with a fixed time
  mark_searched(2);
  at_elapsed(999);
  EXPECT_EQ(time_check(game_search, 0), 0);
  EXPECT_EQ(time_check(game_search, 1), 0);
  at_elapsed(1000);
  EXPECT_EQ(time_check(game_search, 0), 1);
  EXPECT_EQ(time_check(game_search, 1), 1);
}

TEST_F(TimeCheck, StaleMarksBeyondTheRootListDoNotCount) {
  // Marks left from a longer list of an earlier search: only the three listed
  // moves count, and one of them is marked.
  game_search.root_move_searched[0] = 1;
  game_search.root_move_searched[5] = 1;
  at_elapsed(1000);
  EXPECT_EQ(time_check(game_search, 0), 1);
}

TEST_F(TimeCheck, ProgressLineEveryFifteenSeconds) {
  game_search.nodes_searched = 10001;  // above the noise level of 10000
  mark_searched(2);
  search_settings.search_depth = 8;  // keeps the search going whatever the time
  game_search.iteration_depth = 7;
  struct Step {
    int elapsed;
    const char* printed;
    int next_print;
  };
  // The threshold moves to the next multiple of 15 seconds beyond the time shown:
  // (1501 / 1500 + 1) * 1500 = 3000, (7000 / 1500 + 1) * 1500 = 7500.
  const Step steps[] = {
      {1500, "", 1500},
      {1501, "                7    15.01\r", 3000},
      {2999, "", 3000},
      {7000, "                7     1:10\r", 7500},
  };
  for (const Step& s : steps) {
    at_elapsed(s.elapsed);
    testing::internal::CaptureStdout();
    EXPECT_EQ(time_check(game_search, 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), s.printed) << s.elapsed;
    EXPECT_EQ(game_search.progress_print_time, s.next_print) << s.elapsed;
  }
}

TEST_F(TimeCheck, NoProgressLineForSmallOrQuietSearches) {
  mark_searched(2);
  search_settings.search_depth = 8;
  at_elapsed(4000);
  game_search.nodes_searched = 10000;  // not above the noise level
  testing::internal::CaptureStdout();
  time_check(game_search, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  game_search.nodes_searched = 10001;
  verbosity = 8;
  testing::internal::CaptureStdout();
  time_check(game_search, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  verbosity = 9;
  game_search.iteration_depth = 2;
  testing::internal::CaptureStdout();
  time_check(game_search, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(game_search.progress_print_time, 1500);
}

}  // namespace
