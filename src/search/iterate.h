// The iterative-deepening driver: the one entry to the search.
#pragma once

#include "core/position.h"
#include "core/types.h"
#include "eval/eval_state.h"
#include "search/book_turn.h"
#include "search/search_state.h"

// Searches the game position for side wtm and returns the value from wtm's
// point of view; the move is the first of pv[1].
int iterate(SearchContext& c, int wtm, SearchType type);

// Position learning lies above the search: it registers the loader of
// learned positions, which runs before the search proper.
void register_learned_positions_loader(void (*load)());

// pre_evaluate of c's position and evaluation for a search of side wtm; when
// the evaluation's basis has changed, forgets the values of c's
// transposition table and empties its pawn table (unless
// hash_clearing_suppressed).
void prepare_evaluation(SearchContext& c, int wtm);
