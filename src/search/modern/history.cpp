// The modern quiet-move history and counter moves.
#include "search/modern/history.h"

#include <algorithm>

#include "search/modern/params.h"

namespace modern {

int history_bonus(int depth) {
  const int d = depth / PLY;
  return std::min(params.history_bonus_per_ply * d * d, params.history_bonus_max);
}

void update_history(int& entry, int bonus) {
  const int magnitude = bonus < 0 ? -bonus : bonus;
  entry += bonus - entry * magnitude / HISTORY_MAX;
}

void record_cut_move(SearchContext& c, Move move, const Move* tried, int count, int ply, int depth,
                     int wtm) {
  if (captured_piece(move) || promoted_piece(move)) return;
  const int bonus = history_bonus(depth);
  update_history(c.modern_tables.history[wtm][move & 0xfff], bonus);
  for (int i = 0; i < count; i++)
    if (move_identity(tried[i]) != move_identity(move))
      update_history(c.modern_tables.history[wtm][tried[i] & 0xfff], -bonus);
  if (c.current_move[ply - 1])
    c.modern_tables.counter_move[wtm][c.current_move[ply - 1] & 0xfff] = move;
}

}  // namespace modern
