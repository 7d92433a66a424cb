// Process-wide settings of the command interface, with their initial values.
#pragma once

#include <string>

extern int verbosity;     // messages above this level are not shown (0..9)
extern int ansi;          // highlight strings are non-empty when set
extern int auto232_link;  // the auto232 printer-port link is open

// Directories of the book and learning files, the logs and game records,
// and the endgame tablebases.
extern std::string book_path;
extern std::string log_path;
extern std::string tb_path;

// Learning switches: bit value 1 book learning, 2 position learning.
extern int learning;
