// Resignation and draw offers.
#include "game/resign_draw.h"

#include "search/time_control.h"

DrawClock game_draw_clock() { return {tc_increment, opponent_clock, tournament_mode}; }
