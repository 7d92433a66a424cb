// Game-control state: the side to move in the game, move number, modes and
// the flags that tell whether a search is running.
#pragma once

#include "core/position.h"
#include "core/types.h"
#include "search/search_state.h"

// The side to move in the game (1 = White, 0 = Black). It lives in a
// namespace because every routine of the move machinery takes a side-to-move
// argument of the same name.
namespace game {
extern int wtm;
}
extern Move ponder_move;
extern int force_mode;
extern int game_over;
extern int new_game_pending;
extern int first_search_pending;

// Set by a front end's "pause": the engine neither ponders nor moves until
// "resume"; resume_with_search tells that a search of its own move was
// stopped by the pause and is to be run again.
extern int engine_paused;
extern int resume_with_search;

// Set while the console prompt of the line being carried out stands
// unfinished on standard output (the prompt has no line feed).
extern int prompt_shown;

// Text of the move pondered on; "none" when there is none.
extern char hint_text[16];

// Puts every game-control global back to its start-up value.
void reset_game_state();
