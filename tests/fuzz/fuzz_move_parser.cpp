// The move parser in a fixed set of positions: every text is read as a move
// in each position, loudly and silently, and a move it yields is printed in
// both notations, made and unmade.
#include <cstdint>
#include <string>

#include "core/position.h"
#include "fuzz_support.h"
#include "moves/make_move.h"
#include "moves/notation.h"

namespace {

// Castling both ways, en passant, promotions with and without capture, and
// two knights that can reach the same square.
const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
    "r3k2r/1P4P1/8/3pP3/8/2N3N1/6p1/R3K2R w KQkq d6",
    "r3k2r/8/8/8/4pP2/8/1p6/R3K2R b KQkq f3",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_start();
  fuzz_reset();
  std::string text = fuzz_text(data, size > 200 ? 200 : size);
  if (const size_t end = text.find_first_of("\n\0", 0, 2); end != std::string::npos)
    text.resize(end);
  for (const char* fen : kPositions) {
    const int wtm = fuzz_set_up(fen);
    position.position_status[1] = position.position_status[0];
    for (int silent = 0; silent <= 1; silent++) {
      const Move move = input_move(position, text.c_str(), 0, wtm, silent, 0);
      if (!move) continue;
      output_move(position, move, 0, wtm);
      output_move_coordinate(move);
      make_move(position, 0, move, wtm);
      unmake_move(position, 0, move, wtm);
    }
    parse_game_move(position, text.c_str(), 0, wtm);
  }
  return 0;
}
