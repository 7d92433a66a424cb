// Helpers of the book tests: a scratch directory to work in, keys of moves
// computed from the position keys, and a reader and a writer of book files
// that follow the file layout byte by byte.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/position.h"
#include "core/tables.h"
#include "moves/make_move.h"
#include "moves/notation.h"

namespace book_test {

// The top 16 bits of a 64-bit word.
constexpr uint64_t TOP16 = 0xffff000000000000ull;

// The key of a move for wtm in the current position: the key after the move
// mixed with the mover's side key, with the top 16 bits of the key before.
inline uint64_t key_of(Move m, int wtm) {
  const uint64_t before = position.hash_key;
  make_move(position, 1, m, wtm);
  const uint64_t after = position.hash_key;
  unmake_move(position, 1, m, wtm);
  return ((after ^ side_random[wtm]) & ~TOP16) | (before & TOP16);
}

// Runs the test inside a fresh directory and returns to where it was.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    char name[] = "/tmp/vorlan_book_XXXXXX";
    path_ = mkdtemp(name);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::filesystem::current_path(old_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_, old_;
};

inline void write_text(const std::string& name, const std::string& text) {
  std::ofstream(name, std::ios::binary) << text;
}

inline std::vector<unsigned char> read_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline uint64_t le(const std::vector<unsigned char>& b, size_t at, int n) {
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; i--) v = v << 8 | b.at(at + size_t(i));
  return v;
}

struct RawRecord {
  uint64_t status;
  uint32_t learn;
};

// A book file read straight from its bytes.
struct RawBook {
  std::vector<int32_t> index;
  std::map<uint64_t, RawRecord> records;
  std::vector<int> cluster_sizes;
  bool keys_ascending = true;        // within each cluster and from cluster to cluster
  bool clusters_match_index = true;  // every key lies in the cluster of its top 15 bits
};

inline RawBook read_raw_book(const std::string& name) {
  RawBook book;
  const std::vector<unsigned char> b = read_bytes(name);
  if (b.size() < 131072) return book;
  uint64_t last_key = 0;
  for (int i = 0; i < 32768; i++) {
    const int32_t offset = int32_t(uint32_t(le(b, size_t(i) * 4, 4)));
    book.index.push_back(offset);
    if (offset <= 0) continue;
    const int count = int(int32_t(uint32_t(le(b, size_t(offset), 4))));
    book.cluster_sizes.push_back(count);
    for (int r = 0; r < count; r++) {
      const size_t at = size_t(offset) + 4 + size_t(r) * 24;
      const uint64_t key = le(b, at, 8);
      if (key <= last_key) book.keys_ascending = false;
      if (int(key >> 49) != i) book.clusters_match_index = false;
      last_key = key;
      book.records[key] = {le(b, at + 8, 8), uint32_t(le(b, at + 16, 4))};
    }
  }
  return book;
}

// One record to be written by write_raw_book.
struct Entry {
  uint64_t key;
  int white, draws, black, flags;
  int learned;
};

// Writes a book file with the given records, clusters by index in ascending
// key order.
inline void write_raw_book(const std::string& name, std::vector<Entry> entries) {
  std::map<int, std::map<uint64_t, Entry>> clusters;
  for (const Entry& e : entries) clusters[int(e.key >> 49)][e.key] = e;
  std::vector<unsigned char> b(131072, 0xff);
  auto put = [&](uint64_t v, int n) {
    for (int i = 0; i < n; i++) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
  };
  for (const auto& [i, records] : clusters) {
    const uint32_t offset = uint32_t(b.size());
    for (int k = 0; k < 4; k++)
      b[size_t(i) * 4 + size_t(k)] = static_cast<unsigned char>(offset >> (8 * k));
    put(records.size(), 4);
    for (const auto& [key, e] : records) {
      put(key, 8);
      put(uint64_t(uint16_t(e.flags)) << 48 | uint64_t(e.white) << 32 | uint64_t(e.draws) << 16 |
              uint64_t(e.black),
          8);
      put(uint32_t(e.learned + 8388607), 4);
      put(0, 4);
    }
  }
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

}  // namespace book_test
