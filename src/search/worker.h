// A worker: what one search of its own needs (a position, an evaluation
// record, a pawn table, a piece-term cache, the net's sums by ply and a
// search context) over the transposition table its owner gives it. The
// helper threads, the tuner and the tests search on workers; the game's
// search runs on the game's globals.
#pragma once

#include <memory>

#include "core/position.h"
#include "eval/eval_state.h"
#include "eval/nnue_stack.h"
#include "eval/pawn_hash.h"
#include "search/hash.h"
#include "search/search_state.h"

struct Worker {
  Position position;
  Evaluation evaluation;
  PawnHashTable pawn_table;
  std::unique_ptr<PieceCache> piece_cache = std::make_unique<PieceCache>();
  std::unique_ptr<nnue::AccumulatorStack> accumulators = std::make_unique<nnue::AccumulatorStack>();
  SearchContext context;

  // A worker over table with a pawn table of pawn_table_bytes (without
  // entries when the memory cannot be had, so that no pawn structure is
  // hashed). Its context neither polls the input nor reports (main_search
  // 0); it searches in the default style until its owner sets another.
  Worker(TranspositionTable& table, long long pawn_table_bytes);
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;
  ~Worker();
};

// Points w's evaluation record at w's own pawn table, piece cache and net
// sums, as after a copy of another record into it.
void use_own_caches(Worker& w);
