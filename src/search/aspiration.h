// The aspiration window of the root: the first window of a search, the
// search of one iteration re-searched on fail low and fail high, and the
// window the next iteration starts from.
#pragma once

#include "search/search_state.h"

// The first window: open at the first iteration, otherwise around the
// previous search's value.
void open_first_window(SearchContext& c);

// Searches the root at c.iteration_depth, side wtm to move, re-searching on
// a fail low (the fail-low line printed) and a fail high until the value
// falls inside the window, the root failed high and then low, or the search
// is stopped; returns the last root search's value.
int search_iteration(SearchContext& c, int wtm);

// The window of the next iteration, around v.
void center_window(SearchContext& c, int v);
