// The console: formatted output with a verbosity level, its copy to the log
// file, and the one fatal exit. It knows nothing of chess; the rule that
// decides when output is copied to the log comes from above.
#pragma once

#include <cstdio>

// Messages above this level are not shown (0..9); level 0 always shows.
extern int verbosity;

// The open log file, or nullptr. Its owner opens and closes it.
extern FILE* log_file;

// Decides whether console output is copied to the open log file; nullptr
// (the start-up state) copies always.
using LogCopyRule = bool (*)();
void set_log_copy_rule(LogCopyRule rule);

// Prints the formatted text on standard output when level <= verbosity,
// always flushes standard output, and copies the text to the log whatever
// the level while a log file is open and the log copy rule allows it.
void console_print(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Flushes the output streams and ends the program with exit status 1.
[[noreturn]] void fatal_exit();

// Back to the start-up state: verbosity and the copy rule. The log file is
// left to its owner.
void reset_console();
