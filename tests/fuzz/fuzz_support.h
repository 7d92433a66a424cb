// What the fuzz targets share: a scratch working directory, the program's
// start-up done once, every subsystem reset before each input, and the input
// cut into lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Once, before the first input: a scratch directory as the working
// directory, standard output to nowhere, and the program's start-up.
void fuzz_start();

// Before each input: every subsystem back to its start-up state, with the
// standard starting position.
void fuzz_reset();

// The input as text lines (at most max_lines of them, each cut at 511
// characters, as the command reader cuts them).
std::vector<std::string> fuzz_lines(const uint8_t* data, size_t size, size_t max_lines);

// The input as one text.
std::string fuzz_text(const uint8_t* data, size_t size);

// Writes the input to a file of the scratch directory.
void fuzz_write_file(const char* name, const uint8_t* data, size_t size);

// Sets up a position from a standard FEN text (placement, side, castling,
// en passant); returns the side to move.
int fuzz_set_up(const char* fen);
