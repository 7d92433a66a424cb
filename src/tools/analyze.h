// Analyze mode: the engine searches the game position without end and shows
// its analysis until a line arrives; a move is played and the new position
// analysed, "back" takes moves back, other lines are carried out as
// commands, and "exit" (or the end of the input) leaves the mode.
#pragma once

#include "core/types.h"

// What the analysis tools need from the command interface and game
// control, which lie above them.
struct ToolHooks {
  // The next input line into line (LINE_SIZE chars), waiting; false at the
  // end of the input.
  bool (*read_line)(char* line);
  // The current command line: the line that stopped the search when
  // input_pending is set.
  const char* (*current_line)();
  // Carries out a command line and returns its result code (0 = no command).
  int (*execute)(const char* line);
  // Writes move of side wtm into the game record.
  void (*record_move)(Move move, int wtm, int move_number);
  // The game's side to move.
  int* wtm;
  // The game's PGN tag values, index 0 to 8: Event, Site, Date, Round,
  // White, WhiteElo, Black, BlackElo, Result.
  const char* (*pgn_tag)(int index);
  // The version string of the program.
  const char* version;
  // Whether a graphical front end is on the other side (xboard mode), and
  // whether it is one without a chess server behind it, which is sent the
  // lines of its protocol only.
  bool (*behind_front_end)();
  bool (*front_end_only)();
};
void register_tool_hooks(const ToolHooks& hooks);
const ToolHooks& tool_hooks();

// Runs analyze mode until it is left.
void analyze();
