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

// The table allocated by set_pawn_hash_size, or nullptr while the default
// table (or none) is in use.
PawnHashEntry* allocated_table = nullptr;

void release_table() {
  std::free(allocated_table);
  allocated_table = nullptr;
  pawn_hash_table = nullptr;
  pawn_hash_entries = 0;
  log_pawn_hash_entries = 0;
}

}  // namespace

PawnHashEntry* pawn_hash_table = default_table;
int pawn_hash_entries = DEFAULT_ENTRIES;
int log_pawn_hash_entries = DEFAULT_LOG_ENTRIES;

void report_pawn_hash_size() {
  const long long bytes = 16LL * pawn_hash_entries;
  if (bytes < 1048576)
    console_print(0, "pawn hash table memory = %dK bytes.\n", int(bytes / 1024));
  else
    console_print(0, "pawn hash table memory = %dM bytes.\n", int(bytes / 1048576));
}

void set_pawn_hash_size(long long bytes) {
  if (bytes <= 0) {
    console_print(0, "ERROR:  pawn hash table size must be > 0\n");
  } else {
    release_table();
    const long long n = bytes / 16;
    int log = 0;
    while (log < MAX_LOG_ENTRIES && (1LL << (log + 1)) <= n) log++;
    const int entries = 1 << log;
    // calloc zeroes every entry.
    auto* table = static_cast<PawnHashEntry*>(std::calloc(size_t(entries), sizeof(PawnHashEntry)));
    if (!table) {
      printf("malloc() failed, not enough memory.\n");
      fflush(stdout);
    } else {
      allocated_table = table;
      pawn_hash_table = table;
      pawn_hash_entries = entries;
      log_pawn_hash_entries = log;
    }
  }
  report_pawn_hash_size();
}

void clear_pawn_hash() {
  if (pawn_hash_table && pawn_hash_entries > 0)
    std::memset(pawn_hash_table, 0, size_t(pawn_hash_entries) * sizeof(PawnHashEntry));
}

void reset_pawn_hash() {
  release_table();
  pawn_hash_table = default_table;
  pawn_hash_entries = DEFAULT_ENTRIES;
  log_pawn_hash_entries = DEFAULT_LOG_ENTRIES;
  clear_pawn_hash();
}
