// A position set up for a search test of either style from ply 1: the
// program's state reset, the evaluation prepared, empty tables.
#pragma once

#include "core/position.h"
#include "moves/attacks.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/search_state.h"
#include "search/style.h"
#include "support/clean_state.h"
#include "support/test_position.h"

// Sets up fen for a search in style from ply 1, in_check[1] as the search
// would set it; returns the side to move.
inline int position_for_search(const char* fen, Style style) {
  reset_linked_state();
  search_style = game_search.style = style;
  verbosity = 1;
  const int wtm = test_position::setup_fen_at_ply_1(fen);
  SearchContext& c = game_search;
  prepare_evaluation(c, wtm);
  clear_hash_tables(c.transposition_table);
  c.move_list_end[1] = c.move_list_end[0];
  c.in_check[1] = king_in_check(position, wtm) ? 1 : 0;
  return wtm;
}
