// The driver's time rules around the iterations.
#include "search/iteration_time.h"

#include <algorithm>
#include <cstdint>

#include "search/time_control.h"

void set_search_budget(SearchContext& c, SearchType type) {
  c.clock_history = {};
  if (c.stop)
    c.time_limit = c.absolute_time_limit = INT32_MAX;
  else
    set_time_limit(c, type);
}

// Under a node limit a helper looks often enough to stop within about 1/32
// of the limit, otherwise every 1024 nodes.
int helper_check_interval(const SearchContext& c) {
  if (c.node_limit == 0 || c.node_limit >= 32 * 1024) return 1024;
  return c.node_limit >= 32 ? int(c.node_limit / 32) : 1;
}

void retune_time_checks(SearchContext& c) {
  int interval = c.nps < 200000 ? c.nps : 200000;
  if (modes.analyze_mode) {
    interval = 4000;
  } else if (c.time_limit < 301 || search_settings.moves_over_link) {
    if (c.time_limit < 101 && !search_settings.moves_over_link)
      interval /= c.time_limit >= 51 ? 20 : 100;
    else
      interval /= 10;
  }
  c.nodes_between_time_checks = interval > 0 ? interval : 1;
  if (c.stop) c.nodes_between_time_checks = helper_check_interval(c);
}

void record_iteration(SearchContext& c, int value) {
  ClockHistory& h = c.clock_history;
  for (int i = CLOCK_VALUES - 1; i > 0; i--) h.values[i] = h.values[i - 1];
  h.values[0] = value;
  h.value_count = std::min(h.value_count + 1, CLOCK_VALUES);
  h.earlier_changes = h.earlier_changes / 2 + 100 * h.changes;
  h.changes = 0;

  // The reports have put the best move first, with its node count.
  const int count =
      static_cast<int>(std::clamp<long>(c.move_list_end[1] - c.move_list_end[0], 0, ROOT_MOVES));
  uint64_t total = 0;
  for (int i = 0; i < count; i++) total += c.root_move_nodes[i];
  h.best_move_share = total ? static_cast<int>(c.root_move_nodes[0] * 100 / total) : 0;
}

bool time_left_for_iteration(const SearchContext& c) {
  if (!modes.thinking) return true;
  const int elapsed = read_clock() - c.start_time;
  // The value of a fail low is in the history now: it does not count twice.
  if (soft_limit_applies(c))
    return elapsed <
           soft_time_limit(c.time_limit, c.absolute_time_limit, c.clock_history, 0, c.style);
  return elapsed < c.time_limit;
}
