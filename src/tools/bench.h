// The bench: a fixed set of positions, each searched to a fixed depth from a
// cleared state, whose total node count is the search's signature.
#pragma once

#include <cstdint>

// The depth of each search when none is given.
inline constexpr int BENCH_DEPTH = 7;

// Searches every bench position to depth plies from cleared tables, with no
// book, no learning and no tablebases, on the given number of threads,
// prints a line for each and then "bench: N nodes, M nodes/s"; returns N
// (the signature with one thread; with more the count varies from run to
// run). The game position is left as the last bench position: the caller
// starts a new game.
uint64_t run_bench(int depth, int threads);
