// Commands of the analysis tools and the board editor.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "game/game_state.h"
#include "interface/command_handlers.h"
#include "interface/commands.h"
#include "interface/input.h"
#include "interface/usage.h"
#include "tools/perft.h"

int cmd_analyze() { return not_available(); }

int cmd_annotate() {
  return usage_or_not_available(
      "usage: annotate <file> <color> <moves> <margin> <time> [nmoves]\n");
}

int cmd_test() { return usage_or_not_available("usage:  test <filename> [exitcnt]\n"); }

int cmd_perft() {
  const int depth = nargs > 1 ? atoi(args[1]) : 0;
  // Each level uses one per-ply slot of the move list, starting at ply 1.
  if (depth < 1 || depth > MAXPLY - 2) {
    printf("usage:  perftest <depth>\n");
    return CMD_DONE;
  }
  const uint64_t total = perft_total(depth, game::wtm);
  printf("total moves=%" PRIu64 "\n", total);
  fflush(stdout);
  return CMD_DONE;
}

int cmd_perf() {
  perf_timing(game::wtm);
  fflush(stdout);
  return CMD_DONE;
}
