// The state of the game.
#include "interface/game_state.h"

#include "platform/startup_values.h"

namespace game {
int wtm = 1;
}
Move ponder_move = 0;
int force_mode = 0;
int game_over = 0;
int new_game_pending = 0;
int first_search_pending = 1;
int prompt_shown = 0;
char hint_text[16] = "none";
int engine_paused = 0;
int resume_with_search = 0;
int ponder_on = 1;
int8_t resign_threshold = 5;
int8_t resign_count = 5;
int8_t draw_count = 10;
GameControl game_control;

namespace {
// game_control is left out, so the routines registered in it survive a reset. The object must stay
// below the definitions, and a new global that a reset should cover has to be added to this list.
const StartupValues startup_values(game::wtm, ponder_move, force_mode, game_over, new_game_pending,
                                   first_search_pending, prompt_shown, hint_text, engine_paused,
                                   resume_with_search, ponder_on, resign_threshold, resign_count,
                                   draw_count);
}

void reset_game_state() { startup_values.restore(); }
