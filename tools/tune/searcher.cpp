// One thread's searcher for the tuner's commands, and their option helpers.
#include "searcher.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#include "search/iterate.h"

// Builds an engine for one thread and runs node-limited searches on it. make_engine returns null
// when a table cannot be allocated; new_game then wipes what earlier searches left, and
// search_move expects the position to be set up already.
std::unique_ptr<Engine> make_engine(long long table_bytes, long long pawn_table_bytes) {
  auto e = std::make_unique<Engine>(pawn_table_bytes);
  if (!e->worker.pawn_table.table || !resize_transposition_table(e->table, table_bytes))
    return nullptr;
  e->fresh_table = e->table;
  // The tuner plays and labels in the modern style, whose weights it fits.
  e->worker.context.style = Style::modern;
  e->worker.context.stop = &e->stop;
  return e;
}

void new_game(Engine& e, const Evaluation& evaluation_template) {
  Worker& w = e.worker;
  std::memset(static_cast<void*>(e.table.allocated), 0, e.table.allocated_bytes);
  // Zeroing the memory leaves the table's own fields alone, so they are restored from the copy
  // make_engine took.
  e.table = e.fresh_table;
  clear_pawn_table(w.pawn_table);
  reset_search_context(w.context);
  w.evaluation = evaluation_template;
  reset_evaluation_for_new_game(w.evaluation);
  use_own_caches(w);
  clear_piece_cache(*w.piece_cache);
  // Set after the template is copied in, which would overwrite it.
  w.evaluation.plain_draw_score = 1;
}

int search_move(Engine& e, int wtm, int full_move, uint64_t nodes, int previous) {
  SearchContext& c = e.worker.context;
  e.worker.position.position_status[1] = e.worker.position.position_status[0];
  e.worker.evaluation.move_number = full_move;
  c.node_limit = nodes;
  c.last_pv = PvLine{};
  // previous is negated before it is stored as the last search value.
  c.last_search_value = -previous;
  advance_age(e.table);
  return iterate(c, wtm, SEARCH_MOVE);
}
