// The designed quiescence search. No table probe, no repetition test, no
// clock test and no legality test: a side in check may stand pat, and an
// illegal capture is answered by the capture of the king. Captures are
// filtered by a material margin before any exchange evaluation, scored and
// sorted (equal scores keep their generation order).
#include "search/classic/quiesce.h"

#include "core/position.h"
#include "core/types.h"
#include "eval/evaluate.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "search/next_move.h"
#include "search/search.h"
#include "search/search_state.h"

namespace classic {
namespace {

// A capture that leaves the side more than this short of alpha, even when
// it wins what it takes, is not tried.
constexpr int kQuiesceMargin = 500;

// Filters and scores the captures of the node from begin to end, keeping
// those worth a try at the front with their scores in sort_value. Returns
// how many are kept, or -1 when a capture takes the king.
int kept_captures(SearchContext& c, Move* begin, Move* end, int alpha, int wtm) {
  const int material = wtm ? c.position.material_evaluation : -c.position.material_evaluation;
  const int delta = alpha - material - kQuiesceMargin;
  int kept = 0;
  for (Move* m = begin; m < end; m++) {
    const Move move = *m;
    const int captured = search_piece_value[captured_piece(move)];
    const int gain = captured + search_piece_value[promoted_piece(move)];
    if (gain < delta) continue;
    // The move before left its king en prise.
    if (captured_piece(move) == KING) return -1;
    const int moving = search_piece_value[moving_piece(move)];
    int score = captured;
    // A cheaper piece takes without an exchange; an even trade is only
    // examined when the side needs material to reach alpha.
    if (moving > captured || (moving == captured && delta > 0)) {
      score = static_exchange(c.position, from_square(move), to_square(move), wtm);
      if (score < 0) continue;
    }
    if (kept >= SORT_SIZE) break;
    begin[kept] = move;
    c.sort_value[kept] = score;
    kept++;
  }
  return kept;
}

}  // namespace

int quiesce(SearchContext& c, int alpha, int beta, int wtm, int ply) {
  if (ply > MAX_SEARCH_PLY) return beta;
  c.nodes_searched++;
  c.next_time_check--;
  c.move_list_end[ply] = c.move_list_end[ply - 1];
  const int entry_alpha = alpha;

  int v = evaluate(c.position, c.evaluation, ply, wtm, alpha, beta);
  if (v > alpha) {
    if (v >= beta) return v;
    alpha = v;
    // Standing pat is this node's line: the move that led here and no more.
    PvLine& staged = c.pv[ply + 1];
    staged.last_ply = uint8_t(ply - 1);
    staged.source = LINE_SEARCH;
    staged.iteration = uint8_t(c.iteration_depth);
  }

  Move* const begin = c.move_list_end[ply - 1];
  Move* const end = generate_captures(c.position, ply, wtm, begin);
  c.move_list_end[ply] = end;
  const int kept = kept_captures(c, begin, end, alpha, wtm);
  if (kept < 0) return beta;
  c.move_list_end[ply] = begin + kept;
  sort_moves(begin, c.sort_value, kept);

  for (int i = 0; i < kept; i++) {
    const Move move = begin[i];
    c.current_move[ply] = move;
    make_move(c.position, ply, move, wtm);
    v = -classic::quiesce(c, -beta, -alpha, 1 - wtm, ply + 1);
    unmake_move(c.position, ply, move, wtm);
    if (v > alpha) {
      if (v >= beta) return v;
      alpha = v;
    }
  }
  if (alpha == entry_alpha) return alpha;
  back_up_line(c, ply);
  return alpha;
}

}  // namespace classic
