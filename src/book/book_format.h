// The layout of the book files: a 32768-entry index of cluster offsets
// followed by the clusters, each a record count and that many 24-byte
// records in ascending key order. All integers are little-endian.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/types.h"

constexpr int BOOK_INDEX_ENTRIES = 32768;
constexpr long BOOK_INDEX_BYTES = BOOK_INDEX_ENTRIES * 4;  // 131072
constexpr int BOOK_RECORD_BYTES = 24;

// The learn word stores learned_value + LEARN_ZERO in its low 24 bits.
constexpr uint32_t LEARN_ZERO = 8388607;

struct BookRecord {
  uint64_t book_key;
  uint64_t status;  // black wins, draws, white wins, flags: 16 bits each from bit 0
  uint32_t learn;   // learned value + LEARN_ZERO (bits 0-23), learn count (bits 24-31)
  uint32_t reserved;
};

inline int black_wins(const BookRecord& r) { return int(r.status & 0xffff); }
inline int draws(const BookRecord& r) { return int((r.status >> 16) & 0xffff); }
inline int white_wins(const BookRecord& r) { return int((r.status >> 32) & 0xffff); }
inline int book_flags(const BookRecord& r) { return int(r.status >> 48); }
inline int learned_value(const BookRecord& r) { return int(r.learn & 0xffffff) - int(LEARN_ZERO); }
inline int learn_count(const BookRecord& r) { return int(r.learn >> 24); }
inline uint64_t book_status(int flags, int white, int drawn, int black) {
  return uint64_t(flags & 0xffff) << 48 | uint64_t(white & 0xffff) << 32 |
         uint64_t(drawn & 0xffff) << 16 | uint64_t(black & 0xffff);
}

// The index of a position: the top 15 bits of its hash key.
inline int book_index(uint64_t hash_key) { return int(hash_key >> 49); }

// The key of a move: the hash key of the position after it, mixed with the
// side key of the mover, with its top 16 bits replaced by those of the
// position before it, so that all moves of a position share its cluster.
uint64_t book_key(uint64_t key_before, uint64_t key_after, int side);

// The key of move for wtm in the current position, made and taken back at ply.
uint64_t book_key_of_move(int ply, Move move, int wtm);

// Encoding of records: 24 bytes, little-endian.
void encode_book_record(const BookRecord& r, unsigned char* bytes);
BookRecord decode_book_record(const unsigned char* bytes);

// The n low bytes of value into bytes, least significant first, and back.
void put_le(unsigned char* bytes, uint64_t value, int n);
uint64_t get_le(const unsigned char* bytes, int n);

// Reads and writes of little-endian words and records at the current
// position; false when the file could not give or take all bytes.
bool write_int32(FILE* file, int32_t value);
bool read_int32(FILE* file, int32_t* value);
size_t read_book_records(FILE* file, BookRecord* records, size_t count);
size_t write_book_records(FILE* file, const BookRecord* records, size_t count);

// What reading a cluster found.
enum class ClusterRead { ok, empty, damaged };

// Reads the cluster of index i into records (emptied first). An index
// entry that is not positive gives an empty cluster. A file too short for
// its index, an offset past the end or a count that is negative or larger
// than the rest of the file holds is damaged: records stay empty.
ClusterRead read_book_cluster(FILE* file, int i, std::vector<BookRecord>& records);
