// Settings of the command interface, with their initial values.
#pragma once

extern int ansi;  // highlight strings are non-empty when set
// Printed before the engine's move when nonzero: 7 (the bell) or 0.
extern int alarm_character;

// Back to the start-up values.
void reset_interface_settings();
