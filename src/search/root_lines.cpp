// Several best lines of an iteration, each searched to the iteration's depth
// over the root moves the lines before it left.
#include "search/root_lines.h"

#include <algorithm>
#include <cstring>

#include "search/aspiration.h"
#include "search/next_move.h"

namespace {

bool same_move(Move a, Move b) { return move_identity(a) == move_identity(b); }

// Whether the root selector hands out move under the only-move setting.
bool selectable(Move move) {
  const int only = search_settings.search_only_move;
  if (only > 0) return same_move(move, Move(only));
  if (only < 0) return !same_move(move, Move(-only));
  return true;
}

int root_count(const SearchContext& c) {
  return std::min(int(c.move_list_end[1] - c.move_list_end[0]), ROOT_MOVES);
}

// What a later line's search must not change: the best line's report text,
// displayed value and depth, and the easy-move flag of the time control.
struct BestLineReport {
  char pv_text[PV_TEXT_SIZE];
  int display_value, last_displayed_depth, easy_move;
};

}  // namespace

bool set_multi_pv(long long lines) {
  if (lines < 1 || lines > MAX_LINES) return false;
  search_settings.multi_pv = static_cast<int>(lines);
  return true;
}

int lines_to_show(const SearchContext& c, SearchType type) {
  if (type != SEARCH_MOVE || modes.booking || modes.puzzling || search_settings.multi_pv <= 1)
    return 1;
  int movable = 0;
  for (int i = 0; i < root_count(c); i++) movable += selectable(c.move_list_end[0][i]);
  return std::clamp(std::min(search_settings.multi_pv, movable), 1, MAX_LINES);
}

int search_other_lines(SearchContext& c, int wtm, int best) {
  int previous[MAX_LINES];
  const int known = c.line_count;
  for (int k = 0; k < known; k++) previous[k] = c.lines[k].value;
  BestLineReport kept;
  std::memcpy(kept.pv_text, c.pv_text, sizeof kept.pv_text);
  kept.display_value = c.display_value;
  kept.last_displayed_depth = c.last_displayed_depth;
  kept.easy_move = c.easy_move;

  c.lines[0] = {c.pv[2], best};
  int found = 1;
  for (; found < c.lines_wanted; found++) {
    c.excluded_root_moves[found - 1] = c.lines[found - 1].line.moves[1];
    c.excluded_root_move_count = found;
    c.line_searched = found;
    if (found < known) {
      center_window(c, previous[found]);
    } else {
      c.root_alpha = c.root_value = -ROOT_INFINITY;
      c.root_beta = ROOT_INFINITY;
    }
    std::memset(c.root_move_searched, 0, sizeof c.root_move_searched);
    c.root_failed_high = c.root_failed_low = 0;
    const int v = search_iteration(c, wtm);
    if (c.time_abort || c.abort_search) break;
    c.lines[found] = {c.pv[2], v};
  }
  c.excluded_root_move_count = 0;
  c.line_searched = 0;
  std::memcpy(c.pv_text, kept.pv_text, sizeof kept.pv_text);
  c.display_value = kept.display_value;
  c.last_displayed_depth = kept.last_displayed_depth;
  c.easy_move = kept.easy_move;

  // A later line may come out better than the one before it; the order is
  // by value, equal values keeping the order they were found in.
  c.line_count = found;
  for (int i = 1; i < found; i++) {
    const RootLine line = c.lines[i];
    int j = i;
    for (; j > 0 && c.lines[j - 1].value < line.value; j--) c.lines[j] = c.lines[j - 1];
    c.lines[j] = line;
  }
  c.pv[2] = c.lines[0].line;
  return c.lines[0].value;
}

int lines_to_front(SearchContext& c) {
  Move* const list = c.move_list_end[0];
  const int count = root_count(c);
  int placed = 0;
  for (int k = 0; k < c.line_count && placed < count; k++) {
    const Move move = c.lines[k].line.moves[1];
    int p = placed;
    while (p < count && !same_move(list[p], move)) p++;
    if (p == count) continue;
    const Move moved = list[p];
    const uint64_t nodes = c.root_move_nodes[p];
    for (int i = p; i > placed; i--) {
      list[i] = list[i - 1];
      c.root_move_nodes[i] = c.root_move_nodes[i - 1];
    }
    list[placed] = moved;
    c.root_move_nodes[placed++] = nodes;
  }
  return placed;
}
