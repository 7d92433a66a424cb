// Process-wide settings of the command interface, with their initial values.
#pragma once

extern int verbosity;  // messages above this level are not shown (0..9)
extern int ansi;       // highlight strings are non-empty when set
extern int auto232_link;  // the auto232 printer-port link is open
