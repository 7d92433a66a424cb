// The book's turn at the start of a search: the book's decision for the root
// position and the search among its moves that it may ask for.
#pragma once

#include "search/search_state.h"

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

// The book lies above the search: it registers its probe (nullptr: no
// book). The book never searches; the driver runs the searches it asks for.
void register_book_probe(BookDecision (*probe)(int wtm));

// The book's turn in c, side wtm to move: true when the book supplied the
// move, which is then left in pv[2] with root_value and last_search_value 0
// and book_move_played set. Only the game's search asks the book, and not
// while it runs the book's own search or an analysis.
bool book_supplies_move(SearchContext& c, int wtm, bool book_search);
