// The front-end modes and the auto232 link.
#include "interface/front_end.h"

#include <cstdio>

#include "moves/notation.h"
#include "platform/printer_port.h"
#include "platform/startup_values.h"
#include "search/report.h"
#include "search/search_state.h"

// Keeps the front-end modes in step with the copies that lower layers act on: the report format
// follows xboard mode, notation and search follow the link. A mode written directly, past its
// setter, would leave those copies behind.
FrontEndModes front_end;

namespace {
// Defined after front_end, so that it records initialized values.
const StartupValues startup_values(front_end);
}  // namespace

void set_xboard_mode(int mode) {
  front_end.xboard_mode = mode;
  report_format.front_end = mode != 0;
}

void set_auto232_link(int open) {
  front_end.auto232_link = open;
  notation_settings.queen_promotions_only = open;
  search_settings.moves_over_link = open;
}

bool front_end_only() { return front_end.xboard_mode && !front_end.ics_mode; }

void auto232_echo(Move move, int wtm) {
  if (!front_end.auto232_link) return;
  // The coordinate form, e7e8Q, as " e7-e8/Q".
  const char* c = output_move_coordinate(move);
  // At its longest: tab, space, e7-e8, /Q and line feed, ten characters and the ending zero.
  char text[16];
  int length = snprintf(text, sizeof text, "%s %c%c-%c%c", wtm ? "" : "\t", c[0], c[1], c[2], c[3]);
  if (c[4]) length += snprintf(text + length, sizeof text - length, "/%c", c[4]);
  snprintf(text + length, sizeof text - length, "\n");
  printer_port_write(text);
}

void reset_front_end() { startup_values.restore(); }
