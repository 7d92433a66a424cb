// Time-control settings, the clocks and their bookkeeping after each move,
// the time budget of a move and the time check of a running search.
#include "search/time_control.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/text.h"
#include "eval/draw_score.h"
#include "moves/move_list.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/startup_values.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/threads.h"

TimeControl time_control;

namespace {

int (*test_clock)() = nullptr;

const StartupValues startup_values(time_control, test_clock);

// When the engine's clock is this many times below the opponent's, the
// target is divided by the divisor; the first row that applies is taken.
struct BehindOnTime {
  double ratio;
  int divisor;
};
constexpr BehindOnTime behind_on_time[] = {{32, 96}, {16, 48}, {8, 24}, {4, 12}, {2, 6}, {1.5, 3}};

// Kept on the clock beyond a fifth of it, for the link to the opponent and
// for the search to notice its limit and unwind.
constexpr int CLOCK_RESERVE = 50;

// Root moves marked searched in the current pass of the root list.
int root_moves_searched(SearchContext& c) {
  const long listed = c.move_list_end[1] - c.move_list_end[0];
  const int count = static_cast<int>(std::clamp<long>(listed, 0, ROOT_MOVES));
  int searched = 0;
  for (int i = 0; i < count; i++) searched += c.root_move_searched[i] != 0;
  return searched;
}

// A divisor for the moves of a control; a control of no moves counts as one
// so that no setting can divide by zero.
int moves_divisor(int moves) { return std::max(moves, 1); }

}  // namespace

void reset_time_control() { startup_values.restore(); }

bool log_copy_allowed() { return game_search.time_limit >= 100; }

void set_clock_for_testing(int (*clock)()) { test_clock = clock; }

int read_clock() { return test_clock ? test_clock() : elapsed_centiseconds(); }

void update_clocks(int used, int opponent) {
  if (opponent) {
    time_control.opponent_clock -= std::min(used, time_control.opponent_clock);
    time_control.opponent_clock += time_control.tc_increment;
    return;
  }
  time_control.tc_moves_to_go -= 1;
  time_control.engine_clock -= std::min(used, time_control.engine_clock);
  if (time_control.tc_moves_to_go == 0) {
    if (time_control.tc_sudden_death == 2) time_control.tc_sudden_death = 1;
    time_control.tc_moves_to_go += time_control.tc_secondary_moves;
    time_control.engine_clock += time_control.tc_secondary_time;
    time_control.opponent_clock += time_control.tc_secondary_time;
    console_print(0, "time control reached\n");
  }
  time_control.engine_clock += time_control.tc_increment;
}

namespace {

// The designed budget: sudden death a 36th of the clock (the increment alone
// while less than 30 seconds are left), moves in time the clock over the
// moves to go within one and a half times the average, cut when the engine
// is behind the opponent on time.
void set_classic_budget(SearchContext& c, int64_t* surplus) {
  const int clock = time_control.engine_clock;
  const int inc = time_control.tc_increment;
  const int op = time_control.operator_time;
  int64_t t;
  int64_t time_surplus = 0;

  if (time_control.tc_sudden_death == 1) {
    if (inc == 0)
      t = clock / 36;
    else if (clock < 1500)
      t = inc / 2;
    else if (clock < 3000)
      t = inc;
    else
      t = inc + (clock - op) / 36;
  } else {
    const int64_t to_go = moves_divisor(time_control.tc_moves_to_go);
    const int64_t d = (time_control.tc_time - op) / moves_divisor(time_control.tc_moves);
    time_surplus = clock - d * time_control.tc_moves_to_go;
    const int64_t h = (inc * to_go - op + clock) / to_go;
    if (time_surplus >= 0)
      t = std::min(h, static_cast<int64_t>(1.5 * static_cast<double>(d)));
    else
      t = std::min(d, h);
  }
  // The first moves out of book usually need more thought.
  if (inc > 2 && c.moves_out_of_book < 2) t = static_cast<int64_t>(t * 1.2);

  c.time_limit = static_cast<int>(std::clamp<int64_t>(t, 1, INT32_MAX));
  c.absolute_time_limit = static_cast<int>(
      std::min<int64_t>(int64_t{c.time_limit} + clock / 4, 6 * int64_t{c.time_limit}));

  if (time_control.time_usage_adjust != 0)
    c.time_limit = static_cast<int>(c.time_limit * (1 + time_control.time_usage_adjust * 0.01));

  if (!time_control.tournament_mode) {
    for (const BehindOnTime& row : behind_on_time) {
      if (row.ratio * time_control.engine_clock < time_control.opponent_clock) {
        c.time_limit /= row.divisor;
        console_print(1, "vorlan is behind %4.1f on time, reducing by 1/%d.\n", row.ratio,
                      row.divisor);
        break;
      }
    }
    if (inc == 0 && time_control.engine_clock < time_control.opponent_clock) {
      if (time_control.engine_clock < 3000) c.time_limit /= 2;
      if (time_control.engine_clock < 2000) c.time_limit /= 2;
      if (time_control.engine_clock < 1000) c.time_limit = 1;
    }
  }

  *surplus = time_surplus;
}

// The modern budget: a target of the usable clock over the moves to go (an
// estimate in sudden death) plus most of the increment, and a hard limit
// the search never passes; the soft limit the iterations give the target
// (soft_time_limit) lies between them.
void set_modern_budget(SearchContext& c, int64_t* surplus) {
  const int64_t usable =
      std::max<int64_t>(int64_t{time_control.engine_clock} - time_control.move_overhead, 1);
  const int64_t to_go = time_control.tc_sudden_death == 1
                            ? int64_t{params_of(c.style).sudden_death_moves}
                            : std::clamp<int64_t>(time_control.tc_moves_to_go, 1, 60);
  int64_t target = usable / to_go +
                   int64_t{time_control.tc_increment} * params_of(c.style).increment_percent / 100;
  int64_t hard = std::max(usable / 10, target * 3);
  if (to_go == 1) {
    // The last move of a control: the clock is filled again after it.
    target = std::min(target, usable * 6 / 10);
    hard = std::min(hard, usable * 8 / 10);
  } else {
    target = std::min(target, usable / 4);
    hard = std::min(hard, usable / 4);
  }
  c.time_limit = static_cast<int>(std::clamp<int64_t>(target, 1, INT32_MAX));
  c.absolute_time_limit = static_cast<int>(std::clamp<int64_t>(hard, c.time_limit, INT32_MAX));
  *surplus = time_control.tc_sudden_death == 1
                 ? 0
                 : time_control.engine_clock - usable / to_go * time_control.tc_moves_to_go;
}

// The modern clock counts a change of the best root move when the root
// selector finds another move at the front of the list (the reports put a
// new best move there).
void note_root_move(SearchContext& c) {
  const Move best = c.move_list_end[1] > c.move_list_end[0] ? c.move_list_end[0][0] : 0;
  ClockHistory& h = c.clock_history;
  if (best == 0 || move_identity(best) == move_identity(h.best_move)) return;
  if (h.best_move != 0) h.changes++;
  h.best_move = best;
}

// The modern checks once the target may have passed: the hard limit
// everywhere, the soft limit between root moves.
int modern_time_check(const SearchContext& c, int64_t elapsed, int from_root_selector) {
  if (elapsed >= c.absolute_time_limit) return 1;
  return from_root_selector && elapsed >= soft_time_limit(c) ? 1 : 0;
}

}  // namespace

bool soft_limit_applies(const SearchContext& c) {
  return c.style == Style::modern && time_control.search_time_limit == 0 &&
         search_settings.search_depth == 0;
}

int soft_time_limit(int target, int hard, const ClockHistory& h, int failed_low, Style style) {
  const SearchParams& p = params_of(style);
  const int changes = std::min(h.earlier_changes + 100 * h.changes, p.clock_changes_cap);
  const int64_t change_percent = 100 + changes * p.clock_change_percent / 100;

  int drop = failed_low ? p.aspiration_window : 0;
  if (h.value_count >= 2) {
    int64_t sum = 0;
    for (int i = 1; i < h.value_count; i++) sum += h.values[i];
    drop += static_cast<int>(sum / (h.value_count - 1) - h.values[0]);
  }
  const int64_t fall_percent =
      std::clamp(100 + drop / p.clock_fall_step, p.clock_fall_least, p.clock_fall_most);

  const int beyond = std::max(h.best_move_share - p.clock_share_free, 0);
  const int64_t share_percent = 100 - beyond * p.clock_share_percent / 100;

  const int64_t soft =
      int64_t{target} * change_percent * fall_percent * share_percent / (100 * 100 * 100);
  return static_cast<int>(std::clamp<int64_t>(soft, 1, std::max(hard, 1)));
}

int soft_time_limit(const SearchContext& c) {
  return soft_time_limit(c.time_limit, c.absolute_time_limit, c.clock_history, c.root_failed_low,
                         c.style);
}

void set_time_limit(SearchContext& c, SearchType type) {
  int64_t time_surplus = 0;
  if (c.style == Style::classic)
    set_classic_budget(c, &time_surplus);
  else
    set_modern_budget(c, &time_surplus);

  if (time_control.search_time_limit != 0)
    c.time_limit = c.absolute_time_limit = time_control.search_time_limit;

  if (type == SEARCH_PONDER_MOVE || (modes.booking && type == SEARCH_MOVE)) {
    c.time_limit /= 30;
    c.absolute_time_limit = 3 * c.time_limit;
  }

  if (time_control.tc_sudden_death == 0 && time_control.search_time_limit == 0)
    c.time_limit = static_cast<int>(std::min<int64_t>(
        c.time_limit, 3 * int64_t{time_control.tc_time} / moves_divisor(time_control.tc_moves)));

  // Whatever the control, a move leaves a fifth of the clock and half a
  // second on it: the last move of a control would otherwise budget the whole
  // clock and more. A fixed search time is the operator's choice.
  if (time_control.search_time_limit == 0) {
    const int clock = time_control.engine_clock;
    const int ceiling = std::max(clock - clock / 5 - CLOCK_RESERVE, 1);
    c.time_limit = std::min(c.time_limit, ceiling);
    c.absolute_time_limit = std::min(c.absolute_time_limit, ceiling);
  }

  if (type != SEARCH_SILENT) {
    if (time_control.tc_sudden_death == 0)
      console_print(
          1, "              time surplus %s  ",
          time_text(static_cast<int>(std::clamp<int64_t>(time_surplus, INT32_MIN, INT32_MAX))));
    else
      console_print(1, "              ");
    console_print(1, "time limit %s", time_text(c.time_limit));
    if (time_control.time_usage_adjust != 0)
      console_print(1, "/(%d)", time_control.time_usage_adjust);
    if (c.easy_move) console_print(1, " [easy move]");
    console_print(1, "\n");
  }

  if (c.time_limit <= 1) {
    c.time_limit = 1;
    time_control.time_usage_adjust = 0;
  }
}

int time_check(SearchContext& c, int from_root_selector) {
  // A helper stops when the main search tells it to, or at its node limit.
  if (!c.main_search)
    return (c.stop && c.stop->load(std::memory_order_relaxed)) ||
                   (c.node_limit && c.nodes_searched >= c.node_limit)
               ? 1
               : 0;
  const bool modern = soft_limit_applies(c);
  if (modern && from_root_selector && c.lines_wanted == 1) note_root_move(c);
  if (c.iteration_depth <= 2) return 0;

  const int64_t e = int64_t{read_clock()} - c.start_time;
  const int64_t limit = c.time_limit;
  const int v = c.root_value;
  const int last = c.last_search_value;
  const int searched = root_moves_searched(c);
  const int done_with_move = searched == 1 ? 1 : from_root_selector;

  if (static_cast<int64_t>(c.nodes_searched) > search_settings.noise_level && verbosity >= 9 &&
      e > c.progress_print_time) {
    printf("               %2i   %s\r", c.iteration_depth,
           time_text(static_cast<int>(std::min<int64_t>(e, INT32_MAX))));
    c.progress_print_time = static_cast<int>(std::min<int64_t>((e / 1500 + 1) * 1500, INT32_MAX));
    fflush(stdout);
  }

  // Depth-limited searches, pondering and analysis end only by depth or
  // input; a depth-limited one also when a helper has completed the depth.
  if (search_settings.search_depth != 0) return helper_finished();
  if (modes.pondering || modes.analyze_mode) return 0;
  // The lines after the best one share the iteration's time: they end at
  // the target.
  if (c.line_searched) return e >= limit ? 1 : 0;
  if (modern) return modern_time_check(c, e, from_root_selector);

  if (c.easy_move && time_control.search_time_limit == 0) {
    if (limit > 100 && e < limit / 3) return 0;
  } else if (e < limit) {
    return 0;
  }

  if (time_control.search_time_limit != 0) return 1;
  if (e > c.absolute_time_limit) return 1;
  // Only the first move has been searched and it has not raised the window.
  if (v == c.root_alpha && !c.root_failed_low && searched == 1) return 1;

  // The score holds: finish the root move at hand, but no more than twice the target.
  if ((v >= last - 333 && !c.root_failed_low) || (v > 3500 && v >= last - 667))
    return e > 2 * limit ? 1 : done_with_move;

  // The score is falling: take more time, but keep five seconds on the clock.
  if (static_cast<double>(e) < 2.5 * static_cast<double>(limit) &&
      e + 500 < time_control.engine_clock)
    return 0;
  if ((v < last - 667 || c.root_failed_low) && v <= 5500)
    return e >= 6 * limit || e + 500 >= time_control.engine_clock ? 1 : 0;
  return done_with_move;
}

void refresh_draw_clock(Evaluation& e) {
  e.clock = {time_control.tc_increment, time_control.opponent_clock, time_control.tournament_mode,
             1};
}

int game_draw_score() {
  refresh_draw_clock(evaluation);
  return draw_score(evaluation);
}
