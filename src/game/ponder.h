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

// Input during a search: whether a line waits, and its handling. "?" makes
// the engine move now; any other line is kept and read after the search.
int search_input_waiting();
void process_search_input(int ply);

// The next line kept from a search into command_line; false when none.
bool take_deferred_line();
