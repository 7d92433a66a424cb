// Resignation and draw offers after the engine's moves. The draw value
// itself belongs to the evaluation (eval/draw_score.h); game control
// supplies the clocks it reads.
#pragma once

#include "eval/draw_score.h"

// The clocks that the draw value's contempt reads.
DrawClock game_draw_clock();
