// The per-ply first-layer sums and their update from the nearest board.
#include "eval/nnue_stack.h"

#include <cstring>

#ifdef __AVX2__
#include <immintrin.h>
#endif

#include "eval/nnue_kernels.h"

namespace nnue {

namespace {

// Changed squares beyond this are computed from scratch: the update costs
// up to two rows a square for each side, a refresh one row a piece.
constexpr int MAX_CHANGED = 6;

// The squares where the boards differ, square q as bit q.
uint64_t changed_squares(const int8_t* a, const int8_t* b) {
#ifdef __AVX2__
  auto half = [&](int at) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + at));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + at));
    return uint64_t(~uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, y))));
  };
  return half(0) | half(32) << 32;
#else
  uint64_t changed = 0;
  for (int q = 0; q < 64; q++)
    if (a[q] != b[q]) changed |= uint64_t(1) << q;
  return changed;
#endif
}

void refresh(const Net& net, const int8_t* board, Accumulator& acc) {
  const int h = net.hidden;
  for (int s = 0; s < 2; s++) {
    // A game's board holds at most 32 pieces; a set-up one may hold more,
    // summed in batches.
    const int16_t* rows[32];
    const int16_t* base = net.b1;
    int n = 0;
    for (int q = 0; q < 64; q++) {
      if (!board[q]) continue;
      if (n == 32) {
        accumulate(base, rows, n, nullptr, 0, acc.side[s], h);
        base = acc.side[s];
        n = 0;
      }
      rows[n++] = net.w1 + size_t(input_of(s, board[q], q)) * h;
    }
    accumulate(base, rows, n, nullptr, 0, acc.side[s], h);
  }
}

// to = the sums of from updated from its board to board, which differ on
// the squares of changed.
void update(const Net& net, const StackEntry& from, const int8_t* board, uint64_t changed,
            Accumulator& to) {
  const int h = net.hidden;
  const int16_t* add[2][MAX_CHANGED];
  const int16_t* sub[2][MAX_CHANGED];
  int adds = 0, subs = 0;
  for (; changed; changed &= changed - 1) {
    const int q = __builtin_ctzll(changed);
    if (from.board[q]) {
      for (int s = 0; s < 2; s++) sub[s][subs] = net.w1 + size_t(input_of(s, from.board[q], q)) * h;
      subs++;
    }
    if (board[q]) {
      for (int s = 0; s < 2; s++) add[s][adds] = net.w1 + size_t(input_of(s, board[q], q)) * h;
      adds++;
    }
  }
  for (int s = 0; s < 2; s++)
    accumulate(from.acc.side[s], add[s], adds, sub[s], subs, to.side[s], h);
}

}  // namespace

void clear_stack(AccumulatorStack& stack) {
  for (StackEntry& e : stack.entry) e.valid = 0;
}

int evaluate_incremental(const Net& net, uint32_t generation, AccumulatorStack& stack,
                         const int8_t* board, int ply, int wtm) {
  if (stack.net != &net || stack.generation != generation) {
    clear_stack(stack);
    stack.net = &net;
    stack.generation = generation;
  }
  if (ply < 0) ply = 0;
  if (ply >= PLY_SLOTS) ply = PLY_SLOTS - 1;
  StackEntry& target = stack.entry[ply];

  // The parent's entry, this ply's (a sibling), the grandparent's and the
  // child's.
  const int candidates[4] = {ply - 1, ply, ply - 2, ply + 1};
  const StackEntry* best = nullptr;
  uint64_t best_changed = 0;
  int fewest = MAX_CHANGED + 1;
  for (int p : candidates) {
    if (p < 0 || p >= PLY_SLOTS || !stack.entry[p].valid) continue;
    const uint64_t changed = changed_squares(stack.entry[p].board, board);
    const int count = __builtin_popcountll(changed);
    if (count < fewest) {
      best = &stack.entry[p];
      best_changed = changed;
      fewest = count;
      if (count == 0) break;
    }
  }
  if (!best)
    refresh(net, board, target.acc);
  else if (best != &target || best_changed)
    update(net, *best, board, best_changed, target.acc);
  std::memcpy(target.board, board, 64);
  target.valid = 1;
  const int us = wtm ? 0 : 1;
  return output_score(net, target.acc.side[us], target.acc.side[1 - us]);
}

}  // namespace nnue
