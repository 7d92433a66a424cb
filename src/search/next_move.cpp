// What the move selection of both searchers shares: the root selector, the
// history and killer update of a good move and the aging between searches.
#include "search/next_move.h"

#include <climits>
#include <cstdio>

#include "core/text.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "search/search_state.h"
#include "search/time_control.h"

namespace {

// The phase the root selector returns.
constexpr int kRootMove = 11;

inline bool same_move(Move a, Move b) { return move_identity(a) == move_identity(b); }

// A move of a line already found in this iteration: the root selector
// passes over it.
bool excluded(const SearchContext& c, Move move) {
  for (int i = 0; i < c.excluded_root_move_count; i++)
    if (same_move(move, c.excluded_root_moves[i])) return true;
  return false;
}

inline int* history_of(SearchContext& c, int wtm) {
  return wtm ? c.history_white : c.history_black;
}

}  // namespace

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
  int first = 0;
  while (first < count - 1 && excluded(c, start[first])) first++;
  if (searched == 1 && c.root_move_searched[first] && c.root_value == c.root_alpha &&
      !c.root_failed_high)
    return 0;

  for (int i = 0; i < count; i++) {
    if (c.root_move_searched[i] || excluded(c, start[i])) continue;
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
  for (auto& row : c.modern_tables.continuation)
    for (int16_t& h : row) h = int16_t(h / 2);
  for (auto& row : c.modern_tables.capture_history)
    for (int& h : row) h /= 2;
  for (int& count : c.killer_count1) count = 0;
  for (int& count : c.killer_count2) count = 0;
}
