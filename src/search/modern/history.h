// The modern search's quiet-move history and counter moves: the bonus of a
// cut, the update that keeps an entry within its bound, and the reward and
// punishment at a cut-off.
#pragma once

#include "core/types.h"
#include "search/search_state.h"

namespace modern {

// The bonus of a cut at depth (sixtieths).
int history_bonus(int depth);

// Moves entry by bonus towards +-HISTORY_MAX, slower the closer it is.
void update_history(int& entry, int bonus);

// The ordering score of a quiet move of side wtm.
inline int quiet_history(const SearchContext& c, Move move, int wtm) {
  return c.modern_tables.history[wtm][move & 0xfff];
}

// At a cut-off by move at ply: its history gains, that of each of the count
// quiet moves tried before it loses, and it becomes the counter move of the
// move before it. Captures change nothing.
void record_cut_move(SearchContext& c, Move move, const Move* tried, int count, int ply, int depth,
                     int wtm);

}  // namespace modern
