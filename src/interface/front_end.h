// The partners the engine plays behind besides a person at the keyboard: a
// graphical front end (xboard mode), a chess server's interface program (ics
// mode) and the auto232 link. The commands switch them through the setters
// here, which keep the settings of the lower layers that follow a mode in
// step with it.
#pragma once

#include "core/types.h"
#include "platform/shared_int.h"

struct FrontEndModes {
  // Behind a graphical front end at this level (0: none; from 2 the engine
  // also announces results and draws). The interrupt handler reads it.
  SharedInt xboard_mode = 0;
  // Behind a chess server.
  SharedInt ics_mode = 0;
  // The auto232 printer-port link is open.
  int auto232_link = 0;
};
extern FrontEndModes front_end;

// xboard_mode, and the search's report format with it.
void set_xboard_mode(int mode);
// The link's state, and what the move reader and the search do over it.
void set_auto232_link(int open);

// A graphical front end without a chess server behind it: it is sent the
// lines of its protocol, not the console's messages.
bool front_end_only();

// Writes move of side wtm to the open auto232 link as " e2-e4" (with a tab
// first for Black, "/Q" after a promotion); nothing while the link is shut.
void auto232_echo(Move move, int wtm);

// Back to the console alone and the link closed; the lower settings and the
// link's device have resets of their own.
void reset_front_end();
