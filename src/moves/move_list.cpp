// Storage of the shared move stack.
#include "moves/move_list.h"

Move move_list[MOVE_LIST_SIZE];
Move* move_list_end[PLY_SLOTS] = {move_list};

void reset_moves() {
  for (Move*& end : move_list_end) end = nullptr;
  move_list_end[0] = move_list;
}
