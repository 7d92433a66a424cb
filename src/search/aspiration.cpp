// The aspiration window of the root and the searcher each style uses.
#include "search/aspiration.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/text.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "search/classic/search.h"
#include "search/modern/search.h"
#include "search/report.h"
#include "search/search_params.h"
#include "search/time_control.h"

namespace {

int search_root_in_style(SearchContext& c, int wtm) {
  return c.style == Style::classic
             ? classic::search_root(c, c.root_alpha, c.root_beta, wtm, PLY * c.iteration_depth)
             : modern::search_root(c, c.root_alpha, c.root_beta, wtm, PLY * c.iteration_depth);
}

void print_fail_low(SearchContext& c, int wtm, int v) {
  const int elapsed = read_clock() - c.start_time;
  console_print(2, "               %2i   %s      --   ", c.iteration_depth, time_text(elapsed));
  char move_text[24];
  snprintf(move_text, sizeof move_text, " %s",
           output_move(c.position, c.move_list_end[0][0], 1, wtm));
  console_print(2, "%s\n", move_text);
  report_fail_low(c.iteration_depth, elapsed, v, c.nodes_searched, move_text);
}

// The window opened downward after a fail low at v: fully, or (with a
// widening step) by the step below v, the step doubling each time.
void widen_after_fail_low(SearchContext& c, int v, int* widening) {
  std::memset(c.root_move_searched, 0, sizeof c.root_move_searched);
  c.easy_move = 0;
  c.root_alpha = c.root_value = -ROOT_INFINITY;
  if (*widening > 0 && v - *widening > -ROOT_INFINITY) {
    c.root_alpha = c.root_value = v - *widening;
    *widening *= 2;
  }
  c.root_failed_low = 1;
}

// The window opened upward after a fail high at v; the failing move, which
// the reports moved to the front, is searched again.
void widen_after_fail_high(SearchContext& c, int v, int* widening) {
  c.root_move_searched[0] = 0;
  c.root_failed_high = 1;
  c.root_alpha = c.root_value = c.root_beta - 1;
  c.root_beta = ROOT_INFINITY;
  if (*widening > 0 && v + *widening < ROOT_INFINITY) {
    c.root_beta = v + *widening;
    *widening *= 2;
  }
}

}  // namespace

void open_first_window(SearchContext& c) {
  if (c.iteration_depth < 2) {
    c.root_beta = ROOT_INFINITY;
    c.root_value = -ROOT_INFINITY;
  } else {
    c.root_beta = c.previous_search_value + params_of(c.style).aspiration_window;
    c.root_value = c.previous_search_value - params_of(c.style).aspiration_window;
  }
  c.root_alpha = c.root_value;
}

int search_iteration(SearchContext& c, int wtm) {
  int v = c.root_alpha;
  int widening = params_of(c.style).aspiration_step;
  if (c.time_abort) return v;
  while (!c.abort_search) {
    v = search_root_in_style(c, wtm);
    if (v < c.root_beta) {
      if (v > c.root_alpha || c.root_failed_high) break;
      widen_after_fail_low(c, v, &widening);
      if (c.nodes_searched > uint64_t(search_settings.noise_level)) {
        if (c.time_abort) break;
        if (!c.abort_search && c.main_search && c.line_searched == 0) print_fail_low(c, wtm, v);
      }
    } else {
      widen_after_fail_high(c, v, &widening);
    }
    if (c.time_abort) break;
  }
  return v;
}

void center_window(SearchContext& c, int v) {
  c.root_alpha = v - params_of(c.style).aspiration_window;
  c.root_beta = v + params_of(c.style).aspiration_window;
  c.root_value = c.root_alpha;
}
