// The quiescence search: stand pat or try captures and promotions until the
// position is quiet.
#pragma once

struct SearchContext;

// Fail-soft on the high side, fail-hard on the low side.
int quiesce(SearchContext& c, int alpha, int beta, int wtm, int ply);

// Copies the line of the child at ply + 1 into pv[ply] with the move that
// led to this node (pv[ply].moves[ply - 1] = current_move[ply - 1]).
void back_up_line(SearchContext& c, int ply);
