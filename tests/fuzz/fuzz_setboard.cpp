// setboard with any words: whatever it accepts must be a position the move
// machinery can play and the evaluation can score, so every legal move is
// made, scored and unmade, and one more ply below each.
#include <cstdint>

#include "core/fen.h"
#include "core/position.h"
#include "core/validate.h"
#include "eval/evaluate.h"
#include "fuzz_support.h"
#include "interface/input.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "moves/notation.h"
#include "search/search_state.h"

namespace {

// The legal moves at ply, made one after the other; depth plies deep.
void walk(int ply, int wtm, int depth) {
  Move* const first = game_search.move_list_end[ply - 1];
  Move* end =
      generate_noncaptures(position, ply, wtm, generate_captures(position, ply, wtm, first));
  game_search.move_list_end[ply] = end;
  for (Move* m = first; m < end; m++) {
    make_move(position, ply, *m, wtm);
    if (!king_in_check(position, wtm)) {
      evaluate(position, evaluation, ply + 1, 1 - wtm, -MATE, MATE);
      if (depth > 1) walk(ply + 1, 1 - wtm, depth - 1);
    }
    unmake_move(position, ply, *m, wtm);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_start();
  fuzz_reset();
  const std::string text = fuzz_text(data, size > 400 ? 400 : size);
  char words[TOKEN_SLOTS][TOKEN_SIZE];
  const int count = parse_tokens(text.c_str(), words, DELIM_SETBOARD);
  const char* pointers[TOKEN_SLOTS];
  for (int i = 0; i < count; i++) pointers[i] = words[i];
  // A refused text leaves the start position, White to move.
  const int wtm = setboard(count, pointers, 0).value_or(1);
  position.position_status[1] = position.position_status[0];
  validate_position(1, 0, "fuzz", 0);
  pre_evaluate(position, evaluation, wtm);
  evaluate(position, evaluation, 1, wtm, -MATE, MATE);
  walk(1, wtm, 2);
  return 0;
}
