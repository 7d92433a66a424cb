// The mate probe of an analysis: between the iterations of the modern
// style's analysis, while no mate is shown, the prover looks at the root for
// a while, so that a mate the pruning hides is not missed for long.
#pragma once

#include "search/search_state.h"

// After an iteration of value v (from wtm's side) of c, the game's search
// in analyze mode in the modern style: the prover searches the root for up
// to half the nodes searched so far, polling the input as the search does.
// True when it proves a mate: pv[2] is then its line and root_value its
// value.
bool probe_root_for_mate(SearchContext& c, int wtm, int v);
