// Tablebase probing: the conversion of the engine's position, the lookup of
// its byte through a small cache of open files, and the score conversion.
#include "egtb/probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "core/position.h"
#include "egtb/epd_kit.h"
#include "egtb/tablebase_classes.h"
#include "egtb/tablebase_manifest.h"
#include "platform/file_handle.h"

namespace {

// An open file descriptor that closes itself; -1 when none.
struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  Descriptor(Descriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd = std::exchange(other.fd, -1);
    }
    return *this;
  }
  ~Descriptor() { reset(); }
  void reset() {
    if (fd >= 0) close(fd);
    fd = -1;
  }
};

struct CacheSlot {
  bool in_use = false;
  int tb_class = 0;
  int side = 0;
  Descriptor file;
};
CacheSlot cache[TABLEBASE_CACHE_SLOTS];
std::mutex cache_mutex;

// What is known of each file: not yet checked, good, damaged (reported once)
// or missing. Damaged and missing files are not opened again until the
// tablebases are closed.
enum class FileState : uint8_t { kUnchecked, kGood, kDamaged, kMissing };
FileState file_state[TABLEBASE_CLASSES][2];

// The most men of a class with a file in tb_path, -1 until looked at.
std::atomic<int> largest_class_present{-1};

std::string tablebase_base_name(int tb_class, int side) {
  return std::string(tablebase_classes[tb_class].name) + (side ? ".tbb" : ".tbw");
}

std::string tablebase_file_name(int tb_class, int side) {
  return tb_path + "/" + tablebase_base_name(tb_class, side);
}

// The path of the file of (class, side) in buffer, without allocating;
// false when it does not fit.
bool tablebase_file_path(int tb_class, int side, char* buffer, size_t size) {
  const int length = snprintf(buffer, size, "%s/%s%s", tb_path.c_str(),
                              tablebase_classes[tb_class].name, side ? ".tbb" : ".tbw");
  return length > 0 && size_t(length) < size;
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

// The slot holding the file of (class, side), moved to the front; the
// least recently used slot is given up when none holds it.
CacheSlot& cached_file(int tb_class, int side) {
  int slot = 0;
  while (slot < TABLEBASE_CACHE_SLOTS &&
         !(cache[slot].in_use && cache[slot].tb_class == tb_class && cache[slot].side == side))
    slot++;
  if (slot == TABLEBASE_CACHE_SLOTS) {
    slot = 0;
    while (slot < TABLEBASE_CACHE_SLOTS && cache[slot].in_use) slot++;
    if (slot == TABLEBASE_CACHE_SLOTS) slot = TABLEBASE_CACHE_SLOTS - 1;
    cache[slot].file.reset();
    char path[4096];
    if (tablebase_file_path(tb_class, side, path, sizeof path))
      cache[slot].file.fd = open(path, O_RDONLY | O_CLOEXEC);
    if (cache[slot].file.fd < 0)
      file_state[tb_class][side] = FileState::kMissing;
    else if (!tablebase_file_good(tb_class, side))
      cache[slot].file.reset();
    cache[slot].in_use = true;
    cache[slot].tb_class = tb_class;
    cache[slot].side = side;
  }
  CacheSlot used = std::move(cache[slot]);
  for (int i = slot; i > 0; i--) cache[i] = std::move(cache[i - 1]);
  cache[0] = std::move(used);
  return cache[0];
}

// The stored byte at index of (class, side), or false when the file is
// missing, damaged or too short.
bool read_tablebase_byte(int tb_class, int side, uint64_t index, int* byte) {
  const FileState state = file_state[tb_class][side];
  if (state == FileState::kMissing || state == FileState::kDamaged) return false;
  const CacheSlot& slot = cached_file(tb_class, side);
  if (slot.file.fd < 0 || index >= tablebase_classes[tb_class].size) return false;
  signed char value;
  if (pread(slot.file.fd, &value, 1, off_t(index)) != 1) return false;
  *byte = value;
  return true;
}

// The most men of a class one of whose files is in tb_path with its
// class's size.
int find_largest_class_present() {
  int largest = 0;
  for (int c = 0; c < TABLEBASE_CLASSES; c++) {
    const int men = tablebase_classes[c].men[0] + tablebase_classes[c].men[1];
    for (int side = 0; side < 2 && men > largest; side++) {
      char path[4096];
      struct stat status;
      if (tablebase_file_path(c, side, path, sizeof path) && stat(path, &status) == 0 &&
          uint64_t(status.st_size) == tablebase_classes[c].size)
        largest = men;
    }
  }
  return largest;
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
  const std::lock_guard<std::mutex> lock(cache_mutex);
  for (CacheSlot& slot : cache) {
    slot.file.reset();
    slot.in_use = false;
  }
  for (auto& sides : file_state) sides[0] = sides[1] = FileState::kUnchecked;
  largest_class_present.store(-1, std::memory_order_relaxed);
}

int tablebase_men() {
  const int known = largest_class_present.load(std::memory_order_relaxed);
  if (known >= 0) return known;
  const std::lock_guard<std::mutex> lock(cache_mutex);
  if (largest_class_present.load(std::memory_order_relaxed) < 0)
    largest_class_present.store(find_largest_class_present(), std::memory_order_relaxed);
  return largest_class_present.load(std::memory_order_relaxed);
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
  return {s.in_use, s.tb_class, s.side, s.file.fd >= 0};
}
