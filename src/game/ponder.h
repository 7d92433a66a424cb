// Thinking on the opponent's time, the input that arrives during a search,
// and the interrupt signal of a front end.
#pragma once

// 0 = no pondering happened, 1 = the opponent played ponder_move during the
// ponder search, 2 = the ponder search ended by itself, 3 = stopped by input
// that is not the expected move (the line waits in command_line).
int ponder(int wtm);

// Set by the input check when the opponent played the predicted move; game
// control clears it.
extern int predicted_move_made;
// Clock reading (elapsed) when the predicted move arrived.
extern int input_time;

// Puts the pondering state back to its start-up values.
void reset_ponder();

// Input during a search: whether a line waits, and reading and acting on the
// lines that do (".", "?", commands, the opponent's move while pondering).
int search_input_waiting();
void process_search_input(int ply);

// Whether input can be noticed during a search: a script piped into the
// console mode is read only between moves.
bool input_can_be_polled();

// From now on the interrupt signal serves the front end: in xboard mode it
// makes a search of the engine's own move stop and play. Installing it more
// than once is harmless.
void serve_interrupt_signal();
