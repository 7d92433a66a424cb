// One thread's searcher for the tuner's commands, and their option helpers.
#include "searcher.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#include "search/iterate.h"

std::unique_ptr<Engine> make_engine(long long table_bytes, long long pawn_table_bytes) {
  auto e = std::make_unique<Engine>();
  if (!resize_pawn_table(e->pawn_table, pawn_table_bytes) ||
      !resize_transposition_table(e->table, table_bytes))
    return nullptr;
  e->fresh_table = e->table;
  e->context = std::make_unique<SearchContext>(e->position, e->evaluation, e->table);
  e->context->main_search = 0;
  e->context->stop = &e->stop;
  return e;
}

void new_game(Engine& e, const Evaluation& evaluation_template) {
  std::memset(static_cast<void*>(e.table.allocated), 0, e.table.allocated_bytes);
  e.table = e.fresh_table;
  clear_pawn_table(e.pawn_table);
  reset_search_context(*e.context);
  e.evaluation = evaluation_template;
  reset_evaluation_for_new_game(e.evaluation);
  e.evaluation.pawn_table = &e.pawn_table;
  e.evaluation.piece_cache = e.piece_cache.get();
  clear_piece_cache(*e.piece_cache);
  e.evaluation.plain_draw_score = 1;
}

int search_move(Engine& e, int wtm, int full_move, uint64_t nodes, int previous) {
  SearchContext& c = *e.context;
  e.position.position_status[1] = e.position.position_status[0];
  e.evaluation.move_number = full_move;
  c.node_limit = nodes;
  c.last_pv = PvLine{};
  c.last_search_value = -previous;
  advance_age(e.table);
  return iterate(c, wtm, SEARCH_MOVE);
}
