// Time control settings and the clocks of both sides (hundredths of a second).
#pragma once

// Target time for the current move; console output is copied to the log only
// while it is at least one second.
extern int time_limit;
