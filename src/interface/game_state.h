// The state of the game that the commands act on and game control plays:
// the side to move, the flags that tell whether a search is running, the
// settings of pondering, resignation and draw offers, and the routines of
// game control (which lies above the commands and registers them).
#pragma once

#include <cstdint>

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

// Settings: pondering on the opponent's time (1) or not; resign below minus
// resign_threshold pawns (0 = never), after resign_count consecutive engine
// moves; offer a draw after draw_count moves at the draw score. The three
// resignation settings are restored at every new game.
extern int ponder_on;
extern int8_t resign_threshold;
extern int8_t resign_count;
extern int8_t draw_count;

// What the commands have game control do.
struct GameControl {
  void (*new_game)(int first) = nullptr;
  void (*close_all_files)() = nullptr;
  void (*end_of_game_learning)() = nullptr;
  // Sets the resign threshold of the game and of every later one.
  void (*keep_resign_threshold_for_new_games)(int threshold) = nullptr;
  void (*serve_interrupt_signal)() = nullptr;
  void (*uci_loop)() = nullptr;  // never returns
};
extern GameControl game_control;

// Puts every game-control global back to its start-up value (the
// registered routines stay).
void reset_game_state();
