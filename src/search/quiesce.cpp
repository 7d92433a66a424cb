// The quiescence search. Captures are filtered by a material margin before
// any exchange evaluation, scored, bubble-sorted (equal scores keep their
// generation order) and searched recursively.
#include "search/quiesce.h"

#include <algorithm>
#include <utility>

#include "core/position.h"
#include "eval/evaluate.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "search/hash.h"
#include "search/next_move.h"
#include "search/search_params.h"
#include "search/search_state.h"

// Backs up the line of the child at ply + 1 into pv[ply], with the move
// that led to this node.
void back_up_line(SearchContext& c, int ply) {
  const PvLine& child = c.pv[ply + 1];
  PvLine& line = c.pv[ply];
  for (int i = ply; i <= child.last_ply; i++) line.moves[i] = child.moves[i];
  line.source = child.source;
  line.last_ply = child.last_ply;
  line.iteration = child.iteration;
  line.moves[ply - 1] = c.current_move[ply - 1];
}

int quiesce(SearchContext& c, int alpha, int beta, int wtm, int ply) {
  if (ply > MAX_SEARCH_PLY) return beta;
  c.nodes_searched++;
  c.next_time_check--;
  c.move_list_end[ply] = c.move_list_end[ply - 1];
  const int entry_alpha = alpha;
  const SearchParams& params = params_of(c.style);

  // A bound from the table that already settles the node (mate scores
  // aside, whose distance the bounds do not carry).
  const int use_hash = params.quiesce_hash;
  if (use_hash) {
    HashEntry entry;
    if (find_hash_entry(c.transposition_table, wtm, c.position.hash_key, &entry)) {
      const int type = hash_entry_type(entry);
      const int value = hash_entry_value(entry);
      if (value > -MATE_BOUND && value < MATE_BOUND &&
          (((type & HASH_LOWER) && value >= beta) || ((type & HASH_UPPER) && value <= alpha)))
        return value;
    }
  }

  // In check (modern): every evasion, and no standing pat.
  if (params.quiesce_evasions &&
      attacked(c.position, wtm ? c.position.white_king : c.position.black_king, 1 - wtm)) {
    // Both kings attacked: the move before left its own king en prise.
    if (attacked(c.position, wtm ? c.position.black_king : c.position.white_king, wtm)) return beta;
    Move* const first = c.move_list_end[ply - 1];
    Move* const last = generate_evasions(c.position, ply, wtm, first);
    c.move_list_end[ply] = last;
    if (first == last) return std::max(alpha, std::min(beta, ply - MATE));
    for (Move* m = first; m < last; m++) {
      const Move move = *m;
      c.current_move[ply] = move;
      make_move(c.position, ply, move, wtm);
      const int v = -quiesce(c, -beta, -alpha, 1 - wtm, ply + 1);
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

  // Stand pat.
  const int correction = eval_correction(c, wtm);
  int v = evaluate(c.position, c.evaluation, ply, wtm, alpha - correction, beta - correction) +
          correction;
  if (v > alpha) {
    if (v >= beta) {
      if (use_hash > 1) store_quiesce_result(c, wtm, HASH_LOWER, v, 0);
      return v;
    }
    alpha = v;
    PvLine& staged = c.pv[ply + 1];
    staged.last_ply = uint8_t(ply - 1);
    staged.source = LINE_SEARCH;
    staged.iteration = uint8_t(c.iteration_depth);
  }

  Move* const begin = c.move_list_end[ply - 1];
  Move* const end = generate_captures(c.position, ply, wtm, begin);
  c.move_list_end[ply] = end;

  // Filter and score, keeping the retained moves at the front.
  const int material = wtm ? c.position.material_evaluation : -c.position.material_evaluation;
  const int delta = alpha - material - 500;
  int kept = 0;
  for (Move* m = begin; m < end; m++) {
    const Move move = *m;
    const int captured = search_piece_value[captured_piece(move)];
    const int gain = captured + search_piece_value[promoted_piece(move)];
    if (gain < delta) continue;
    if (captured_piece(move) == KING) return beta;
    const int moving = search_piece_value[moving_piece(move)];
    int score;
    if (moving < captured) {
      score = captured;
    } else if (moving > captured || delta > 0 || params.quiesce_even_exchanges) {
      score = static_exchange(c.position, from_square(move), to_square(move), wtm);
      if (score < 0) continue;
    } else {
      score = captured;
    }
    if (kept >= SORT_SIZE) break;
    begin[kept] = move;
    c.sort_value[kept] = score;
    kept++;
  }
  c.move_list_end[ply] = begin + kept;

  sort_moves(begin, c.sort_value, kept);

  Move best = 0;  // the capture that raised alpha last
  for (int i = 0; i < kept; i++) {
    const Move move = begin[i];
    c.current_move[ply] = move;
    make_move(c.position, ply, move, wtm);
    if (use_hash) prefetch_hash_entries(c.transposition_table, 1 - wtm, c.position.hash_key);
    v = -quiesce(c, -beta, -alpha, 1 - wtm, ply + 1);
    unmake_move(c.position, ply, move, wtm);
    if (v > alpha) {
      if (v >= beta) {
        if (use_hash > 1) store_quiesce_result(c, wtm, HASH_LOWER, v, move);
        return v;
      }
      alpha = v;
      best = move;
    }
  }
  if (use_hash > 1) store_quiesce_result(c, wtm, best ? HASH_EXACT : HASH_UPPER, alpha, best);
  if (alpha == entry_alpha) return alpha;
  back_up_line(c, ply);
  return alpha;
}
