// Move selection: the phased selector of a node not in check, the evasion
// selector, the root selector, the history and killer tables that order
// them, and the test that a stored move is playable.
#pragma once

struct SearchContext;

#include "core/types.h"

// Each puts the chosen move in current_move[ply] (current_move[1] and
// root_move_index at the root) and returns the phase that produced it, or 0
// when the node has no more moves.
int next_move(SearchContext& c, int ply, int wtm);
int next_evasion(SearchContext& c, int ply, int wtm);
int next_root_move(SearchContext& c, int wtm);

// The phases that hand out the moves expected to be best: the hash move,
// the winning captures and the killers.
inline constexpr bool early_phase(int phase) { return phase >= 1 && phase <= 5; }

// History and killer update for a move that failed high or raised alpha.
void record_good_move(SearchContext& c, Move move, int ply, int depth, int wtm);

// The modern history update at a cut-off by move at ply: its history (and
// continuation history) gains, that of each of the count quiet moves tried
// before it loses, and it becomes the counter move of the move before it.
// Captures change nothing.
void record_cut_move(SearchContext& c, Move move, const Move* tried, int count, int ply, int depth,
                     int wtm);

// After a cut-off by move at depth: a capture (or promotion) gains in the
// capture history, each of the count captures tried before the move (the
// move itself not among them) loses.
void record_capture_cut(SearchContext& c, Move move, const Move* tried, int count, int depth,
                        int wtm);

// The ordering score of a quiet move at ply: its history, with the
// continuation history after the two moves before it (when the style
// keeps one).
int quiet_move_score(SearchContext& c, Move move, int ply, int wtm);

// The modern correction of the static evaluation for the side to move,
// in thousandths of a pawn (0 when the style keeps none), and its update by
// a search at depth that found the value error away from the raw one.
int eval_correction(const SearchContext& c, int wtm);
void update_eval_correction(SearchContext& c, int wtm, int depth, int error);

// The bonus of a cut at depth (sixtieths) and the update that moves entry
// by bonus towards +-HISTORY_MAX, slower the closer it is.
int history_bonus(int depth);
void update_history(int& entry, int bonus);

// Between searches: every history counter is divided by 256 and every killer
// count of every ply is cleared (the killer moves stay).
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
