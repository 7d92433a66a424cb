// The evaluation the modern search prunes by: the static evaluation, or the
// table's value where the table's bound says the position is worth more
// (a lower bound above it) or less (an upper bound below it).
#pragma once

namespace modern {

// The static evaluation static_eval with the table entry's value and type
// (HASH_UPPER, HASH_LOWER, HASH_EXACT, or HASH_WORTHLESS); a mate score
// never replaces it.
int table_bounded_eval(int static_eval, int entry_value, int entry_type);

}  // namespace modern
