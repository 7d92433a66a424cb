// The search on several threads, of the shared-table kind: helpers search
// the main search's root position at the same time, each on a worker of
// its own (context, position, evaluation record, pawn table) over the main
// search's transposition table, so that what they store speeds it up.
#pragma once

#include "search/search_state.h"

// The most threads a search uses.
constexpr int MAX_SEARCH_THREADS = 64;

// Sets search_settings.threads (1 .. MAX_SEARCH_THREADS); false, with nothing
// changed, outside that range.
bool set_search_threads(int threads);

// Starts search_settings.threads - 1 helpers on main's root position and
// root list, side wtm to move, each from a depth of its own. Nothing when
// main searches alone.
void start_helpers(SearchContext& main, int wtm, SearchType type);

// Stops the helpers and waits for them. Their nodes are added to main's;
// when a helper completed a deeper iteration than main, its line and value
// become main's. Returns 1 when one did.
int stop_helpers(SearchContext& main);

// 1 when a helper of the running search ended it on its own: it completed
// the depth limit, and the main search may end with its line.
int helper_finished();

// Back to one thread, with the helpers' memory released.
void reset_helpers();
