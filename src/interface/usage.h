// Usage lines of commands given without their arguments.
#pragma once

#include <cstdio>

#include "interface/commands.h"

inline int print_usage(const char* line) {
  fputs(line, stdout);
  fflush(stdout);
  return CMD_DONE;
}
