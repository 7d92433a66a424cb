// Reading and writing the records and clusters of the book files, with
// every offset and count checked against the size of the file.
#include "book/book_format.h"

#include "core/position.h"
#include "core/tables.h"
#include "moves/make_move.h"

// Turns moves into book keys and moves records and clusters between memory and file. A key takes
// its top 16 bits from the position before the move, and book_index uses the top 15 of these, so
// one cluster read brings in all book moves of a position. read_book_cluster checks offset and
// count against the file size before it hands over to read_book_records, and put_le and get_le fix
// the byte order whatever the machine.
uint64_t book_key(uint64_t key_before, uint64_t key_after, int side) {
  return ((key_after ^ side_random[side]) & ~mask_16) | (key_before & mask_16);
}

uint64_t book_key_of_move(int ply, Move move, int wtm) {
  // Saved first because make_move changes hash_key; the key must also be computed before the move
  // is taken back.
  const uint64_t before = position.hash_key;
  make_move(position, ply, move, wtm);
  const uint64_t key = book_key(before, position.hash_key, wtm);
  unmake_move(position, ply, move, wtm);
  return key;
}

void encode_book_record(const BookRecord& r, unsigned char* bytes) {
  put_le(bytes, r.book_key, 8);
  put_le(bytes + 8, r.status, 8);
  put_le(bytes + 16, r.learn, 4);
  put_le(bytes + 20, r.reserved, 4);
}

BookRecord decode_book_record(const unsigned char* bytes) {
  return {get_le(bytes, 8), get_le(bytes + 8, 8), uint32_t(get_le(bytes + 16, 4)),
          uint32_t(get_le(bytes + 20, 4))};
}

bool write_int32(FILE* file, int32_t value) {
  unsigned char bytes[4];
  put_le(bytes, uint32_t(value), 4);
  return fwrite(bytes, 1, 4, file) == 4;
}

bool read_int32(FILE* file, int32_t* value) {
  unsigned char bytes[4];
  if (fread(bytes, 1, 4, file) != 4) return false;
  *value = int32_t(uint32_t(get_le(bytes, 4)));
  return true;
}

// Works through a fixed buffer of 1024 records: 3000 records are read as 1024, 1024 and 952. A
// result below count means end of file or an error.
size_t read_book_records(FILE* file, BookRecord* records, size_t count) {
  constexpr size_t CHUNK = 1024;
  unsigned char bytes[CHUNK * BOOK_RECORD_BYTES];
  size_t done = 0;
  while (done < count) {
    const size_t want = count - done < CHUNK ? count - done : CHUNK;
    // fread counts whole records, so a record cut off at the end of the file is not decoded.
    const size_t got = fread(bytes, BOOK_RECORD_BYTES, want, file);
    for (size_t i = 0; i < got; i++)
      records[done + i] = decode_book_record(bytes + i * BOOK_RECORD_BYTES);
    done += got;
    if (got < want) break;
  }
  return done;
}

size_t write_book_records(FILE* file, const BookRecord* records, size_t count) {
  constexpr size_t CHUNK = 1024;
  unsigned char bytes[CHUNK * BOOK_RECORD_BYTES];
  size_t done = 0;
  while (done < count) {
    const size_t n = count - done < CHUNK ? count - done : CHUNK;
    for (size_t i = 0; i < n; i++)
      encode_book_record(records[done + i], bytes + i * BOOK_RECORD_BYTES);
    const size_t put = fwrite(bytes, BOOK_RECORD_BYTES, n, file);
    done += put;
    if (put < n) break;
  }
  return done;
}

ClusterRead read_book_cluster(FILE* file, int i, std::vector<BookRecord>& records) {
  records.clear();
  if (!file || i < 0 || i >= BOOK_INDEX_ENTRIES) return ClusterRead::empty;
  if (fseek(file, 0, SEEK_END) != 0) return ClusterRead::damaged;
  const long size = ftell(file);
  // Also catches a failed ftell, which returns -1.
  if (size < BOOK_INDEX_BYTES) return ClusterRead::damaged;
  int32_t offset = 0;
  if (fseek(file, long(i) * 4, SEEK_SET) != 0 || !read_int32(file, &offset))
    return ClusterRead::damaged;
  if (offset <= 0) return ClusterRead::empty;
  // The 4 bytes held back are the cluster's own count.
  if (offset < BOOK_INDEX_BYTES || long(offset) > size - 4) return ClusterRead::damaged;
  int32_t count = 0;
  if (fseek(file, offset, SEEK_SET) != 0 || !read_int32(file, &count)) return ClusterRead::damaged;
  // With size 131172 and offset 131072, 96 bytes remain after the count, room for 4 records; a
  // count of 5 is damaged. Checking before the resize keeps a bad count from causing a huge
  // allocation.
  const long room = (size - offset - 4) / BOOK_RECORD_BYTES;
  if (count < 0 || long(count) > room) return ClusterRead::damaged;
  records.resize(size_t(count));
  if (read_book_records(file, records.data(), records.size()) != records.size()) {
    records.clear();
    return ClusterRead::damaged;
  }
  return ClusterRead::ok;
}

// 0x0102 with n = 4 gives the bytes 2, 1, 0, 0. n must not exceed 8, the width of value.
void put_le(unsigned char* bytes, uint64_t value, int n) {
  for (int i = 0; i < n; i++) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint64_t get_le(const unsigned char* bytes, int n) {
  uint64_t value = 0;
  for (int i = n - 1; i >= 0; i--) value = value << 8 | bytes[i];
  return value;
}
