// The modern search's move histories and counter moves: the bonus of a
// cut, the update that keeps an entry within its bound, the butterfly and
// continuation scores of quiet moves, and the reward and punishment at a
// cut-off.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "search/search_state.h"

namespace modern {

// The bonus of a cut at depth (sixtieths).
int history_bonus(int depth);

// Moves entry by bonus towards +-HISTORY_MAX, slower the closer it is.
void update_history(int& entry, int bonus);
void update_history(int16_t& entry, int bonus);

// The key of a move of side wtm: side, piece and destination.
inline int history_key(Move move, int wtm) {
  return (wtm * 8 + moving_piece(move)) * 64 + to_square(move);
}

// The butterfly score of a quiet move of side wtm.
inline int quiet_history(const SearchContext& c, Move move, int wtm) {
  return c.modern_tables.history[wtm][move & 0xfff];
}

// The plies back whose moves the continuation history follows.
inline constexpr int kContinuationPlies[] = {1, 2};

// The continuation entry of move, by side wtm at ply, after the move back
// plies before it; nullptr when there is none (before the root, or a null
// move).
const int16_t* continuation_entry(const SearchContext& c, Move move, int ply, int back, int wtm);

// The sum of the continuation entries of a quiet move at ply.
int continuation_history(const SearchContext& c, Move move, int ply, int wtm);

// The quiet moves a node has searched before the one that cuts.
struct TriedMoves {
  static constexpr int kSize = 64;
  Move quiets[kSize];
  int quiet_count = 0;
};

// Notes a searched move that did not cut: a quiet one is kept (beyond
// kSize, none more).
void note_tried(TriedMoves& tried, Move move);

// At a cut-off by a quiet move at ply: its butterfly and continuation
// entries gain, those of each quiet move tried before it lose, and it
// becomes the counter move of the move before it. A capture changes
// neither table.
void record_cut_move(SearchContext& c, Move move, const TriedMoves& tried, int ply, int depth,
                     int wtm);

}  // namespace modern
