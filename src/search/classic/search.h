// The designed search of the classic style: one pass over the root list,
// the interior search below it and the quiescence search.
#pragma once

struct SearchContext;

namespace classic {

// Searches the root list of c for side wtm to depth (sixtieths of a ply)
// within alpha..beta; returns the value, or alpha when the search aborts.
int search_root(SearchContext& c, int alpha, int beta, int wtm, int depth);

}  // namespace classic
