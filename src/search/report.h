// Reports of the search: the new-best and fail-high lines of the root, and
// the lines for the console, a chess server (kibitz, whisper, tell) and a
// graphical front end (post).
#pragma once

struct SearchContext;

#include <cstdint>

constexpr int CHANNEL_TITLE_SIZE = 64;

// Settings of the reports; the server and front-end commands set them.
struct ReportSettings {
  int kibitz_level = 0;   // how much of the search is kibitzed (0 = nothing)
  int whisper_level = 0;  // how much is whispered when it is not kibitzed
  int channel = 0;        // server channel that whispers go to as tells, 0 = none
  char channel_title[CHANNEL_TITLE_SIZE] = {};  // shown with channel tells; may be empty
  int post = 0;                                 // thinking lines for a graphical front end
  int protocol_version = 1;                     // the front end's protocol, from "protover"
};
extern ReportSettings reports;

// A graphical front end without a chess server behind it: it is sent the
// lines of its protocol, not the console's messages.
bool front_end_only();

// Called with the root move still made on the board; value >= beta is a
// fail high. Moves the root move to the front of the root list and prints
// its line; leaves the board as it found it.
void show_pv(SearchContext& c, int value, int beta);

// kind 1..6; time in hundredths of a second; extra is the processor
// percentage for kind 2 and the fail-high marker (-1) for kind 6.
void report_search(int kind, int depth, int time, int value, uint64_t nodes, int extra,
                   const char* text);

// The thinking line of a fail low at the root for a front end (post): the
// root move searched first, marked '?'.
void report_fail_low(int depth, int time, int value, uint64_t nodes, const char* move_text);

// A protocol that shows the search its own way registers a reporter: it is
// called from report_search with the same figures (kind, depth, time,
// value, nodes, extra) while the line is in pv[2].
using LineReporter = void (*)(int kind, int depth, int time, int value, uint64_t nodes, int extra);
void register_line_reporter(LineReporter reporter);

// Prints text cut at the first blank at or after position 34, each piece
// after the first indented by 38 blanks, at the given level.
void print_wrapped_line(int level, const char* text);

// Back to the start-up settings and texts, with no mode source.
void reset_report();
