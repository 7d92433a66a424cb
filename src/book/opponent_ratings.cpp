// The ratings of both players.
#include "book/opponent_ratings.h"

#include "platform/startup_values.h"

// Keeps both ratings at 2500 until other code changes them, and restores them on reset.
int engine_rating = 2500;
int opponent_rating = 2500;

namespace {
const StartupValues startup_values(engine_rating, opponent_rating);
}

void reset_opponent_ratings() { startup_values.restore(); }
