// Start-up and shut-down of the EPD kit, which carries the tablebase layer.
#pragma once

#include <string>

// Directory of the endgame tablebase files.
extern std::string tb_path;

// Prints the kit's revision line and the number of tablebase files found in
// tb_path.
void start_epd_kit();

// Closes the cached tablebase files.
void stop_epd_kit();

// Number of tablebase files in tb_path that can be read. A file whose size
// is not its class's, or whose checksum differs from the generator's list
// or is missing from it, is reported once and treated as missing.
int count_tablebase_files();

// Puts the settings back to their start-up values.
void reset_egtb();
