// The pawn hash table: 16-byte entries holding a pawn evaluation's score and
// facts, found by the low 32 bits of pawn_hash_key and verified by its upper
// 43 bits.
#pragma once

#include <cstdint>

struct PawnHashEntry {
  uint64_t word[2];
};

extern PawnHashEntry* pawn_hash_table;  // nullptr when the table has no entries
extern int pawn_hash_entries;
extern int log_pawn_hash_entries;

// The hashp sizing rule: the largest power of two of 16-byte entries within
// bytes, with its messages. Every entry starts zeroed.
void set_pawn_hash_size(long long bytes);

// Zeroes every entry.
void clear_pawn_hash();

// Back to the start-up size (4096 entries), zeroed.
void reset_pawn_hash();
