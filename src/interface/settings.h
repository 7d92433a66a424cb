// Settings of the command interface, with their initial values.
#pragma once

extern int ansi;          // highlight strings are non-empty when set
extern int auto232_link;  // the auto232 printer-port link is open

// Back to the start-up values.
void reset_interface_settings();
