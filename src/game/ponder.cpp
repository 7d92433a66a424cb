// Thinking on the opponent's time. Without a search there is nothing to
// ponder, so the opponent's turn always just reads input.
#include "game/ponder.h"

int predicted_move_played = 0;

int ponder(int) { return 0; }
