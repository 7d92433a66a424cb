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
#include "search/hash.h"
#include "search/next_move.h"
#include "search/quiesce.h"
#include "search/report.h"
#include "search/search_state.h"
#include "search/time_control.h"

namespace {

int (*input_waiting_check)() = nullptr;
void (*input_process)(int) = nullptr;

// Squares of ranks 2 and 7, for the pawn-push extension.
bool seventh_rank_square(int square) {
  return (square >= 8 && square <= 15) || (square >= 48 && square <= 55);
}

// A one-move line at ply: the move that led here, nothing below it.
void record_terminal_line(int ply, int source) {
  PvLine& line = pv[ply];
  line.moves[ply - 1] = current_move[ply - 1];
  line.last_ply = uint8_t(ply - 1);
  line.source = uint8_t(source);
  line.iteration = uint8_t(iteration_depth);
}

int own_king(int wtm) { return wtm ? position.white_king : position.black_king; }
int enemy_king(int wtm) { return wtm ? position.black_king : position.white_king; }

// The pawn-push extension: a pawn advancing to ranks 6 to 8 (3 to 1 for
// Black) with no enemy pawn able to stop it, or to the seventh or second
// rank, without losing material, while the mover is not far ahead.
bool pawn_push_extends(Move move, int wtm) {
  if (moving_piece(move) != PAWN) return false;
  const Position& p = position;
  if (wtm ? p.material_evaluation >= 5000 : p.material_evaluation <= -5000) return false;
  const int to = to_square(move);
  const bool passed = wtm ? to >= 40 && p.black_pieces < 16 && !(p.b_pawn & w_passed_mask[to])
                          : to < 24 && p.white_pieces < 16 && !(p.w_pawn & b_passed_mask[to]);
  if (!passed && !seventh_rank_square(to)) return false;
  return static_exchange(position, from_square(move), to, wtm) >= 0;
}

// The child at ply + 1: the quiescence search below one ply of depth.
int child(int alpha, int beta, int wtm, int depth, int ply) {
  return depth < PLY ? -quiesce(-beta, -alpha, 1 - wtm, ply + 1)
                     : -search_node(-beta, -alpha, 1 - wtm, depth, ply + 1, 1);
}

}  // namespace

void register_search_input(int (*check)(), void (*process)(int ply)) {
  input_waiting_check = check;
  input_process = process;
}

int draw_value(int wtm) {
  return wtm == evaluation.root_wtm ? draw_score(evaluation) : -draw_score(evaluation);
}

bool null_move_shows_mate_threat(int v, int ply) { return v == ply + 2 - MATE; }

int search_node(int alpha, int beta, int wtm, int depth, int ply, int do_null) {
  if (ply > MAX_SEARCH_PLY) return beta;

  // The clock and the input, every few thousand nodes.
  nodes_searched++;
  if (--next_time_check <= 0) {
    next_time_check = nodes_between_time_checks;
    if (input_waiting_check && input_waiting_check() && input_process) input_process(ply);
    time_abort += time_check(0);
    if (time_abort) {
      abort_search = 1;
      return 0;
    }
  }

  if (repetition_check(position, ply, wtm)) {
    const int v = draw_value(wtm);
    if (v < beta) record_terminal_line(ply, 0);
    return v;
  }

  switch (probe_hash(transposition_table, ply, depth, wtm, &alpha, &beta)) {
    case 1:
      return alpha;
    case 2:
      return beta;
    case 3:
      if (alpha < beta) record_terminal_line(ply, 1);
      return alpha;
    case 4:
      do_null = 0;
      break;
    default:
      break;
  }

  if (position.TotalPieces < 4) {
    tb_probes++;
    int v;
    if (probe_tablebase(ply, wtm, &v)) {
      tb_hits++;
      if (v > MATE_BOUND)
        v = v - ply + 1;
      else if (v < -MATE_BOUND)
        v = v + ply - 1;
      else if (v == 0)
        v = draw_value(wtm);
      if (v < beta) record_terminal_line(ply, 2);
      return v;
    }
  }

  in_check[ply + 1] = 0;
  recapture_extended[ply + 1] = 0;
  const int entry_alpha = alpha;
  move_list_end[ply] = move_list_end[ply - 1];
  killer_count1[ply + 1] = killer_count2[ply + 1] = 0;
  bool mate_threat = false;
  bool first = true;

  // Null move: two plies of reduction besides the move itself.
  const int own_pieces = wtm ? position.white_pieces : position.black_pieces;
  if (do_null && !in_check[ply] && own_pieces > 2) {
    position.position_status[ply + 1] = position.position_status[ply];
    position.position_status[ply + 1].rule_50_moves++;
    current_move[ply] = 0;
    const uint64_t saved_key = position.hash_key;
    if (position.position_status[ply + 1].enpassant_target) {
      position.hash_key ^= enpassant_random[position.position_status[ply + 1].enpassant_target];
      position.position_status[ply + 1].enpassant_target = 0;
    }
    const int reduced = depth - 3 * PLY;
    const int v = reduced < PLY ? -quiesce(-beta, -alpha, 1 - wtm, ply + 1)
                                : -search_node(-beta, -alpha, 1 - wtm, reduced, ply + 1, 0);
    position.hash_key = saved_key;
    if (abort_search) return 0;
    if (v >= beta) {
      store_lower_bound(transposition_table, ply, depth, wtm, v);
      return v;
    }
    mate_threat = null_move_shows_mate_threat(v, ply);
  }

  // Internal iterative deepening on the principal variation.
  next_status[ply].phase = 1;
  const bool root_window = (ply & 1) ? alpha == root_alpha && beta == root_beta
                                     : alpha == -root_beta && beta == -root_alpha;
  if (hash_move[ply] == 0 && depth > 2 * PLY && root_window) {
    current_move[ply] = 0;
    const int d = depth - 2 * PLY;
    auto shallow = [&](int a, int b) {
      return d < PLY ? quiesce(a, b, wtm, ply) : search_node(a, b, wtm, d, ply, 1);
    };
    int v = shallow(alpha, beta);
    if (abort_search) return 0;
    if (v >= beta) hash_move[ply] = current_move[ply];
    if (v > alpha && v < beta && pv[ply].last_ply >= ply) hash_move[ply] = pv[ply].moves[ply];
    if (v <= alpha) {
      v = shallow(-MATE, beta);
      if (abort_search) return 0;
      if (pv[ply].last_ply >= ply) hash_move[ply] = pv[ply].moves[ply];
    }
    next_status[ply].phase = 1;
    move_list_end[ply] = move_list_end[ply - 1];
  }

  for (;;) {
    if (!(in_check[ply] ? next_evasion(ply, wtm) : next_move(ply, wtm))) break;
    const Move move = current_move[ply];
    recapture_extended[ply] = 0;
    int ext = mate_threat ? 0 : -PLY;

    const Move previous = current_move[ply - 1];
    if (ext < 0 && captured_piece(move) && captured_piece(previous) &&
        to_square(move) == to_square(previous) &&
        (search_piece_value[captured_piece(move)] == search_piece_value[captured_piece(previous)] ||
         promoted_piece(previous)) &&
        !recapture_extended[ply - 1]) {
      ext = 0;
      recapture_extended[ply] = 1;
      recapture_extensions++;
    }
    if (ext < 0 && pawn_push_extends(move, wtm)) {
      ext = 0;
      passed_pawn_extensions++;
    }

    make_move(position, ply, move, wtm);
    if (!in_check[ply] && attacked(position, own_king(wtm), 1 - wtm)) {
      unmake_move(position, ply, move, wtm);
      continue;
    }
    if (attacked(position, enemy_king(wtm), wtm)) {
      in_check[ply + 1] = 1;
      if (ext < 0) {
        ext = 0;
        check_extensions++;
      }
    } else {
      in_check[ply + 1] = 0;
    }
    if (depth >= 2 * PLY && depth < 3 * PLY && !in_check[ply] && ext == -PLY &&
        ply <= iteration_depth) {
      const int e = evaluate(position, evaluation, ply + 1, 1 - wtm, -beta - 501, 501 - alpha);
      if (500 - e < alpha) ext = -2 * PLY;
    }

    int v;
    if (first) {
      if (move_list_end[ply] - move_list_end[ply - 1] == 1) {
        one_reply_extensions++;
        if (ext < 0) ext += 45;
      }
      v = child(alpha, beta, wtm, depth + ext, ply);
      first = false;
    } else {
      v = child(alpha, alpha + 1, wtm, depth + ext, ply);
      if (!abort_search && v > alpha && v < beta) v = child(alpha, beta, wtm, depth + ext, ply);
    }
    if (abort_search) {
      unmake_move(position, ply, move, wtm);
      return 0;
    }
    if (v > alpha) {
      if (v >= beta) {
        record_good_move(move, ply, depth, wtm);
        unmake_move(position, ply, move, wtm);
        store_lower_bound(transposition_table, ply, depth, wtm, v);
        return v;
      }
      alpha = v;
    }
    unmake_move(position, ply, move, wtm);
  }

  if (first) {
    int v = attacked(position, own_king(wtm), 1 - wtm) ? ply - MATE : draw_value(wtm);
    if (v < alpha) v = alpha;
    if (v > beta) v = beta;
    if (v < beta) record_terminal_line(ply, 0);
    return v;
  }
  if (alpha != entry_alpha) {
    back_up_line(ply);
    record_good_move(pv[ply].moves[ply], ply, depth, wtm);
  }
  store_hash(transposition_table, ply, depth, wtm, alpha, entry_alpha);
  if (position.position_status[ply].rule_50_moves >= 100) {
    const int v = draw_value(wtm);
    if (v < beta) record_terminal_line(ply, 0);
    return v;
  }
  return alpha;
}

int search_root(int alpha, int beta, int wtm, int depth, int ply) {
  in_check[2] = 0;
  recapture_extended[2] = 0;
  bool first = true;
  const int entry_alpha = alpha;
  repetition_check(position, 1, wtm);
  in_check[1] = attacked(position, own_king(wtm), 1 - wtm) ? 1 : 0;
  killer_count1[2] = killer_count2[2] = 0;

  while (next_root_move(wtm)) {
    const Move move = current_move[1];
    int ext = -PLY;
    recapture_extended[1] = 0;
    if (pawn_push_extends(move, wtm)) {
      ext = 0;
      passed_pawn_extensions++;
    }
    make_move(position, 1, move, wtm);
    if (attacked(position, enemy_king(wtm), wtm)) {
      in_check[2] = 1;
      if (ext < 0) {
        ext = 0;
        check_extensions++;
      }
    } else {
      in_check[2] = 0;
    }
    const uint64_t nodes_before = nodes_searched;
    int v;
    if (first) {
      v = child(alpha, beta, wtm, depth + ext, ply);
      first = false;
    } else {
      v = child(alpha, alpha + 1, wtm, depth + ext, ply);
      if (!abort_search && v > alpha && v < beta) v = child(alpha, beta, wtm, depth + ext, ply);
    }
    if (abort_search) {
      unmake_move(position, 1, move, wtm);
      return alpha;
    }
    if (root_move_index >= 0 && root_move_index < ROOT_MOVES)
      root_move_nodes[root_move_index] = nodes_searched - nodes_before;
    if (v > alpha) {
      show_pv(v, beta);
      if (v >= beta) {
        record_good_move(move, 1, depth, wtm);
        unmake_move(position, 1, move, wtm);
        store_lower_bound(transposition_table, 1, depth, wtm, v);
        return v;
      }
      alpha = v;
      root_value = v;
    }
    unmake_move(position, 1, move, wtm);
  }

  // No move searched: the root line is empty. (The report of a new best
  // line needs a root move on the board, so none is printed here.)
  if (first) {
    const int v = in_check[1] ? MATED_AT_ROOT : draw_value(wtm);
    if (alpha <= v && v < beta) {
      pv[1].last_ply = 0;
      pv[1].source = 0;
    }
    return v;
  }
  if (alpha != entry_alpha) {
    const PvLine& line = pv[2];
    for (int i = 1; i <= line.last_ply; i++) pv[1].moves[i] = line.moves[i];
    pv[1].source = line.source;
    pv[1].last_ply = line.last_ply;
    pv[1].iteration = line.iteration;
    record_good_move(pv[1].moves[1], 1, depth, wtm);
  }
  store_hash(transposition_table, 1, depth, wtm, alpha, entry_alpha);
  return alpha;
}
