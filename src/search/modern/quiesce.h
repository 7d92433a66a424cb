// The modern quiescence search: the table first; out of check stand pat on
// the corrected evaluation or try the captures and promotions that do not
// lose material and may raise alpha; in check the evasions.
#pragma once

struct SearchContext;

namespace modern {

// Fail-soft on the high side, fail-hard on the low side. In check
// (in_check[ply]) the evasions are searched (the quiet ones only until two
// moves have been) and no evasion is a mate.
int quiesce(SearchContext& c, int alpha, int beta, int wtm, int ply);

// Futility of a capture out of check: whether winning gain (the victim's
// value and a promotion's) on top of the standing pat may still raise alpha.
bool capture_may_raise_alpha(int stand_pat, int gain, int alpha);

}  // namespace modern
