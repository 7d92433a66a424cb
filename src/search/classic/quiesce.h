// The designed quiescence search: stand pat or try the captures and
// promotions that can still matter, until the position is quiet.
#pragma once

struct SearchContext;

namespace classic {

// The value for wtm at ply within alpha..beta: fail-soft above (the value
// that reached beta), fail-hard below (alpha when nothing reached it).
int quiesce(SearchContext& c, int alpha, int beta, int wtm, int ply);

}  // namespace classic
