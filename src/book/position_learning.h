// Position learning: positions whose search value fell sharply early after
// the book are kept in position.bin, a ring of the newest 65536 entries, and
// as text records in position.lrn; before each search the ring is copied into
// the transposition table. Also the import command's dispatch.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/types.h"

// position.bin: count and last slot (two signed 32-bit words), then the ring
// of 16-byte entries, the data word and the key.
constexpr int LEARNED_POSITION_SLOTS = 65536;
constexpr long LEARNED_HEADER_BYTES = 8;
constexpr long LEARNED_ENTRY_BYTES = 16;

struct LearnedPosition {
  uint64_t data;  // depth bits 0-15, move 16-36, value + MATE 43-61, side to move 63
  uint64_t key;
};

// The data word: the value is limited to what its 19 bits hold, the depth to
// 0..65535.
uint64_t learned_position_data(int wtm, int value, Move move, int depth);
inline int learned_depth(uint64_t data) { return int(data & 0xffff); }
inline Move learned_move(uint64_t data) { return Move((data >> 16) & 0x1fffff); }
inline int learned_value_field(uint64_t data) { return int((data >> 43) & 0x7ffff); }
inline int learned_wtm(uint64_t data) { return int(data >> 63); }

// The header of an open position.bin when it is sound (count 0..65536, last
// -1..65535 and in step with count, every counted entry present); false for
// a damaged or unreadable file.
bool read_learned_header(FILE* file, int32_t* count, int32_t* last);

// Adds entry to the ring after the slot written last.
bool append_learned_position(FILE* file, const LearnedPosition& entry);

// The value of the engine's previous search, which the next one is compared
// with; game control keeps it, a new game sets it to 0.
extern int position_learning_value;

// Learns the current position (wtm to move, the engine's side) when value
// fell by 333 or more from previous_value early after the book.
void learn_position(int wtm, int previous_value, int value);

// Copies the ring into the depth-preferred transposition tables.
void load_learned_positions();

// The import command: words[0] the file, words[1] optionally "clear".
void import_learning(const char* const* words, int nwords);

// Imports a position.lrn file whose contents are text.
void import_position_learning(const char* const* words, int nwords, const std::string& text);

// Back to the start-up state.
void reset_position_learning();
