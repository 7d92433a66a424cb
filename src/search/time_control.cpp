// Time-control settings, the clocks and their bookkeeping after each move.
#include "search/time_control.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/startup_values.h"

int tc_moves = 60;
int tc_time = 180000;
int tc_secondary_moves = 30;
int tc_secondary_time = 90000;
int tc_increment = 0;
int tc_sudden_death = 0;
int tc_moves_to_go = 60;
int engine_clock = 180000;
int opponent_clock = 180000;
int use_elapsed_time = 1;
int operator_time = 0;
int time_usage_adjust = 0;
int search_time_limit = 0;
int tournament_mode = 0;
// The default control (60 moves in 30 minutes) gives 30 seconds a move.
int time_limit = 3000;
int absolute_time_limit = 3000;
int progress_print_time = 1500;

namespace {
const StartupValues startup_values(tc_moves, tc_time, tc_secondary_moves, tc_secondary_time,
                                   tc_increment, tc_sudden_death, tc_moves_to_go, engine_clock,
                                   opponent_clock, use_elapsed_time, operator_time,
                                   time_usage_adjust, search_time_limit, tournament_mode,
                                   time_limit, absolute_time_limit, progress_print_time);
}

void reset_time_control() { startup_values.restore(); }

bool log_copy_allowed() { return time_limit >= 100; }

int read_clock(int) { return elapsed_centiseconds(); }

void update_clocks(int used, int opponent) {
  if (opponent) {
    opponent_clock -= std::min(used, opponent_clock);
    opponent_clock += tc_increment;
    return;
  }
  tc_moves_to_go -= 1;
  engine_clock -= std::min(used, engine_clock);
  if (tc_moves_to_go == 0) {
    if (tc_sudden_death == 2) tc_sudden_death = 1;
    tc_moves_to_go += tc_secondary_moves;
    engine_clock += tc_secondary_time;
    opponent_clock += tc_secondary_time;
    console_print(0, "time control reached\n");
  }
  engine_clock += tc_increment;
}

void set_time_limit(int) {}
int time_check(int) { return 0; }
