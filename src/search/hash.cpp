// The transposition table: entry packing, probing with the mate-score
// correction, the two-table replacement, clearing and forgetting values by
// generations, sizing and the search age.
#include "search/hash.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "core/position.h"
#include "eval/pawn_hash.h"
#include "moves/movegen.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "platform/table_memory.h"
#include "search/search_state.h"
#include "search/style.h"

namespace {

constexpr int DEFAULT_LOG_ENTRIES = 13;
constexpr int DEFAULT_ENTRIES = 1 << DEFAULT_LOG_ENTRIES;

constexpr uint64_t MOVE_MASK = 0x1fffff;
constexpr uint64_t VALUE_MASK = uint64_t(0x7ffff) << 21;
constexpr uint64_t TYPE_MASK = uint64_t(7) << 58;  // bit 58 is always 0
constexpr uint64_t CLEARED_WORD1 = uint64_t(7) << 61;

// The generation of the tables that wrote an entry: bits 40-57 of word1.
constexpr int GENERATION_SHIFT = 40;
constexpr uint32_t LAST_GENERATION = 0x3ffff;
constexpr uint64_t GENERATION_MASK = uint64_t(LAST_GENERATION) << GENERATION_SHIFT;

// The start-up tables, in static storage so that they exist from program
// start; set_hash_size replaces them by allocated ones.
HashEntry default_depth[2][DEFAULT_ENTRIES];
HashEntry default_always[2][2 * DEFAULT_ENTRIES];

void release_tables(TranspositionTable& t) {
  release_table_memory(t.allocated, t.allocated_bytes);
  t.allocated = nullptr;
  t.allocated_bytes = t.prepared_bytes = 0;
  for (int side = 0; side < 2; side++) {
    t.hash_table_depth[side] = nullptr;
    t.hash_table_always[side] = nullptr;
  }
  t.hash_entries = 0;
  t.log_hash_entries = 0;
  t.mask_depth = 0;
  t.mask_always = 0;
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

// The 16-bit static evaluation field: 0 for none, else the value held
// within -32767..32767, plus 32768.
constexpr uint64_t EVAL_MASK = 0xffff;
uint64_t eval_field(int static_eval) {
  if (static_eval == HASH_NO_EVAL) return 0;
  if (static_eval < -32767) static_eval = -32767;
  if (static_eval > 32767) static_eval = 32767;
  return uint64_t(static_eval + 32768);
}

HashEntry make_entry(TranspositionTable& t, Move move, int value, int type, int depth, uint64_t key,
                     int static_eval = HASH_NO_EVAL) {
  return {(move & MOVE_MASK) | value_field(value) | (uint64_t(type) << 59) |
              (uint64_t(t.transposition_age) << 61),
          hash_key_field(key) | depth_field(depth) | eval_field(static_eval)};
}

uint64_t forgotten_word1(uint64_t word1) {
  return (word1 & ~(VALUE_MASK | TYPE_MASK)) | value_field(0);
}

// What a slot holds, as of the last clear and forget.
// The searches of several threads share a table without a lock: a slot holds
// word1 and word2 ^ word1, each read and written whole, so that a slot two
// writers tore apart fails the key test instead of passing for another
// position's entry. An all-zero slot reads as all zero.
inline HashEntry load_slot(const HashEntry& slot) {
  HashEntry& shared = const_cast<HashEntry&>(slot);
  const uint64_t word1 = std::atomic_ref<uint64_t>(shared.word1).load(std::memory_order_relaxed);
  const uint64_t word2 = std::atomic_ref<uint64_t>(shared.word2).load(std::memory_order_relaxed);
  return {word1, word2 ^ word1};
}

inline void store_slot(HashEntry& slot, const HashEntry& entry) {
  std::atomic_ref<uint64_t>(slot.word1).store(entry.word1, std::memory_order_relaxed);
  std::atomic_ref<uint64_t>(slot.word2).store(entry.word2 ^ entry.word1, std::memory_order_relaxed);
}

inline HashEntry contents(TranspositionTable& t, const HashEntry& stored, uint64_t cleared_word1) {
  const HashEntry slot = load_slot(stored);
  const uint32_t written = uint32_t(slot.word1 >> GENERATION_SHIFT) & LAST_GENERATION;
  HashEntry entry = {slot.word1 & ~GENERATION_MASK, slot.word2};
  if (written >= t.forgotten_before) return entry;
  if (written < t.cleared_before) {
    entry = {cleared_word1, 0};
    if (t.forgotten_before == t.cleared_before) return entry;
  }
  entry.word1 = forgotten_word1(entry.word1);
  entry.word2 &= ~EVAL_MASK;
  return entry;
}

inline HashEntry stamped(const HashEntry& entry, uint32_t stamp) {
  return {entry.word1 | uint64_t(stamp) << GENERATION_SHIFT, entry.word2};
}

inline void put(TranspositionTable& t, HashEntry& slot, const HashEntry& entry) {
  store_slot(slot, stamped(entry, t.generation));
}

// Rewrites every entry with its contents in generation 1, so that the
// generations can start again; once in LAST_GENERATION clears and forgets.
void restart_generations(TranspositionTable& t) {
  if (t.hash_entries > 0) {
    for (int side = 0; side < 2; side++) {
      for (long long i = 0; i < t.hash_entries; i++) {
        HashEntry& slot = t.hash_table_depth[side][i];
        store_slot(slot, stamped(contents(t, slot, CLEARED_WORD1), 1));
      }
      for (long long i = 0; i < 2 * t.hash_entries; i++) {
        HashEntry& slot = t.hash_table_always[side][i];
        store_slot(slot, stamped(contents(t, slot, t.cleared_always_word1), 1));
      }
    }
  }
  t.generation = t.cleared_before = t.forgotten_before = 1;
}

void start_generation(TranspositionTable& t) {
  if (t.generation == LAST_GENERATION) restart_generations(t);
  t.generation++;
}

// Tables whose every byte is 0 (just allocated, or the default ones wiped):
// their entries are of generation 0 and read as cleared.
void first_generation(TranspositionTable& t, uint64_t always_word1) {
  t.generation = t.cleared_before = t.forgotten_before = 1;
  t.cleared_always_word1 = always_word1;
}

// Every entry of the four tables cleared: word1 age 7, everything else 0.
void clear_transposition_entries(TranspositionTable& t) {
  t.transposition_age = 0;
  start_generation(t);
  t.cleared_before = t.forgotten_before = t.generation;
  t.cleared_always_word1 = CLEARED_WORD1;
}

void use_default_tables(TranspositionTable& t) {
  release_tables(t);
  std::memset(default_depth, 0, sizeof default_depth);
  std::memset(default_always, 0, sizeof default_always);
  for (int side = 0; side < 2; side++) {
    t.hash_table_depth[side] = default_depth[side];
    t.hash_table_always[side] = default_always[side];
  }
  t.hash_entries = DEFAULT_ENTRIES;
  t.log_hash_entries = DEFAULT_LOG_ENTRIES;
  t.mask_depth = DEFAULT_ENTRIES - 1;
  t.mask_always = 2 * DEFAULT_ENTRIES - 1;
  first_generation(t, CLEARED_WORD1);
  t.transposition_age = 0;
}

HashEntry& depth_slot(TranspositionTable& t, int wtm, uint64_t key) {
  return t.hash_table_depth[wtm][uint32_t(key) & t.mask_depth];
}

HashEntry& always_slot(TranspositionTable& t, int wtm, uint64_t key) {
  return t.hash_table_always[wtm][uint32_t(key) & t.mask_always];
}

// The depth-preferred slot keeps the deeper result unless it is from an
// older search; what it held, or the new entry, goes to always-replace.
void replace(TranspositionTable& t, int wtm, uint64_t key, const HashEntry& entry) {
  if (t.hash_entries <= 0) return;
  HashEntry& d_slot = depth_slot(t, wtm, key);
  HashEntry& a_slot = always_slot(t, wtm, key);
  const HashEntry d = contents(t, d_slot, CLEARED_WORD1);
  const int age = hash_entry_age(d);
  const bool stale = age != 0 && age != t.transposition_age;
  if (stale || hash_entry_depth(entry) >= hash_entry_depth(d)) {
    put(t, a_slot, d);
    put(t, d_slot, entry);
  } else {
    put(t, a_slot, entry);
  }
}

}  // namespace

TranspositionTable transposition_table;

namespace {
[[maybe_unused]] const bool default_tables_ready = (use_default_tables(transposition_table), true);
}  // namespace

HashEntry depth_preferred_entry(TranspositionTable& t, int wtm, uint64_t key) {
  return contents(t, depth_slot(t, wtm, key), CLEARED_WORD1);
}

HashEntry always_replace_entry(TranspositionTable& t, int wtm, uint64_t key) {
  return contents(t, always_slot(t, wtm, key), t.cleared_always_word1);
}

void put_depth_preferred_entry(TranspositionTable& t, int wtm, uint64_t key,
                               const HashEntry& entry) {
  put(t, depth_slot(t, wtm, key), {entry.word1 & ~GENERATION_MASK, entry.word2});
}

bool find_hash_entry(TranspositionTable& t, int wtm, uint64_t hash_key, HashEntry* entry) {
  if (t.hash_entries <= 0) return false;
  const uint64_t key = hash_key_field(hash_key);
  *entry = depth_preferred_entry(t, wtm, hash_key);
  if (hash_entry_key(*entry) == key) return true;
  *entry = always_replace_entry(t, wtm, hash_key);
  return hash_entry_key(*entry) == key;
}

HashProbe probe_hash(SearchContext& c, int ply, int depth, int wtm, int* alpha, int* beta) {
  TranspositionTable& t = c.transposition_table;
  c.hash_move[ply] = 0;
  HashEntry entry;
  if (!find_hash_entry(t, wtm, c.position.hash_key, &entry)) return HASH_MISS;
  c.hash_move[ply] = hash_entry_move(entry);
  int value = hash_entry_value(entry);
  const int type = hash_entry_type(entry);
  const int stored_depth = hash_entry_depth(entry);

  // A null move searches depth - 3 plies; a bound this good says it would
  // fail low.
  const HashProbe result = ((type & 1) && stored_depth >= depth - 3 * PLY && value < *beta)
                               ? HASH_AVOID_NULL
                               : HASH_MISS;
  if (stored_depth < depth) return result;
  switch (type) {
    case HASH_UPPER:
      if (value <= *alpha) {
        *alpha = value;
        return HASH_FAILS_LOW;
      }
      return result;
    case HASH_LOWER:
      if (value >= *beta) {
        *beta = value;
        return HASH_FAILS_HIGH;
      }
      return result;
    case HASH_EXACT:
      if (value > MATE_BOUND)
        value -= ply - 1;
      else if (value < -MATE_BOUND)
        value += ply - 1;
      *alpha = value;
      return HASH_EXACT_VALUE;
    default:
      return result;
  }
}

void store_hash(SearchContext& c, int ply, int depth, int wtm, int alpha, int entry_alpha,
                int static_eval) {
  TranspositionTable& t = c.transposition_table;
  if (alpha > entry_alpha) {
    // Exact mate scores are held relative to this node.
    int value = alpha;
    if (value >= MATE_BOUND)
      value += ply - 1;
    else if (value <= -MATE_BOUND)
      value -= ply - 1;
    Move move = 0;
    if (ply + 1 < PLY_SLOTS && c.pv[ply + 1].last_ply >= ply) move = c.pv[ply + 1].moves[ply];
    replace(t, wtm, c.position.hash_key,
            make_entry(t, move, value, HASH_EXACT, depth, c.position.hash_key, static_eval));
  } else {
    replace(t, wtm, c.position.hash_key,
            make_entry(t, 0, alpha, HASH_UPPER, depth, c.position.hash_key, static_eval));
  }
}

void store_lower_bound(SearchContext& c, int ply, int depth, int wtm, int value, int static_eval) {
  TranspositionTable& t = c.transposition_table;
  replace(t, wtm, c.position.hash_key,
          make_entry(t, c.current_move[ply], value, HASH_LOWER, depth, c.position.hash_key,
                     static_eval));
}

void store_pv(SearchContext& c, Move move, int ply, int wtm) {
  TranspositionTable& t = c.transposition_table;
  if (!valid_move(c.position, ply, wtm, move)) {
    console_print(0, "\ninstalling bogus move...ply=%d\n", ply);
    console_print(0, "installing %s\n", output_move(c.position, move, ply, wtm));
    return;
  }
  if (t.hash_entries <= 0) return;
  put(t, always_slot(t, wtm, c.position.hash_key),
      make_entry(t, move, 0, HASH_WORTHLESS, 0, c.position.hash_key));
}

void clear_hash_tables(TranspositionTable& t) {
  clear_transposition_entries(t);
  clear_pawn_hash();
}

void forget_hash_values(TranspositionTable& t) {
  start_generation(t);
  t.forgotten_before = t.generation;
}

void report_hash_size(TranspositionTable& t) {
  const long long bytes = 96 * t.hash_entries;
  if (bytes < 1048576)
    console_print(0, "hash table memory = %dK bytes.\n", int(bytes / 1024));
  else if (bytes % 1048576)
    console_print(0, "hash table memory = %.1fM bytes.\n", double(bytes) / 1048576);
  else
    console_print(0, "hash table memory = %dM bytes.\n", int(bytes / 1048576));
}

bool resize_transposition_table(TranspositionTable& t, long long bytes) {
  release_tables(t);
  const int log = hash_log_entries(bytes);
  const long long entries = 1LL << log;
  // Zero-filled: the entries read as cleared without being written, and the
  // memory is taken from the system only as the search reaches it.
  const size_t bytes_needed = size_t(6 * entries) * sizeof(HashEntry);
  t.allocated = static_cast<HashEntry*>(allocate_table_memory(bytes_needed));
  if (!t.allocated) return false;
  t.allocated_bytes = bytes_needed;
  for (int side = 0; side < 2; side++) {
    t.hash_table_depth[side] = t.allocated + side * entries;
    t.hash_table_always[side] = t.allocated + 2 * entries + 2 * side * entries;
  }
  // Depth-preferred entries read as age 7, always-replace ones as all zero.
  first_generation(t, 0);
  t.hash_entries = entries;
  t.log_hash_entries = log;
  t.mask_depth = uint32_t(entries - 1);
  t.mask_always = uint32_t(2 * entries - 1);
  return true;
}

void release_transposition_table(TranspositionTable& t) { release_tables(t); }

void set_hash_size(TranspositionTable& t, long long bytes) {
  t.size_chosen = true;
  t.style_tables = false;
  if (bytes < 65536) {
    printf("ERROR.  Minimum hash table size is 64K bytes.\n");
    fflush(stdout);
    if (bytes <= 0) console_print(0, "ERROR:  hash table size must be > 0\n");
  } else if (!resize_transposition_table(t, bytes)) {
    printf("malloc() failed, not enough memory.\n");
    fflush(stdout);
  }
  report_hash_size(t);
}

bool prepare_hash_memory(TranspositionTable& t, size_t bytes) {
  if (!t.allocated || t.prepared_bytes >= t.allocated_bytes) return false;
  const size_t piece = std::min(bytes, t.allocated_bytes - t.prepared_bytes);
  prepare_table_memory(reinterpret_cast<char*>(t.allocated) + t.prepared_bytes, piece);
  t.prepared_bytes += piece;
  return t.prepared_bytes < t.allocated_bytes;
}

void advance_age(TranspositionTable& t) {
  t.transposition_age = (t.transposition_age + 1) % 8;
  if (t.transposition_age == 0) t.transposition_age = 1;
}

void use_style_hash_size() {
  TranspositionTable& t = transposition_table;
  if (t.size_chosen) return;
  if (search_style == Style::modern && !t.style_tables) {
    t.style_tables = resize_transposition_table(t, MODERN_HASH_BYTES);
    if (!t.style_tables) use_default_tables(t);
  } else if (search_style == Style::classic && t.style_tables) {
    use_default_tables(t);
    t.style_tables = false;
  }
}

void reset_hash() {
  use_default_tables(transposition_table);
  transposition_table.size_chosen = false;
  transposition_table.style_tables = false;
}
