// Commands of the analysis tools: analyze mode, annotation, test suites,
// perft and the move generator timing.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "interface/command_handlers.h"
#include "interface/commands.h"
#include "interface/game_state.h"
#include "interface/input.h"
#include "interface/usage.h"
#include "search/search_state.h"
#include "search/threads.h"
#include "tools/analyze.h"
#include "tools/annotate.h"
#include "tools/bench.h"
#include "tools/perft.h"
#include "tools/test_suite.h"

int cmd_analyze() {
  ponder_move = 0;
  analyze();
  return CMD_DONE;
}

int cmd_annotate() {
  tokenize(command_line, DELIM_MOVE);
  const char* words[TOKEN_SLOTS];
  for (int i = 1; i < nargs; i++) words[i - 1] = args[i];
  annotate(nargs - 1, words);
  ponder_move = 0;
  return CMD_DONE;
}

// A suite of test positions; the optional count ends each position after
// that many iterations in a row with a correct answer.
int cmd_test() {
  tokenize(command_line, DELIM_PATH);
  if (nargs < 2) return print_usage("usage:  test <filename> [exitcnt]\n");
  // What follows is read from standard input again, also when the suite
  // was started from a command file.
  if (run_test_suite(args[1], nargs > 2 ? atoi(args[2]) : 0) && input_from_file()) {
    clear_pending_input();
    close_input_file();
  }
  ponder_move = 0;
  clear_ponder_variation(game_search);
  return CMD_DONE;
}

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

// "bench [depth]": the node signature of the search; a new game follows, as
// the bench leaves its last position on the board.
int cmd_bench() {
  const int depth = nargs > 1 ? std::clamp(atoi(args[1]), 1, MAXPLY - 1) : BENCH_DEPTH;
  const int threads = nargs > 2 ? std::clamp(atoi(args[2]), 1, MAX_SEARCH_THREADS) : 1;
  run_bench(depth, threads);
  new_game_pending = 1;
  game_control.new_game(0);
  return CMD_DONE;
}
