// Setting up the game position from the program's dialect of FEN.
#pragma once

// words[0..nargs-1]: placement, side to move, castling or en-passant square,
// en-passant square. from_stored = 1 when the stored start position is set up:
// the game state is then not reset.
void setboard(int nargs, const char* const* words, int from_stored);

// Side to move read by the last setboard (1 = White, 0 = Black).
extern int setboard_wtm;

// Puts the game state that depends on the position back to a fresh start
// after a new position is set up (step 10 of setboard); later subsystems add
// their resets here.
void reset_game_state_for_new_position();
