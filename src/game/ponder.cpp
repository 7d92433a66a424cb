// Thinking on the opponent's time. Without a search there is nothing to
// ponder, so the opponent's turn always just reads input.
#include "game/ponder.h"

#include "platform/startup_values.h"

int predicted_move_played = 0;

namespace {
const StartupValues startup_values(predicted_move_played);
}

void reset_ponder() { startup_values.restore(); }

int ponder(int) { return 0; }
