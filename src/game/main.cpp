// Program entry: the command line in two passes around start-up, the
// start-up command file, and the main loop.
#include <algorithm>
#include <cctype>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/position.h"
#include "game/main_loop.h"
#include "game/ponder.h"
#include "game/startup.h"
#include "game/uci.h"
#include "interface/commands.h"
#include "interface/front_end.h"
#include "interface/game_state.h"
#include "interface/input.h"
#include "interface/output.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/threads.h"
#include "search/time_control.h"
#include "tools/bench.h"

namespace {

bool starts_with_digit(const char* word) { return isdigit(static_cast<unsigned char>(word[0])); }

void run_command_line_word(const char* word) {
  if (execute_command_text(word) == CMD_NOT_COMMAND)
    printf("ERROR \"%s\" is unknown command-line option\n", word);
}

void read_startup_file() {
  display_position = position;
  if (open_input_file("vorlan.rc") != InputFileOpen::opened) return;
  while (input_from_file()) {
    // The last line of the start-up file counts even without a line feed.
    if (read_input_line(1, command_line) < 0 && !take_final_fragment(command_line)) break;
    if (execute_command() == CMD_NOT_COMMAND)
      printf("ERROR \"%s\" is unknown rc-file option\n", command_line);
  }
  close_input_file();
}

}  // namespace

int main(int argc, char** argv) {
  // First pass: continuation, the time control and the directories.
  int continue_game = 0;
  bool uci_requested = false;
  int bench_depth = 0, bench_threads = 1;
  for (int i = 1; i < argc; i++) {
    const char* word = argv[i];
    if (strcmp(word, "bench") == 0) {
      // "bench [depth [threads]]": the node signature, and then the program
      // ends.
      bench_depth = BENCH_DEPTH;
      if (i + 1 < argc && starts_with_digit(argv[i + 1]))
        bench_depth = std::clamp(atoi(argv[++i]), 1, MAXPLY - 1);
      if (i + 1 < argc && starts_with_digit(argv[i + 1]))
        bench_threads = std::clamp(atoi(argv[++i]), 1, MAX_SEARCH_THREADS);
    } else if (strcmp(word, "c") == 0) {
      continue_game = 1;
    } else if (starts_with_digit(word) && i + 1 < argc) {
      // Moves and minutes of the primary (and secondary) time control; the
      // numbers are kept in the range the clock arithmetic can hold.
      time_control.tc_moves = time_control.tc_secondary_moves = std::clamp(atoi(word), 1, 1000);
      time_control.tc_time = time_control.tc_secondary_time = time_control.engine_clock =
          std::clamp(atoi(argv[i + 1]), 0, INT_MAX / 6000) * 6000;
      time_control.tc_increment = 0;
      i++;
    } else if (strstr(word, "path")) {
      run_command_line_word(word);
    } else if (strcmp(word, "uci") == 0) {
      uci_requested = true;
    }
  }
  // Started for the Universal Chess Interface: the client sees no start-up
  // lines; they go to the log.
  if (uci_requested) hold_startup_output();

  initialize(continue_game);

  console_print(1, "\nVorlan v%s\n\n", version);
  console_print(1, "style %s.\n", style_name(search_style));
  if (bench_depth) {
    // From the state start-up leaves, without the start-up file; input
    // from a pipe is not read.
    poll_non_terminal_input = false;
    run_bench(bench_depth, bench_threads);
    close_all_files();
    return 0;
  }
  for (int i = 1; i < argc; i++) {
    const char* word = argv[i];
    if (strcmp(word, "c") == 0 || starts_with_digit(word) || strstr(word, "path") ||
        strcmp(word, "uci") == 0)
      continue;
    run_command_line_word(word);
  }

  read_startup_file();

  if (front_end.xboard_mode) serve_interrupt_signal();
  // A script piped in is read between moves only; a server or a front end
  // is polled during the search.
  poll_non_terminal_input = front_end.xboard_mode || front_end.ics_mode;
  greet_front_end();
  new_game(1);
  if (uci_requested) uci_loop();
  main_loop();
}
