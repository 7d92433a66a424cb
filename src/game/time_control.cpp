// Time control settings and the clocks of both sides.
#include "game/time_control.h"

int time_limit = 100;
