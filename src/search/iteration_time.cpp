// The driver's time rules around the iterations.
#include "search/iteration_time.h"

#include <cstdint>

#include "search/time_control.h"

void set_search_budget(SearchContext& c, SearchType type) {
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

bool time_left_for_iteration(const SearchContext& c) {
  return !(modes.thinking && read_clock() - c.start_time >= c.time_limit);
}
