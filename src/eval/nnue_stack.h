// A searcher's first-layer sums, one entry a ply. Each entry keeps the board
// it was computed for; an evaluation at ply p starts from the entry nearest
// to its board among the plies around p (a move changes two to four squares
// against its parent or a sibling), adds and subtracts the inputs of the
// squares that differ, and stores the result in entry p. Far boards are
// computed from scratch. No hook in make or unmake is needed, and whatever
// an entry holds, the sums are those of the board evaluated.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "eval/nnue.h"

namespace nnue {

struct StackEntry {
  Accumulator acc;
  int8_t board[64];
  int valid;  // 0: never computed for the stack's net
};

struct AccumulatorStack {
  // The net and its generation the entries were computed with.
  const Net* net = nullptr;
  uint32_t generation = 0;
  StackEntry entry[PLY_SLOTS] = {};
};

// Every entry of stack stops counting.
void clear_stack(AccumulatorStack& stack);

// The score of board (64 codes) for side wtm (1 White) to move, thousandths
// of a pawn, with net (of the given generation: another one than the
// stack's clears it), updating entry ply of stack.
int evaluate_incremental(const Net& net, uint32_t generation, AccumulatorStack& stack,
                         const int8_t* board, int ply, int wtm);

}  // namespace nnue
