// The book's turn: its decision and the search among its moves.
#include "search/book_turn.h"

#include "search/iterate.h"

namespace {

BookDecision (*book_probe)(int) = nullptr;

}  // namespace

void register_book_probe(BookDecision (*probe)(int)) { book_probe = probe; }

bool book_supplies_move(SearchContext& c, int wtm, bool book_search) {
  if (!c.main_search || book_search || !book_probe || search_settings.book_skipped) return false;
  const BookDecision decision = book_probe(wtm);
  bool taken = decision == BOOK_MOVE;
  if (decision == BOOK_SEARCH || decision == BOOK_SEARCH_UNLESS_LOSING) {
    // The book's search among its moves, over the root list it left.
    modes.booking = 1;
    const int value = iterate(c, wtm, SEARCH_MOVE);
    modes.booking = 0;
    taken = decision == BOOK_SEARCH || value >= -800;
  }
  if (!taken) return false;
  c.root_value = c.last_search_value = 0;
  c.book_move_played = 1;
  return true;
}
