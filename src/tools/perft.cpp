// perft: every pseudo-legal move is made, kept when the mover's king is not
// attacked afterwards, and taken back. perf: timing of the same machinery on
// the processor-time clock.
#include "tools/perft.h"

#include <cstdio>

#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "platform/clock.h"
#include "search/search_state.h"

namespace {

template <bool Leaves>
uint64_t count(int ply, int depth, int wtm) {
  Move* const begin = game_search.move_list_end[ply - 1];
  Move* const end =
      generate_noncaptures(position, ply, wtm, generate_captures(position, ply, wtm, begin));
  game_search.move_list_end[ply] = end;
  uint64_t total = 0;
  for (Move* m = begin; m < end; m++) {
    make_move(position, ply, *m, wtm);
    if (!king_in_check(position, wtm)) {
      if (depth > 1) {
        total += count<Leaves>(ply + 1, depth - 1, 1 - wtm);
        if constexpr (!Leaves) total++;
      } else {
        total++;
      }
    }
    unmake_move(position, ply, *m, wtm);
  }
  return total;
}

template <bool Leaves>
uint64_t walk(int depth, int wtm) {
  if (depth < 1) return 0;
  if (depth > PERFT_MAX_DEPTH) depth = PERFT_MAX_DEPTH;
  position.position_status[1] = position.position_status[0];
  game_search.move_list_end[0] = game_search.move_list;
  return count<Leaves>(1, depth, wtm);
}

// Waits for the clock to tick so that a measurement starts on a tick.
long long next_tick() {
  long long start = cpu_milliseconds();
  long long now;
  while ((now = cpu_milliseconds()) == start) {
  }
  return now;
}

// Moves per second; a measured time of 0 counts as one clock tick.
long long per_second(long long moves, long long milliseconds) {
  return moves * 1000 / (milliseconds > 0 ? milliseconds : 1);
}

}  // namespace

uint64_t perft_total(int depth, int wtm) { return walk<false>(depth, wtm); }

uint64_t perft_leaves(int depth, int wtm) { return walk<true>(depth, wtm); }

void perf_timing(int wtm) {
  constexpr int kPasses = 100000;
  // A private list, so that the shared move list is left as it was.
  Move list[MAX_MOVES_PER_POSITION];
  int per_pass = 0;

  long long start = next_tick();
  for (int i = 0; i < kPasses; i++) {
    per_pass = int(
        generate_noncaptures(position, 0, wtm, generate_captures(position, 0, wtm, list)) - list);
  }
  long long elapsed = cpu_milliseconds() - start;
  int moves = kPasses * per_pass;
  std::printf("generated %d moves, time=%.2f seconds\n", moves, elapsed * 0.001);
  std::printf("generated %lld moves per second\n", per_second(moves, elapsed));

  start = next_tick();
  for (int i = 0; i < kPasses; i++) {
    Move* end = generate_noncaptures(position, 0, wtm, generate_captures(position, 0, wtm, list));
    for (Move* m = list; m < end; m++) {
      make_move(position, 0, *m, wtm);
      unmake_move(position, 0, *m, wtm);
    }
  }
  elapsed = cpu_milliseconds() - start;
  std::printf("generated/made/unmade %d moves, time=%.2f seconds\n", moves, elapsed * 0.001);
  std::printf("generated/made/unmade %lld moves per second\n", per_second(moves, elapsed));
}
