// The alpha-beta search: search_root walks the root list once for one
// iteration, search_node is the recursive principal-variation search below.
#pragma once

struct SearchContext;

// Return 0 (the root its alpha) when abort_search is set after a child.
int search_root(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply);
int search_node(SearchContext& c, int alpha, int beta, int wtm, int depth, int ply, int do_null);

// Input polling during a search: game control registers the test for a
// waiting line and the routine that handles it (which may stop the search).
void register_search_input(int (*check)(), void (*process)(int ply));

// The draw value at a node where wtm is to move: the program's contempt is
// always in its favour as seen from the root.
int draw_value(SearchContext& c, int wtm);

// A null move at ply whose value v (from the side to move at ply) says that
// side is checkmated at ply + 2: doing nothing lets the opponent mate at
// once, so every move of the node is searched a ply deeper.
bool null_move_shows_mate_threat(int v, int ply);
