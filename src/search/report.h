// Reports of the search: the new-best and fail-high lines of the root on
// the console, and the report lines it hands to the front ends (a chess
// server's kibitz, whisper and tell lines, a graphical front end's thinking
// lines, a protocol's own lines), which show them.
#pragma once

struct SearchContext;

#include <cstdint>

#include "platform/shared_int.h"

// How the reports show the search; the front-end commands set it.
struct ReportFormat {
  // Set behind a graphical front end: an analysis shows its scores from the
  // side to move rather than from White's, and its only move at level 0.
  SharedInt front_end = 0;
};
extern ReportFormat report_format;

// Called with the root move still made on the board; value >= beta is a
// fail high. Moves the root move to the front of the root list and prints
// its line; leaves the board as it found it.
void show_pv(SearchContext& c, int value, int beta);

// The value a report shows for a root value: from White's side in the
// console's analysis, otherwise from the side to move.
int displayed_value(const SearchContext& c, int value);

// kind 1..6; time in hundredths of a second; extra is the processor
// percentage for kind 2 and the fail-high marker (-1) for kind 6. Hands the
// line to the registered reporters, unless the search is the short one for
// a move to ponder on.
void report_search(int kind, int depth, int time, int value, uint64_t nodes, int extra,
                   const char* text);

// A fail low at the root: the root move searched first (its text), for the
// front ends that show it.
void report_fail_low(int depth, int time, int value, uint64_t nodes, const char* move_text);

// What the front ends register to show the reports: line is called from
// report_search with its figures and its text ("" for none), fail_low from
// report_fail_low. Either may be null.
struct FrontEndReporters {
  void (*line)(int kind, int depth, int time, int value, uint64_t nodes, int extra,
               const char* text);
  void (*fail_low)(int depth, int time, int value, uint64_t nodes, const char* move_text);
};
void register_front_end_reporters(const FrontEndReporters& reporters);

// A protocol that shows the search its own way registers a reporter: it is
// called from report_search, before the front ends' reporters, with the same
// figures (kind, depth, time, value, nodes, extra) while the line is in
// pv[2]; at the end of an iteration of several lines, once for each line,
// that line being lines[line_reported - 1].
using LineReporter = void (*)(int kind, int depth, int time, int value, uint64_t nodes, int extra);
void register_line_reporter(LineReporter reporter);

// Prints text cut at the first blank at or after position 34, each piece
// after the first indented by 38 blanks, at the given level.
void print_wrapped_line(int level, const char* text);

// Back to the start-up format, with no reporter registered.
void reset_report();
