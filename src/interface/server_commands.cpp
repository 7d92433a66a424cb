// Commands for chess servers, graphical front ends and the auto232 link.
#include "game/game_state.h"
#include "interface/command_handlers.h"
#include "interface/usage.h"

int cmd_auto232() { return CMD_DONE; }

// beep, bogus, easy, hard and random: accepted in xboard mode, otherwise no
// command at all (the word is then read as a move).
int cmd_xboard_setting() { return xboard_mode; }

int cmd_channel() { return print_usage("usage:  channel <n> [title]\n"); }

int cmd_delay() { return print_usage("usage:  delay <n>\n"); }

int cmd_ics() { return CMD_DONE; }

int cmd_kibitz() { return print_usage("usage:  kibitz <level>\n"); }

int cmd_list() { return CMD_DONE; }

int cmd_name() { return print_usage("usage:  name <name>\n"); }

int cmd_rating() { return print_usage("usage:  rating <vorlan> <opponent>\n"); }

int cmd_whisper() { return print_usage("usage:  whisper <level>\n"); }

int cmd_xboard() { return CMD_DONE; }
