// Reports of the search. show_pv prints each new best root move with its
// line (or the fail-high mark) and keeps the best move first in the root
// list; report_search and report_fail_low hand their lines to the reporters
// the front ends register.
#include "search/report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/text.h"
#include "eval/eval_state.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "platform/startup_values.h"
#include "search/hash.h"
#include "search/next_move.h"
#include "search/search_state.h"
#include "search/time_control.h"

ReportFormat report_format;

namespace {

LineReporter line_reporter = nullptr;
FrontEndReporters front_end_reporters = {};

const StartupValues startup_values(report_format);

// Line texts wrap at the first blank from this position on; continuation
// lines start under the variation column.
constexpr size_t WRAP_COLUMN = 34;
constexpr char CONTINUATION_INDENT[] = "                                      ";

// The line text is built in pv_text. A move text that does not fit whole
// ends the text, and room is kept for the longest end marker, so that the
// marker always shows.
constexpr size_t END_MARKER_ROOM = sizeof " <EGTB>" - 1;

struct LineText {
  size_t length;
  bool cut;
};

void append_piece(SearchContext& c, LineText& line, const char* piece, size_t reserve) {
  const size_t n = strlen(piece);
  if (line.length + n + reserve >= PV_TEXT_SIZE) {
    line.cut = true;
    return;
  }
  memcpy(c.pv_text + line.length, piece, n + 1);
  line.length += n;
}

// Appends " move" in the notation of the position at ply, before the move.
void append_move(SearchContext& c, LineText& line, Move move, int ply, int wtm) {
  if (line.cut) return;
  char piece[24];
  snprintf(piece, sizeof piece, " %s", output_move(c.position, move, ply, wtm));
  append_piece(c, line, piece, END_MARKER_ROOM);
}

// The side making the move of the line at ply.
int side_at(SearchContext& c, int ply) {
  return ply % 2 ? c.evaluation.root_wtm : 1 - c.evaluation.root_wtm;
}

// Puts move first in the root list, the moves before it one place up, each
// with its node count and its searched mark (the moves a later line passes
// over stand among them unsearched).
void move_to_front(SearchContext& c, Move move) {
  Move* const list = c.move_list_end[0];
  const long count = c.move_list_end[1] - list;
  long p = 0;
  while (p < count && list[p] != move) p++;
  if (p == 0 || p >= count) return;
  const uint64_t nodes = p < ROOT_MOVES ? c.root_move_nodes[p] : 0;
  const uint8_t searched = p < ROOT_MOVES ? c.root_move_searched[p] : 1;
  for (long i = p; i > 0; i--) {
    list[i] = list[i - 1];
    if (i < ROOT_MOVES) {
      c.root_move_nodes[i] = c.root_move_nodes[i - 1];
      c.root_move_searched[i] = c.root_move_searched[i - 1];
    }
  }
  list[0] = move;
  c.root_move_nodes[0] = nodes;
  c.root_move_searched[0] = searched;
  c.easy_move = 0;
}

bool line_contains(const PvLine& line, int before_ply, Move move) {
  for (int i = 1; i < before_ply; i++)
    if (move_identity(line.moves[i]) == move_identity(move)) return true;
  return false;
}

// Continues a line that ended at an exact hash hit with the hash moves of
// the positions after it, making each; stops at a missing, unplayable or
// repeated move and at the last ply. Returns the last ply made.
int extend_from_hash(SearchContext& c, PvLine& line, LineText& text, int last) {
  for (int ply = last + 1; ply <= MAXPLY; ply++) {
    const int side = side_at(c, ply);
    int alpha = -ROOT_INFINITY, beta = ROOT_INFINITY;
    probe_hash(c, ply, 0, side, &alpha, &beta);
    const Move move = c.hash_move[ply];
    if (!move || !valid_move(c.position, ply, side, move) || line_contains(line, ply, move)) break;
    line.moves[ply] = move;
    line.last_ply = static_cast<uint8_t>(ply);
    append_move(c, text, move, ply, side);
    make_move(c.position, ply, move, side);
    last = ply;
  }
  return last;
}

void show_fail_high(SearchContext& c, Move root_move, int elapsed, bool shown) {
  if (shown) {
    console_print(2, "               %2i   %s      ++   ", c.iteration_depth,
                  time_text(static_cast<unsigned>(elapsed)));
    unmake_move(c.position, 1, root_move, c.evaluation.root_wtm);
    const char* text = output_move(c.position, root_move, 1, c.evaluation.root_wtm);
    console_print(2, " %s!!\n", text);
    snprintf(c.pv_text, sizeof c.pv_text, " %s!!", text);
    make_move(c.position, 1, root_move, c.evaluation.root_wtm);
    report_search(6, c.iteration_depth, elapsed, c.display_value, c.nodes_searched, -1, c.pv_text);
  }
  // The line becomes the move alone, unless it already starts with it.
  PvLine& line = c.pv[2];
  if (line.moves[1] != root_move) {
    line.moves[1] = root_move;
    line.iteration = static_cast<uint8_t>(c.iteration_depth);
    line.last_ply = 1;
    line.source = LINE_SEARCH;
  }
}

void show_best_line(SearchContext& c, int value, Move root_move, int elapsed, bool shown) {
  PvLine& line = c.pv[2];
  LineText text = {0, false};
  c.pv_text[0] = '\0';

  // The notation needs the position before each move: play the line from
  // the root.
  unmake_move(c.position, 1, root_move, c.evaluation.root_wtm);
  int last = std::min<int>(line.last_ply, MAXPLY);
  for (int ply = 1; ply <= last; ply++) {
    append_move(c, text, line.moves[ply], ply, side_at(c, ply));
    make_move(c.position, ply, line.moves[ply], side_at(c, ply));
  }
  if (line.source == LINE_HASH) {
    if (last >= 1) last = extend_from_hash(c, line, text, last);
    append_piece(c, text, " <HT>", 0);
  } else if (line.source == LINE_TABLEBASE) {
    append_piece(c, text, " <EGTB>", 0);
  }

  if (shown) {
    console_print(2, "               %2i   %s%s   ", c.iteration_depth,
                  time_text(static_cast<unsigned>(elapsed)), score_text(value));
    print_wrapped_line(2, c.pv_text);
    report_search(6, c.iteration_depth, elapsed, c.display_value, c.nodes_searched, 0, c.pv_text);
  }

  for (int ply = last; ply >= 2; ply--)
    unmake_move(c.position, ply, line.moves[ply], side_at(c, ply));
  // A line that does not start with the root move still leaves the root
  // move made.
  if (last < 1 || line.moves[1] != root_move) {
    if (last >= 1) unmake_move(c.position, 1, line.moves[1], c.evaluation.root_wtm);
    make_move(c.position, 1, root_move, c.evaluation.root_wtm);
  }
}

}  // namespace

void show_pv(SearchContext& c, int value, int beta) {
  if (c.abort_search) return;
  c.display_value = displayed_value(c, value);
  c.last_displayed_depth = c.iteration_depth;
  const Move root_move = c.current_move[1];
  move_to_front(c, root_move);
  if (!c.main_search) return;

  const int elapsed = read_clock() - c.start_time;
  // The lines after the best one of an iteration show at its end.
  const bool shown = (static_cast<long long>(c.nodes_searched) > search_settings.noise_level ||
                      value > MATE_BOUND) &&
                     c.line_searched == 0;
  if (value >= beta)
    show_fail_high(c, root_move, elapsed, shown);
  else
    show_best_line(c, value, root_move, elapsed, shown);
}

int displayed_value(const SearchContext& c, int value) {
  // The console's analysis is shown from White's side; a front end reads
  // scores from the side to move.
  return modes.analyze_mode && !report_format.front_end && c.evaluation.root_wtm == BLACK ? -value
                                                                                          : value;
}

void register_front_end_reporters(const FrontEndReporters& reporters) {
  front_end_reporters = reporters;
}

void register_line_reporter(LineReporter reporter) { line_reporter = reporter; }

void report_search(int kind, int depth, int time, int value, uint64_t nodes, int extra,
                   const char* text) {
  if (modes.puzzling) return;
  if (line_reporter) line_reporter(kind, depth, time, value, nodes, extra);
  if (front_end_reporters.line)
    front_end_reporters.line(kind, depth, time, value, nodes, extra, text ? text : "");
}

void report_fail_low(int depth, int time, int value, uint64_t nodes, const char* move_text) {
  if (modes.puzzling) return;
  if (front_end_reporters.fail_low)
    front_end_reporters.fail_low(depth, time, value, nodes, move_text);
}

void print_wrapped_line(int level, const char* text) {
  const char* rest = text ? text : "";
  for (bool first = true;; first = false) {
    const char* cut = strlen(rest) > WRAP_COLUMN ? strchr(rest + WRAP_COLUMN, ' ') : nullptr;
    if (!first) console_print(level, "%s", CONTINUATION_INDENT);
    if (!cut) {
      console_print(level, "%s\n", rest);
      return;
    }
    console_print(level, "%.*s\n", static_cast<int>(cut - rest), rest);
    rest = cut + 1;
  }
}

void reset_report() {
  startup_values.restore();
  line_reporter = nullptr;
  front_end_reporters = {};
}
