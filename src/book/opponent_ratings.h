// The ratings of the engine and of its opponent, which book learning weighs
// a result by.
#pragma once

extern int engine_rating;
extern int opponent_rating;

// Back to the start-up ratings.
void reset_opponent_ratings();
