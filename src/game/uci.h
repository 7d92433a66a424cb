// The Universal Chess Interface: after "uci" the engine speaks that protocol
// for the rest of the run, and nothing else reaches standard output (the
// program's other output goes to the log).
#pragma once

#include <string>

// Reads and answers UCI commands until "quit" or the end of the input, then
// ends the program. Never returns.
[[noreturn]] void uci_loop();

// Carries out one client line as the loop does. With search false a "go"
// reads its limits but searches nothing and "quit" is passed over, so that
// tests can drive the protocol's parsing without a client.
void uci_command(const std::string& line, bool search);

// Before start-up: when the program is started for UCI ("vorlan uci"), its
// start-up lines are held back and go to the log instead of standard output.
void hold_startup_output();
