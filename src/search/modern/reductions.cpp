// The late-move reduction formula and its table.
#include "search/modern/reductions.h"

#include <cmath>

#include "core/types.h"
#include "search/modern/params.h"

namespace modern {

int late_move_reduction(int depth, int moves) {
  // The table's row 0 and column 0 come through here; the logarithm of 0 would be minus infinity.
  if (depth < 1 || moves < 1) return 0;
  // Both tunables are in hundredths. At depth 1 or move 1 a logarithm is 0, which leaves lmr_base
  // / 100 plies.
  const double plies =
      params.lmr_base / 100.0 + std::log(depth) * std::log(moves) * 100.0 / params.lmr_divisor;
  return plies > 0 ? int(plies * PLY) : 0;
}

namespace {
ReductionTable built_reductions() {
  ReductionTable table = {};
  for (int d = 0; d < REDUCTION_DEPTHS; d++)
    for (int m = 0; m < REDUCTION_MOVES; m++) table.plies[d][m] = late_move_reduction(d, m);
  return table;
}
}  // namespace

// Filled once at start-up, so a later change of the tunables does not reach it.
const ReductionTable reductions = built_reductions();

}  // namespace modern
