// Counting and timing of the move machinery: the perft tree walk and the
// perf timing loop behind the "perft" and "perf" commands.
#pragma once

#include <cstdint>

#include "core/types.h"

// The walk uses one move-list slot and one status slot per ply from ply 1.
constexpr int PERFT_MAX_DEPTH = MAXPLY;

// Legal moves at every level of the tree of the game position to depth
// (side wtm to move), counted from ply 1. Depths above PERFT_MAX_DEPTH are
// cut to it; a depth below 1 counts nothing.
uint64_t perft_total(int depth, int wtm);

// Legal positions at exactly depth plies (the usual perft figure).
uint64_t perft_leaves(int depth, int wtm);

// Times 100000 passes of move generation, then of generation with every
// move made and unmade, on the game position, and prints the four result
// lines.
void perf_timing(int wtm);
