// The transposition table: for each side to move a depth-preferred table
// and an always-replace table twice its size, holding bounds, exact values
// and best moves of searched positions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/types.h"

struct SearchContext;

// One entry, two 64-bit words.
// word1: bits 0-20 move (low 21 bits), 21-39 value + MATE, 59-60 type,
//        61-63 age of the search that stored it (7 also marks a cleared entry).
// word2: bits 0-15 static evaluation + 32768 (0 when the entry has none),
//        16-47 hash_key >> 32, 48-63 remaining depth of the search.
//
// In the tables word1 also carries, in bits 40-57, the generation of the
// tables that wrote it. Clearing and forgetting the values start a new
// generation and touch no entry: an entry of a generation before the last
// clear reads as cleared, one before the last forget as forgotten. The
// entries below are always the contents as read, without the generation.
struct HashEntry {
  uint64_t word1;
  uint64_t word2;
};

// Entry types.
constexpr int HASH_WORTHLESS = 0;  // move only
constexpr int HASH_UPPER = 1;
constexpr int HASH_LOWER = 2;
constexpr int HASH_EXACT = 3;

// Field helpers on the two words.
inline constexpr Move hash_entry_move(const HashEntry& e) { return Move(e.word1 & 0x1fffff); }
inline constexpr int hash_entry_value(const HashEntry& e) {
  return int((e.word1 >> 21) & 0x7ffff) - MATE;
}
inline constexpr int hash_entry_type(const HashEntry& e) { return int((e.word1 >> 59) & 3); }
inline constexpr int hash_entry_age(const HashEntry& e) { return int(e.word1 >> 61); }
// The key field, hash_key >> 16 without its low 16 bits, as hash_key_field
// makes it of a position's key.
inline constexpr uint64_t hash_key_field(uint64_t hash_key) {
  return (hash_key >> 16) & 0xffffffff0000ULL;
}
inline constexpr uint64_t hash_entry_key(const HashEntry& e) { return e.word2 & 0xffffffff0000ULL; }
inline constexpr int hash_entry_depth(const HashEntry& e) { return int(e.word2 >> 48); }
// The static evaluation of the position stored with the entry, within
// -32767..32767 thousandths of a pawn; HASH_NO_EVAL when it has none.
constexpr int HASH_NO_EVAL = 1 << 30;
inline constexpr int hash_entry_eval(const HashEntry& e) {
  return (e.word2 & 0xffff) ? int(e.word2 & 0xffff) - 32768 : HASH_NO_EVAL;
}

// A transposition table: its four tables, their size, the search age and
// the generations that clear and forget it. Its owner sizes and clears it;
// the searches that use it are given it.
struct TranspositionTable {
  // N, the entries of each depth-preferred table (a power of two, or 0 after
  // a failed allocation, when every probe misses and every store is
  // dropped); each always-replace table has 2N. Four tables of 96 * N bytes.
  long long hash_entries = 0;
  int log_hash_entries = 0;
  // The age of the current search, 1..7; 0 right after clearing.
  int transposition_age = 0;
  // The tables by side to move (1 White, 0 Black); nullptr without entries.
  // They hold the entries with their generation: read them through
  // depth_preferred_entry and always_replace_entry.
  HashEntry* hash_table_depth[2] = {};
  HashEntry* hash_table_always[2] = {};
  uint32_t mask_depth = 0, mask_always = 0;
  // Entries are written in generation; one written before cleared_before
  // reads as cleared, one written before forgotten_before as forgotten. A
  // cleared always-replace entry reads as cleared_always_word1 (and word2 0):
  // all zero in tables just allocated, age 7 after a clear.
  uint32_t generation = 1;
  uint32_t cleared_before = 1;
  uint32_t forgotten_before = 1;
  uint64_t cleared_always_word1 = uint64_t(7) << 61;
  // The four tables in one allocated block, or nullptr while the default
  // tables (or none) are in use; prepared_bytes of it, from its start, are
  // supplied by the system already.
  HashEntry* allocated = nullptr;
  size_t allocated_bytes = 0;
  size_t prepared_bytes = 0;
  // Whether a size was asked for (the "hash" command and its likes), and
  // whether the tables in use are the modern style's default ones.
  bool size_chosen = false;
  bool style_tables = false;
};

// The game's table. It exists from program start in static storage;
// set_hash_size replaces it by an allocated one.
extern TranspositionTable transposition_table;

// The contents of the entries a position uses: index (low 32 bits of
// hash_key) & (N - 1) and & (2N - 1). Valid only while hash_entries > 0.
HashEntry depth_preferred_entry(TranspositionTable& t, int wtm, uint64_t key);
HashEntry always_replace_entry(TranspositionTable& t, int wtm, uint64_t key);
// The entry of the position with hash_key, from either table, as stored
// (values unadjusted); false when neither holds it.
bool find_hash_entry(TranspositionTable& t, int wtm, uint64_t hash_key, HashEntry* entry);
// Asks the memory for the two slots of hash_key ahead of the probe, right
// after the move that leads to the position is made.
inline void prefetch_hash_entries(const TranspositionTable& t, int wtm, uint64_t hash_key) {
  if (t.hash_entries <= 0) return;
  __builtin_prefetch(&t.hash_table_depth[wtm][uint32_t(hash_key) & t.mask_depth]);
  __builtin_prefetch(&t.hash_table_always[wtm][uint32_t(hash_key) & t.mask_always]);
}
// Writes entry into the depth-preferred slot of key (position learning).
void put_depth_preferred_entry(TranspositionTable& t, int wtm, uint64_t key,
                               const HashEntry& entry);

// What a probe found: nothing usable (hash_move[ply] may still be set), an
// upper bound at or below alpha, a lower bound at or above beta, an exact
// value (in alpha), or that a null move would fail low anyway. Always sets
// hash_move[ply].
enum HashProbe : int {
  HASH_MISS = 0,
  HASH_FAILS_LOW = 1,
  HASH_FAILS_HIGH = 2,
  HASH_EXACT_VALUE = 3,
  HASH_AVOID_NULL = 4,
};
HashProbe probe_hash(SearchContext& c, int ply, int depth, int wtm, int* alpha, int* beta);
// The stores may keep the node's static evaluation with the entry.
void store_hash(SearchContext& c, int ply, int depth, int wtm, int alpha, int entry_alpha,
                int static_eval = HASH_NO_EVAL);
void store_lower_bound(SearchContext& c, int ply, int depth, int wtm, int value,
                       int static_eval = HASH_NO_EVAL);
void store_pv(SearchContext& c, Move move, int ply, int wtm);
// Empties the four tables (ages 0) and the pawn hash table.
void clear_hash_tables(TranspositionTable& t);
// Keeps every entry's move, age, key and depth, and drops its value and
// static evaluation.
void forget_hash_values(TranspositionTable& t);
// The "hash" sizing rule with its messages, ending with report_hash_size.
// The size it sets holds in both styles.
void set_hash_size(TranspositionTable& t, long long bytes);

// Until a size is set, the modern style searches with tables of
// MODERN_HASH_BYTES, the classic one with the start-up tables; the driver
// calls this before each search of the game's table, when the style may
// have changed.
constexpr long long MODERN_HASH_BYTES = 16LL << 20;

// The sizing rule of the tables: log2 of hash_entries for a size in bytes,
// the largest power of two N with 96 * N within it (at least 1, at most 2^31:
// the index is the low 32 bits of hash_key).
constexpr int hash_log_entries(long long bytes) {
  int log = 0;
  while (log < 31 && (1LL << (log + 1)) <= bytes / 96) log++;
  return log;
}
// The bytes of the tables a size gives (12M for the modern style's 16M).
constexpr long long hash_table_bytes(long long bytes) { return 96LL << hash_log_entries(bytes); }
void use_style_hash_size();

// The sizing of set_hash_size without its messages, for the tables of other
// searches: false (and no entries) when memory runs out. A table so sized
// is freed by release_transposition_table.
bool resize_transposition_table(TranspositionTable& t, long long bytes);
void release_transposition_table(TranspositionTable& t);
// Prints at level 0 "hash table memory = ..." for 96 * hash_entries bytes.
void report_hash_size(TranspositionTable& t);
// The system supplies the memory of tables set_hash_size allocated as the
// search first touches it, which slows the first searches down. This has it
// supply up to bytes more now (a piece whose size is a multiple of the page
// size), for a moment the engine would be idle; false once all of it is there.
bool prepare_hash_memory(TranspositionTable& t, size_t bytes);
void advance_age(TranspositionTable& t);

// Back to the start-up size, emptied.
void reset_hash();
