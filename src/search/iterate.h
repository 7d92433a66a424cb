// The iterative-deepening driver: the one entry to the search.
#pragma once

#include "core/position.h"
#include "core/types.h"
#include "eval/eval_state.h"
#include "search/search_state.h"

// Searches the game position for side wtm and returns the value from wtm's
// point of view; the move is the first of pv[1].
int iterate(SearchContext& c, int wtm, SearchType type);

// The book and position learning lie above the search: they register the
// book probe (nonzero when it chose a move, left as the line in pv[2]) and
// the loader of learned positions.
void register_book_probe(int (*probe)(int wtm));
void register_learned_positions_loader(void (*load)());

// pre_evaluate of c's position and evaluation for a search of side wtm; when
// the evaluation's basis has changed, forgets the values of c's
// transposition table and empties its pawn table (unless
// hash_clearing_suppressed).
void prepare_evaluation(SearchContext& c, int wtm);

// Back to the start-up state of the test-position settings.
void reset_iterate();
