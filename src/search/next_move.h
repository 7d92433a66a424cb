// What the move selection of both searchers shares: the root selector, the
// history and killer tables, and the sort of moves by score.
#pragma once

struct SearchContext;

#include "core/types.h"

// Puts the next root move in current_move[1] and root_move_index and
// returns its phase, or 0 when the pass over the root list ends. The moves
// in excluded_root_moves are passed over.
int next_root_move(SearchContext& c, int wtm);

// History and killer update for a move that failed high or raised alpha.
void record_good_move(SearchContext& c, Move move, int ply, int depth, int wtm);

// Between searches: every history counter is divided by 256 (the modern
// history by 2) and every killer count of every ply is cleared (the killer
// moves stay).
void age_history(SearchContext& c);

// Orders count moves and their scores, highest score first; equal scores
// keep their order (the result of a stable sort). Every ordering of moves
// by score in the search goes through it.
template <typename Score>
void sort_moves(Move* moves, Score* scores, int count) {
  for (int i = 1; i < count; i++) {
    const Move move = moves[i];
    const Score score = scores[i];
    int j = i;
    for (; j > 0 && scores[j - 1] < score; j--) {
      moves[j] = moves[j - 1];
      scores[j] = scores[j - 1];
    }
    moves[j] = move;
    scores[j] = score;
  }
}
