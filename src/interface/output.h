// Console output and text helpers: console_print with its verbosity level
// and log copy, the texts of scores and times, the time-text parser, the
// board diagram and the table printouts, the highlight strings, a delay and
// the one fatal exit.
#pragma once

#include <cstdio>

#include "core/position.h"
#include "core/types.h"

// The open log file, or nullptr.
extern FILE* log_file;

// Prints the formatted text on standard output when level <= verbosity,
// always flushes standard output, and copies the text to the log whatever
// the level while a log file is open and time_limit is at least 100.
void console_print(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Texts of a score in thousandths of a pawn: fixed width for the console,
// and the short form for server and front-end lines. Each routine's text
// lives in its own static buffer until that routine is called again.
const char* score_text(int v);
const char* score_text_short(int v);

// Texts of a time in hundredths of a second.
const char* time_text(unsigned t);        // "mmm:ss" or "sss.hh", right-aligned
const char* time_text_short(unsigned t);  // the same without padding
const char* clock_text(unsigned t);       // "hhh:mm"

// Minutes of a time text: "45" or hours and minutes "1:30". Illegal
// characters are reported and skipped. The result is at most INT_MAX / 6000
// so that a caller may turn it into hundredths of a second.
int parse_time_text(const char* text);

// The board diagram of p, rank 8 first.
void display_board(FILE* stream, Position p);

// Two tables indexed by square side by side, rank 8 first (standard output).
void print_square_tables(const int* white_table, const int* black_table);

// Two bitboards side by side, rank 8 first (standard output).
void print_bitboard_pair(Bitboard good, Bitboard bad);

// The fields of a move word, after label, at level 0.
void print_move_fields(const char* label, Move move);

// ANSI highlight strings, empty unless ansi is set.
const char* highlight_on();
const char* highlight_off();

// Waits for the given time.
void delay(int milliseconds);

// Flushes the output streams and ends the program with exit status 1.
[[noreturn]] void fatal_exit();
