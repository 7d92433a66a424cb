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
  // The soft limit of the modern clock (the classic one has none), in
  // percent of the target: each change of the best move (up to
  // clock_changes_cap hundredths of changes) adds clock_change_percent; a
  // fall of the value adds a percent per clock_fall_step, within
  // clock_fall_least..clock_fall_most percent; a best move that took more
  // than clock_share_free percent of the root's nodes takes
  // clock_share_percent hundredths of a percent off per percent beyond.
  int clock_change_percent;
  int clock_changes_cap;
  int clock_fall_step;
  int clock_fall_least;
  int clock_fall_most;
  int clock_share_free;
  int clock_share_percent;
};

inline constexpr SearchParams classic_params = {
    .aspiration_window = 300,
    .aspiration_step = 0,
    .mate_confirm_plies = -MATE,
    .sudden_death_moves = 25,
    .increment_percent = 75,
    .clock_change_percent = 0,
    .clock_changes_cap = 0,
    .clock_fall_step = 1,
    .clock_fall_least = 100,
    .clock_fall_most = 100,
    .clock_share_free = 100,
    .clock_share_percent = 0,
};

inline constexpr SearchParams modern_params = {
    .aspiration_window = 300,
    .aspiration_step = 600,
    .mate_confirm_plies = 2,
    .sudden_death_moves = 25,
    .increment_percent = 75,
    .clock_change_percent = 50,
    .clock_changes_cap = 300,
    .clock_fall_step = 8,
    .clock_fall_least = 90,
    .clock_fall_most = 200,
    .clock_share_free = 60,
    .clock_share_percent = 100,
};

inline const SearchParams& params_of(Style style) {
  return style == Style::classic ? classic_params : modern_params;
}
