// Choosing a move from the opening book: the settings of the choice and
// the probe that iterate calls before it searches.
#pragma once

#include <vector>

#include "core/types.h"
#include "search/iterate.h"

// Looks up the root position (root list at ply 1) in books.bin and book.bin.
// BOOK_MOVE leaves the chosen move as a one-move line in pv[2]; the two
// search decisions leave the moves to search among as the root list.
BookDecision probe_book(int wtm);

// A move of the game position that book.bin holds, with its share in
// percent of the book games that reached the position.
struct BookMoveShare {
  Move move;
  int percent;
};

// The book moves of the game position with wtm to move, most played first;
// empty without a book.
std::vector<BookMoveShare> book_moves_of_position(int wtm);

// The text of the flag characters of bits 5..15 (user classes), "0".."9","A".
char book_class_character(int bit);

// The next probe reports a damaged cluster again (the files were reopened).
void forget_book_damage_reports();

// The settings back to their start-up values.
void reset_book_probe();
