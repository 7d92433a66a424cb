// The driver's time rules around the iterations: the budget of a search, how
// often it looks at the clock and the input, and whether another iteration
// starts.
#pragma once

#include "search/search_state.h"

// The budget of c's search of the given type: the clock's, or none for a
// helper, which runs until its main search stops it; the clock history
// starts empty.
void set_search_budget(SearchContext& c, SearchType type);

// The node interval between clock and input checks of a helper: it looks at
// its stop flag often, so that it ends at once.
int helper_check_interval(const SearchContext& c);

// Retunes c's check interval from the measured speed before an iteration:
// about once a second, more often at short time limits, every 4000 nodes in
// an analysis.
void retune_time_checks(SearchContext& c);

// Adds the iteration just completed with the given value to c's clock
// history: its value, its best move's share of the root nodes, and its
// changes of the best move to the earlier ones, which count half as much
// from now on.
void record_iteration(SearchContext& c, int value);

// False when the engine thinks on its own move and the target time has
// passed (where it applies, the soft limit): no further iteration starts.
bool time_left_for_iteration(const SearchContext& c);
