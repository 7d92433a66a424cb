// The line of an iteration: the line a search continues from, and the line
// each iteration leaves, stored in the table for the next iteration, printed
// and reported.
#pragma once

#include "search/search_state.h"

// The line the search starts from, side wtm to move: from the second
// iteration on, the kept line of the previous search (last_pv), stored in
// the table so that it is searched first; otherwise the first root move, so
// that a search stopped at once neither answers with the line of an
// earlier search in another position nor walks it.
void start_from_line(SearchContext& c, int wtm);

// The line of the iteration just searched (pv[2]), v its value, elapsed the
// search's time so far: stored in the table unless the search was stopped,
// and printed and reported when it is to be shown (with enough nodes, a
// mate, a tablebase line, or solved_enough: a test position solved often
// enough). With several lines, the iteration's lines are printed and
// reported instead, each as "(k)" before its moves on the console. Unless
// the root is mated, *material gets the material balance at its end (whole
// pawns, White's view).
void finish_iteration_line(SearchContext& c, int wtm, int v, int elapsed, bool solved_enough,
                           int* material);
