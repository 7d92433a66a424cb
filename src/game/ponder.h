// Thinking on the opponent's time.
#pragma once

// 0 = no pondering happened, 1 = the opponent played ponder_move during the
// ponder search, 2 = the ponder search ended by itself, 3 = stopped by input
// that is not the expected move (the line waits in command_line).
int ponder(int wtm);

// Set by the input check when the opponent played the predicted move.
extern int predicted_move_played;

// Puts the pondering state back to its start-up values.
void reset_ponder();
