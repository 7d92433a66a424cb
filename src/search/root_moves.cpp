// Placeholder until the root move list is built.
#include "search/root_moves.h"

#include "moves/move_list.h"

void generate_root_moves(int) { move_list_end[1] = move_list_end[0]; }
int hanging_value(int, int) { return 0; }
