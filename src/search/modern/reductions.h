// The late-move reductions of the modern search, by depth and move number,
// built at start-up from its tunables.
#pragma once

#include "core/types.h"

namespace modern {

// The reduction in sixtieths of a ply of move number moves (1 = the first)
// at depth plies; 0 without depth or moves.
int late_move_reduction(int depth, int moves);

constexpr int REDUCTION_DEPTHS = 64;
constexpr int REDUCTION_MOVES = 64;
struct ReductionTable {
  int plies[REDUCTION_DEPTHS][REDUCTION_MOVES];  // sixtieths of a ply
};
extern const ReductionTable reductions;

// The table's reduction of the searched-th move at depth (sixtieths), both
// held to the table's last entry.
inline int table_reduction(int depth, int searched) {
  const int d = depth / PLY < REDUCTION_DEPTHS ? depth / PLY : REDUCTION_DEPTHS - 1;
  const int m = searched < REDUCTION_MOVES ? searched : REDUCTION_MOVES - 1;
  return reductions.plies[d][m];
}

}  // namespace modern
