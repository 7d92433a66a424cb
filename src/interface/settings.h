// Settings of the command interface, with their initial values.
#pragma once

extern int ansi;  // highlight strings are non-empty when set

// Back to the start-up values.
void reset_interface_settings();
