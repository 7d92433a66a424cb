// The modern quiescence search. The table is probed first and keeps what
// the node found (at depth 0, a depth the main search never probes with).
// Out of check the node stands pat on the corrected evaluation and tries
// the captures that may raise alpha and do not lose by exchange, sorted
// (the table move first, equal scores in generation order); in check it
// searches the evasions, the quiet ones only until two have been searched.
#include "search/modern/quiesce.h"

#include "core/position.h"
#include "eval/evaluate.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "search/hash.h"
#include "search/modern/correction.h"
#include "search/modern/params.h"
#include "search/modern/picker.h"
#include "search/next_move.h"
#include "search/search.h"
#include "search/search_state.h"

namespace modern {

namespace {

// The table move sorts before every capture.
constexpr int kTableMoveScore = 1 << 20;

// The captures of the node worth trying, at the front of its list with
// their scores in sort_value, best first; -1 when one takes the king (the
// move before left it en prise).
int sorted_captures(SearchContext& c, int stand_pat, int alpha, int wtm, int ply) {
  Move* const begin = c.move_list_end[ply - 1];
  Move* const end = generate_captures(c.position, ply, wtm, begin);
  c.move_list_end[ply] = end;
  const Move table_move = c.hash_move[ply];
  int kept = 0;
  for (Move* m = begin; m < end; m++) {
    const Move move = *m;
    if (captured_piece(move) == KING) return -1;
    const int captured = search_piece_value[captured_piece(move)];
    if (!capture_may_raise_alpha(stand_pat, captured + search_piece_value[promoted_piece(move)],
                                 alpha))
      continue;
    int score = captured;
    if (search_piece_value[moving_piece(move)] >= captured) {
      score = static_exchange(c.position, from_square(move), to_square(move), wtm);
      if (score < 0) continue;
    }
    if (move_identity(move) == move_identity(table_move)) score = kTableMoveScore;
    if (kept >= SORT_SIZE) break;
    begin[kept] = move;
    c.sort_value[kept] = score;
    kept++;
  }
  c.move_list_end[ply] = begin + kept;
  sort_moves(begin, c.sort_value, kept);
  return kept;
}

// The table's verdict on the node: true when it settles it, with the value
// in *value (beta or more on a lower bound, alpha on an upper one, an exact
// value inside the window with a line ending here). Bounds at mate scores
// are held as their node found them, from another ply: they settle nothing.
// Nor does the upper bound of a main search: its pruned moves and its
// failing low against another window can miss what the standing pat and
// the evasions here would see (shorter mates went unfound).
bool table_settles(SearchContext& c, int alpha, int beta, int wtm, int ply, int* value) {
  int a = alpha, b = beta;
  switch (probe_hash(c, ply, 0, wtm, &a, &b)) {
    case HASH_FAILS_LOW: {
      HashEntry entry;
      if (a <= -MATE_BOUND || a >= MATE_BOUND ||
          !find_hash_entry(c.transposition_table, wtm, c.position.hash_key, &entry) ||
          hash_entry_depth(entry) > 0)
        return false;
      *value = alpha;
      return true;
    }
    case HASH_FAILS_HIGH:
      if (b <= -MATE_BOUND || b >= MATE_BOUND) return false;
      *value = b;
      return true;
    case HASH_EXACT_VALUE:
      if (a <= alpha) {
        *value = alpha;
      } else {
        *value = a;
        if (a < beta) record_terminal_line(c, ply, LINE_HASH);
      }
      return true;
    default:
      return false;
  }
}

// What the node found goes to the table: a lower bound (with the move
// that cut), an exact value (with the best child's move) or an upper bound;
// bounds at mate scores, which count from this ply, stay out, and so does
// all of it when the table holds a main search's entry of the position.
void store_result(SearchContext& c, int ply, int wtm, int value, int entry_alpha, int beta) {
  HashEntry held;
  if (find_hash_entry(c.transposition_table, wtm, c.position.hash_key, &held) &&
      hash_entry_depth(held) > 0)
    return;
  const bool mate = value >= MATE_BOUND || value <= -MATE_BOUND;
  if (value >= beta) {
    if (!mate) store_lower_bound(c, ply, 0, wtm, value);
  } else if (value > entry_alpha || !mate) {
    store_hash(c, ply, 0, wtm, value, entry_alpha);
  }
}

// The moves of the node: the kept captures, or the evasions in check.
// Returns the value of the first move at or above beta, else the best
// value, at least alpha; *legal counts the moves searched. A
// move that gives check is tested for leaving its own king en prise (the
// child in check would not take the king), and the child learns it is in
// check.
int search_moves(SearchContext& c, int alpha, int beta, int wtm, int ply, bool in_check, int kept,
                 int* legal) {
  Move* const moves = c.move_list_end[ply - 1];
  for (int i = 0;; i++) {
    Move move;
    if (in_check) {
      if (next_evasion(c, ply, wtm) == kDone) break;
      move = c.current_move[ply];
      // Past two evasions, which settle that the node is not mated, the
      // quiet ones are left.
      if (*legal >= 2 && !captured_piece(move) && !promoted_piece(move)) continue;
    } else {
      if (i >= kept) break;
      move = moves[i];
      c.current_move[ply] = move;
    }
    make_move(c.position, ply, move, wtm);
    prefetch_hash_entries(c.transposition_table, 1 - wtm, c.position.hash_key);
    const bool gives_check = attacked(c.position, enemy_king(c.position, wtm), wtm);
    if (gives_check && !in_check && attacked(c.position, own_king(c.position, wtm), 1 - wtm)) {
      unmake_move(c.position, ply, move, wtm);
      continue;
    }
    ++*legal;
    c.in_check[ply + 1] = gives_check ? 1 : 0;
    const int v = -quiesce(c, -beta, -alpha, 1 - wtm, ply + 1);
    unmake_move(c.position, ply, move, wtm);
    if (v > alpha) {
      if (v >= beta) return v;
      alpha = v;
    }
  }
  return alpha;
}

}  // namespace

bool capture_may_raise_alpha(int stand_pat, int gain, int alpha) {
  return stand_pat + gain + params.qs_futility_margin > alpha;
}

int quiesce(SearchContext& c, int alpha, int beta, int wtm, int ply) {
  if (ply > MAX_SEARCH_PLY) return beta;
  c.nodes_searched++;
  c.next_time_check--;
  c.move_list_end[ply] = c.move_list_end[ply - 1];
  const int entry_alpha = alpha;
  int v;
  if (table_settles(c, alpha, beta, wtm, ply, &v)) return v;
  c.current_move[ply] = 0;
  const bool in_check = c.in_check[ply];

  int kept = 0;
  if (in_check) {
    c.next_status[ply].phase = kHashMove;
  } else {
    // Stand pat.
    const int correction = eval_correction(c, wtm);
    const int stand_pat =
        evaluate(c.position, c.evaluation, ply, wtm, alpha - correction, beta - correction) +
        correction;
    if (stand_pat > alpha) {
      if (stand_pat >= beta) {
        store_result(c, ply, wtm, stand_pat, entry_alpha, beta);
        return stand_pat;
      }
      alpha = stand_pat;
      PvLine& staged = c.pv[ply + 1];
      staged.last_ply = uint8_t(ply - 1);
      staged.source = LINE_SEARCH;
      staged.iteration = uint8_t(c.iteration_depth);
    }
    kept = sorted_captures(c, stand_pat, alpha, wtm, ply);
    if (kept < 0) return beta;
  }

  int legal = 0;
  v = search_moves(c, alpha, beta, wtm, ply, in_check, kept, &legal);
  if (v >= beta) {
    store_result(c, ply, wtm, v, entry_alpha, beta);
    return v;
  }
  if (in_check && legal == 0) {
    // Mated, held within the window; the line ends here (and is not
    // stored: the table move would come from another node's line).
    v = ply - MATE;
    if (v < alpha) v = alpha;
    if (v > beta) v = beta;
    if (v < beta) record_terminal_line(c, ply, LINE_SEARCH);
    return v;
  }
  if (v > entry_alpha) back_up_line(c, ply);
  store_result(c, ply, wtm, v, entry_alpha, beta);
  return v;
}

}  // namespace modern
