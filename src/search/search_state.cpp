// Search state shared with game control.
#include "search/search_state.h"

#include "platform/startup_values.h"

PvLine last_pv = {};
int last_mate_score = 0;
int last_search_value = 0;
int previous_search_value = 0;

void clear_ponder_variation() {
  last_pv.length = 0;
  last_pv.depth = 0;
}

void clear_search_memory() {
  last_mate_score = 0;
  clear_ponder_variation();
}

uint64_t nodes_searched = 0;
int abort_search = 0;
int time_abort = 0;

namespace {
const StartupValues startup_values(last_pv, last_mate_score, last_search_value,
                                   previous_search_value, nodes_searched, abort_search, time_abort);
}

void reset_search() { startup_values.restore(); }
