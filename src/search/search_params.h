// What the root driver and the clock read of each style: the root window,
// when a mate found ends the search, and the clock's rules. Scores are in
// thousandths of a pawn, like the search.
#pragma once

#include "core/types.h"
#include "search/style.h"

struct SearchParams {
  // The half-width of the root window around the last value; failing low
  // or high, it opens by aspiration_step and then by twice the last step,
  // instead of at once (0: at once).
  int aspiration_window;
  int aspiration_step;
  // A mate found at the root ends the search once the depth is at least
  // the mate's plies plus this (a large negative number: at once).
  int mate_confirm_plies;
  // Moves to go assumed in sudden death, and the percentage of the
  // increment added to the target.
  int sudden_death_moves;
  int increment_percent;
};

inline constexpr SearchParams classic_params = {
    .aspiration_window = 300,
    .aspiration_step = 0,
    .mate_confirm_plies = -MATE,
    .sudden_death_moves = 25,
    .increment_percent = 75,
};

inline constexpr SearchParams modern_params = {
    .aspiration_window = 300,
    .aspiration_step = 600,
    .mate_confirm_plies = 2,
    .sudden_death_moves = 25,
    .increment_percent = 75,
};

inline const SearchParams& params_of(Style style) {
  return style == Style::classic ? classic_params : modern_params;
}
