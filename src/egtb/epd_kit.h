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

// Number of tablebase files present in tb_path.
int count_tablebase_files();

// Puts the settings back to their start-up values.
void reset_egtb();
