// Command lines through the interpreter, one input a sequence of lines: a
// line that is no command is played as a move, as the main loop does
// (without the engine's reply). Commands that end the program, search, read
// standard input, write files or size the tables are passed over: the
// fuzzer is after the parsing of every other command. The position left
// is scored.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/position.h"
#include "eval/evaluate.h"
#include "fuzz_support.h"
#include "interface/commands.h"
#include "interface/game_state.h"
#include "interface/input.h"
#include "moves/make_move.h"
#include "moves/notation.h"

namespace {

bool passed_over(const char* word) {
  static const char* const words[] = {
      "end",   "quit",    "go",    "move",   "SP",       "analyze", "annotate", "test",
      "perft", "perf",    "edit",  "help",   "savegame", "SR",      "savepos",  "log",
      "book",  "books",   "learn", "import", "input",    "read",    "reada",    "load",
      "uci",   "auto232", "DR",    "hash",   "hashp",    "new",     "AN",       "search"};
  for (const char* w : words)
    if (std::strcmp(word, w) == 0) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_start();
  fuzz_reset();
  for (const std::string& line : fuzz_lines(data, size, 48)) {
    tokenize(line.c_str(), DELIM_COMMAND);
    if (nargs > 0) {
      const char* word = command_word(args[0]);
      if (word && passed_over(word)) continue;
    }
    if (execute_command_text(line.c_str()) != CMD_NOT_COMMAND) continue;
    tokenize(line.c_str(), DELIM_MOVE);
    const Move move = input_move(position, args[0], 0, game::wtm, 1, 0);
    if (!move) continue;
    make_move_root(position, move, game::wtm);
    game::wtm ^= 1;
    if (game::wtm) move_number++;
  }
  // Whatever position the commands left must be one the evaluation scores.
  position.position_status[1] = position.position_status[0];
  pre_evaluate(position, evaluation, game::wtm);
  evaluate(position, evaluation, 1, game::wtm, -MATE, MATE);
  return 0;
}
