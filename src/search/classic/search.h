// The designed search of the classic style: one pass over the root list,
// the interior search below it and the quiescence search.
#pragma once

struct SearchContext;

namespace classic {

// Searches the root list of c for side wtm to depth (sixtieths of a ply)
// within alpha..beta; returns the value, or alpha when the search aborts.
int search_root(SearchContext& c, int alpha, int beta, int wtm, int depth);

// The principal-variation search of a node below the root: fail-hard below,
// the failing value above; 0 when the search aborts. do_null allows a null
// move (not directly below another). in_check[ply] is set by the caller.
int search_node(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply, int do_null);

}  // namespace classic
