// Storage of the shared move stack.
#include "moves/move_list.h"

#include "platform/startup_values.h"

Move move_list[MOVE_LIST_SIZE];
Move* move_list_end[PLY_SLOTS] = {move_list};

namespace {
const StartupValues startup_values(move_list_end);
}

void reset_moves() { startup_values.restore(); }
