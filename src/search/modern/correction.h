// The correction of the static evaluation by pawn structure: how far the
// searches of positions with the same pawns, side to move alike, found the
// evaluation off.
#pragma once

struct SearchContext;

namespace modern {

// The correction for the side to move, in thousandths of a pawn.
int eval_correction(const SearchContext& c, int wtm);

// A search at depth found the value error away from the raw evaluation:
// the entry moves towards it by a weight growing with the depth.
void update_eval_correction(SearchContext& c, int wtm, int depth, int error);

}  // namespace modern
