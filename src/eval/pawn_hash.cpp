// The pawn hash table: sizing, clearing and the start-up table.
#include "eval/pawn_hash.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"

namespace {

constexpr int DEFAULT_LOG_ENTRIES = 12;
constexpr int DEFAULT_ENTRIES = 1 << DEFAULT_LOG_ENTRIES;
constexpr int MAX_LOG_ENTRIES = 30;  // 2^31 entries would not fit the int count

// The start-up table, zero-initialised with the program.
PawnHashEntry default_table[DEFAULT_ENTRIES];

}  // namespace

// The null allocated pointer keeps release_pawn_table from passing this static storage to free.
PawnHashTable pawn_hash = {default_table, DEFAULT_ENTRIES, DEFAULT_LOG_ENTRIES, nullptr};

void release_pawn_table(PawnHashTable& t) {
  std::free(t.allocated);
  t.allocated = nullptr;
  t.table = nullptr;
  t.entries = 0;
  t.log_entries = 0;
}

bool resize_pawn_table(PawnHashTable& t, long long bytes) {
  // Releasing first avoids holding both tables at once; if the allocation below fails, the table
  // stays empty.
  release_pawn_table(t);
  const long long n = bytes / 16;
  // Rounds down to a power of two, which the index mask in pawn_hash_slot needs: 100 bytes give n
  // = 6, so log stops at 2, for 4 entries.
  int log = 0;
  while (log < MAX_LOG_ENTRIES && (1LL << (log + 1)) <= n) log++;
  const int entries = 1 << log;
  // calloc zeroes every entry.
  auto* table = static_cast<PawnHashEntry*>(std::calloc(size_t(entries), sizeof(PawnHashEntry)));
  if (!table) return false;
  t.allocated = table;
  t.table = table;
  t.entries = entries;
  t.log_entries = log;
  return true;
}

void clear_pawn_table(PawnHashTable& t) {
  if (t.table && t.entries > 0) std::memset(t.table, 0, size_t(t.entries) * sizeof(PawnHashEntry));
}

void report_pawn_hash_size() {
  const long long bytes = 16LL * pawn_hash.entries;
  // The divisions truncate: 4096 entries print as 64K, fewer than 64 as 0K.
  if (bytes < 1048576)
    console_print(0, "pawn hash table memory = %dK bytes.\n", int(bytes / 1024));
  else
    console_print(0, "pawn hash table memory = %dM bytes.\n", int(bytes / 1048576));
}

void set_pawn_hash_size(long long bytes) {
  // A refused size leaves the current table and its contents in place.
  if (bytes <= 0) {
    console_print(0, "ERROR:  pawn hash table size must be > 0\n");
  } else if (!resize_pawn_table(pawn_hash, bytes)) {
    printf("malloc() failed, not enough memory.\n");
    fflush(stdout);
  }
  report_pawn_hash_size();
}

void clear_pawn_hash() { clear_pawn_table(pawn_hash); }

void reset_pawn_hash() {
  // Must precede the assignment, which overwrites the pointer needed to free an allocated table.
  release_pawn_table(pawn_hash);
  pawn_hash = {default_table, DEFAULT_ENTRIES, DEFAULT_LOG_ENTRIES, nullptr};
  // The static table may still hold entries stored before it was replaced.
  clear_pawn_hash();
}
