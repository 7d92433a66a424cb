// Commands for chess servers, graphical front ends and the auto232 link.
#include "game/game_state.h"
#include "interface/command_handlers.h"
#include "interface/usage.h"

int cmd_auto232() { return not_available(); }

// beep, bogus, easy, hard and random: accepted in xboard mode, otherwise no
// command at all (the word is then read as a move).
int cmd_xboard_setting() { return xboard_mode; }

int cmd_channel() { return usage_or_not_available("usage:  channel <n> [title]\n"); }

int cmd_delay() { return usage_or_not_available("usage:  delay <n>\n"); }

int cmd_ics() { return not_available(); }

int cmd_kibitz() { return usage_or_not_available("usage:  kibitz <level>\n"); }

int cmd_list() { return not_available(); }

int cmd_name() { return usage_or_not_available("usage:  name <name>\n"); }

int cmd_rating() { return usage_or_not_available("usage:  rating <vorlan> <opponent>\n"); }

int cmd_whisper() { return usage_or_not_available("usage:  whisper <level>\n"); }

int cmd_xboard() { return not_available(); }
