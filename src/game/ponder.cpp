// Thinking on the opponent's time, and the input that arrives during a
// search. Pondering is not built yet: the opponent's turn just reads input.
#include "game/ponder.h"

#include <cstring>
#include <deque>
#include <string>

#include "interface/input.h"
#include "platform/startup_values.h"
#include "search/search_state.h"

int predicted_move_played = 0;

namespace {
std::deque<std::string> deferred_lines;
const StartupValues startup_values(predicted_move_played);
}  // namespace

void reset_ponder() {
  startup_values.restore();
  deferred_lines.clear();
}

int ponder(int) { return 0; }

int search_input_waiting() { return check_input(); }

void process_search_input(int) {
  char line[LINE_SIZE];
  if (read_input_line(0, line) <= 0) return;
  if (std::strcmp(line, "?") == 0) {
    time_abort = abort_search = 1;
    return;
  }
  deferred_lines.emplace_back(line);
}

bool take_deferred_line() {
  if (deferred_lines.empty()) return false;
  snprintf(command_line, sizeof command_line, "%s", deferred_lines.front().c_str());
  deferred_lines.pop_front();
  return true;
}
