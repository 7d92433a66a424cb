// A worker's set-up and release.
#include "search/worker.h"

// The context is built from position and evaluation, so both must stay declared before it.
Worker::Worker(TranspositionTable& table, long long pawn_table_bytes)
    : context(position, evaluation, table) {
  resize_pawn_table(pawn_table, pawn_table_bytes);
  use_own_caches(*this);
  context.main_search = 0;
}

Worker::~Worker() { release_pawn_table(pawn_table); }

void use_own_caches(Worker& w) {
  // A record copied from elsewhere still points at its source's caches until these are set.
  w.evaluation.pawn_table = &w.pawn_table;
  w.evaluation.piece_cache = w.piece_cache.get();
  w.evaluation.accumulators = w.accumulators.get();
}
