// Usage lines of commands given without their arguments, and the answer of
// a command whose subsystem is not built yet.
#pragma once

#include <cstdio>

#include "interface/commands.h"
#include "interface/input.h"

inline int print_usage(const char* line) {
  fputs(line, stdout);
  fflush(stdout);
  return CMD_DONE;
}

// One line naming the command (its word in the table, whatever abbreviation
// was typed) as not available yet.
inline int not_available() {
  const char* word = command_word(args[0]);
  printf("%s: not available yet.\n", word ? word : args[0]);
  fflush(stdout);
  return CMD_DONE;
}

// A command not built yet: its usage line when its arguments are missing,
// otherwise the line that says it is not available yet.
inline int usage_or_not_available(const char* line) {
  return nargs < 2 ? print_usage(line) : not_available();
}
