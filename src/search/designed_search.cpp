// The designed search as the classic style's entry point runs it until that
// style has a searcher of its own: the interior search with its extensions,
// the null move and internal iterative deepening, the phased selectors and
// the quiescence search.
#include <cstdio>

#include "core/position.h"
#include "egtb/probe.h"
#include "eval/evaluate.h"
#include "moves/attacks.h"
#include "moves/draw.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/next_move.h"
#include "search/quiesce.h"
#include "search/report.h"
#include "search/search.h"
#include "search/search_state.h"

namespace {

// The phase numbers appear in messages.
constexpr int kHashMove = 1;
constexpr int kGenerateCaptures = 2;
constexpr int kGoodCaptures = 3;
constexpr int kKiller1 = 4;
constexpr int kKiller2 = 5;
constexpr int kGenerateRest = 6;
// Used in next_evasion alone; next_move goes from the hash move to kGenerateCaptures and reports
// this number as a bad phase.
constexpr int kEvasionsToSort = 7;
constexpr int kFirstHistoryMove = 8;
constexpr int kMoreHistoryMoves = 9;
constexpr int kRemainingMoves = 10;

// Score of a hash move found among generated moves: last in the sort.
constexpr int kSearchedHashMove = -999999;

inline bool same_move(Move a, Move b) { return move_identity(a) == move_identity(b); }

inline int* history_of(SearchContext& c, int wtm) {
  return wtm ? c.history_white : c.history_black;
}

// Captures (and evasions) ordered by the victim's surplus over the attacker
// when the attacker is cheaper, otherwise by the exchange on the square.
int capture_score(SearchContext& c, Move m, int wtm) {
  // A mover worth 100 that takes a victim worth 500 scores 400 without an exchange search. An
  // equal or dearer mover is left to static_exchange, whose result can be negative for a losing
  // capture.
  int mover = search_piece_value[moving_piece(m)];
  int victim = search_piece_value[captured_piece(m)];
  if (mover < victim) return victim - mover;
  return static_exchange(c.position, from_square(m), to_square(m), wtm);
}

// The candidate with the greatest positive history value, first on ties;
// nullptr when no move has a positive value.
Move* best_history_move(Move* begin, Move* end, const int* history) {
  Move* best = nullptr;
  int best_value = 0;
  for (Move* m = begin; m < end; m++) {
    // A zero entry is a move already handed out or struck from the list. The low 12 bits of a move
    // index the history, so moves that agree in them share one count.
    if (*m && history[*m & 0xfff] > best_value) {
      best = m;
      best_value = history[*m & 0xfff];
    }
  }
  return best;
}

// Zeroing the entry instead of closing the gap keeps the other moves in place, so later phases can
// rescan the list from its start and skip the holes.
inline void hand_out(SearchContext& c, Move* entry, int ply) {
  c.current_move[ply] = *entry;
  *entry = 0;
}

// Phase 10: every move still in the list, in list order.
int next_remaining_move(SearchContext& c, int ply) {
  NextStatus& status = c.next_status[ply];
  while (status.next < c.move_list_end[ply] && *status.next == 0) status.next++;
  if (status.next >= c.move_list_end[ply]) return 0;
  hand_out(c, status.next++, ply);
  return kRemainingMoves;
}

inline bool in_list(const Move* begin, const Move* end, Move move) {
  for (const Move* m = begin; m < end; m++) {
    if (same_move(*m, move)) return true;
  }
  return false;
}

// Returns the phase that supplied the move, with the move itself in current_move[ply], or 0 when
// none is left. The caller sets the phase to kHashMove before the first call; a phase with nothing
// to offer advances the phase and goes round the loop again.
int next_move(SearchContext& c, int ply, int wtm) {
  NextStatus& status = c.next_status[ply];
  // The lists of all plies lie end to end: this one starts where that of the ply above ends, so
  // move_list_end[ply - 1] must stay unchanged while this node is searched.
  Move* const start = c.move_list_end[ply - 1];
  for (;;) {
    switch (status.phase) {
      case kHashMove:
        status.phase = kGenerateCaptures;
        if (c.hash_move[ply]) {
          c.current_move[ply] = c.hash_move[ply];
          // The hash move is tried before anything is generated, which saves the generation if it
          // cuts off. It comes from the table and not from a generator, hence the test against
          // this position.
          if (valid_move(c.position, ply, wtm, c.hash_move[ply])) return kHashMove;
          console_print(1, "bad move from hash table, ply=%d\n", ply);
        }
        break;

      case kGenerateCaptures: {
        status.phase = kGoodCaptures;
        c.move_list_end[ply] = generate_captures(c.position, ply, wtm, start);
        status.remaining = 0;
        const int count = int(c.move_list_end[ply] - start);
        for (int i = 0; i < count; i++) {
          if (c.hash_move[ply] && same_move(start[i], c.hash_move[ply])) {
            c.sort_value[i] = kSearchedHashMove;
            start[i] = 0;
            // The hash move has been tried and is now struck from the list; clearing it here also
            // spares the later captures the comparison.
            c.hash_move[ply] = 0;
            continue;
          }
          c.sort_value[i] = capture_score(c, start[i], wtm);
          // Counts the captures that do not lose material. After the sort they stand at the front,
          // so this count alone separates them from the losing ones, which stay in the list for
          // the later phases.
          if (c.sort_value[i] >= 0) status.remaining++;
        }
        sort_moves(start, c.sort_value, count);
        status.next = start;
        break;
      }

      case kGoodCaptures:
        if (status.remaining > 0) {
          hand_out(c, status.next++, ply);
          // With two good captures the second call brings the count to 0 and moves the phase on,
          // so the third call starts at the killers.
          if (--status.remaining == 0) status.phase = kKiller1;
          return kGoodCaptures;
        }
        status.phase = kKiller1;
        break;

      case kKiller1:
        status.phase = kKiller2;
        // The killers are also tried before the quiet moves exist. With no hash move and an empty
        // killer both sides are 0, and the comparison skips the killer.
        if (!same_move(c.killer_move1[ply], c.hash_move[ply]) &&
            valid_move(c.position, ply, wtm, c.killer_move1[ply])) {
          c.current_move[ply] = c.killer_move1[ply];
          return kKiller1;
        }
        break;

      case kKiller2:
        status.phase = kGenerateRest;
        if (!same_move(c.killer_move2[ply], c.hash_move[ply]) &&
            valid_move(c.position, ply, wtm, c.killer_move2[ply])) {
          c.current_move[ply] = c.killer_move2[ply];
          return kKiller2;
        }
        break;

      case kGenerateRest:
        // The quiet moves are appended behind the captures, so the losing captures still in the
        // list come before them in list order.
        c.move_list_end[ply] = generate_noncaptures(c.position, ply, wtm, c.move_list_end[ply]);
        status.phase = kFirstHistoryMove;
        break;

      case kFirstHistoryMove: {
        // From here on remaining counts the history moves handed out, this first one included.
        status.remaining = 1;
        status.phase = kMoreHistoryMoves;
        // The killers were handed out without being taken from the list, and so was a hash move
        // that is no capture. They are struck here so that none is searched twice.
        for (Move* m = start; m < c.move_list_end[ply]; m++) {
          if (*m && (same_move(*m, c.hash_move[ply]) || same_move(*m, c.killer_move1[ply]) ||
                     same_move(*m, c.killer_move2[ply])))
            *m = 0;
        }
        Move* best = best_history_move(start, c.move_list_end[ply], history_of(c, wtm));
        if (best) {
          hand_out(c, best, ply);
          return kFirstHistoryMove;
        }
        status.phase = kRemainingMoves;
        // Back to the start of the list, because the history moves were picked from anywhere in it
        // and left holes.
        status.next = start;
        break;
      }

      case kMoreHistoryMoves: {
        Move* best = best_history_move(start, c.move_list_end[ply], history_of(c, wtm));
        if (best) {
          hand_out(c, best, ply);
          // The count goes 2, 3, 4 for the second, third and fourth history move, and 4 ends the
          // phase: at most four moves are chosen by history before the rest follow in list order.
          if (++status.remaining > 3) {
            status.phase = kRemainingMoves;
            status.next = start;
          }
          return kMoreHistoryMoves;
        }
        status.phase = kRemainingMoves;
        status.next = start;
        break;
      }

      case kRemainingMoves:
        return next_remaining_move(c, ply);

      default:
        console_print(0, "oops!  next_status.phase is bad! [normal %d]\n", status.phase);
        return 0;
    }
  }
}

// The counterpart of next_move for a side in check, with the same return values. All evasions are
// generated on the first call, and after the hash move they come in one sorted sequence without
// killer or history phases.
int next_evasion(SearchContext& c, int ply, int wtm) {
  NextStatus& status = c.next_status[ply];
  Move* const start = c.move_list_end[ply - 1];
  switch (status.phase) {
    case kHashMove:
      c.move_list_end[ply] = generate_evasions(c.position, ply, wtm, start);
      if (c.hash_move[ply]) {
        c.current_move[ply] = c.hash_move[ply];
        // Matters when the hash move is accepted: the next call then enters at the sort and does
        // not generate again.
        status.phase = kEvasionsToSort;
        // Only a legal evasion may be searched: the search does not test
        // moves made in check, so the hash move must also be in the list.
        if (valid_move(c.position, ply, wtm, c.hash_move[ply]) &&
            in_list(start, c.move_list_end[ply], c.hash_move[ply]))
          return kHashMove;
        console_print(1, "bad move from hash table, ply=%d\n", ply);
      }
      [[fallthrough]];

    case kEvasionsToSort: {
      status.phase = kRemainingMoves;
      const int count = int(c.move_list_end[ply] - start);
      for (int i = 0; i < count; i++) {
        if (c.hash_move[ply] && same_move(start[i], c.hash_move[ply])) {
          c.sort_value[i] = kSearchedHashMove;
          start[i] = 0;
        } else {
          c.sort_value[i] = capture_score(c, start[i], wtm);
        }
      }
      sort_moves(start, c.sort_value, count);
      status.next = start;
      [[fallthrough]];
    }

    case kRemainingMoves:
      return next_remaining_move(c, ply);

    default:
      std::printf("oops!  next_status.phase is bad! [evasion %d]\n", status.phase);
      return 0;
  }
}

// Searches captures until the position is quiet and returns a value of at least beta on a cutoff,
// otherwise alpha. It does not look at the clock itself; it counts next_time_check down and leaves
// the test to search_node.
int quiesce(SearchContext& c, int alpha, int beta, int wtm, int ply) {
  if (ply > MAX_SEARCH_PLY) return beta;
  c.nodes_searched++;
  c.next_time_check--;
  c.move_list_end[ply] = c.move_list_end[ply - 1];
  const int entry_alpha = alpha;

  // Stand pat.
  int v = evaluate(c.position, c.evaluation, ply, wtm, alpha, beta);
  if (v > alpha) {
    if (v >= beta) return v;
    alpha = v;
    PvLine& staged = c.pv[ply + 1];
    // Standing pat makes no move at this ply, so the line ends one ply earlier.
    staged.last_ply = uint8_t(ply - 1);
    staged.source = LINE_SEARCH;
    staged.iteration = uint8_t(c.iteration_depth);
  }

  Move* const begin = c.move_list_end[ply - 1];
  Move* const end = generate_captures(c.position, ply, wtm, begin);
  c.move_list_end[ply] = end;

  // Filter and score, keeping the retained moves at the front.
  const int material = wtm ? c.position.material_evaluation : -c.position.material_evaluation;
  // The least gain a capture needs to come within 500 of alpha. With alpha 100 and material -600
  // delta is 200, and a capture that wins less is skipped.
  const int delta = alpha - material - 500;
  int kept = 0;
  for (Move* m = begin; m < end; m++) {
    const Move move = *m;
    const int captured = search_piece_value[captured_piece(move)];
    const int gain = captured + search_piece_value[promoted_piece(move)];
    if (gain < delta) continue;
    // The king can be taken, so the move before was illegal. Returning beta gives the caller its
    // own alpha after the negation, and the illegal move changes nothing there.
    if (captured_piece(move) == KING) return beta;
    const int moving = search_piece_value[moving_piece(move)];
    int score;
    if (moving < captured) {
      score = captured;
    } else if (moving > captured || delta > 0) {
      score = static_exchange(c.position, from_square(move), to_square(move), wtm);
      if (score < 0) continue;
    } else {
      score = captured;
    }
    // sort_value has room for SORT_SIZE scores; captures beyond that are not searched.
    if (kept >= SORT_SIZE) break;
    // Writing in place is possible because kept never runs ahead of the move being read.
    begin[kept] = move;
    c.sort_value[kept] = score;
    kept++;
  }
  c.move_list_end[ply] = begin + kept;

  sort_moves(begin, c.sort_value, kept);

  for (int i = 0; i < kept; i++) {
    const Move move = begin[i];
    c.current_move[ply] = move;
    make_move(c.position, ply, move, wtm);
    v = -quiesce(c, -beta, -alpha, 1 - wtm, ply + 1);
    unmake_move(c.position, ply, move, wtm);
    if (v > alpha) {
      if (v >= beta) return v;
      alpha = v;
    }
  }
  // With alpha unchanged there is no line to back up; pv[ply + 1] may belong to another position.
  if (alpha == entry_alpha) return alpha;
  back_up_line(c, ply);
  return alpha;
}

// Declared ahead because child and search_node call each other.
int search_node(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply, int do_null);

// The child at ply + 1: the quiescence search below one ply of depth.
int child(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply) {
  // depth is what remains after the move has been paid for. The window is negated and swapped for
  // the other side, and the value negated back.
  return depth < PLY ? -quiesce(c, -beta, -alpha, 1 - wtm, ply + 1)
                     : -search_node(c, -beta, -alpha, 1 - wtm, depth, ply + 1, 1);
}

// The tests that can settle the node without a move come first: clock, repetition, hash table,
// tablebase, then the null move. After an abort the value 0 means nothing, so each caller looks at
// abort_search before using it.
int search_node(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply, int do_null) {
  if (ply > MAX_SEARCH_PLY) return beta;

  if (node_clock_check(c, ply)) return 0;

  // Comes before the hash probe because a repetition depends on the path to the position, which a
  // table entry does not describe.
  if (repetition_check(c.position, ply, wtm)) {
    const int v = draw_value(c, wtm);
    if (v < beta) record_terminal_line(c, ply, LINE_SEARCH);
    return v;
  }

  // The probe writes its value through the pointers: a fail low leaves it in alpha, a fail high in
  // beta, an exact value in alpha. The returns below therefore hand back the stored value, not the
  // bound passed in. It also sets hash_move[ply].
  switch (probe_hash(c, ply, depth, wtm, &alpha, &beta)) {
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

  if (c.position.TotalPieces < 4) {
    c.tb_probes++;
    int v;
    if (probe_tablebase(c.position, wtm, &v)) {
      c.tb_hits++;
      // Turns a mate distance counted from this position into one counted from the root: at ply 5
      // a win loses 4 points and a loss gains 4, so nearer mates weigh more. A drawn result takes
      // the current draw score.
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

  // The null move below makes no call that would set these for the child, so they must not keep
  // what a sibling left.
  c.in_check[ply + 1] = 0;
  c.recapture_extended[ply + 1] = 0;
  const int entry_alpha = alpha;
  c.move_list_end[ply] = c.move_list_end[ply - 1];
  c.killer_count1[ply + 1] = c.killer_count2[ply + 1] = 0;
  bool mate_threat = false;
  bool first = true;

  // Null move: two plies of reduction besides the move itself.
  const int own_pieces = wtm ? c.position.white_pieces : c.position.black_pieces;
  // A side in check cannot pass, and with few pieces left passing may be better than any real
  // move, which would make the cutoff misleading.
  if (do_null && !c.in_check[ply] && own_pieces > 2) {
    // The pass touches no piece: the status of the next ply is a copy of this one with the
    // fifty-move count advanced. The right to capture en passant lapses, so it leaves both the
    // status and the key.
    c.position.position_status[ply + 1] = c.position.position_status[ply];
    c.position.position_status[ply + 1].rule_50_moves++;
    // No move was made: the child finds no capture to answer, and store_lower_bound, which takes
    // its move from here, stores none.
    c.current_move[ply] = 0;
    const uint64_t saved_key = c.position.hash_key;
    if (c.position.position_status[ply + 1].enpassant_target) {
      c.position.hash_key ^= enpassant_random[c.position.position_status[ply + 1].enpassant_target];
      c.position.position_status[ply + 1].enpassant_target = 0;
    }
    // At a depth of 5 plies the reply is searched to 2. The last argument 0 keeps the child from
    // passing in turn.
    const int reduced = depth - 3 * PLY;
    int v = reduced < PLY ? -quiesce(c, -beta, -alpha, 1 - wtm, ply + 1)
                          : -search_node(c, -beta, -alpha, 1 - wtm, reduced, ply + 1, 0);
    // Restored before the abort test, so that every way out leaves the key of this position.
    c.position.hash_key = saved_key;
    if (c.abort_search) return 0;
    if (v >= beta) {
      store_lower_bound(c, ply, depth, wtm, v);
      return v;
    }
    mate_threat = null_move_shows_mate_threat(v, ply);
  }

  // Internal iterative deepening on the principal variation.
  c.next_status[ply].phase = kHashMove;
  // True where the window is still that of the root, negated at even plies. With a root window of
  // 10..60 the test at ply 2 is for -60..-10; a zero-width search from a wider root window does
  // not pass it.
  const bool root_window = (ply & 1) ? alpha == c.root_alpha && beta == c.root_beta
                                     : alpha == -c.root_beta && beta == -c.root_alpha;
  if (c.hash_move[ply] == 0 && depth > 2 * PLY && root_window) {
    c.current_move[ply] = 0;
    const int d = depth - 2 * PLY;
    // Searches this same position at this same ply two plies shallower, to obtain a move to try
    // first.
    auto shallow = [&](int a, int b) {
      return d < PLY ? quiesce(c, a, b, wtm, ply) : search_node(c, a, b, wtm, d, ply, 1);
    };
    int v = shallow(alpha, beta);
    if (c.abort_search) return 0;
    int low = alpha;
    // A fail low names no best move, so the search is repeated with the lower bound opened to
    // -MATE.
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
    // The shallow search ran at this ply and used up its selector state and move list; both start
    // afresh for the real search.
    c.next_status[ply].phase = kHashMove;
    c.move_list_end[ply] = c.move_list_end[ply - 1];
  }

  for (;;) {
    const int phase = c.in_check[ply] ? next_evasion(c, ply, wtm) : next_move(c, ply, wtm);
    if (!phase) break;
    const Move move = c.current_move[ply];
    c.recapture_extended[ply] = 0;
    // ext is added to depth for the child: -PLY is the normal cost of a move, 0 an extension by a
    // full ply, -2 * PLY a reduction. The tests for ext < 0 keep the extensions from adding up and
    // each counter to those that took effect.
    int ext = mate_threat ? 0 : -PLY;

    const Move previous = c.current_move[ply - 1];
    // A recapture of equal value on the same square, or of a piece just promoted, restores the
    // balance and is extended. The flag of the ply before keeps a chain of exchanges from being
    // extended at every step.
    if (ext < 0 && captured_piece(move) && captured_piece(previous) &&
        to_square(move) == to_square(previous) &&
        (search_piece_value[captured_piece(move)] == search_piece_value[captured_piece(previous)] ||
         promoted_piece(previous)) &&
        !c.recapture_extended[ply - 1]) {
      ext = 0;
      c.recapture_extended[ply] = 1;
      c.recapture_extensions++;
    }
    if (ext < 0 && pawn_push_extends(c, move, wtm)) {
      ext = 0;
      c.passed_pawn_extensions++;
    }

    make_move(c.position, ply, move, wtm);
    prefetch_hash_entries(c.transposition_table, 1 - wtm, c.position.hash_key);
    // An illegal move is taken back before it counts, so first stays set and a node with illegal
    // moves alone is still recognised as mate or stalemate.
    if (!c.in_check[ply] && attacked(c.position, own_king(c.position, wtm), 1 - wtm)) {
      unmake_move(c.position, ply, move, wtm);
      continue;
    }
    // The child relies on in_check[ply + 1] to choose its selector and to permit a null move, so
    // it is set in both branches before the search.
    if (attacked(c.position, enemy_king(c.position, wtm), wtm)) {
      c.in_check[ply + 1] = 1;
      if (ext < 0) {
        ext = 0;
        c.check_extensions++;
      }
    } else {
      c.in_check[ply + 1] = 0;
    }
    // For a quiet move with 2 to 3 plies left. e is the opponent's view: with alpha 100 and e 450,
    // 500 - e is 50, so even 500 more would not reach alpha, and the extra ply off sends the child
    // to quiescence. The upper bound 501 - alpha is the least e that passes the test.
    if (depth >= 2 * PLY && depth < 3 * PLY && !c.in_check[ply] && ext == -PLY &&
        ply <= c.iteration_depth) {
      const int e = evaluate(c.position, c.evaluation, ply + 1, 1 - wtm, -beta - 501, 501 - alpha);
      if (500 - e < alpha) ext = -2 * PLY;
    }

    int v;
    if (first) {
      if (c.move_list_end[ply] - c.move_list_end[ply - 1] == 1) {
        c.one_reply_extensions++;
        // At sixty units to the ply, -60 becomes -15: the move costs a quarter of a ply.
        if (ext < 0) ext += 45;
      }
      v = child(c, alpha, beta, wtm, depth + ext, ply);
      first = false;
    } else {
      // Later moves need only be proved no better than alpha, which a window of width one does
      // cheaply. A value strictly inside the real window is just a bound and is searched again;
      // when beta is alpha + 1 this cannot occur.
      v = child(c, alpha, alpha + 1, wtm, depth + ext, ply);
      if (!c.abort_search && v > alpha && v < beta)
        v = child(c, alpha, beta, wtm, depth + ext, ply);
    }
    if (c.abort_search) {
      unmake_move(c.position, ply, move, wtm);
      return 0;
    }
    if (v > alpha) {
      if (v >= beta) {
        record_good_move(c, move, ply, depth, wtm);
        unmake_move(c.position, ply, move, wtm);
        // Must follow unmake_move: the entry is filed under the position's current key, which has
        // to be that of this node.
        store_lower_bound(c, ply, depth, wtm, v);
        return v;
      }
      alpha = v;
    }
    unmake_move(c.position, ply, move, wtm);
  }

  // No legal move was found. Being mated at ply 5 gives 5 - MATE, lower than at ply 7, so the
  // losing side prefers the longer way. The value is held within alpha..beta.
  if (first) {
    int v =
        attacked(c.position, own_king(c.position, wtm), 1 - wtm) ? ply - MATE : draw_value(c, wtm);
    if (v < alpha) v = alpha;
    if (v > beta) v = beta;
    if (v < beta) record_terminal_line(c, ply, LINE_SEARCH);
    return v;
  }
  if (alpha != entry_alpha) {
    // Comes first because the next line reads the best move from pv[ply]; current_move[ply] holds
    // the last move tried, not the best.
    back_up_line(c, ply);
    record_good_move(c, c.pv[ply].moves[ply], ply, depth, wtm);
  }
  // Compares alpha with its value at entry: raised, it is stored as exact, otherwise as an upper
  // bound.
  store_hash(c, ply, depth, wtm, alpha, entry_alpha);
  // Tested after the moves, so a mate on the board has already been returned and takes precedence
  // over the fifty-move draw. The table entry keeps the searched value.
  if (c.position.position_status[ply].rule_50_moves >= 100) {
    const int v = draw_value(c, wtm);
    if (v < beta) record_terminal_line(c, ply, LINE_SEARCH);
    return v;
  }
  return alpha;
}

}  // namespace

// Apart from the calls of child, everything here is fixed on ply 1, so ply has to be 1 as well.
// There is no probe, null move or selector by phases: the moves come from next_root_move.
int search_root(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply) {
  c.in_check[2] = 0;
  c.recapture_extended[2] = 0;
  bool first = true;
  const int entry_alpha = alpha;
  // The result is not used: a root position that repeats still needs a move.
  repetition_check(c.position, 1, wtm);
  c.in_check[1] = attacked(c.position, own_king(c.position, wtm), 1 - wtm) ? 1 : 0;
  c.killer_count1[2] = c.killer_count2[2] = 0;

  while (next_root_move(c, wtm)) {
    const Move move = c.current_move[1];
    int ext = -PLY;
    c.recapture_extended[1] = 0;
    if (pawn_push_extends(c, move, wtm)) {
      ext = 0;
      c.passed_pawn_extensions++;
    }
    // Unlike search_node this does not test whether the own king is left attacked, so the root
    // list must hold legal moves.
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
      v = child(c, alpha, beta, wtm, depth + ext, ply);
      first = false;
    } else {
      v = child(c, alpha, alpha + 1, wtm, depth + ext, ply);
      if (!c.abort_search && v > alpha && v < beta)
        v = child(c, alpha, beta, wtm, depth + ext, ply);
    }
    if (c.abort_search) {
      unmake_move(c.position, 1, move, wtm);
      // Returns the best value proved by the moves completed so far; the interrupted move does not
      // count.
      return alpha;
    }
    // The nodes of both searches of a move are counted together when it was searched twice.
    if (c.root_move_index >= 0 && c.root_move_index < ROOT_MOVES)
      c.root_move_nodes[c.root_move_index] = c.nodes_searched - nodes_before;
    if (v > alpha) {
      // Shown before the test against beta, so a fail high is reported too.
      show_pv(c, v, beta);
      if (v >= beta) {
        record_good_move(c, move, 1, depth, wtm);
        unmake_move(c.position, 1, move, wtm);
        store_lower_bound(c, 1, depth, wtm, v);
        return v;
      }
      alpha = v;
      // Reached for values inside the window alone; a fail high returns without changing
      // root_value.
      c.root_value = v;
    }
    unmake_move(c.position, 1, move, wtm);
  }

  // No move searched: the root line is empty.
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
    // Lines are indexed by ply, and the line of ply 2 already carries the root move at index 1, so
    // the copy starts there.
    for (int i = 1; i <= line.last_ply; i++) c.pv[1].moves[i] = line.moves[i];
    c.pv[1].source = line.source;
    c.pv[1].last_ply = line.last_ply;
    c.pv[1].iteration = line.iteration;
    record_good_move(c, c.pv[1].moves[1], 1, depth, wtm);
  }
  store_hash(c, 1, depth, wtm, alpha, entry_alpha);
  return alpha;
}
