// What the modern clock remembers of the iterations of a search: the best
// root move and how often it changed, the values of the last iterations and
// the share of the last iteration's nodes its best move took. The soft limit
// of the move is figured from it.
#pragma once

#include "core/types.h"

constexpr int CLOCK_VALUES = 3;

struct ClockHistory {
  // The best root move the clock saw last (0: none yet this search).
  Move best_move = 0;
  // Changes of the best move in the running iteration.
  int changes = 0;
  // The changes of the iterations before, in hundredths of a change: those
  // of the last completed iteration count whole, each older one half as
  // much as the one after it.
  int earlier_changes = 0;
  // The values of the last completed iterations, newest first, and how many
  // are kept.
  int values[CLOCK_VALUES] = {};
  int value_count = 0;
  // Percent of the last completed iteration's root nodes spent on its best
  // move (0: no iteration counted yet).
  int best_move_share = 0;
};
