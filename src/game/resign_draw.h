// Draw scores and the decisions to resign or offer a draw.
#pragma once

// The score of a drawn position from the engine's point of view.
int draw_score();
