// Placeholder until the transposition table is built.
#include "search/hash.h"

#include "search/search_state.h"

int probe_hash(int ply, int, int, int*, int*) {
  hash_move[ply] = 0;
  return 0;
}
void store_hash(int, int, int, int, int) {}
void store_lower_bound(int, int, int, int) {}
void store_pv(Move, int, int) {}
void clear_hash_tables() {}
void forget_hash_values() {}
void set_hash_size(long long) {}
void advance_age() {}
void reset_hash() {}
