// The transposition table: for each side to move a depth-preferred table
// and an always-replace table twice its size, holding bounds, exact values
// and best moves of searched positions.
#pragma once

#include "core/types.h"

// 0 nothing usable (hash_move[ply] may still be set), 1 upper bound at or
// below alpha, 2 lower bound at or above beta, 3 exact value (in alpha),
// 4 a null move would fail low anyway. Always sets hash_move[ply].
int probe_hash(int ply, int depth, int wtm, int* alpha, int* beta);
void store_hash(int ply, int depth, int wtm, int alpha, int entry_alpha);
void store_lower_bound(int ply, int depth, int wtm, int value);
void store_pv(Move move, int ply, int wtm);
void clear_hash_tables();
void forget_hash_values();
void set_hash_size(long long bytes);
void advance_age();

// Back to the start-up size, emptied.
void reset_hash();
