// Search state that game control and the commands read and reset.
#pragma once

#include "core/types.h"
#include "eval/eval_state.h"

// Principal variation kept between searches (for pondering).
struct PvLine {
  Move path[PLY_SLOTS];
  int length;
  int depth;
};

extern PvLine last_pv;
extern int last_mate_score;
extern int last_search_value;
extern int previous_search_value;

// Whether the search driver exists yet; until it does, the engine's turn
// reports that it cannot think and play goes on.
constexpr bool search_available = false;

// Empties the remembered variation that pondering continues from.
void clear_ponder_variation();

// Clears the history and killer tables (a new position was set up).
void clear_search_memory();

// Node count of the current (or last) search.
extern uint64_t nodes_searched;

// Set to stop a running search; every node unwinds when abort_search is set.
extern int abort_search;
extern int time_abort;

// Puts the search state back to its start-up values.
void reset_search();
