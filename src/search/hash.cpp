// The transposition table: entry packing, probing with the mate-score
// correction, the two-table replacement, clearing, forgetting values,
// sizing and the search age.
#include "search/hash.h"

#include <cstdio>
#include <cstdlib>

#include "core/position.h"
#include "eval/pawn_hash.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "search/next_move.h"
#include "search/search_state.h"

namespace {

constexpr int DEFAULT_LOG_ENTRIES = 13;
constexpr int DEFAULT_ENTRIES = 1 << DEFAULT_LOG_ENTRIES;
constexpr int MAX_LOG_ENTRIES = 31;  // the index is the low 32 bits of hash_key

constexpr uint64_t MOVE_MASK = 0x1fffff;
constexpr uint64_t VALUE_MASK = uint64_t(0x7ffff) << 21;
constexpr uint64_t TYPE_MASK = uint64_t(7) << 58;  // bit 58 is always 0
constexpr uint64_t CLEARED_WORD1 = uint64_t(7) << 61;
constexpr uint64_t KEY_MASK = (uint64_t(1) << 48) - 1;

// The start-up tables, in static storage so that they exist from program
// start; set_hash_size replaces them by allocated ones.
HashEntry default_depth[2][DEFAULT_ENTRIES];
HashEntry default_always[2][2 * DEFAULT_ENTRIES];

// The tables allocated by set_hash_size, or nullptr while the default tables
// (or none) are in use.
HashEntry* allocated[4] = {nullptr, nullptr, nullptr, nullptr};

uint32_t mask_depth = DEFAULT_ENTRIES - 1;
uint32_t mask_always = 2 * DEFAULT_ENTRIES - 1;

void release_tables() {
  for (HashEntry*& table : allocated) {
    std::free(table);
    table = nullptr;
  }
  for (int side = 0; side < 2; side++) {
    hash_table_depth[side] = nullptr;
    hash_table_always[side] = nullptr;
  }
  hash_entries = 0;
  log_hash_entries = 0;
  mask_depth = 0;
  mask_always = 0;
}

// Every entry of the four tables cleared: word1 age 7, everything else 0.
void clear_transposition_entries() {
  transposition_age = 0;
  if (hash_entries <= 0) return;
  for (int side = 0; side < 2; side++) {
    for (long long i = 0; i < hash_entries; i++) hash_table_depth[side][i] = {CLEARED_WORD1, 0};
    for (long long i = 0; i < 2 * hash_entries; i++)
      hash_table_always[side][i] = {CLEARED_WORD1, 0};
  }
}

void use_default_tables() {
  release_tables();
  for (int side = 0; side < 2; side++) {
    hash_table_depth[side] = default_depth[side];
    hash_table_always[side] = default_always[side];
  }
  hash_entries = DEFAULT_ENTRIES;
  log_hash_entries = DEFAULT_LOG_ENTRIES;
  mask_depth = DEFAULT_ENTRIES - 1;
  mask_always = 2 * DEFAULT_ENTRIES - 1;
  clear_transposition_entries();
}

// The stored field keeps 19 bits: values are held within -MATE..MATE - 1,
// so that an out-of-range bound (the open root window) cannot spill into the
// neighbouring fields.
uint64_t value_field(int value) {
  if (value < -MATE) value = -MATE;
  if (value > MATE - 1) value = MATE - 1;
  return uint64_t(value + MATE) << 21;
}

// The 16-bit depth field, held within 0..65535.
uint64_t depth_field(int depth) {
  if (depth < 0) depth = 0;
  if (depth > 0xffff) depth = 0xffff;
  return uint64_t(depth) << 48;
}

HashEntry make_entry(Move move, int value, int type, int depth) {
  return {(move & MOVE_MASK) | value_field(value) | (uint64_t(type) << 59) |
              (uint64_t(transposition_age) << 61),
          (position.hash_key >> 16) | depth_field(depth)};
}

// The depth-preferred slot keeps the deeper result unless it is from an
// older search; what it held, or the new entry, goes to always-replace.
void replace(int wtm, const HashEntry& entry) {
  if (hash_entries <= 0) return;
  HashEntry& d = depth_preferred_entry(wtm, position.hash_key);
  HashEntry& a = always_replace_entry(wtm, position.hash_key);
  const int age = hash_entry_age(d);
  const bool stale = age != 0 && age != transposition_age;
  if (stale || hash_entry_depth(entry) >= hash_entry_depth(d)) {
    a = d;
    d = entry;
  } else {
    a = entry;
  }
}

[[maybe_unused]] const bool default_tables_ready = (use_default_tables(), true);

}  // namespace

long long hash_entries = DEFAULT_ENTRIES;
int log_hash_entries = DEFAULT_LOG_ENTRIES;
int transposition_age = 0;
HashEntry* hash_table_depth[2] = {default_depth[0], default_depth[1]};
HashEntry* hash_table_always[2] = {default_always[0], default_always[1]};

HashEntry& depth_preferred_entry(int wtm, uint64_t key) {
  return hash_table_depth[wtm][uint32_t(key) & mask_depth];
}

HashEntry& always_replace_entry(int wtm, uint64_t key) {
  return hash_table_always[wtm][uint32_t(key) & mask_always];
}

int probe_hash(int ply, int depth, int wtm, int* alpha, int* beta) {
  hash_move[ply] = 0;
  if (hash_entries <= 0) return 0;
  const uint64_t key = position.hash_key >> 16;
  const HashEntry* entry = &depth_preferred_entry(wtm, position.hash_key);
  if (hash_entry_key(*entry) != key) {
    entry = &always_replace_entry(wtm, position.hash_key);
    if (hash_entry_key(*entry) != key) return 0;
  }
  hash_move[ply] = hash_entry_move(*entry);
  int value = hash_entry_value(*entry);
  const int type = hash_entry_type(*entry);
  const int stored_depth = hash_entry_depth(*entry);

  // A null move searches depth - 3 plies; a bound this good says it would
  // fail low.
  const int result = ((type & 1) && stored_depth >= depth - 3 * PLY && value < *beta) ? 4 : 0;
  if (stored_depth < depth) return result;
  switch (type) {
    case HASH_UPPER:
      if (value <= *alpha) {
        *alpha = value;
        return 1;
      }
      return result;
    case HASH_LOWER:
      if (value >= *beta) {
        *beta = value;
        return 2;
      }
      return result;
    case HASH_EXACT:
      if (value > MATE_BOUND)
        value -= ply - 1;
      else if (value < -MATE_BOUND)
        value += ply - 1;
      *alpha = value;
      return 3;
    default:
      return result;
  }
}

void store_hash(int ply, int depth, int wtm, int alpha, int entry_alpha) {
  if (alpha > entry_alpha) {
    // Exact mate scores are held relative to this node.
    int value = alpha;
    if (value >= MATE_BOUND)
      value += ply - 1;
    else if (value <= -MATE_BOUND)
      value -= ply - 1;
    Move move = 0;
    if (ply + 1 < PLY_SLOTS && pv[ply + 1].last_ply >= ply) move = pv[ply + 1].moves[ply];
    replace(wtm, make_entry(move, value, HASH_EXACT, depth));
  } else {
    replace(wtm, make_entry(0, alpha, HASH_UPPER, depth));
  }
}

void store_lower_bound(int ply, int depth, int wtm, int value) {
  replace(wtm, make_entry(current_move[ply], value, HASH_LOWER, depth));
}

void store_pv(Move move, int ply, int wtm) {
  if (!valid_move(ply, wtm, move)) {
    console_print(0, "\ninstalling bogus move...ply=%d\n", ply);
    console_print(0, "installing %s\n", output_move(move, ply, wtm));
    return;
  }
  if (hash_entries <= 0) return;
  always_replace_entry(wtm, position.hash_key) = make_entry(move, 0, HASH_WORTHLESS, 0);
}

void clear_hash_tables() {
  clear_transposition_entries();
  clear_pawn_hash();
}

void forget_hash_values() {
  if (hash_entries <= 0) return;
  const uint64_t value_zero = value_field(0);
  auto forget = [value_zero](HashEntry& e) {
    e.word1 = (e.word1 & ~(VALUE_MASK | TYPE_MASK)) | value_zero;
  };
  for (int side = 0; side < 2; side++) {
    for (long long i = 0; i < hash_entries; i++) forget(hash_table_depth[side][i]);
    for (long long i = 0; i < 2 * hash_entries; i++) forget(hash_table_always[side][i]);
  }
}

void report_hash_size() {
  const long long bytes = 96 * hash_entries;
  if (bytes < 1048576)
    console_print(0, "hash table memory = %dK bytes.\n", int(bytes / 1024));
  else if (bytes % 1048576)
    console_print(0, "hash table memory = %.1fM bytes.\n", double(bytes) / 1048576);
  else
    console_print(0, "hash table memory = %dM bytes.\n", int(bytes / 1048576));
}

void set_hash_size(long long bytes) {
  if (bytes < 65536) {
    printf("ERROR.  Minimum hash table size is 64K bytes.\n");
    fflush(stdout);
    if (bytes <= 0) console_print(0, "ERROR:  hash table size must be > 0\n");
  } else {
    release_tables();
    const long long n = bytes / 96;
    int log = 0;
    while (log < MAX_LOG_ENTRIES && (1LL << (log + 1)) <= n) log++;
    const long long entries = 1LL << log;
    bool failed = false;
    for (int side = 0; side < 2; side++) {
      allocated[2 * side] =
          static_cast<HashEntry*>(std::malloc(size_t(entries) * sizeof(HashEntry)));
      allocated[2 * side + 1] =
          static_cast<HashEntry*>(std::calloc(size_t(2 * entries), sizeof(HashEntry)));
      failed = failed || !allocated[2 * side] || !allocated[2 * side + 1];
    }
    if (failed) {
      printf("malloc() failed, not enough memory.\n");
      fflush(stdout);
      release_tables();
    } else {
      for (int side = 0; side < 2; side++) {
        hash_table_depth[side] = allocated[2 * side];
        hash_table_always[side] = allocated[2 * side + 1];
        // The always-replace tables start all zero (calloc).
        for (long long i = 0; i < entries; i++) hash_table_depth[side][i] = {CLEARED_WORD1, 0};
      }
      hash_entries = entries;
      log_hash_entries = log;
      mask_depth = uint32_t(entries - 1);
      mask_always = uint32_t(2 * entries - 1);
    }
  }
  report_hash_size();
}

void advance_age() {
  transposition_age = (transposition_age + 1) % 8;
  if (transposition_age == 0) transposition_age = 1;
}

void reset_hash() { use_default_tables(); }
