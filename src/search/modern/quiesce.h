// The modern quiescence search: stand pat on the corrected evaluation, or
// try the captures and promotions that do not lose material.
#pragma once

struct SearchContext;

namespace modern {

// Fail-soft on the high side, fail-hard on the low side.
int quiesce(SearchContext& c, int alpha, int beta, int wtm, int ply);

}  // namespace modern
