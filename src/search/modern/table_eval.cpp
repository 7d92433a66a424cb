// The static evaluation bounded by the table's value.
#include "search/modern/table_eval.h"

#include "search/hash.h"
#include "search/search_state.h"

namespace modern {

int table_bounded_eval(int static_eval, int entry_value, int entry_type) {
  if (entry_value >= MATE_BOUND || entry_value <= -MATE_BOUND) return static_eval;
  const int needed = entry_value > static_eval ? HASH_LOWER : HASH_UPPER;
  return (entry_type & needed) ? entry_value : static_eval;
}

}  // namespace modern
