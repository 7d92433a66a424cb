// Resignation and draw offers after the engine's moves. The draw value
// itself belongs to the evaluation (eval/draw_score.h); game control
// supplies the clocks it reads.
#pragma once

#include <cstdint>

#include "eval/draw_score.h"
#include "interface/game_state.h"

// Consecutive engine moves that met the resignation and the draw-offer
// conditions; cleared by every new game.
extern int8_t resign_counter;
extern int8_t draw_counter;

// After the engine's move (made on the game board): value is its search
// value from the engine's side, wtm the engine's side. Resigns, announces a
// draw at hand or offers a draw, as the value and the counters say.
void resign_or_draw(int value, int wtm);

// Back to the start-up settings and counters.
void reset_resign_draw();
