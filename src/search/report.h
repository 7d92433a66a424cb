// Reports of the search: the new-best and fail-high lines of the root, and
// the lines for the console, a chess server (kibitz, whisper, tell) and a
// graphical front end (post).
#pragma once

#include <cstdint>

// Called with the root move still made on the board; value >= beta is a
// fail high.
void show_pv(int value, int beta);

// kind 1..6; time in hundredths of a second; extra is the processor
// percentage for kind 2 and the fail-high marker (-1) for kind 6.
void report_search(int kind, int depth, int time, int value, uint64_t nodes, int extra,
                   const char* text);

// Prints text cut at the first blank at or after position 34, each piece
// after the first indented by 38 blanks, at the given level.
void print_wrapped_line(int level, const char* text);
