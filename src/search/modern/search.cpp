// The modern search: one pass over the root list, and the interior
// principal-variation search below it with its pruning, extensions and
// reductions.
#include "search/modern/search.h"

#include "core/position.h"
#include "egtb/probe.h"
#include "eval/evaluate.h"
#include "moves/attacks.h"
#include "moves/draw.h"
#include "moves/make_move.h"
#include "search/hash.h"
#include "search/modern/correction.h"
#include "search/modern/history.h"
#include "search/modern/params.h"
#include "search/modern/picker.h"
#include "search/modern/quiesce.h"
#include "search/modern/reductions.h"
#include "search/modern/table_eval.h"
#include "search/next_move.h"
#include "search/report.h"
#include "search/search.h"
#include "search/search_state.h"

namespace modern {

namespace {

// What the steps of one node share.
struct Node {
  int alpha, beta, depth, ply, wtm;
  bool pv_node = false, cut_node = false;
  // The static evaluation (corrected) and the raw one it came from;
  // improving when above that of two plies before.
  int static_eval = 0, raw_eval = 0;
  bool evaluated = false, improving = false;
  // The node's table entry (when table_hit), and the evaluation pruning
  // goes by: the static one, or the entry's value beyond it.
  HashEntry entry = {};
  bool table_hit = false, eval_kept = false;
  int eval = 0;
  bool mate_threat = false;
};

// Extensions and reductions are counted from here: a move neither
// extended nor reduced is searched a ply less deep than its node.
constexpr int kNoExtension = -PLY;

// The child at ply + 1: the quiescence search below one ply of depth;
// cut tells whether it is expected to fail high.
int child(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply, bool cut) {
  c.cut_node[ply + 1] = cut;
  return depth < PLY ? -quiesce(c, -beta, -alpha, 1 - wtm, ply + 1)
                     : -search_node(c, -beta, -alpha, 1 - wtm, depth, ply + 1, true);
}

// A draw by repetition or material, the draw value returned.
int draw_at(SearchContext& c, const Node& n) {
  const int v = draw_value(c, n.wtm);
  if (v < n.beta) record_terminal_line(c, n.ply, LINE_SEARCH);
  return v;
}

// The tablebase value of a position with few pieces, mates counted from
// the root; false when the tablebases do not hold it.
bool tablebase_value(SearchContext& c, const Node& n, int* value) {
  c.tb_probes++;
  int v;
  if (!probe_tablebase(c.position, n.wtm, &v)) return false;
  c.tb_hits++;
  if (v > MATE_BOUND)
    v = v - n.ply + 1;
  else if (v < -MATE_BOUND)
    v = v + n.ply - 1;
  else if (v == 0)
    v = draw_value(c, n.wtm);
  if (v < n.beta) record_terminal_line(c, n.ply, LINE_TABLEBASE);
  *value = v;
  return true;
}

// The static evaluation with its correction, out of check and off the
// deep principal variation; elsewhere the grandparent's value is passed on
// and only a check counts as worsening.
void evaluate_node(SearchContext& c, Node& n) {
  const int ply = n.ply;
  if (!c.in_check[ply] && (!n.pv_node || n.depth <= params.futility_max_depth)) {
    // Far outside the window every decision is the same: the evaluation
    // may stop early there.
    const int correction = eval_correction(c, n.wtm);
    const int stored = n.table_hit ? hash_entry_eval(n.entry) : HASH_NO_EVAL;
    const int low = n.alpha - params.eval_window - correction;
    const int high = n.beta + params.eval_window - correction;
    n.raw_eval =
        stored != HASH_NO_EVAL ? stored : evaluate(c.position, c.evaluation, ply, n.wtm, low, high);
    // An evaluation that stopped early at an end of its window is no
    // position's value to keep.
    n.eval_kept = stored != HASH_NO_EVAL || (n.raw_eval > low && n.raw_eval < high);
    n.static_eval = n.raw_eval + correction;
    n.evaluated = true;
    n.improving = ply < 3 || n.static_eval > c.modern_tables.static_eval[ply - 2];
  } else {
    n.static_eval = ply >= 3 ? c.modern_tables.static_eval[ply - 2] : 0;
    n.improving = !c.in_check[ply];
  }
  c.modern_tables.static_eval[ply] = n.static_eval;
  n.eval = n.evaluated && n.table_hit ? table_bounded_eval(n.static_eval, hash_entry_value(n.entry),
                                                           hash_entry_type(n.entry))
                                      : n.static_eval;
}

// The static evaluation a store keeps with the entry: the node's own, or
// the one its entry had.
int eval_to_store(const Node& n) {
  if (n.evaluated) return n.eval_kept ? n.raw_eval : HASH_NO_EVAL;
  return n.table_hit ? hash_entry_eval(n.entry) : HASH_NO_EVAL;
}

// Reverse futility: far enough above beta, a shallow node is not searched.
bool reverse_futility_cuts(const SearchContext& c, const Node& n) {
  return !n.pv_node && !c.in_check[n.ply] && n.depth <= params.rfp_max_depth &&
         n.beta > -MATE_BOUND && n.eval < MATE_BOUND &&
         n.eval - params.rfp_margin * n.depth / PLY >= n.beta;
}

// The null move's reduction besides the move itself: more with depth and
// with the margin over beta.
int null_move_reduction(const Node& n) {
  int eval_plies = (n.eval - n.beta) / params.null_eval_step;
  if (eval_plies > params.null_eval_plies) eval_plies = params.null_eval_plies;
  return PLY + params.null_reduction + n.depth / params.null_depth_divisor + eval_plies * PLY;
}

// Passes the move and searches the reduced depth; the value for the side
// to move at the node.
int null_move_value(SearchContext& c, const Node& n) {
  const int ply = n.ply, wtm = n.wtm;
  Position& p = c.position;
  p.position_status[ply + 1] = p.position_status[ply];
  p.position_status[ply + 1].rule_50_moves++;
  c.current_move[ply] = 0;
  const uint64_t saved_key = p.hash_key;
  if (p.position_status[ply + 1].enpassant_target) {
    p.hash_key ^= enpassant_random[p.position_status[ply + 1].enpassant_target];
    p.position_status[ply + 1].enpassant_target = 0;
  }
  const int reduced = n.depth - null_move_reduction(n);
  c.cut_node[ply + 1] = !n.cut_node;
  const int v = reduced < PLY
                    ? -quiesce(c, -n.beta, -n.alpha, 1 - wtm, ply + 1)
                    : -search_node(c, -n.beta, -n.alpha, 1 - wtm, reduced, ply + 1, false);
  p.hash_key = saved_key;
  return v;
}

// Internal iterative deepening on the root's window: a node without a
// hash move takes the move of a search two plies shallower (with the
// window opened below when that fails low). False when the search aborts.
bool internal_deepening(SearchContext& c, const Node& n) {
  const int ply = n.ply, wtm = n.wtm;
  c.current_move[ply] = 0;
  const int d = n.depth - params.iid_reduction;
  auto shallow = [&](int a, int b) {
    return d < PLY ? quiesce(c, a, b, wtm, ply) : search_node(c, a, b, wtm, d, ply, true);
  };
  int v = shallow(n.alpha, n.beta);
  if (c.abort_search) return false;
  int low = n.alpha;
  if (v <= n.alpha) {
    low = -MATE;
    c.current_move[ply] = 0;
    v = shallow(low, n.beta);
    if (c.abort_search) return false;
  }
  // A fail high leaves its cut move in current_move (0 when no move cut)
  // and pv[ply] as some other node at this ply wrote it: only a value
  // inside the window comes with a line of this position.
  if (v >= n.beta)
    c.hash_move[ply] = c.current_move[ply];
  else if (v > low && c.pv[ply].last_ply >= ply)
    c.hash_move[ply] = c.pv[ply].moves[ply];
  c.next_status[ply].phase = kHashMove;
  c.move_list_end[ply] = c.move_list_end[ply - 1];
  return true;
}

bool on_root_window(const SearchContext& c, const Node& n) {
  return (n.ply & 1) ? n.alpha == c.root_alpha && n.beta == c.root_beta
                     : n.alpha == -c.root_beta && n.beta == -c.root_alpha;
}

// The extension of a move before it is made: a ply (0 here) under a mate
// threat, for an even recapture of the move before, or for a pawn push.
int extension(SearchContext& c, const Node& n, Move move) {
  const int ply = n.ply;
  if (n.mate_threat) return 0;
  const Move previous = c.current_move[ply - 1];
  if (captured_piece(move) && captured_piece(previous) && to_square(move) == to_square(previous) &&
      (search_piece_value[captured_piece(move)] == search_piece_value[captured_piece(previous)] ||
       promoted_piece(previous)) &&
      !c.recapture_extended[ply - 1]) {
    c.recapture_extended[ply] = 1;
    c.recapture_extensions++;
    return 0;
  }
  if (pawn_push_extends(c, move, n.wtm)) {
    c.passed_pawn_extensions++;
    return 0;
  }
  return kNoExtension;
}

// Pruning before the move is made, once a move has been searched and while
// no mate is at stake; the check test, the dearest, comes last.
bool prune_before_making(SearchContext& c, const Node& n, Move move, int searched) {
  const int depth = n.depth, d = depth / PLY;
  auto loses_more_than = [&](int margin) {
    return static_exchange(c.position, from_square(move), to_square(move), n.wtm) < -margin * d;
  };
  bool prune;
  if (!captured_piece(move) && !promoted_piece(move)) {
    const int limit = params.lmp_base + d * d;
    // Below a mate score: a quiet move may still find a shorter mate.
    prune = (depth <= params.lmp_max_depth && searched >= (n.improving ? limit : limit / 2)) ||
            (depth <= params.futility_max_depth && n.alpha < MATE_BOUND &&
             n.static_eval + params.futility_base + params.futility_per_ply * d <= n.alpha) ||
            (depth <= params.see_max_depth && loses_more_than(params.see_quiet_margin));
  } else {
    prune = depth <= params.see_max_depth && loses_more_than(params.see_capture_margin);
  }
  return prune && !may_give_check(c.position, move, n.wtm);
}

// The late-move reduction of a quiet move, less on the principal variation
// and for a good history, never into the quiescence search.
int late_move_reduction_of(const SearchContext& c, const Node& n, Move move, int searched,
                           int extended_depth) {
  int reduction = table_reduction(n.depth, searched);
  if (n.pv_node) reduction -= params.lmr_pv_less;
  reduction -= quiet_history(c, move, n.wtm) / params.lmr_history_step;
  if (extended_depth - reduction < PLY) reduction = extended_depth - PLY;
  return reduction < 0 ? 0 : reduction;
}

// A later move: a null window, first reduced for a late quiet move, then
// at full depth when it beats alpha, then the full window on the principal
// variation.
int search_later_move(SearchContext& c, const Node& n, Move move, int stage, int searched,
                      int ext) {
  const int ply = n.ply, wtm = n.wtm, alpha = n.alpha;
  const int depth = n.depth + ext;
  const bool quiet = !captured_piece(move) && !promoted_piece(move);
  const int reduction = n.depth >= params.lmr_min_depth && searched > params.lmr_min_moves &&
                                quiet && !early_stage(stage) && !c.in_check[ply] &&
                                !c.in_check[ply + 1] && ext == kNoExtension
                            ? late_move_reduction_of(c, n, move, searched, depth)
                            : 0;
  int v = child(c, alpha, alpha + 1, wtm, depth - reduction, ply, true);
  if (!c.abort_search && reduction > 0 && v > alpha)
    v = child(c, alpha, alpha + 1, wtm, depth, ply, !n.cut_node);
  if (!c.abort_search && v > alpha && v < n.beta)
    v = child(c, alpha, n.beta, wtm, depth, ply, false);
  return v;
}

// The quiet moves a node has searched, for the history update at a cut.
struct TriedQuiets {
  static constexpr int kSize = 64;
  Move moves[kSize];
  int count = 0;
};

// At a cut by move: the killers and histories learn, the correction
// learns from a quiet cut above the evaluation, and the table stores the
// bound.
int cut_off(SearchContext& c, const Node& n, Move move, int v, const TriedQuiets& tried) {
  const int ply = n.ply, wtm = n.wtm;
  record_good_move(c, move, ply, n.depth, wtm);
  record_cut_move(c, move, tried.moves, tried.count, ply, n.depth, wtm);
  unmake_move(c.position, ply, move, wtm);
  const bool quiet = !captured_piece(move) && !promoted_piece(move);
  if (n.evaluated && quiet && v > n.static_eval && v < MATE_BOUND)
    update_eval_correction(c, wtm, n.depth, v - n.raw_eval);
  store_lower_bound(c, ply, n.depth, wtm, v, eval_to_store(n));
  return v;
}

// The move loop: *searched counts the legal moves, and *ended tells that
// the value returned is the node's (a cut-off, or 0 on an abort); otherwise
// it is alpha, the best value.
int search_moves(SearchContext& c, Node& n, int* searched, bool* ended) {
  const int ply = n.ply, wtm = n.wtm;
  // Mates against a lone king need quiet moves late in the order.
  const bool may_prune = !bare_king(c.position, 1 - wtm);
  TriedQuiets tried;
  *ended = true;
  for (;;) {
    const Stage stage = c.in_check[ply] ? next_evasion(c, ply, wtm) : next_move(c, ply, wtm);
    if (stage == kDone) break;
    const Move move = c.current_move[ply];
    const bool quiet = !captured_piece(move) && !promoted_piece(move);
    c.recapture_extended[ply] = 0;
    int ext = extension(c, n, move);

    if (may_prune && *searched > 0 && !c.in_check[ply] && ext == kNoExtension &&
        n.alpha > -MATE_BOUND && !early_stage(stage) && n.depth <= params.shallow_depth &&
        prune_before_making(c, n, move, *searched))
      continue;

    // A check that loses material in exchanges is not extended.
    const bool losing_check =
        ext < 0 && may_give_check(c.position, move, wtm) &&
        static_exchange(c.position, from_square(move), to_square(move), wtm) < 0;
    make_move(c.position, ply, move, wtm);
    prefetch_hash_entries(c.transposition_table, 1 - wtm, c.position.hash_key);
    if (!c.in_check[ply] && attacked(c.position, own_king(c.position, wtm), 1 - wtm)) {
      unmake_move(c.position, ply, move, wtm);
      continue;
    }
    ++*searched;
    c.in_check[ply + 1] = attacked(c.position, enemy_king(c.position, wtm), wtm) ? 1 : 0;
    if (c.in_check[ply + 1] && ext < 0 && !losing_check) {
      ext = 0;
      c.check_extensions++;
    }
    // Near the leaves, a move that leaves the evaluation half a pawn below
    // alpha is searched a ply less.
    if (n.depth >= 2 * PLY && n.depth < 3 * PLY && !c.in_check[ply] && ext == kNoExtension &&
        ply <= c.iteration_depth) {
      const int margin = params.near_leaf_margin;
      const int e = evaluate(c.position, c.evaluation, ply + 1, 1 - wtm, -n.beta - margin - 1,
                             margin + 1 - n.alpha);
      if (margin - e < n.alpha) ext = kNoExtension - PLY;
    }

    int v;
    if (*searched == 1) {
      // The only reply gets most of a ply.
      if (c.move_list_end[ply] - c.move_list_end[ply - 1] == 1) {
        c.one_reply_extensions++;
        if (ext < 0) ext += params.one_reply_extension;
      }
      v = child(c, n.alpha, n.beta, wtm, n.depth + ext, ply, !n.cut_node);
    } else {
      v = search_later_move(c, n, move, stage, *searched, ext);
    }
    if (c.abort_search) {
      unmake_move(c.position, ply, move, wtm);
      return 0;
    }
    if (v > n.alpha) {
      if (v >= n.beta) {
        return cut_off(c, n, move, v, tried);
      }
      n.alpha = v;
      // A reduced or null-window search of a later move may leave its
      // line in the child's record and then fail low: keep this one now.
      back_up_line(c, ply);
    }
    if (quiet && tried.count < TriedQuiets::kSize) tried.moves[tried.count++] = move;
    unmake_move(c.position, ply, move, wtm);
  }
  *ended = false;
  return n.alpha;
}

// After the moves: the best move learns, the correction learns from an
// exact value after a quiet best move or a fail low below the evaluation,
// and the table stores the result.
int finish_node(SearchContext& c, const Node& n, int entry_alpha) {
  const int ply = n.ply, wtm = n.wtm, alpha = n.alpha;
  if (alpha != entry_alpha) {
    record_good_move(c, c.pv[ply].moves[ply], ply, n.depth, wtm);
    // The hash entry takes its move from the child's record.
    c.pv[ply + 1] = c.pv[ply];
  }
  if (n.evaluated && alpha > -MATE_BOUND && alpha < MATE_BOUND) {
    const Move best = c.pv[ply].moves[ply];
    if (alpha != entry_alpha ? !captured_piece(best) && !promoted_piece(best)
                             : alpha < n.static_eval)
      update_eval_correction(c, wtm, n.depth, alpha - n.raw_eval);
  }
  store_hash(c, ply, n.depth, wtm, alpha, entry_alpha, eval_to_store(n));
  if (c.position.position_status[ply].rule_50_moves >= 100) return draw_at(c, n);
  return alpha;
}

}  // namespace

int search_node(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply, bool do_null) {
  if (ply > MAX_SEARCH_PLY) return beta;
  Node n = {.alpha = alpha, .beta = beta, .depth = depth, .ply = ply, .wtm = wtm};
  n.pv_node = beta - alpha > 1;
  n.cut_node = !n.pv_node && c.cut_node[ply];

  if (node_clock_check(c, ply)) return 0;
  if (repetition_check(c.position, ply, wtm)) return draw_at(c, n);
  int v;
  if (mate_distance_cutoff(ply, n.alpha, n.beta, &v)) return v;

  switch (probe_hash(c, ply, depth, wtm, &n.alpha, &n.beta)) {
    case HASH_FAILS_LOW:
      return n.alpha;
    case HASH_FAILS_HIGH:
      return n.beta;
    case HASH_EXACT_VALUE:
      if (n.alpha < n.beta) record_terminal_line(c, ply, LINE_HASH);
      return n.alpha;
    case HASH_AVOID_NULL:
      do_null = false;
      break;
    case HASH_MISS:
      break;
  }
  if (c.position.TotalPieces <= tablebase_men() && tablebase_value(c, n, &v)) return v;
  n.table_hit = find_hash_entry(c.transposition_table, wtm, c.position.hash_key, &n.entry);

  c.in_check[ply + 1] = 0;
  c.recapture_extended[ply + 1] = 0;
  const int entry_alpha = n.alpha;
  c.move_list_end[ply] = c.move_list_end[ply - 1];
  c.killer_count1[ply + 1] = c.killer_count2[ply + 1] = 0;

  evaluate_node(c, n);
  if (reverse_futility_cuts(c, n)) return n.eval;

  const int own_pieces = wtm ? c.position.white_pieces : c.position.black_pieces;
  if (do_null && !c.in_check[ply] && own_pieces > 2 && !n.pv_node &&
      depth >= params.null_min_depth && n.eval >= n.beta) {
    v = null_move_value(c, n);
    if (c.abort_search) return 0;
    if (v >= n.beta) {
      // A mate after passing proves nothing about the moves.
      if (v > MATE_BOUND) v = n.beta;
      store_lower_bound(c, ply, depth, wtm, v, eval_to_store(n));
      return v;
    }
    n.mate_threat = null_move_shows_mate_threat(v, ply);
  }

  // Internal iterative reduction: off the principal variation a node
  // without a hash move is searched a ply less.
  if (!n.pv_node && c.hash_move[ply] == 0 && depth >= params.iir_min_depth) n.depth -= PLY;

  c.next_status[ply].phase = kHashMove;
  if (c.hash_move[ply] == 0 && n.depth > params.iid_reduction && on_root_window(c, n) &&
      !internal_deepening(c, n))
    return 0;

  int searched = 0;
  bool ended;
  v = search_moves(c, n, &searched, &ended);
  if (ended) return v;
  if (searched == 0) {
    v = attacked(c.position, own_king(c.position, wtm), 1 - wtm) ? ply - MATE : draw_value(c, wtm);
    if (v < n.alpha) v = n.alpha;
    if (v > n.beta) v = n.beta;
    if (v < n.beta) record_terminal_line(c, ply, LINE_SEARCH);
    return v;
  }
  return finish_node(c, n, entry_alpha);
}

int search_root(SearchContext& c, int alpha, int beta, int wtm, int depth) {
  c.in_check[2] = 0;
  c.recapture_extended[2] = 0;
  const int entry_alpha = alpha;
  repetition_check(c.position, 1, wtm);
  c.in_check[1] = attacked(c.position, own_king(c.position, wtm), 1 - wtm) ? 1 : 0;
  c.killer_count1[2] = c.killer_count2[2] = 0;

  bool first = true;
  while (next_root_move(c, wtm)) {
    const Move move = c.current_move[1];
    int ext = kNoExtension;
    c.recapture_extended[1] = 0;
    if (pawn_push_extends(c, move, wtm)) {
      ext = 0;
      c.passed_pawn_extensions++;
    }
    make_move(c.position, 1, move, wtm);
    c.in_check[2] = attacked(c.position, enemy_king(c.position, wtm), wtm) ? 1 : 0;
    if (c.in_check[2] && ext < 0) {
      ext = 0;
      c.check_extensions++;
    }
    const uint64_t nodes_before = c.nodes_searched;
    int v;
    if (first) {
      v = child(c, alpha, beta, wtm, depth + ext, 1, false);
      first = false;
    } else {
      v = child(c, alpha, alpha + 1, wtm, depth + ext, 1, true);
      if (!c.abort_search && v > alpha && v < beta)
        v = child(c, alpha, beta, wtm, depth + ext, 1, false);
    }
    if (c.abort_search) {
      unmake_move(c.position, 1, move, wtm);
      return alpha;
    }
    if (c.root_move_index >= 0 && c.root_move_index < ROOT_MOVES)
      c.root_move_nodes[c.root_move_index] = c.nodes_searched - nodes_before;
    if (v > alpha) {
      show_pv(c, v, beta);
      if (v >= beta) {
        record_good_move(c, move, 1, depth, wtm);
        unmake_move(c.position, 1, move, wtm);
        store_lower_bound(c, 1, depth, wtm, v);
        return v;
      }
      alpha = v;
      c.root_value = v;
    }
    unmake_move(c.position, 1, move, wtm);
  }

  // No move searched: the root line is empty. (The report of a new best
  // line needs a root move on the board, so none is printed here.)
  if (first) {
    const int v = c.in_check[1] ? MATED_AT_ROOT : draw_value(c, wtm);
    if (alpha <= v && v < beta) {
      c.pv[1].last_ply = 0;
      c.pv[1].source = LINE_SEARCH;
    }
    return v;
  }
  if (alpha != entry_alpha) {
    const PvLine& line = c.pv[2];
    for (int i = 1; i <= line.last_ply; i++) c.pv[1].moves[i] = line.moves[i];
    c.pv[1].source = line.source;
    c.pv[1].last_ply = line.last_ply;
    c.pv[1].iteration = line.iteration;
    record_good_move(c, c.pv[1].moves[1], 1, depth, wtm);
  }
  store_hash(c, 1, depth, wtm, alpha, entry_alpha);
  return alpha;
}

}  // namespace modern
