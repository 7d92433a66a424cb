// Placeholder until the pawn hash table is built.
#include "eval/pawn_hash.h"

PawnHashEntry* pawn_hash_table = nullptr;
int pawn_hash_entries = 0;
int log_pawn_hash_entries = 0;

void set_pawn_hash_size(long long) {}
void clear_pawn_hash() {}
void reset_pawn_hash() {}
