// The backing up of a child's line into its parent's.
#include "search/quiesce.h"

#include "search/search_state.h"

void back_up_line(SearchContext& c, int ply) {
  const PvLine& child = c.pv[ply + 1];
  PvLine& line = c.pv[ply];
  for (int i = ply; i <= child.last_ply; i++) line.moves[i] = child.moves[i];
  line.source = child.source;
  line.last_ply = child.last_ply;
  line.iteration = child.iteration;
  line.moves[ply - 1] = c.current_move[ply - 1];
}
