// The modern quiescence search. Captures are filtered by a material margin,
// those that lose by exchange dropped, the rest sorted (equal scores keep
// their generation order) and searched.
#include "search/modern/quiesce.h"

#include "core/position.h"
#include "eval/evaluate.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "search/modern/correction.h"
#include "search/next_move.h"
#include "search/search.h"
#include "search/search_state.h"

namespace modern {

namespace {

// The captures of the node worth trying, at the front of its list with
// their scores in sort_value, best first; -1 when one takes the king (the
// move before left it en prise).
int sorted_captures(SearchContext& c, int alpha, int wtm, int ply) {
  Move* const begin = c.move_list_end[ply - 1];
  Move* const end = generate_captures(c.position, ply, wtm, begin);
  c.move_list_end[ply] = end;
  const int material = wtm ? c.position.material_evaluation : -c.position.material_evaluation;
  const int delta = alpha - material - 500;
  int kept = 0;
  for (Move* m = begin; m < end; m++) {
    const Move move = *m;
    const int captured = search_piece_value[captured_piece(move)];
    if (captured + search_piece_value[promoted_piece(move)] < delta) continue;
    if (captured_piece(move) == KING) return -1;
    int score = captured;
    if (search_piece_value[moving_piece(move)] >= captured) {
      score = static_exchange(c.position, from_square(move), to_square(move), wtm);
      if (score < 0) continue;
    }
    if (kept >= SORT_SIZE) break;
    begin[kept] = move;
    c.sort_value[kept] = score;
    kept++;
  }
  c.move_list_end[ply] = begin + kept;
  sort_moves(begin, c.sort_value, kept);
  return kept;
}

}  // namespace

int quiesce(SearchContext& c, int alpha, int beta, int wtm, int ply) {
  if (ply > MAX_SEARCH_PLY) return beta;
  c.nodes_searched++;
  c.next_time_check--;
  c.move_list_end[ply] = c.move_list_end[ply - 1];
  const int entry_alpha = alpha;

  // Stand pat.
  const int correction = eval_correction(c, wtm);
  int v = evaluate(c.position, c.evaluation, ply, wtm, alpha - correction, beta - correction) +
          correction;
  if (v > alpha) {
    if (v >= beta) return v;
    alpha = v;
    PvLine& staged = c.pv[ply + 1];
    staged.last_ply = uint8_t(ply - 1);
    staged.source = LINE_SEARCH;
    staged.iteration = uint8_t(c.iteration_depth);
  }

  const int kept = sorted_captures(c, alpha, wtm, ply);
  if (kept < 0) return beta;
  Move* const moves = c.move_list_end[ply - 1];
  for (int i = 0; i < kept; i++) {
    const Move move = moves[i];
    c.current_move[ply] = move;
    make_move(c.position, ply, move, wtm);
    v = -quiesce(c, -beta, -alpha, 1 - wtm, ply + 1);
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

}  // namespace modern
