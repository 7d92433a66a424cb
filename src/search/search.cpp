// The root and interior search: repetition and hash tests, tablebase
// probes, the null move, internal iterative deepening, extensions and the
// near-leaf reduction, principal-variation search over the phased
// selectors, and the backing up of the principal variation.
#include "search/search.h"

#include "core/position.h"
#include "core/tables.h"
#include "egtb/probe.h"
#include "eval/draw_score.h"
#include "eval/evaluate.h"
#include "moves/attacks.h"
#include "moves/draw.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "search/hash.h"
#include "search/next_move.h"
#include "search/quiesce.h"
#include "search/report.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/time_control.h"

namespace {

int (*input_waiting_check)() = nullptr;
void (*input_process)(int) = nullptr;

// Squares of ranks 2 and 7, for the pawn-push extension.
bool seventh_rank_square(int square) {
  return (square >= 8 && square <= 15) || (square >= 48 && square <= 55);
}

// The late-move reduction of the table for the searched-th move at depth.
int table_reduction(int depth, int searched) {
  const int d = depth / PLY < REDUCTION_DEPTHS ? depth / PLY : REDUCTION_DEPTHS - 1;
  const int m = searched < REDUCTION_MOVES ? searched : REDUCTION_MOVES - 1;
  return modern_reductions.plies[d][m];
}

// A reduction clipped to zero at least, and to leave at least one ply of
// the extended depth, so that the child does not drop into the quiescence
// search.
int bounded_reduction(int reduction, int extended_depth) {
  if (extended_depth - reduction < PLY) reduction = extended_depth - PLY;
  return reduction < 0 ? 0 : reduction;
}

// The child at ply + 1: the quiescence search below one ply of depth;
// cut tells whether it is expected to fail high.
int child(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply, bool cut) {
  c.cut_node[ply + 1] = cut;
  return depth < PLY ? -quiesce(c, -beta, -alpha, 1 - wtm, ply + 1)
                     : -search_node(c, -beta, -alpha, 1 - wtm, depth, ply + 1, 1);
}

}  // namespace

void record_terminal_line(SearchContext& c, int ply, LineSource source) {
  PvLine& line = c.pv[ply];
  line.moves[ply - 1] = c.current_move[ply - 1];
  line.last_ply = uint8_t(ply - 1);
  line.source = source;
  line.iteration = uint8_t(c.iteration_depth);
}

bool pawn_push_extends(SearchContext& c, Move move, int wtm) {
  if (moving_piece(move) != PAWN) return false;
  const Position& p = c.position;
  if (wtm ? p.material_evaluation >= 5000 : p.material_evaluation <= -5000) return false;
  const int to = to_square(move);
  const bool passed = wtm ? to >= 40 && p.black_pieces < 16 && !(p.b_pawn & w_passed_mask[to])
                          : to < 24 && p.white_pieces < 16 && !(p.w_pawn & b_passed_mask[to]);
  if (!passed && !seventh_rank_square(to)) return false;
  return static_exchange(c.position, from_square(move), to, wtm) >= 0;
}

bool node_clock_check(SearchContext& c, int ply) {
  c.nodes_searched++;
  if (--c.next_time_check > 0) return false;
  c.next_time_check = c.nodes_between_time_checks;
  if (c.main_search && input_waiting_check && input_waiting_check() && input_process)
    input_process(ply);
  c.time_abort += time_check(c, 0);
  if (!c.time_abort) return false;
  c.abort_search = 1;
  return true;
}

void register_search_input(int (*check)(), void (*process)(int ply)) {
  input_waiting_check = check;
  input_process = process;
}

int draw_value(SearchContext& c, int wtm) {
  return wtm == c.evaluation.root_wtm ? draw_score(c.evaluation) : -draw_score(c.evaluation);
}

bool null_move_shows_mate_threat(int v, int ply) { return v == ply + 2 - MATE; }

bool bare_king(const Position& p, int side) {
  return side ? p.white_pieces == 0 && p.white_pawns == 0
              : p.black_pieces == 0 && p.black_pawns == 0;
}

bool mate_distance_cutoff(int ply, int alpha, int beta, int* value) {
  if (ply - MATE >= beta) {
    *value = ply - MATE;
    return true;
  }
  if (MATE - ply - 1 <= alpha) {
    *value = MATE - ply - 1;
    return true;
  }
  return false;
}

bool may_give_check(const Position& p, Move move, int wtm) {
  const int king = wtm ? p.black_king : p.white_king;
  const int from = from_square(move);
  const int to = to_square(move);
  // A piece leaving a line to the king may uncover an attack along it.
  if ((bishop_attacks_empty[king] | rook_attacks_empty[king]) & set_mask[from]) return true;
  const int piece = promoted_piece(move) ? promoted_piece(move) : moving_piece(move);
  switch (piece) {
    case PAWN:
      return ((wtm ? w_pawn_attacks[to] : b_pawn_attacks[to]) & set_mask[king]) != 0;
    case KNIGHT:
      return (knight_attacks[to] & set_mask[king]) != 0;
    case BISHOP:
      return (bishop_attacks(p, to) & set_mask[king]) != 0;
    case ROOK:
      return (rook_attacks(p, to) & set_mask[king]) != 0;
    case QUEEN:
      return (queen_attacks(p, to) & set_mask[king]) != 0;
    case KING:
      return to - from == 2 || from - to == 2;
    default:
      return true;
  }
}

int search_node(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply, int do_null) {
  if (ply > MAX_SEARCH_PLY) return beta;
  const SearchParams& params = params_of(c.style);
  const bool pv_node = beta - alpha > 1;
  const bool cut_node = !pv_node && c.cut_node[ply];
  // A singular test searches this node again without its hash move; it
  // neither reads nor writes the table and prunes nothing before the moves.
  const Move excluded = c.excluded_move[ply];

  if (node_clock_check(c, ply)) return 0;

  if (repetition_check(c.position, ply, wtm, params.game_repetition_twice)) {
    const int v = draw_value(c, wtm);
    if (v < beta) record_terminal_line(c, ply, LINE_SEARCH);
    return v;
  }

  if (params.mate_distance_pruning) {
    int v;
    if (mate_distance_cutoff(ply, alpha, beta, &v)) return v;
  }

  switch (excluded ? HASH_MISS : probe_hash(c, ply, depth, wtm, &alpha, &beta)) {
    case HASH_FAILS_LOW:
      return alpha;
    case HASH_FAILS_HIGH:
      return beta;
    case HASH_EXACT_VALUE:
      if (alpha < beta) record_terminal_line(c, ply, LINE_HASH);
      return alpha;
    case HASH_AVOID_NULL:
      do_null = 0;
      break;
    case HASH_MISS:
      break;
  }

  if (c.position.TotalPieces < 4 && !excluded) {
    c.tb_probes++;
    int v;
    if (probe_tablebase(c.position, wtm, &v)) {
      c.tb_hits++;
      if (v > MATE_BOUND)
        v = v - ply + 1;
      else if (v < -MATE_BOUND)
        v = v + ply - 1;
      else if (v == 0)
        v = draw_value(c, wtm);
      if (v < beta) record_terminal_line(c, ply, LINE_TABLEBASE);
      return v;
    }
  }

  c.in_check[ply + 1] = 0;
  c.recapture_extended[ply + 1] = 0;
  const int entry_alpha = alpha;
  c.move_list_end[ply] = c.move_list_end[ply - 1];
  c.killer_count1[ply + 1] = c.killer_count2[ply + 1] = 0;
  bool mate_threat = false;
  bool first = true;

  // The static evaluation, for the modern pruning; improving when above
  // that of two plies before.
  int static_eval = 0;
  bool improving = false;
  // The evaluation before its correction, when there is one.
  int raw_eval = 0;
  bool evaluated = false;
  if ((params.reverse_futility || params.selective_null_move || params.move_pruning) &&
      !c.in_check[ply] && (!pv_node || depth <= params.futility_max_depth)) {
    // Far outside the window every decision is the same: the evaluation
    // may stop early there.
    const int correction = eval_correction(c, wtm);
    raw_eval = evaluate(c.position, c.evaluation, ply, wtm, alpha - params.eval_window - correction,
                        beta + params.eval_window - correction);
    static_eval = raw_eval + correction;
    evaluated = true;
    if (params.hash_eval && !excluded && c.hash_type[ply]) {
      const int bound = c.hash_value[ply], type = c.hash_type[ply];
      if (bound > -MATE_BOUND && bound < MATE_BOUND &&
          (((type & HASH_LOWER) && bound > static_eval) ||
           ((type & HASH_UPPER) && bound < static_eval)))
        static_eval = bound;
    }
    improving = ply < 3 || static_eval > c.modern_tables.static_eval[ply - 2];
  } else {
    // Not evaluated (in check, or deep on the principal variation): the
    // grandparent's value is passed on; only a check counts as worsening.
    static_eval = ply >= 3 ? c.modern_tables.static_eval[ply - 2] : 0;
    improving = !c.in_check[ply];
  }
  c.modern_tables.static_eval[ply] = static_eval;

  // Reverse futility: far enough above beta, a shallow node is not
  // searched.
  const int rfp_depth = params.rfp_improving && improving ? depth - PLY : depth;
  if (params.reverse_futility && !pv_node && !excluded && !c.in_check[ply] &&
      depth <= params.rfp_max_depth && beta > -MATE_BOUND && static_eval < MATE_BOUND &&
      static_eval - params.rfp_margin * rfp_depth / PLY >= beta)
    return static_eval;

  // Razoring: far enough below alpha near the leaves, only the captures of
  // the quiescence search can bring the score back.
  if (params.razoring && !pv_node && !excluded && !c.in_check[ply] &&
      depth <= params.razor_max_depth && alpha < MATE_BOUND && alpha > -MATE_BOUND &&
      static_eval + params.razor_margin * depth / PLY <= alpha) {
    const int v = quiesce(c, alpha, alpha + 1, wtm, ply);
    if (c.abort_search) return 0;
    if (v <= alpha) return v;
    c.move_list_end[ply] = c.move_list_end[ply - 1];
  }

  // Null move: two plies of reduction besides the move itself in the
  // designed search; more with depth and the margin over beta, and only
  // where it is likely to fail high, in the modern one.
  const int own_pieces = wtm ? c.position.white_pieces : c.position.black_pieces;
  bool try_null = do_null && !excluded && !c.in_check[ply] && own_pieces > 2;
  int null_reduction = 3 * PLY;
  if (params.selective_null_move) {
    try_null = try_null && !pv_node && depth >= params.null_min_depth && static_eval >= beta;
    int eval_plies = (static_eval - beta) / params.null_eval_step;
    if (eval_plies > params.null_eval_plies) eval_plies = params.null_eval_plies;
    null_reduction =
        PLY + params.null_reduction + depth / params.null_depth_divisor + eval_plies * PLY;
  }
  if (try_null) {
    c.position.position_status[ply + 1] = c.position.position_status[ply];
    c.position.position_status[ply + 1].rule_50_moves++;
    c.current_move[ply] = 0;
    const uint64_t saved_key = c.position.hash_key;
    if (c.position.position_status[ply + 1].enpassant_target) {
      c.position.hash_key ^= enpassant_random[c.position.position_status[ply + 1].enpassant_target];
      c.position.position_status[ply + 1].enpassant_target = 0;
    }
    const int reduced = depth - null_reduction;
    c.cut_node[ply + 1] = !cut_node;
    int v = reduced < PLY ? -quiesce(c, -beta, -alpha, 1 - wtm, ply + 1)
                          : -search_node(c, -beta, -alpha, 1 - wtm, reduced, ply + 1, 0);
    c.position.hash_key = saved_key;
    if (c.abort_search) return 0;
    if (v >= beta) {
      // A mate after passing proves nothing about the moves.
      if (params.selective_null_move && v > MATE_BOUND) v = beta;
      store_lower_bound(c, ply, depth, wtm, v);
      return v;
    }
    mate_threat = null_move_shows_mate_threat(v, ply);
  }

  // ProbCut: a capture that holds a margin above beta at a reduced depth.
  if (params.probcut_margin && !pv_node && !excluded && !c.in_check[ply] &&
      depth >= params.probcut_min_depth && beta > -MATE_BOUND && beta < MATE_BOUND) {
    const int pc_beta = beta + params.probcut_margin;
    // Not when the table already says the node stays below it.
    const bool below = (c.hash_type[ply] & HASH_UPPER) && c.hash_value[ply] < pc_beta;
    Move* const begin = c.move_list_end[ply - 1];
    Move* const end = below ? begin : generate_captures(c.position, ply, wtm, begin);
    c.move_list_end[ply] = end;
    for (Move* m = begin; m < end; m++) {
      const Move move = *m;
      if (static_exchange(c.position, from_square(move), to_square(move), wtm) <
          pc_beta - static_eval)
        continue;
      c.current_move[ply] = move;
      make_move(c.position, ply, move, wtm);
      if (attacked(c.position, own_king(c.position, wtm), 1 - wtm)) {
        unmake_move(c.position, ply, move, wtm);
        continue;
      }
      c.in_check[ply + 1] = attacked(c.position, enemy_king(c.position, wtm), wtm) ? 1 : 0;
      c.recapture_extended[ply] = 0;
      int v = -quiesce(c, -pc_beta, -pc_beta + 1, 1 - wtm, ply + 1);
      if (!c.abort_search && v >= pc_beta)
        v = child(c, pc_beta - 1, pc_beta, wtm, depth - 4 * PLY, ply, !cut_node);
      unmake_move(c.position, ply, move, wtm);
      if (c.abort_search) return 0;
      if (v >= pc_beta) {
        store_lower_bound(c, ply, depth - 3 * PLY, wtm, v);
        return v;
      }
    }
    c.in_check[ply + 1] = 0;
    c.move_list_end[ply] = c.move_list_end[ply - 1];
  }

  // Internal iterative reduction: off the principal variation a node
  // without a hash move is searched a ply less.
  if (params.iterative_reduction && !pv_node && !excluded && c.hash_move[ply] == 0 &&
      depth >= params.iir_min_depth)
    depth -= PLY;

  // Internal iterative deepening on the principal variation.
  c.next_status[ply].phase = 1;
  const bool root_window = (ply & 1) ? alpha == c.root_alpha && beta == c.root_beta
                                     : alpha == -c.root_beta && beta == -c.root_alpha;
  if (c.hash_move[ply] == 0 && depth > 2 * PLY && root_window && !excluded) {
    c.current_move[ply] = 0;
    const int d = depth - 2 * PLY;
    auto shallow = [&](int a, int b) {
      return d < PLY ? quiesce(c, a, b, wtm, ply) : search_node(c, a, b, wtm, d, ply, 1);
    };
    int v = shallow(alpha, beta);
    if (c.abort_search) return 0;
    int low = alpha;
    if (v <= alpha) {
      low = -MATE;
      c.current_move[ply] = 0;
      v = shallow(low, beta);
      if (c.abort_search) return 0;
    }
    // A fail high leaves its cut move in current_move (0 when no move cut)
    // and pv[ply] as some other node at this ply wrote it: only a value
    // inside the window comes with a line of this position.
    if (v >= beta)
      c.hash_move[ply] = c.current_move[ply];
    else if (v > low && c.pv[ply].last_ply >= ply)
      c.hash_move[ply] = c.pv[ply].moves[ply];
    c.next_status[ply].phase = 1;
    c.move_list_end[ply] = c.move_list_end[ply - 1];
  }

  // Singular extension: a hash move whose bound is good enough is extended
  // when, without it, a shallower search fails low below that bound by a
  // margin. When it fails high even above beta, several moves beat beta and
  // the node is cut (multi-cut).
  Move singular_move = 0;
  HashEntry found = {};
  if (params.singular_extension && !excluded && c.hash_move[ply] &&
      depth >= params.singular_min_depth &&
      find_hash_entry(c.transposition_table, wtm, c.position.hash_key, &found) &&
      hash_entry_move(found) == c.hash_move[ply] && (hash_entry_type(found) & HASH_LOWER) &&
      hash_entry_depth(found) >= depth - params.singular_depth_margin &&
      hash_entry_value(found) > -MATE_BOUND && hash_entry_value(found) < MATE_BOUND) {
    const int singular_beta = hash_entry_value(found) - params.singular_margin * depth / PLY;
    const Move hash_move = c.hash_move[ply];
    c.excluded_move[ply] = hash_move;
    const int v = search_node(c, singular_beta - 1, singular_beta, wtm, depth / 2, ply, 0);
    c.excluded_move[ply] = 0;
    if (c.abort_search) return 0;
    if (v < singular_beta) {
      singular_move = hash_move;
    } else if (singular_beta >= beta) {
      return singular_beta;
    }
    // What the search at this ply changed, back as before.
    c.hash_move[ply] = hash_move;
    c.modern_tables.static_eval[ply] = static_eval;
    c.next_status[ply].phase = 1;
    c.move_list_end[ply] = c.move_list_end[ply - 1];
  }

  // Mates against a lone king need quiet moves late in the order.
  const bool prune_moves = params.move_pruning && !bare_king(c.position, 1 - wtm);
  int searched = 0;  // legal moves
  // The quiet moves searched, for the history update at a cut-off.
  constexpr int kTriedQuiets = 64;
  Move tried[kTriedQuiets];
  int tried_count = 0;
  constexpr int kTriedCaptures = 32;
  Move tried_captures[kTriedCaptures];
  int tried_capture_count = 0;
  for (;;) {
    const int phase = c.in_check[ply] ? next_evasion(c, ply, wtm) : next_move(c, ply, wtm);
    if (!phase) break;
    const Move move = c.current_move[ply];
    if (excluded && move_identity(move) == move_identity(excluded)) continue;
    const bool quiet = !captured_piece(move) && !promoted_piece(move);
    c.recapture_extended[ply] = 0;
    int ext = mate_threat && params.mate_threat_extension ? 0 : -PLY;
    if (singular_move && move_identity(move) == move_identity(singular_move)) ext = 0;

    const Move previous = c.current_move[ply - 1];
    if (params.recapture_extension && ext < 0 && captured_piece(move) && captured_piece(previous) &&
        to_square(move) == to_square(previous) &&
        (search_piece_value[captured_piece(move)] == search_piece_value[captured_piece(previous)] ||
         promoted_piece(previous)) &&
        !c.recapture_extended[ply - 1]) {
      ext = 0;
      c.recapture_extended[ply] = 1;
      c.recapture_extensions++;
    }
    if (ext < 0 && params.pawn_push_extension && pawn_push_extends(c, move, wtm)) {
      ext = 0;
      c.passed_pawn_extensions++;
    }

    // Shallow pruning before the move is made, once a move has been
    // searched and while no mate is at stake; the check test, the dearest,
    // comes last.
    if (prune_moves && searched > 0 && !c.in_check[ply] && ext == -PLY && alpha > -MATE_BOUND &&
        !early_phase(phase) && depth <= params.shallow_depth) {
      const int d = depth / PLY;
      const int limit = params.lmp_base + d * d;
      bool prune;
      if (quiet) {
        // Below a mate score: a quiet move may still find a shorter mate.
        prune = (depth <= params.lmp_max_depth && searched >= (improving ? limit : limit / 2)) ||
                (depth <= params.futility_max_depth && alpha < MATE_BOUND &&
                 static_eval + params.futility_base + params.futility_per_ply * d <= alpha) ||
                (params.history_ordering && depth <= params.history_prune_depth &&
                 c.modern_tables.history[wtm][move & 0xfff] < -params.history_prune_margin * d) ||
                (depth <= params.see_max_depth &&
                 static_exchange(c.position, from_square(move), to_square(move), wtm) <
                     -params.see_quiet_margin * d);
      } else {
        prune = depth <= params.see_max_depth &&
                static_exchange(c.position, from_square(move), to_square(move), wtm) <
                    -params.see_capture_margin * d;
      }
      if (prune && !may_give_check(c.position, move, wtm)) continue;
    }

    // A check that loses material in exchanges is not extended (modern).
    const bool losing_check =
        !params.extend_losing_checks && ext < 0 && may_give_check(c.position, move, wtm) &&
        static_exchange(c.position, from_square(move), to_square(move), wtm) < 0;
    make_move(c.position, ply, move, wtm);
    prefetch_hash_entries(c.transposition_table, 1 - wtm, c.position.hash_key);
    if (!c.in_check[ply] && attacked(c.position, own_king(c.position, wtm), 1 - wtm)) {
      unmake_move(c.position, ply, move, wtm);
      continue;
    }
    searched++;
    if (attacked(c.position, enemy_king(c.position, wtm), wtm)) {
      c.in_check[ply + 1] = 1;
      if (ext < 0 && !losing_check) {
        ext = 0;
        c.check_extensions++;
      }
    } else {
      c.in_check[ply + 1] = 0;
    }
    if (params.near_leaf_reduction && depth >= 2 * PLY && depth < 3 * PLY && !c.in_check[ply] &&
        ext == -PLY && ply <= c.iteration_depth) {
      const int e = evaluate(c.position, c.evaluation, ply + 1, 1 - wtm, -beta - 501, 501 - alpha);
      if (500 - e < alpha) ext = -2 * PLY;
    }

    int v;
    if (first) {
      if (c.move_list_end[ply] - c.move_list_end[ply - 1] == 1) {
        c.one_reply_extensions++;
        if (ext < 0 && params.one_reply_extension) ext += 45;
      }
      v = child(c, alpha, beta, wtm, depth + ext, ply, !cut_node);
      first = false;
    } else {
      // A late quiet move that neither checks nor answers a check nor is
      // extended is searched shallower first; one that beats alpha there
      // is searched again at full depth.
      int reduction = 0;
      if (params.late_move_reductions && depth >= params.lmr_min_depth &&
          searched > params.lmr_min_moves &&
          (quiet || (params.reduce_losing_captures && !promoted_piece(move))) &&
          !early_phase(phase) && !c.in_check[ply] && !c.in_check[ply + 1] && ext == -PLY) {
        reduction = table_reduction(depth, searched);
        if (pv_node) reduction -= params.lmr_pv_less;
        if (cut_node) reduction += params.lmr_cut_node;
        if (!improving) reduction += params.lmr_not_improving;
        if (params.history_ordering && quiet)
          reduction -= quiet_move_score(c, move, ply, wtm) / params.lmr_history_step;
        reduction = bounded_reduction(reduction, depth + ext);
      }
      v = child(c, alpha, alpha + 1, wtm, depth + ext - reduction, ply, true);
      if (!c.abort_search && reduction > 0 && v > alpha)
        v = child(c, alpha, alpha + 1, wtm, depth + ext, ply, !cut_node);
      if (!c.abort_search && v > alpha && v < beta)
        v = child(c, alpha, beta, wtm, depth + ext, ply, false);
    }
    if (c.abort_search) {
      unmake_move(c.position, ply, move, wtm);
      return 0;
    }
    if (v > alpha) {
      if (v >= beta) {
        record_good_move(c, move, ply, depth, wtm);
        if (params.history_ordering) record_cut_move(c, move, tried, tried_count, ply, depth, wtm);
        if (params.capture_history_divisor)
          record_capture_cut(c, move, tried_captures, tried_capture_count, depth, wtm);
        unmake_move(c.position, ply, move, wtm);
        // A quiet cut above the evaluation: it was too low.
        if (evaluated && quiet && !excluded && v > static_eval && v < MATE_BOUND)
          update_eval_correction(c, wtm, depth, v - raw_eval);
        if (!excluded) store_lower_bound(c, ply, depth, wtm, v);
        return v;
      }
      alpha = v;
      // A reduced or null-window search of a later move may leave its
      // line in the child's record and then fail low: keep this one now.
      if (params.eager_line_backup) back_up_line(c, ply);
    }
    if (quiet && tried_count < kTriedQuiets) tried[tried_count++] = move;
    if (!quiet && tried_capture_count < kTriedCaptures)
      tried_captures[tried_capture_count++] = move;
    unmake_move(c.position, ply, move, wtm);
  }

  // Without the hash move a node may have no move: the test fails low.
  if (excluded) return alpha;
  if (first) {
    int v =
        attacked(c.position, own_king(c.position, wtm), 1 - wtm) ? ply - MATE : draw_value(c, wtm);
    if (v < alpha) v = alpha;
    if (v > beta) v = beta;
    if (v < beta) record_terminal_line(c, ply, LINE_SEARCH);
    return v;
  }
  if (alpha != entry_alpha) {
    if (!params.eager_line_backup) back_up_line(c, ply);
    record_good_move(c, c.pv[ply].moves[ply], ply, depth, wtm);
  }
  // The hash entry takes its move from the child's record.
  if (params.eager_line_backup && alpha != entry_alpha) c.pv[ply + 1] = c.pv[ply];
  // An exact value after a quiet best move, or a fail low below the
  // evaluation, tells how far it was off.
  if (evaluated && alpha > -MATE_BOUND && alpha < MATE_BOUND) {
    const Move best = c.pv[ply].moves[ply];
    if (alpha != entry_alpha ? !captured_piece(best) && !promoted_piece(best) : alpha < static_eval)
      update_eval_correction(c, wtm, depth, alpha - raw_eval);
  }
  store_hash(c, ply, depth, wtm, alpha, entry_alpha);
  if (c.position.position_status[ply].rule_50_moves >= 100) {
    const int v = draw_value(c, wtm);
    if (v < beta) record_terminal_line(c, ply, LINE_SEARCH);
    return v;
  }
  return alpha;
}

int search_root(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply) {
  c.in_check[2] = 0;
  c.recapture_extended[2] = 0;
  bool first = true;
  const int entry_alpha = alpha;
  repetition_check(c.position, 1, wtm);
  c.in_check[1] = attacked(c.position, own_king(c.position, wtm), 1 - wtm) ? 1 : 0;
  c.killer_count1[2] = c.killer_count2[2] = 0;

  const SearchParams& params = params_of(c.style);
  int searched = 0;
  while (next_root_move(c, wtm)) {
    const Move move = c.current_move[1];
    searched++;
    int ext = -PLY;
    c.recapture_extended[1] = 0;
    if (params.pawn_push_extension && pawn_push_extends(c, move, wtm)) {
      ext = 0;
      c.passed_pawn_extensions++;
    }
    make_move(c.position, 1, move, wtm);
    if (attacked(c.position, enemy_king(c.position, wtm), wtm)) {
      c.in_check[2] = 1;
      if (ext < 0) {
        ext = 0;
        c.check_extensions++;
      }
    } else {
      c.in_check[2] = 0;
    }
    const uint64_t nodes_before = c.nodes_searched;
    int v;
    if (first) {
      v = child(c, alpha, beta, wtm, depth + ext, ply, false);
      first = false;
    } else {
      int reduction = 0;
      if (params.root_reductions && depth >= params.lmr_min_depth &&
          searched > params.lmr_min_moves + 1 && !captured_piece(move) && !promoted_piece(move) &&
          !c.in_check[1] && !c.in_check[2] && ext == -PLY) {
        reduction =
            bounded_reduction(table_reduction(depth, searched) - params.lmr_pv_less, depth + ext);
      }
      v = child(c, alpha, alpha + 1, wtm, depth + ext - reduction, ply, true);
      if (!c.abort_search && reduction > 0 && v > alpha)
        v = child(c, alpha, alpha + 1, wtm, depth + ext, ply, true);
      if (!c.abort_search && v > alpha && v < beta)
        v = child(c, alpha, beta, wtm, depth + ext, ply, false);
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
