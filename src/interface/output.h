// Text helpers of the console: the clock text (the score and time texts of
// core/text.h come with this header), the time-text parser, the square-table
// printout, the highlight strings and a delay. console_print itself lives in
// the platform layer, the board printouts next to the position.
#pragma once

#include <cstdio>

#include "core/display.h"
#include "core/text.h"
#include "core/types.h"
#include "platform/console.h"

// A clock reading in hundredths of a second.
const char* clock_text(unsigned t);  // "hhh:mm"

// Minutes of a time text: "45" or hours and minutes "1:30". Illegal
// characters are reported and skipped. The result is at most INT_MAX / 6000
// so that a caller may turn it into hundredths of a second.
int parse_time_text(const char* text);

// Two tables indexed by square side by side, rank 8 first (standard output).
void print_square_tables(const int* white_table, const int* black_table);

// ANSI highlight strings, empty unless ansi is set.
const char* highlight_on();
const char* highlight_off();

// Waits for the given time.
void delay(int milliseconds);
