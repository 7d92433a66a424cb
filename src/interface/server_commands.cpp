// Commands for chess servers, graphical front ends and the auto232 link.
#include <cstdlib>

#include "game/game_state.h"
#include "game/ponder.h"
#include "game/resign_draw.h"
#include "interface/command_handlers.h"
#include "interface/input.h"
#include "interface/settings.h"
#include "interface/usage.h"
#include "platform/console.h"

int cmd_auto232() { return not_available(); }

// beep, bogus, easy, hard and random: accepted in xboard mode, otherwise no
// command at all (the word is then read as a move).
int cmd_xboard_setting() { return xboard_mode; }

int cmd_channel() { return usage_or_not_available("usage:  channel <n> [title]\n"); }

int cmd_delay() { return usage_or_not_available("usage:  delay <n>\n"); }

// A chess server's interface program: announcements take the server's
// form, only moves and results are printed, and input is polled during a
// search even from a pipe.
int cmd_ics() {
  ics_mode = 1;
  verbosity = 0;
  resign_threshold = 0;
  poll_non_terminal_input = true;
  return CMD_DONE;
}

int cmd_kibitz() { return usage_or_not_available("usage:  kibitz <level>\n"); }

int cmd_list() { return not_available(); }

int cmd_name() { return usage_or_not_available("usage:  name <name>\n"); }

int cmd_rating() { return usage_or_not_available("usage:  rating <vorlan> <opponent>\n"); }

int cmd_whisper() { return usage_or_not_available("usage:  whisper <level>\n"); }

// A graphical front end, at level 1 or the level given: only moves and
// results are printed, input is polled during a search even from a pipe,
// and the interrupt signal it sends makes a running search move now.
int cmd_xboard() {
  xboard_mode = nargs > 1 ? std::atoi(args[1]) : 1;
  verbosity = 0;
  resign_threshold = 0;
  ansi = 0;
  poll_non_terminal_input = true;
  serve_interrupt_signal();
  return CMD_DONE;
}
