// The search of the modern style: one pass over the root list,
// the interior search below it and the quiescence search.
#pragma once

struct SearchContext;

namespace modern {

// Searches the root list of c for side wtm to depth (sixtieths of a ply)
// within alpha..beta; returns the value, or alpha when the search aborts.
int search_root(SearchContext& c, int alpha, int beta, int wtm, int depth);

}  // namespace modern
