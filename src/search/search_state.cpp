// The game's search context and the modes and settings the search reads.
#include "search/search_state.h"

#include <cstring>
#include <memory>

#include "platform/startup_values.h"
#include "search/strength.h"
#include "search/style.h"
#include "search/threads.h"

// Defines the game's search context, the modes and the settings, and the ways to put them back. A
// full reset replaces the whole SearchState, while clear_search_memory empties only what earlier
// searches learned and leaves counters, clock figures and settings alone.
SearchContext game_search(position, evaluation, transposition_table);

Modes modes;
SearchSettings search_settings;

namespace {
// Defined after both objects, so they already hold their initial values when it is constructed.
const StartupValues startup_values(modes, search_settings);
}

void reset_search_context(SearchContext& c) {
  // A new state is large: it is built on the heap, not the stack.
  const auto fresh = std::make_unique<SearchState>();
  // Assigns the base part only; the references, style and node_limit of the context stay as they
  // were.
  static_cast<SearchState&>(c) = *fresh;
  // The fresh state's pointer is null, and the root list must start in this context's own array.
  c.move_list_end[0] = c.move_list;
}

void clear_ponder_variation(SearchContext& c) {
  // Moves start at index 1, so a last_ply of 0 means an empty line.
  c.last_pv.last_ply = 0;
  c.last_pv.iteration = 0;
}

void clear_search_memory(SearchContext& c) {
  std::memset(c.history_white, 0, sizeof c.history_white);
  std::memset(c.history_black, 0, sizeof c.history_black);
  std::memset(c.killer_move1, 0, sizeof c.killer_move1);
  std::memset(c.killer_move2, 0, sizeof c.killer_move2);
  std::memset(c.killer_count1, 0, sizeof c.killer_count1);
  std::memset(c.killer_count2, 0, sizeof c.killer_count2);
  std::memset(c.pv, 0, sizeof c.pv);
  std::memset(c.modern_tables.history, 0, sizeof c.modern_tables.history);
  std::memset(c.modern_tables.counter_move, 0, sizeof c.modern_tables.counter_move);
  std::memset(c.modern_tables.continuation, 0, sizeof c.modern_tables.continuation);
  std::memset(c.modern_tables.correction, 0, sizeof c.modern_tables.correction);
  c.last_mate_score = 0;
  clear_ponder_variation(c);
}

void reset_search() {
  reset_helpers();
  reset_strength();
  startup_values.restore();
  reset_search_context(game_search);
  // The style lies outside SearchState, so the reset above did not touch it.
  game_search.style = search_style;
}
