// Game text: the move reader of the game-file commands plays a game from
// the text, "read" replays it as a game, and the book builder makes a book
// of it (in the scratch directory, removed again). The position read is
// scored.
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "core/position.h"
#include "eval/evaluate.h"
#include "fuzz_support.h"
#include "interface/commands.h"
#include "interface/game_state.h"
#include "moves/make_move.h"
#include "moves/notation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_start();
  fuzz_reset();
  FILE* text = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (text) {
    int wtm = 1;
    for (int ply = 0; ply < 600; ply++) {
      const int move = read_game_move(position, text, wtm, 0);
      if (move <= 0) break;
      make_move_root(position, static_cast<Move>(move), wtm);
      wtm ^= 1;
    }
    fclose(text);
  }

  fuzz_reset();
  fuzz_write_file("game.pgn", data, size);
  execute_command_text("read game.pgn");
  // The game read, from its FEN tag too, must be one the evaluation scores.
  position.position_status[1] = position.position_status[0];
  pre_evaluate(position, evaluation, game::wtm);
  evaluate(position, evaluation, 1, game::wtm, -MATE, MATE);
  fuzz_reset();
  execute_command_text("book create game.pgn 40");
  unlink("book.bin");
  return 0;
}
