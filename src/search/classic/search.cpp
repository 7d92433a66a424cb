// The designed root and interior search: repetition, hash and tablebase
// tests, the null move, internal iterative deepening, the extensions and
// the near-leaf reduction, principal-variation search over the phased
// selectors, and the backing up of the line.
#include "search/classic/search.h"

#include <cstdint>

#include "core/position.h"
#include "core/tables.h"
#include "core/types.h"
#include "egtb/probe.h"
#include "eval/evaluate.h"
#include "moves/attacks.h"
#include "moves/draw.h"
#include "moves/make_move.h"
#include "search/classic/next_move.h"
#include "search/classic/quiesce.h"
#include "search/hash.h"
#include "search/next_move.h"
#include "search/report.h"
#include "search/search.h"
#include "search/search_state.h"

namespace classic {
namespace {

// A move's child is searched at depth + ext: kNoExtension takes off the
// move's own ply, an extended move keeps the node's depth.
constexpr int kNoExtension = -PLY;
constexpr int kExtended = 0;
// The only move of a node is searched three quarters of a ply deeper.
constexpr int kOneReplyExtension = 45;
// Near the leaves, a move that leaves the evaluation this far below alpha
// is searched a ply shallower.
constexpr int kNearLeafMargin = 500;
constexpr int kNearLeafReduced = kNoExtension - PLY;
// The null move's child is this much shallower besides the move's own ply.
constexpr int kNullMoveReduction = 2 * PLY;
// Internal iterative deepening searches the node this much shallower.
constexpr int kShallowSearchReduction = 2 * PLY;

// The child of the move just made at ply, at depth: the quiescence search
// below one ply.
int child(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply) {
  return depth < PLY ? -classic::quiesce(c, -beta, -alpha, 1 - wtm, ply + 1)
                     : -classic::search_node(c, -beta, -alpha, 1 - wtm, depth, ply + 1, 1);
}

// A value that ends the line at ply (a draw, a mate, a table or tablebase
// result): a one-move line when it is below beta.
int terminal_value(SearchContext& c, int v, int beta, int ply, LineSource source) {
  if (v < beta) record_terminal_line(c, ply, source);
  return v;
}

// Repetition, the transposition table and the tablebases. True with *value
// when they settle the node; the table may also narrow the window and rule
// out the null move.
bool settled_before_moves(SearchContext& c, int* alpha, int* beta, int wtm, int depth, int ply,
                          int* do_null, int* value) {
  if (repetition_check(c.position, ply, wtm)) {
    *value = terminal_value(c, draw_value(c, wtm), *beta, ply, LINE_SEARCH);
    return true;
  }
  switch (probe_hash(c, ply, depth, wtm, alpha, beta)) {
    case HASH_FAILS_LOW:
      *value = *alpha;
      return true;
    case HASH_FAILS_HIGH:
      *value = *beta;
      return true;
    case HASH_EXACT_VALUE:
      *value = *alpha;
      if (*alpha < *beta) record_terminal_line(c, ply, LINE_HASH);
      return true;
    case HASH_AVOID_NULL:
      *do_null = 0;
      break;
    case HASH_MISS:
      break;
  }
  if (c.position.TotalPieces >= 4) return false;
  c.tb_probes++;
  int v;
  if (!probe_tablebase(c.position, wtm, &v)) return false;
  c.tb_hits++;
  // A stored mate counts from the tablebase position: make it this node's.
  if (v > MATE_BOUND)
    v = v - ply + 1;
  else if (v < -MATE_BOUND)
    v = v + ply - 1;
  else if (v == 0)
    v = draw_value(c, wtm);
  *value = terminal_value(c, v, *beta, ply, LINE_TABLEBASE);
  return true;
}

// The null move. True with *value when it ends the node: it fails high, or
// the search aborts (*value 0). Otherwise *mate_threat tells whether passing
// lets the opponent mate at once.
bool null_move_ends_node(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply,
                         int* value, bool* mate_threat) {
  Position& p = c.position;
  PositionStatus& status = p.position_status[ply + 1];
  status = p.position_status[ply];
  status.rule_50_moves++;
  c.current_move[ply] = 0;
  const uint64_t saved_key = p.hash_key;
  if (status.enpassant_target) {
    p.hash_key ^= enpassant_random[status.enpassant_target];
    status.enpassant_target = 0;
  }
  const int reduced = depth - PLY - kNullMoveReduction;
  const int v = reduced < PLY
                    ? -classic::quiesce(c, -beta, -alpha, 1 - wtm, ply + 1)
                    : -classic::search_node(c, -beta, -alpha, 1 - wtm, reduced, ply + 1, 0);
  p.hash_key = saved_key;
  if (c.abort_search) {
    *value = 0;
    return true;
  }
  if (v >= beta) {
    store_lower_bound(c, ply, depth, wtm, v);
    *value = v;
    return true;
  }
  *mate_threat = null_move_shows_mate_threat(v, ply);
  return false;
}

// The window of the root search as seen from ply.
bool on_root_window(const SearchContext& c, int alpha, int beta, int ply) {
  return (ply & 1) ? alpha == c.root_alpha && beta == c.root_beta
                   : alpha == -c.root_beta && beta == -c.root_alpha;
}

// Internal iterative deepening: the same node two plies shallower gives a
// move to try first. False when the search aborts.
bool find_hash_move(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply) {
  c.current_move[ply] = 0;
  const int d = depth - kShallowSearchReduction;
  auto shallow = [&](int a, int b) {
    return d < PLY ? classic::quiesce(c, a, b, wtm, ply)
                   : classic::search_node(c, a, b, wtm, d, ply, 1);
  };
  int v = shallow(alpha, beta);
  if (c.abort_search) return false;
  int low = alpha;
  if (v <= alpha) {
    low = -MATE;
    c.current_move[ply] = 0;
    v = shallow(low, beta);
    if (c.abort_search) return false;
  }
  // A fail high leaves its cut move in current_move (0 when no move cut)
  // and pv[ply] as some other node at this ply wrote it: only a value
  // inside the window comes with a line of this position.
  if (v >= beta)
    c.hash_move[ply] = c.current_move[ply];
  else if (v > low && c.pv[ply].last_ply >= ply)
    c.hash_move[ply] = c.pv[ply].moves[ply];
  c.next_status[ply].phase = kHashMove;
  c.move_list_end[ply] = c.move_list_end[ply - 1];
  return true;
}

// A recapture on the square just captured on, of a piece of the same value
// or of a promoted pawn, unless the move before was itself extended so.
bool recapture_extends(const SearchContext& c, Move move, int ply) {
  const Move previous = c.current_move[ply - 1];
  return captured_piece(move) && captured_piece(previous) &&
         to_square(move) == to_square(previous) &&
         (search_piece_value[captured_piece(move)] ==
              search_piece_value[captured_piece(previous)] ||
          promoted_piece(previous)) &&
         !c.recapture_extended[ply - 1];
}

// The pawn-push extension of a move not extended yet.
int with_pawn_push_extension(SearchContext& c, Move move, int wtm, int ext) {
  if (ext >= 0 || !pawn_push_extends(c, move, wtm)) return ext;
  c.passed_pawn_extensions++;
  return kExtended;
}

// The extensions decided before the move at ply is made: every move of a
// node under a mate threat, a recapture, a pawn push.
int extension_before_move(SearchContext& c, Move move, int wtm, int ply, bool mate_threat) {
  c.recapture_extended[ply] = 0;
  int ext = mate_threat ? kExtended : kNoExtension;
  if (ext < 0 && recapture_extends(c, move, ply)) {
    ext = kExtended;
    c.recapture_extended[ply] = 1;
    c.recapture_extensions++;
  }
  return with_pawn_push_extension(c, move, wtm, ext);
}

// After the move at ply is made: in_check of the child, and the check
// extension.
int with_check_extension(SearchContext& c, int ext, int wtm, int ply) {
  if (!attacked(c.position, enemy_king(c.position, wtm), wtm)) {
    c.in_check[ply + 1] = 0;
    return ext;
  }
  c.in_check[ply + 1] = 1;
  if (ext >= 0) return ext;
  c.check_extensions++;
  return kExtended;
}

// Two to three plies from the leaves, a plain move of a node not in check
// that leaves the evaluation more than the margin below alpha.
bool near_leaf_reduces(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply,
                       int ext) {
  if (depth < 2 * PLY || depth >= 3 * PLY || c.in_check[ply] || ext != kNoExtension ||
      ply > c.iteration_depth)
    return false;
  const int e = evaluate(c.position, c.evaluation, ply + 1, 1 - wtm, -beta - kNearLeafMargin - 1,
                         kNearLeafMargin + 1 - alpha);
  return kNearLeafMargin - e < alpha;
}

// Principal-variation search of the move just made at ply, its child at
// depth: the first move with the full window, a later one with a null
// window first and again with the full window when it lands inside.
int search_move(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply, bool first) {
  if (first) return child(c, alpha, beta, wtm, depth, ply);
  int v = child(c, alpha, alpha + 1, wtm, depth, ply);
  if (!c.abort_search && v > alpha && v < beta) v = child(c, alpha, beta, wtm, depth, ply);
  return v;
}

// The move just made at ply failed high with v: the history and killers
// learn it, the table keeps the bound.
int cut_off(SearchContext& c, Move move, int ply, int depth, int wtm, int v) {
  record_good_move(c, move, ply, depth, wtm);
  unmake_move(c.position, ply, move, wtm);
  store_lower_bound(c, ply, depth, wtm, v);
  return v;
}

}  // namespace

int search_node(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply, int do_null) {
  if (ply > MAX_SEARCH_PLY) return beta;
  if (node_clock_check(c, ply)) return 0;
  int value;
  if (settled_before_moves(c, &alpha, &beta, wtm, depth, ply, &do_null, &value)) return value;

  c.in_check[ply + 1] = 0;
  c.recapture_extended[ply + 1] = 0;
  const int entry_alpha = alpha;
  c.move_list_end[ply] = c.move_list_end[ply - 1];
  c.killer_count1[ply + 1] = c.killer_count2[ply + 1] = 0;

  bool mate_threat = false;
  const int own_pieces = wtm ? c.position.white_pieces : c.position.black_pieces;
  if (do_null && !c.in_check[ply] && own_pieces > 2 &&
      null_move_ends_node(c, alpha, beta, wtm, depth, ply, &value, &mate_threat))
    return value;

  c.next_status[ply].phase = kHashMove;
  if (c.hash_move[ply] == 0 && depth > kShallowSearchReduction &&
      on_root_window(c, alpha, beta, ply) && !find_hash_move(c, alpha, beta, wtm, depth, ply))
    return 0;

  bool first = true;
  for (;;) {
    const int phase =
        c.in_check[ply] ? classic::next_evasion(c, ply, wtm) : classic::next_move(c, ply, wtm);
    if (!phase) break;
    const Move move = c.current_move[ply];
    int ext = extension_before_move(c, move, wtm, ply, mate_threat);
    make_move(c.position, ply, move, wtm);
    prefetch_hash_entries(c.transposition_table, 1 - wtm, c.position.hash_key);
    // Evasions are legal; any other move may leave the king attacked.
    if (!c.in_check[ply] && attacked(c.position, own_king(c.position, wtm), 1 - wtm)) {
      unmake_move(c.position, ply, move, wtm);
      continue;
    }
    ext = with_check_extension(c, ext, wtm, ply);
    if (near_leaf_reduces(c, alpha, beta, wtm, depth, ply, ext)) ext = kNearLeafReduced;
    // The only reply: in check every evasion is generated before the first
    // is searched; otherwise the list holds what was generated so far.
    if (first && c.move_list_end[ply] - c.move_list_end[ply - 1] == 1) {
      c.one_reply_extensions++;
      if (ext < 0) ext += kOneReplyExtension;
    }
    const int v = search_move(c, alpha, beta, wtm, depth + ext, ply, first);
    first = false;
    if (c.abort_search) {
      unmake_move(c.position, ply, move, wtm);
      return 0;
    }
    if (v > alpha) {
      if (v >= beta) return cut_off(c, move, ply, depth, wtm, v);
      alpha = v;
    }
    unmake_move(c.position, ply, move, wtm);
  }

  // No legal move: mated or stalemated.
  if (first) {
    int v =
        attacked(c.position, own_king(c.position, wtm), 1 - wtm) ? ply - MATE : draw_value(c, wtm);
    if (v < alpha) v = alpha;
    if (v > beta) v = beta;
    return terminal_value(c, v, beta, ply, LINE_SEARCH);
  }
  if (alpha != entry_alpha) {
    back_up_line(c, ply);
    record_good_move(c, c.pv[ply].moves[ply], ply, depth, wtm);
  }
  store_hash(c, ply, depth, wtm, alpha, entry_alpha);
  if (c.position.position_status[ply].rule_50_moves >= 100)
    return terminal_value(c, draw_value(c, wtm), beta, ply, LINE_SEARCH);
  return alpha;
}

int search_root(SearchContext& c, int alpha, int beta, int wtm, int depth) {
  constexpr int ply = 1;
  c.in_check[ply + 1] = 0;
  c.recapture_extended[ply + 1] = 0;
  const int entry_alpha = alpha;
  // Enters the root position in the repetition list.
  repetition_check(c.position, ply, wtm);
  c.in_check[ply] = attacked(c.position, own_king(c.position, wtm), 1 - wtm) ? 1 : 0;
  c.killer_count1[ply + 1] = c.killer_count2[ply + 1] = 0;

  // The root list holds legal moves only, and nothing recaptures at the
  // root.
  bool first = true;
  while (next_root_move(c, wtm)) {
    const Move move = c.current_move[ply];
    c.recapture_extended[ply] = 0;
    int ext = with_pawn_push_extension(c, move, wtm, kNoExtension);
    make_move(c.position, ply, move, wtm);
    ext = with_check_extension(c, ext, wtm, ply);
    const uint64_t nodes_before = c.nodes_searched;
    const int v = search_move(c, alpha, beta, wtm, depth + ext, ply, first);
    first = false;
    if (c.abort_search) {
      unmake_move(c.position, ply, move, wtm);
      return alpha;
    }
    if (c.root_move_index >= 0 && c.root_move_index < ROOT_MOVES)
      c.root_move_nodes[c.root_move_index] = c.nodes_searched - nodes_before;
    if (v > alpha) {
      show_pv(c, v, beta);
      if (v >= beta) return cut_off(c, move, ply, depth, wtm, v);
      alpha = v;
      c.root_value = v;
    }
    unmake_move(c.position, ply, move, wtm);
  }

  // No move searched: the root line is empty. (The report of a new best
  // line needs a root move on the board, so none is printed here.)
  if (first) {
    const int v = c.in_check[ply] ? MATED_AT_ROOT : draw_value(c, wtm);
    if (alpha <= v && v < beta) {
      c.pv[ply].last_ply = 0;
      c.pv[ply].source = LINE_SEARCH;
    }
    return v;
  }
  // The best root move's line, which its child at ply 2 stored with the
  // root move.
  if (alpha != entry_alpha) {
    const PvLine& line = c.pv[ply + 1];
    for (int i = ply; i <= line.last_ply; i++) c.pv[ply].moves[i] = line.moves[i];
    c.pv[ply].source = line.source;
    c.pv[ply].last_ply = line.last_ply;
    c.pv[ply].iteration = line.iteration;
    record_good_move(c, c.pv[ply].moves[ply], ply, depth, wtm);
  }
  store_hash(c, ply, depth, wtm, alpha, entry_alpha);
  return alpha;
}

}  // namespace classic
