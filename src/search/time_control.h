// Time-control settings, the clocks of both sides, the clock reading, the
// time budget of a move and the check that ends a search on time.
// All times are in hundredths of a second.
#pragma once

#include "eval/eval_state.h"
#include "search/search_state.h"

// The time-control settings and the clocks of the game.
struct TimeControl {
  int tc_moves = 60;
  int tc_time = 180000;
  int tc_secondary_moves = 30;
  int tc_secondary_time = 90000;
  int tc_increment = 0;
  int tc_sudden_death = 0;  // 0 moves in time, 1 primary, 2 secondary is sudden death
  int tc_moves_to_go = 60;
  int engine_clock = 180000;
  int opponent_clock = 180000;
  int use_elapsed_time = 1;
  int operator_time = 0;
  int time_usage_adjust = 0;
  int search_time_limit = 0;
  int tournament_mode = 0;
  // Kept in reserve on every move for a slow link (modern style).
  int move_overhead = 5;
};
extern TimeControl time_control;

// Console output is copied to the log only while the game search's target
// time is at least one second.
bool log_copy_allowed();

// The elapsed clock, which never runs backwards (the processor-time and
// elapsed readings of the settings are both this one).
int read_clock();

// Makes read_clock return what clock returns (nullptr: the elapsed clock
// again), so that tests can set the time.
void set_clock_for_testing(int (*clock)());

// Charges the time used by a move: opponent = 1 for the opponent's move,
// 0 for the engine's.
void update_clocks(int used, int opponent);

// Puts the time-control settings and the clocks back to their start-up values.
void reset_time_control();

// Time allocation into c's time_limit and absolute_time_limit (the search
// types of iterate; type 11 prints nothing).
void set_time_limit(SearchContext& c, SearchType type);

// Whether c's search stops at a soft limit: the modern style's does, unless
// a fixed search time or a depth limit is set.
bool soft_limit_applies(const SearchContext& c);

// 1 when the search should stop now; from_root_selector is 1 between root
// moves, 0 inside the tree. Where the soft limit applies the search stops
// inside the tree only at the hard limit (absolute_time_limit) and between
// root moves also at the soft limit, and the root selector's calls count
// the changes of the best move into c's clock history.
int time_check(SearchContext& c, int from_root_selector);

// The modern soft limit: the target scaled up by the changes of the best
// move and by a fall of the value (a fail low in the running iteration
// counts as a further fall of the root window), scaled down when the best
// move took most of the nodes; at least 1, at most the hard limit.
int soft_time_limit(int target, int hard, const ClockHistory& h, int failed_low, Style style);

// The soft limit of c's search as it stands.
int soft_time_limit(const SearchContext& c);

// Gives e the clocks its draw value's contempt reads: the increment, the
// opponent's clock and the tournament mode, as they stand now.
void refresh_draw_clock(Evaluation& e);

// The game's draw value with the clocks as they stand now.
int game_draw_score();
