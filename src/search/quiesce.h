// The backing up of the principal variation, shared by the searchers.
#pragma once

struct SearchContext;

// Copies the line of the child at ply + 1 into pv[ply] with the move that
// led to this node (pv[ply].moves[ply - 1] = current_move[ply - 1]).
void back_up_line(SearchContext& c, int ply);
