// Move selection in phases: the hash move, the good captures, two killers,
// then the quiet moves by history and in generation order; the evasion and
// root selectors; the validity test for stored moves; history and killers.
#include "search/next_move.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/text.h"
#include "moves/attacks.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "platform/startup_values.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/time_control.h"

namespace {

// A capture list holds at most eight captures per piece (one per line or
// knight step) for sixteen pieces plus eight promotion advances, and an
// evasion list fewer than that, so their scores always fit.
static_assert(SORT_SIZE >= 16 * 8 + 8, "sort_value must hold every capture of a node");

// The phase numbers appear in messages and are returned to the search.
constexpr int kHashMove = 1;
constexpr int kGenerateCaptures = 2;
constexpr int kGoodCaptures = 3;
constexpr int kKiller1 = 4;
constexpr int kKiller2 = 5;
constexpr int kGenerateRest = 6;
constexpr int kEvasionsToSort = 7;
constexpr int kFirstHistoryMove = 8;
constexpr int kMoreHistoryMoves = 9;
constexpr int kRemainingMoves = 10;
constexpr int kRootMove = 11;

// Score of a hash move found among generated moves: last in the sort.
constexpr int kSearchedHashMove = -999999;

inline bool same_move(Move a, Move b) { return move_identity(a) == move_identity(b); }

inline int* history_of(SearchContext& c, int wtm) {
  return wtm ? c.history_white : c.history_black;
}

// Captures (and evasions) ordered by the victim's surplus over the attacker
// when the attacker is cheaper, otherwise by the exchange on the square.
int capture_score(SearchContext& c, Move m, int wtm) {
  int mover = search_piece_value[moving_piece(m)];
  int victim = search_piece_value[captured_piece(m)];
  if (mover < victim) return victim - mover;
  return static_exchange(c.position, from_square(m), to_square(m), wtm);
}

int& capture_history_entry(SearchContext& c, Move m, int wtm) {
  return c.modern_tables.capture_history[wtm][moving_piece(m)][to_square(m)][captured_piece(m)];
}

// The candidate with the greatest positive history value, first on ties;
// nullptr when no move has a positive value.
Move* best_history_move(Move* begin, Move* end, const int* history) {
  Move* best = nullptr;
  int best_value = 0;
  for (Move* m = begin; m < end; m++) {
    if (*m && history[*m & 0xfff] > best_value) {
      best = m;
      best_value = history[*m & 0xfff];
    }
  }
  return best;
}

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

// What the quiet move scores can reach: three tables of +-HISTORY_MAX.
constexpr int kQuietScoreBound = 3 * HISTORY_MAX;

// The continuation history entry of move after the move back plies before
// it (1: the opponent's, 2: our own before that); nullptr after a null
// move or before the root.
int* continuation_entry(SearchContext& c, int ply, int back, Move move, int wtm) {
  if (ply - back < 1) return nullptr;
  const Move before = c.current_move[ply - back];
  if (!before) return nullptr;
  const int before_side = back & 1 ? 1 - wtm : wtm;
  return &c.modern_tables
              .continuation[continuation_key(before, before_side)][continuation_key(move, wtm)];
}

// The modern order of the moves left after the killers: the quiet moves
// by history (the counter move first), then the losing captures by their
// exchange value, in the list from start. The hash move and the killers,
// already handed out, are taken out.
void order_remaining_moves(SearchContext& c, int ply, int wtm, Move* start) {
  const Move counter = c.current_move[ply - 1]
                           ? c.modern_tables.counter_move[wtm][c.current_move[ply - 1] & 0xfff]
                           : 0;
  int count = 0;
  for (Move* m = start; m < c.move_list_end[ply]; m++) {
    const Move move = *m;
    if (!move || same_move(move, c.hash_move[ply]) || same_move(move, c.killer_move1[ply]) ||
        same_move(move, c.killer_move2[ply]))
      continue;
    if (count >= SORT_SIZE) break;
    int score;
    if (captured_piece(move) || promoted_piece(move))
      score = -kQuietScoreBound - HISTORY_MAX +
              static_exchange(c.position, from_square(move), to_square(move), wtm) / 16;
    else
      score = counter && same_move(move, counter) ? kQuietScoreBound + HISTORY_MAX
                                                  : quiet_move_score(c, move, ply, wtm);
    start[count] = move;
    c.sort_value[count] = score;
    count++;
  }
  c.move_list_end[ply] = start + count;
  sort_moves(start, c.sort_value, count);
}

}  // namespace

int quiet_move_score(SearchContext& c, Move move, int ply, int wtm) {
  int score = c.modern_tables.history[wtm][move & 0xfff];
  if (params_of(c.style).continuation_history) {
    for (int back = 1; back <= 2; back++)
      if (const int* entry = continuation_entry(c, ply, back, move, wtm)) score += *entry;
  }
  return score;
}

namespace {
constexpr int kCorrectionGrain = 256;
int correction_slot(const SearchContext& c) {
  return int(c.position.pawn_hash_key & (CORRECTION_SLOTS - 1));
}
}  // namespace

int eval_correction(const SearchContext& c, int wtm) {
  if (!params_of(c.style).correction_limit) return 0;
  return c.modern_tables.correction[wtm][correction_slot(c)] / kCorrectionGrain;
}

void update_eval_correction(SearchContext& c, int wtm, int depth, int error) {
  const int limit = params_of(c.style).correction_limit * kCorrectionGrain;
  if (!limit) return;
  const int weight = std::min(depth / PLY + 1, 16);
  const int target = std::clamp(error * kCorrectionGrain, -limit, limit);
  int& entry = c.modern_tables.correction[wtm][correction_slot(c)];
  entry = std::clamp((entry * (256 - weight) + target * weight) / 256, -limit, limit);
}

int history_bonus(int depth) {
  const SearchParams& params = modern_params;
  const int d = depth / PLY;
  const int bonus = params.history_bonus_per_ply * d * d;
  return bonus < params.history_bonus_max ? bonus : params.history_bonus_max;
}

void update_history(int& entry, int bonus) {
  const int magnitude = bonus < 0 ? -bonus : bonus;
  entry += bonus - entry * magnitude / HISTORY_MAX;
}

void record_cut_move(SearchContext& c, Move move, const Move* tried, int count, int ply, int depth,
                     int wtm) {
  if (captured_piece(move) || promoted_piece(move)) return;
  const int bonus = history_bonus(depth);
  const bool continuation = params_of(c.style).continuation_history;
  auto reward = [&](Move m, int amount) {
    update_history(c.modern_tables.history[wtm][m & 0xfff], amount);
    if (!continuation) return;
    for (int back = 1; back <= 2; back++)
      if (int* entry = continuation_entry(c, ply, back, m, wtm)) update_history(*entry, amount);
  };
  reward(move, bonus);
  for (int i = 0; i < count; i++)
    if (!same_move(tried[i], move)) reward(tried[i], -bonus);
  if (c.current_move[ply - 1])
    c.modern_tables.counter_move[wtm][c.current_move[ply - 1] & 0xfff] = move;
}

void record_capture_cut(SearchContext& c, Move move, const Move* tried, int count, int depth,
                        int wtm) {
  const int bonus = history_bonus(depth);
  if (captured_piece(move) || promoted_piece(move))
    update_history(capture_history_entry(c, move, wtm), bonus);
  for (int i = 0; i < count; i++) update_history(capture_history_entry(c, tried[i], wtm), -bonus);
}

int next_move(SearchContext& c, int ply, int wtm) {
  NextStatus& status = c.next_status[ply];
  Move* const start = c.move_list_end[ply - 1];
  for (;;) {
    switch (status.phase) {
      case kHashMove:
        status.phase = kGenerateCaptures;
        if (c.hash_move[ply]) {
          c.current_move[ply] = c.hash_move[ply];
          if (valid_move(c.position, ply, wtm, c.hash_move[ply])) return kHashMove;
          console_print(1, "bad move from hash table, ply=%d\n", ply);
        }
        break;

      case kGenerateCaptures: {
        status.phase = kGoodCaptures;
        c.move_list_end[ply] = generate_captures(c.position, ply, wtm, start);
        status.remaining = 0;
        const int count = int(c.move_list_end[ply] - start);
        const int history_divisor = params_of(c.style).capture_history_divisor;
        for (int i = 0; i < count; i++) {
          if (c.hash_move[ply] && same_move(start[i], c.hash_move[ply])) {
            c.sort_value[i] = kSearchedHashMove;
            start[i] = 0;
            c.hash_move[ply] = 0;
            continue;
          }
          c.sort_value[i] = capture_score(c, start[i], wtm);
          if (c.sort_value[i] < 0) continue;
          status.remaining++;
          // Within the good captures (the raised value stays positive).
          if (history_divisor)
            c.sort_value[i] +=
                (capture_history_entry(c, start[i], wtm) + HISTORY_MAX) / history_divisor;
        }
        sort_moves(start, c.sort_value, count);
        status.next = start;
        break;
      }

      case kGoodCaptures:
        if (status.remaining > 0) {
          hand_out(c, status.next++, ply);
          if (--status.remaining == 0) status.phase = kKiller1;
          return kGoodCaptures;
        }
        status.phase = kKiller1;
        break;

      case kKiller1:
        status.phase = kKiller2;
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
        c.move_list_end[ply] = generate_noncaptures(c.position, ply, wtm, c.move_list_end[ply]);
        status.phase = kFirstHistoryMove;
        if (params_of(c.style).history_ordering) {
          order_remaining_moves(c, ply, wtm, start);
          status.phase = kRemainingMoves;
          status.next = start;
        }
        break;

      case kFirstHistoryMove: {
        status.remaining = 1;
        status.phase = kMoreHistoryMoves;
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
        status.next = start;
        break;
      }

      case kMoreHistoryMoves: {
        Move* best = best_history_move(start, c.move_list_end[ply], history_of(c, wtm));
        if (best) {
          hand_out(c, best, ply);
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

int next_evasion(SearchContext& c, int ply, int wtm) {
  NextStatus& status = c.next_status[ply];
  Move* const start = c.move_list_end[ply - 1];
  switch (status.phase) {
    case kHashMove:
      c.move_list_end[ply] = generate_evasions(c.position, ply, wtm, start);
      if (c.hash_move[ply]) {
        c.current_move[ply] = c.hash_move[ply];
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

int next_root_move(SearchContext& c, int wtm) {
  c.time_abort += time_check(c, 1);
  if (c.time_abort) {
    c.abort_search = 1;
    return 0;
  }

  Move* const start = c.move_list_end[0];
  const int count = int(c.move_list_end[1] - start);
  if (!modes.pondering && !modes.annotate_mode && count == 1) {
    c.abort_search = 1;
    return 0;
  }

  // A first move that failed low alone ends the pass: the driver re-opens
  // the window before any other move is looked at.
  int searched = 0;
  for (int i = 0; i < count; i++) searched += c.root_move_searched[i] != 0;
  if (searched == 1 && c.root_move_searched[0] && c.root_value == c.root_alpha &&
      !c.root_failed_high)
    return 0;

  for (int i = 0; i < count; i++) {
    if (c.root_move_searched[i]) continue;
    c.root_move_searched[i] = 1;
    const Move move = start[i];
    if (search_settings.search_only_move > 0 &&
        !same_move(move, Move(search_settings.search_only_move)))
      continue;
    if (search_settings.search_only_move < 0 &&
        same_move(move, Move(-search_settings.search_only_move)))
      continue;

    c.current_move[1] = move;
    c.root_move_index = i;
    if (c.main_search && c.nodes_searched > uint64_t(search_settings.noise_level) &&
        verbosity >= 9) {
      char progress[24];
      std::snprintf(progress, sizeof progress, "%d/%d", i + 1, count);
      std::printf("               %2i   %s %7s   ", c.iteration_depth,
                  time_text_short(unsigned(read_clock() - c.start_time)), progress);
      std::printf(" %s      \r", output_move(c.position, move, 1, wtm));
      std::fflush(stdout);
    }
    return kRootMove;
  }
  return 0;
}

void record_good_move(SearchContext& c, Move move, int ply, int depth, int wtm) {
  if (captured_piece(move) || promoted_piece(move)) return;

  // Saturate rather than overflow in a very long search.
  int& history = history_of(c, wtm)[move & 0xfff];
  const int add = depth * depth;
  history = history > INT_MAX - add ? INT_MAX : history + add;

  if (same_move(move, c.killer_move1[ply])) {
    c.killer_count1[ply]++;
  } else if (same_move(move, c.killer_move2[ply])) {
    if (++c.killer_count2[ply] > c.killer_count1[ply]) {
      Move m = c.killer_move1[ply];
      c.killer_move1[ply] = c.killer_move2[ply];
      c.killer_move2[ply] = m;
      int count = c.killer_count1[ply];
      c.killer_count1[ply] = c.killer_count2[ply];
      c.killer_count2[ply] = count;
    }
  } else {
    c.killer_move2[ply] = move;
    c.killer_count2[ply] = 1;
  }
}

void age_history(SearchContext& c) {
  for (int& h : c.history_white) h >>= 8;
  for (int& h : c.history_black) h >>= 8;
  // The modern history keeps half of what it learnt.
  for (auto& side : c.modern_tables.history)
    for (int& h : side) h /= 2;
  if (params_of(c.style).continuation_history)
    for (auto& row : c.modern_tables.continuation)
      for (int& h : row) h /= 2;
  if (params_of(c.style).capture_history_divisor)
    for (auto& side : c.modern_tables.capture_history)
      for (auto& piece : side)
        for (auto& square : piece)
          for (int& h : square) h /= 2;
  for (int& count : c.killer_count1) count = 0;
  for (int& count : c.killer_count2) count = 0;
}
