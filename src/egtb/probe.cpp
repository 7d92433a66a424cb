// Tablebase probing: the conversion of the engine's position, the lookup of
// its byte through a small cache of open files, and the score conversion.
#include "egtb/probe.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "core/position.h"
#include "egtb/epd_kit.h"
#include "egtb/tablebase_classes.h"
#include "egtb/tablebase_manifest.h"
#include "platform/file_handle.h"

namespace {

struct CacheSlot {
  bool in_use = false;
  int tb_class = 0;
  int side = 0;
  FileHandle file;
};
CacheSlot cache[TABLEBASE_CACHE_SLOTS];
std::mutex cache_mutex;

// What is known of each file: not yet checked, good, or damaged (then it
// is treated as missing). A damaged file is reported once.
enum class FileState : uint8_t { kUnchecked, kGood, kDamaged };
FileState file_state[TABLEBASE_CLASSES][2];

std::string tablebase_base_name(int tb_class, int side) {
  return std::string(tablebase_classes[tb_class].name) + (side ? ".tbb" : ".tbw");
}

std::string tablebase_file_name(int tb_class, int side) {
  return tb_path + "/" + tablebase_base_name(tb_class, side);
}

// Whether the file of (class, side), which exists, may be read: its size
// and checksum are checked the first time.
bool tablebase_file_good(int tb_class, int side) {
  FileState& state = file_state[tb_class][side];
  if (state == FileState::kUnchecked) {
    const std::string fault = tablebase_file_fault(tb_path, tablebase_base_name(tb_class, side),
                                                   tablebase_classes[tb_class].size);
    state = fault.empty() ? FileState::kGood : FileState::kDamaged;
    if (!fault.empty()) {
      printf("tablebase file %s is not used: %s.\n", tablebase_file_name(tb_class, side).c_str(),
             fault.c_str());
      fflush(stdout);
    }
  }
  return state == FileState::kGood;
}

// The stored byte at index of (class, side), or false when the file is
// missing or too short.
bool read_tablebase_byte(int tb_class, int side, uint64_t index, int* byte) {
  int slot = 0;
  while (slot < TABLEBASE_CACHE_SLOTS &&
         !(cache[slot].in_use && cache[slot].tb_class == tb_class && cache[slot].side == side))
    slot++;
  if (slot == TABLEBASE_CACHE_SLOTS) {
    slot = 0;
    while (slot < TABLEBASE_CACHE_SLOTS && cache[slot].in_use) slot++;
    if (slot == TABLEBASE_CACHE_SLOTS) slot = TABLEBASE_CACHE_SLOTS - 1;
    cache[slot].file = open_file(tablebase_file_name(tb_class, side).c_str(), "rb");
    if (cache[slot].file && !tablebase_file_good(tb_class, side)) cache[slot].file.reset();
    cache[slot].in_use = true;
    cache[slot].tb_class = tb_class;
    cache[slot].side = side;
  }
  CacheSlot used = std::move(cache[slot]);
  for (int i = slot; i > 0; i--) cache[i] = std::move(cache[i - 1]);
  cache[0] = std::move(used);

  FILE* file = cache[0].file.get();
  if (!file || index >= tablebase_classes[tb_class].size) return false;
  if (fseek(file, long(index), SEEK_SET) != 0) return false;
  signed char value;
  if (fread(&value, 1, 1, file) != 1) return false;
  *byte = value;
  return true;
}

// Tablebase man code of each engine piece code + 7 (Black negative).
constexpr int tb_code_of_piece[15] = {6 + TB_QUEEN, 6 + TB_ROOK,   6 + TB_BISHOP, TB_EMPTY,
                                      6 + TB_KING,  6 + TB_KNIGHT, 6 + TB_PAWN,   TB_EMPTY,
                                      TB_PAWN,      TB_KNIGHT,     TB_KING,       TB_EMPTY,
                                      TB_BISHOP,    TB_ROOK,       TB_QUEEN};

}  // namespace

bool tablebase_raw_lookup(const int board[64], int side, int* raw) {
  TablebaseLocation where;
  if (!locate_tablebase_position(board, side, &where)) return false;
  int byte;
  if (!read_tablebase_byte(where.tb_class, where.side, where.index, &byte)) return false;
  TablebaseResult result;
  if (!decode_tablebase_byte(byte, &result)) return false;
  *raw = tablebase_raw_score(byte);
  return true;
}

int probe_tablebase(const Position& p, int wtm, int* value) {
  *value = 0;
  int board[64];
  for (int s = 0; s < 64; s++) board[s] = tb_code_of_piece[p.board[s] + 7];
  int raw;
  // The file cache is shared by every search.
  const std::lock_guard<std::mutex> lock(cache_mutex);
  if (!tablebase_raw_lookup(board, wtm ? 0 : 1, &raw)) return 0;
  *value = tablebase_search_score(raw);
  return 1;
}

void init_tablebases() {
  init_tablebase_classes();
  close_tablebases();
}

void close_tablebases() {
  for (CacheSlot& slot : cache) {
    slot.file.reset();
    slot.in_use = false;
  }
  for (auto& sides : file_state) sides[0] = sides[1] = FileState::kUnchecked;
}

int count_tablebase_files() {
  int count = 0;
  for (int c = 0; c < TABLEBASE_CLASSES; c++)
    for (int side = 0; side < 2; side++)
      if (open_file(tablebase_file_name(c, side).c_str(), "rb") && tablebase_file_good(c, side))
        count++;
  return count;
}

TablebaseCacheView tablebase_cache_slot(int slot) {
  const CacheSlot& s = cache[slot];
  return {s.in_use, s.tb_class, s.side, s.file != nullptr};
}
