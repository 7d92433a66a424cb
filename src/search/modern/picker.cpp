// The modern move picker and the evasion picker.
#include "search/modern/picker.h"

#include <climits>

#include "moves/attacks.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "platform/console.h"
#include "search/modern/history.h"
#include "search/next_move.h"
#include "search/search_state.h"

namespace modern {

namespace {

// Score of a hash move found among generated moves: last in the sort.
constexpr int kSearchedHashMove = INT_MIN;

// The counter move comes before every quiet move by history (the
// butterfly and continuation entries together), the losing captures after
// them all.
constexpr int kCounterMoveScore = 4 * HISTORY_MAX;
constexpr int kLosingCaptures = -4 * HISTORY_MAX;

inline bool same_move(Move a, Move b) { return move_identity(a) == move_identity(b); }

// Captures (and evasions) ordered by the victim's surplus over the attacker
// when the attacker is cheaper, otherwise by the exchange on the square.
int capture_score(SearchContext& c, Move m, int wtm) {
  const int mover = search_piece_value[moving_piece(m)];
  const int victim = search_piece_value[captured_piece(m)];
  if (mover < victim) return victim - mover;
  return static_exchange(c.position, from_square(m), to_square(m), wtm);
}

// Captures of one exchange class (the same capture score) ordered by their
// capture history: the class is scaled past the history's whole range.
constexpr int kExchangeClassWidth = 2 * HISTORY_MAX + 1;
constexpr int kExchangeClassBound = 20000;

int capture_order(const SearchContext& c, Move m, int wtm, int exchange) {
  if (exchange > kExchangeClassBound) exchange = kExchangeClassBound;
  if (exchange < -kExchangeClassBound) exchange = -kExchangeClassBound;
  return exchange * kExchangeClassWidth + capture_history(c, m, wtm);
}

inline void hand_out(SearchContext& c, Move* entry, int ply) {
  c.current_move[ply] = *entry;
  *entry = 0;
}

// Every move still in the list, in list order.
Stage next_remaining_move(SearchContext& c, int ply) {
  NextStatus& status = c.next_status[ply];
  while (status.next < c.move_list_end[ply] && *status.next == 0) status.next++;
  if (status.next >= c.move_list_end[ply]) return kDone;
  hand_out(c, status.next++, ply);
  return kRemaining;
}

bool in_list(const Move* begin, const Move* end, Move move) {
  for (const Move* m = begin; m < end; m++)
    if (same_move(*m, move)) return true;
  return false;
}

// The captures of the node sorted, the winning ones counted and the hash
// move among them taken out.
void sort_captures(SearchContext& c, int ply, int wtm, Move* start) {
  NextStatus& status = c.next_status[ply];
  c.move_list_end[ply] = generate_captures(c.position, ply, wtm, start);
  status.remaining = 0;
  const int count = int(c.move_list_end[ply] - start);
  for (int i = 0; i < count; i++) {
    if (c.hash_move[ply] && same_move(start[i], c.hash_move[ply])) {
      c.sort_value[i] = kSearchedHashMove;
      start[i] = 0;
      c.hash_move[ply] = 0;
      continue;
    }
    const int exchange = capture_score(c, start[i], wtm);
    c.sort_value[i] = capture_order(c, start[i], wtm, exchange);
    if (exchange >= 0) status.remaining++;
  }
  sort_moves(start, c.sort_value, count);
  status.next = start;
}

// The moves left after the killers: the counter move, the quiet moves by
// history, then the losing captures by their exchange value. The hash move
// and the killers, already handed out, are taken out.
void order_quiet_moves(SearchContext& c, int ply, int wtm, Move* start) {
  const Move previous = c.current_move[ply - 1];
  const Move counter = previous ? c.modern_tables.counter_move[wtm][previous & 0xfff] : 0;
  int count = 0;
  for (Move* m = start; m < c.move_list_end[ply]; m++) {
    const Move move = *m;
    if (!move || same_move(move, c.hash_move[ply]) || same_move(move, c.killer_move1[ply]) ||
        same_move(move, c.killer_move2[ply]))
      continue;
    if (count >= SORT_SIZE) break;
    int score;
    if (captured_piece(move) || promoted_piece(move))
      score = kLosingCaptures +
              static_exchange(c.position, from_square(move), to_square(move), wtm) / 16;
    else if (counter && same_move(move, counter))
      score = kCounterMoveScore;
    else
      score = quiet_history(c, move, wtm) + continuation_history(c, move, ply, wtm);
    start[count] = move;
    c.sort_value[count] = score;
    count++;
  }
  c.move_list_end[ply] = start + count;
  sort_moves(start, c.sort_value, count);
}

// A killer is handed out when it is playable here and not the hash move.
bool killer_playable(SearchContext& c, int ply, int wtm, Move killer) {
  return !same_move(killer, c.hash_move[ply]) && valid_move(c.position, ply, wtm, killer);
}

}  // namespace

Stage next_move(SearchContext& c, int ply, int wtm) {
  NextStatus& status = c.next_status[ply];
  Move* const start = c.move_list_end[ply - 1];
  for (;;) {
    switch (Stage(status.phase)) {
      case kHashMove:
        status.phase = kGenerateCaptures;
        if (c.hash_move[ply]) {
          c.current_move[ply] = c.hash_move[ply];
          if (valid_move(c.position, ply, wtm, c.hash_move[ply])) return kHashMove;
          console_print(1, "bad move from hash table, ply=%d\n", ply);
        }
        break;

      case kGenerateCaptures:
        status.phase = kGoodCaptures;
        sort_captures(c, ply, wtm, start);
        break;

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
        if (killer_playable(c, ply, wtm, c.killer_move1[ply])) {
          c.current_move[ply] = c.killer_move1[ply];
          return kKiller1;
        }
        break;

      case kKiller2:
        status.phase = kGenerateQuiets;
        if (killer_playable(c, ply, wtm, c.killer_move2[ply])) {
          c.current_move[ply] = c.killer_move2[ply];
          return kKiller2;
        }
        break;

      case kGenerateQuiets:
        c.move_list_end[ply] = generate_noncaptures(c.position, ply, wtm, c.move_list_end[ply]);
        order_quiet_moves(c, ply, wtm, start);
        status.phase = kRemaining;
        status.next = start;
        break;

      case kRemaining:
        return next_remaining_move(c, ply);

      case kDone:
      case kSortEvasions:
        return kDone;
    }
  }
}

Stage next_evasion(SearchContext& c, int ply, int wtm) {
  NextStatus& status = c.next_status[ply];
  Move* const start = c.move_list_end[ply - 1];
  switch (Stage(status.phase)) {
    case kHashMove:
      c.move_list_end[ply] = generate_evasions(c.position, ply, wtm, start);
      if (c.hash_move[ply]) {
        c.current_move[ply] = c.hash_move[ply];
        status.phase = kSortEvasions;
        // Only a legal evasion may be searched: the search does not test
        // moves made in check, so the hash move must also be in the list.
        if (valid_move(c.position, ply, wtm, c.hash_move[ply]) &&
            in_list(start, c.move_list_end[ply], c.hash_move[ply]))
          return kHashMove;
        console_print(1, "bad move from hash table, ply=%d\n", ply);
      }
      [[fallthrough]];

    case kSortEvasions: {
      status.phase = kRemaining;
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

    case kRemaining:
      return next_remaining_move(c, ply);

    default:
      return kDone;
  }
}

}  // namespace modern
