// The singular test's conditions, window and verdict.
#include "search/modern/singular.h"

#include "search/hash.h"
#include "search/modern/params.h"
#include "search/search_state.h"

namespace modern {

bool singular_test_applies(int depth, int entry_type, int entry_depth, int entry_value) {
  return depth >= params.singular_min_depth && (entry_type & HASH_LOWER) &&
         entry_depth >= depth - params.singular_entry_plies * PLY && entry_value > -MATE_BOUND &&
         entry_value < MATE_BOUND;
}

int singular_beta(int entry_value, int depth) {
  // Multiplying before dividing keeps part plies: with a margin of 2, depth 90 gives 180 / 60 = 3
  // below the entry, not 2.
  return entry_value - params.singular_margin * depth / PLY;
}

SingularVerdict singular_verdict(int v, int singular_beta, int entry_value, int beta, bool pv_node,
                                 int double_extensions) {
  if (v < singular_beta) {
    const bool doubled = !pv_node && v < singular_beta - params.singular_double_margin &&
                         double_extensions < params.singular_double_limit;
    return {.plies = doubled ? 2 : 1};
  }
  // A mate score does not cut; it exceeds any entry value singular_test_applies admits, so the
  // next test returns -1.
  if (v >= beta && v < MATE_BOUND) return {.cut = true};
  if (entry_value >= beta || v >= entry_value) return {.plies = -1};
  // Here v lies between singular_beta and an entry value below beta: with 40, 50 and 100, v = 45
  // leaves the depth alone.
  return {};
}

}  // namespace modern
