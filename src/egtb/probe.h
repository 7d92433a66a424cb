// Probing the endgame tablebases from the search, and the cache of open
// tablebase files.
#pragma once

#include <cstdint>

#include "core/position.h"

// 1 when the position (of any class whose file is in tb_path) is found,
// with its value for the side to move in *value (a mate score counted from
// the probed position); 0 when no tablebase holds it.
int probe_tablebase(const Position& p, int wtm, int* value);

// The most men of a class with a file of its size in tb_path (0 when there
// is none): positions with more men are never in the tablebases. Looked up
// once after the tablebases are closed, then a load.
int tablebase_men();

// The raw score (0 draw, 32768 - 2n for a mate in n moves, 2n - 32767 for
// being mated in n) of the position board[64] (tablebase man codes) with
// side (0 = White) to move; false when not found.
bool tablebase_raw_lookup(const int board[64], int side, int* raw);

// Builds the class records and empties the file cache.
void init_tablebases();
// Closes every cached file; each file is checked again when next opened,
// and tablebase_men looks at tb_path again.
void close_tablebases();

// The file cache, slot 0 the most recently used.
constexpr int TABLEBASE_CACHE_SLOTS = 8;
struct TablebaseCacheView {
  bool in_use;
  int tb_class;
  int side;
  bool open;
};
TablebaseCacheView tablebase_cache_slot(int slot);
