// The designed move selectors: the hash move, the good captures by score,
// two killers, up to four quiet moves by history and then every move left
// in generation order; in check, the hash move and the sorted evasions.
#include "search/classic/next_move.h"

#include <cstdio>

#include "core/types.h"
#include "moves/attacks.h"
#include "moves/movegen.h"
#include "platform/console.h"
#include "search/next_move.h"
#include "search/search_state.h"

namespace classic {
namespace {

// The sort score of a hash move met among the generated moves: it was
// searched in phase 1 and goes last, out of the list.
constexpr int kSearchedHashMove = -999999;

// The history picks of phases 8 and 9 together.
constexpr int kHistoryPicks = 4;

inline bool same_move(Move a, Move b) { return move_identity(a) == move_identity(b); }

// Captures and evasions: the victim's surplus over a cheaper attacker,
// otherwise the exchange on the square.
int capture_score(SearchContext& c, Move m, int wtm) {
  const int mover = search_piece_value[moving_piece(m)];
  const int victim = search_piece_value[captured_piece(m)];
  if (mover < victim) return victim - mover;
  return static_exchange(c.position, from_square(m), to_square(m), wtm);
}

// The entry with the greatest positive history value, the first on ties;
// nullptr when none is positive. Handed-out entries are 0.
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

// Gives out the move of a list entry and marks the entry as gone.
inline void hand_out(SearchContext& c, Move* entry, int ply) {
  c.current_move[ply] = *entry;
  *entry = 0;
}

// Every move still in the list, in list order.
int next_remaining_move(SearchContext& c, int ply) {
  NextStatus& status = c.next_status[ply];
  while (status.next < c.move_list_end[ply] && *status.next == 0) status.next++;
  if (status.next >= c.move_list_end[ply]) return 0;
  hand_out(c, status.next++, ply);
  return kRemainingMoves;
}

inline void start_remaining_moves(NextStatus& status, Move* start) {
  status.phase = kRemainingMoves;
  status.next = start;
}

inline bool in_list(const Move* begin, const Move* end, Move move) {
  for (const Move* m = begin; m < end; m++) {
    if (same_move(*m, move)) return true;
  }
  return false;
}

// Scores the node's list from start and sorts it; a move equal to the hash
// move is taken out (*hash_taken then tells so). Returns how many scores are
// not negative.
int score_and_sort(SearchContext& c, Move* start, int ply, int wtm, bool* hash_taken) {
  const int count = int(c.move_list_end[ply] - start);
  int good = 0;
  *hash_taken = false;
  for (int i = 0; i < count; i++) {
    if (c.hash_move[ply] && same_move(start[i], c.hash_move[ply])) {
      c.sort_value[i] = kSearchedHashMove;
      start[i] = 0;
      *hash_taken = true;
      continue;
    }
    c.sort_value[i] = capture_score(c, start[i], wtm);
    if (c.sort_value[i] >= 0) good++;
  }
  sort_moves(start, c.sort_value, count);
  return good;
}

// A killer is handed out when it is not the hash move and is playable.
inline bool killer_playable(SearchContext& c, Move killer, int ply, int wtm) {
  return !same_move(killer, c.hash_move[ply]) && valid_move(c.position, ply, wtm, killer);
}

}  // namespace

int next_move(SearchContext& c, int ply, int wtm) {
  NextStatus& status = c.next_status[ply];
  Move* const start = c.move_list_end[ply - 1];
  const int* const history = wtm ? c.history_white : c.history_black;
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
        bool hash_taken;
        status.remaining = score_and_sort(c, start, ply, wtm, &hash_taken);
        // A capture searched as the hash move is done with.
        if (hash_taken) c.hash_move[ply] = 0;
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
        if (killer_playable(c, c.killer_move1[ply], ply, wtm)) {
          c.current_move[ply] = c.killer_move1[ply];
          return kKiller1;
        }
        break;

      case kKiller2:
        status.phase = kGenerateRest;
        if (killer_playable(c, c.killer_move2[ply], ply, wtm)) {
          c.current_move[ply] = c.killer_move2[ply];
          return kKiller2;
        }
        break;

      case kGenerateRest:
        c.move_list_end[ply] = generate_noncaptures(c.position, ply, wtm, c.move_list_end[ply]);
        status.phase = kFirstHistoryMove;
        break;

      case kFirstHistoryMove: {
        status.remaining = 1;
        status.phase = kMoreHistoryMoves;
        // What phases 1, 4 and 5 tried is not handed out again.
        for (Move* m = start; m < c.move_list_end[ply]; m++) {
          if (*m && (same_move(*m, c.hash_move[ply]) || same_move(*m, c.killer_move1[ply]) ||
                     same_move(*m, c.killer_move2[ply])))
            *m = 0;
        }
        Move* best = best_history_move(start, c.move_list_end[ply], history);
        if (best) {
          hand_out(c, best, ply);
          return kFirstHistoryMove;
        }
        start_remaining_moves(status, start);
        break;
      }

      case kMoreHistoryMoves: {
        Move* best = best_history_move(start, c.move_list_end[ply], history);
        if (best) {
          hand_out(c, best, ply);
          if (++status.remaining >= kHistoryPicks) start_remaining_moves(status, start);
          return kMoreHistoryMoves;
        }
        start_remaining_moves(status, start);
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
      // Every evasion is generated before the first is searched: the
      // one-reply extension counts them.
      c.move_list_end[ply] = generate_evasions(c.position, ply, wtm, start);
      if (c.hash_move[ply]) {
        c.current_move[ply] = c.hash_move[ply];
        status.phase = kEvasionsToSort;
        // Moves made in check are not tested for legality, so the hash move
        // must also be one of the generated evasions.
        if (valid_move(c.position, ply, wtm, c.hash_move[ply]) &&
            in_list(start, c.move_list_end[ply], c.hash_move[ply]))
          return kHashMove;
        console_print(1, "bad move from hash table, ply=%d\n", ply);
      }
      [[fallthrough]];

    case kEvasionsToSort: {
      bool hash_taken;
      score_and_sort(c, start, ply, wtm, &hash_taken);
      start_remaining_moves(status, start);
      [[fallthrough]];
    }

    case kRemainingMoves:
      return next_remaining_move(c, ply);

    default:
      std::printf("oops!  next_status.phase is bad! [evasion %d]\n", status.phase);
      return 0;
  }
}

}  // namespace classic
