// Draw scores and the decisions to resign or offer a draw.
#include "game/resign_draw.h"

int draw_score() { return 0; }
