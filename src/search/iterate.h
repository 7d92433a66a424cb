// The iterative-deepening driver: the one entry to the search.
#pragma once

#include "core/position.h"
#include "core/types.h"
#include "eval/eval_state.h"
#include "search/search_state.h"

// Searches the game position for side wtm and returns the value from wtm's
// point of view; the move is the first of pv[1].
int iterate(SearchContext& c, int wtm, SearchType type);

// What the book decides for the root position: nothing (the search
// chooses), a move (left as the line in pv[2]), or a search among the moves
// it left as the root list, whose result is then taken always or only when
// it does not lose more than 0.8 of a pawn.
enum BookDecision : int {
  BOOK_NONE = 0,
  BOOK_MOVE = 1,
  BOOK_SEARCH = 2,
  BOOK_SEARCH_UNLESS_LOSING = 3,
};

// The book and position learning lie above the search: they register the
// book probe and the loader of learned positions. The book never searches;
// iterate runs the searches it asks for.
void register_book_probe(BookDecision (*probe)(int wtm));
void register_learned_positions_loader(void (*load)());

// pre_evaluate of c's position and evaluation for a search of side wtm; when
// the evaluation's basis has changed, forgets the values of c's
// transposition table and empties its pawn table (unless
// hash_clearing_suppressed).
void prepare_evaluation(SearchContext& c, int wtm);
