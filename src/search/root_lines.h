// Several best lines of an iteration: how many a search shows, the searches
// of the lines after the best one, their order, and the root list's order
// for the next iteration.
#pragma once

#include "search/search_state.h"

// Sets the lines a search shows; false (and nothing changed) unless lines
// is 1 to MAX_LINES.
bool set_multi_pv(long long lines);

// The lines a search of type shows: the setting, but no more than the root
// moves the selector hands out, and one line for the book's searches, an
// annotation and the search for a move to ponder on.
int lines_to_show(const SearchContext& c, SearchType type);

// After the best line of an iteration (pv[2], value best): searches each
// further line over the root list without the moves of the lines before it,
// in its own window around its value of the iteration before (an open one
// when there is none); puts the lines found, best first, in lines and
// line_count, and the best of them in pv[2]; returns its value. A search
// stopped on the way keeps the lines completed before it.
int search_other_lines(SearchContext& c, int wtm, int best);

// Puts the root moves of the lines first in the root list, in the lines'
// order, each with its node count; returns how many were placed.
int lines_to_front(SearchContext& c);
