// The search of the modern style: one pass over the root list and the
// interior search below it.
#pragma once

struct SearchContext;

namespace modern {

// Searches the root list of c for side wtm to depth (sixtieths of a ply)
// within alpha..beta; returns the value, or alpha when the search aborts.
int search_root(SearchContext& c, int alpha, int beta, int wtm, int depth);

// The node at ply below the root; without do_null it tries no null move.
// Returns 0 when abort_search is set after a child.
int search_node(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply, bool do_null);

}  // namespace modern
