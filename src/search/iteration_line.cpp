// The line of an iteration: walked from the root, stored, printed and
// reported.
#include "search/iteration_line.h"

#include <cstdint>
#include <string>

#include "core/text.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/report.h"

namespace {

// Plays line from ply 1 to its end, side wtm first, calling visit(move,
// ply, side) before each move, and takes the moves back; returns the
// material balance at its end.
template <typename Visit>
int walk_line(SearchContext& c, const PvLine& line, int wtm, Visit visit) {
  int side = wtm;
  for (int ply = 1; ply <= line.last_ply; ply++) {
    visit(line.moves[ply], ply, side);
    make_move(c.position, ply, line.moves[ply], side);
    side = 1 - side;
  }
  const int material = c.position.material_evaluation / 1000;
  for (int ply = line.last_ply; ply >= 1; ply--) {
    side = 1 - side;
    unmake_move(c.position, ply, line.moves[ply], side);
  }
  return material;
}

// The text of line from the root, side wtm first, with the mark of where it
// ends.
std::string line_text(SearchContext& c, const PvLine& line, int wtm) {
  std::string text;
  walk_line(c, line, wtm, [&](Move m, int ply, int side) {
    text += " ";
    text += output_move(c.position, m, ply, side);
  });
  if (line.source == LINE_HASH) text += " <HT>";
  if (line.source == LINE_TABLEBASE) text += " <EGTB>";
  return text;
}

// The lines of an iteration of several, best first: each reported, then
// printed with its number before its moves.
void show_lines(SearchContext& c, int wtm, int elapsed) {
  for (int k = 0; k < c.line_count; k++) {
    const RootLine& line = c.lines[k];
    const std::string text = line_text(c, line.line, wtm);
    c.line_reported = k + 1;
    report_search(5, c.iteration_depth, elapsed, displayed_value(c, line.value), c.nodes_searched,
                  0, text.c_str());
    console_print(3, "               %2i-> %s%s   ", c.iteration_depth, time_text(elapsed),
                  score_text(line.value));
    print_wrapped_line(2, (" (" + std::to_string(k + 1) + ")" + text).c_str());
  }
  c.line_reported = 0;
}

}  // namespace

void start_from_line(SearchContext& c, int wtm) {
  if (c.iteration_depth >= 2) {
    c.pv[1] = c.last_pv;
    walk_line(c, c.last_pv, wtm, [&c](Move m, int ply, int side) { store_pv(c, m, ply, side); });
    c.pv[2] = c.last_pv;
  } else {
    c.pv[2].moves[1] = *c.move_list_end[0];
    c.pv[2].last_ply = 1;
    c.pv[2].source = LINE_SEARCH;
    c.pv[2].iteration = 0;
  }
}

void finish_iteration_line(SearchContext& c, int wtm, int v, int elapsed, bool solved_enough,
                           int* material) {
  const PvLine& line = c.pv[2];
  const bool aborted = c.time_abort || c.abort_search;
  const bool many_nodes = c.nodes_searched > uint64_t(search_settings.noise_level);
  std::string text;
  if (v != MATED_AT_ROOT) {
    const bool written =
        !aborted && (many_nodes || v > MATE_BOUND || v < -MATE_BOUND || solved_enough);
    *material = walk_line(c, line, wtm, [&](Move m, int ply, int side) {
      if (written) {
        text += " ";
        text += output_move(c.position, m, ply, side);
      }
      if (!aborted) store_pv(c, m, ply, side);
    });
  }
  if (line.source == LINE_HASH) text += " <HT>";
  if (line.source == LINE_TABLEBASE) text += " <EGTB>";
  if (aborted || !c.main_search ||
      !(many_nodes || solved_enough || v > MATE_BOUND || line.source == LINE_TABLEBASE))
    return;
  if (c.lines_wanted > 1) {
    show_lines(c, wtm, elapsed);
    return;
  }
  report_search(5, c.iteration_depth, elapsed, c.display_value, c.nodes_searched, 0, text.c_str());
  console_print(3, "               %2i-> %s%s   ", c.iteration_depth, time_text(elapsed),
                score_text(v));
  print_wrapped_line(2, text.c_str());
}
