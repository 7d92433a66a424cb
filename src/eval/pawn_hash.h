// The pawn hash table: 16-byte entries holding a pawn evaluation's score and
// facts, found by the low 32 bits of pawn_hash_key and verified by its upper
// 43 bits. The entry contents belong to the pawn evaluation (pawns.h); this
// file holds the table's sizing, indexing, verification and clearing.
#pragma once

#include <cstdint>

struct PawnHashEntry {
  uint64_t word[2];
};

// A pawn hash table. Its owner sizes and clears it; the evaluations that
// use it are handed a pointer to it.
struct PawnHashTable {
  PawnHashEntry* table = nullptr;  // nullptr when the table has no entries
  int entries = 0;
  int log_entries = 0;
  PawnHashEntry* allocated = nullptr;  // what resize_pawn_table allocated
};

// The game's table exists from program start: 4096 zeroed entries in static
// storage, so no allocation can fail before the first hashp command. hashp
// replaces it by an allocated table; reset_pawn_hash goes back to the static
// one.
extern PawnHashTable pawn_hash;

// Bits 0-42 of an entry's word 0: the verification key, pawn_hash_key >> 21.
constexpr uint64_t PAWN_HASH_KEY_MASK = (uint64_t(1) << 43) - 1;

// The slot of a pawn structure: index (low 32 bits of pawn_key) &
// (entries - 1). nullptr when the table has no entries (after a
// failed allocation), so that nothing is probed or stored.
inline PawnHashEntry* pawn_hash_slot(const PawnHashTable& t, uint64_t pawn_key) {
  if (t.entries <= 0) return nullptr;
  return t.table + (uint32_t(pawn_key) & uint32_t(t.entries - 1));
}

// 1 when entry holds the verification key of pawn_key.
inline int pawn_hash_verifies(const PawnHashEntry& entry, uint64_t pawn_key) {
  return (entry.word[0] & PAWN_HASH_KEY_MASK) == pawn_key >> 21;
}

// The hashp sizing rule: bytes <= 0 is refused with "ERROR:  pawn hash table
// size must be > 0\n". Otherwise the old table is released and the new one
// has the largest power of two of 16-byte entries within bytes, at least one
// (hashp 10 gives one entry); log_entries is capped at 30, as the
// entry count is an int. Every entry starts zeroed. A failed allocation
// prints "malloc() failed, not enough memory.\n" and leaves 0 entries. In
// every case the size is then reported (report_pawn_hash_size).
void set_pawn_hash_size(long long bytes);

// Prints at level 0 "pawn hash table memory = %dK bytes.\n" (below 1048576
// bytes) or "pawn hash table memory = %dM bytes.\n", for 16 bytes an entry.
void report_pawn_hash_size();

// Zeroes every entry of the game's table.
void clear_pawn_hash();

// For tables of other searchers: the largest power of two of entries within
// bytes (at least one), zeroed; false (and no entries) when memory runs out.
// release_pawn_table frees what resize_pawn_table allocated.
bool resize_pawn_table(PawnHashTable& t, long long bytes);
void clear_pawn_table(PawnHashTable& t);
void release_pawn_table(PawnHashTable& t);

// Back to the start-up size (4096 entries in static storage), zeroed.
void reset_pawn_hash();
