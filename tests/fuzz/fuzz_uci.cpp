// A UCI session: every client line is carried out as the protocol loop
// does, with the searches left out ("go" still reads its limits). Lines
// that size the hash table are passed over (their memory, not their text,
// is the limit). The position must stay one the move machinery can play
// and the evaluation can score.
#include <cctype>
#include <cstdint>
#include <string>

#include "core/position.h"
#include "core/validate.h"
#include "eval/evaluate.h"
#include "fuzz_support.h"
#include "game/uci.h"
#include "interface/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_start();
  fuzz_reset();
  for (const std::string& line : fuzz_lines(data, size, 64)) {
    std::string lower = line;
    for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    if (lower.find("hash") != std::string::npos) continue;
    uci_command(line, false);
  }
  validate_position(0, 0, "fuzz", 0);
  position.position_status[1] = position.position_status[0];
  pre_evaluate(position, evaluation, game::wtm);
  evaluate(position, evaluation, 1, game::wtm, -MATE, MATE);
  return 0;
}
