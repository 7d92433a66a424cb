// Reading `.vdata` files into packed records and unpacking a record into
// the net's inputs and its label's parts.
#include "train_data.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/types.h"
#include "platform/file_handle.h"

namespace {

// Loads data files into one growing array of packed records and decodes single records on demand.
// data_files_of gives the paths, load_data_file appends the records of one path and drops those
// that unpack_record refuses, so later code can decode the kept ones without checking again. The
// DataLoad passed from call to call carries the running total that the record limit is measured
// against. The order of the records matters, since the digest depends on it.
constexpr size_t kHeaderBytes = 16;

int read_u16(const uint8_t* p) { return p[0] | p[1] << 8; }

uint32_t read_u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

bool unpack_record(const PackedRecord& r, PositionSample& s) {
  const uint8_t* b = r.bytes;
  uint64_t occupancy = 0;
  // The occupancy is stored low byte first, so the highest byte goes in first. Bit q stands for
  // square q.
  for (int i = 7; i >= 0; i--) occupancy = occupancy << 8 | b[i];
  const int pieces = __builtin_popcountll(occupancy);
  if (pieces > 32) return false;
  // The cast to int16_t restores the sign: the bytes 156, 255 read as 65436 and become -100.
  const int score = int16_t(read_u16(b + 24));
  const int result = int8_t(b[26]);
  const int to_move = b[27];
  if (score < -32000 || score > 32000 || result < -1 || result > 1 || to_move > 1 ||
      read_u16(b + 30) != 0)
    return false;
  for (int k = pieces; k < 32; k++)
    if ((b[8 + k / 2] >> (4 * (k & 1)) & 15) != 0) return false;
  s.inputs.count = pieces;
  for (int k = 0; k < pieces; k++) {
    const int q = __builtin_ctzll(occupancy);
    occupancy &= occupancy - 1;
    // Piece k belongs to the k-th lowest occupied square, two pieces a byte with the low half
    // first: k = 5 is the high half of byte 10.
    const int nibble = b[8 + k / 2] >> (4 * (k & 1)) & 15;
    const int colour = nibble >> 3, type = nibble & 7;
    // A refusal here leaves s partly filled, so s means something only after true.
    if (type > 5) return false;
    s.inputs.side[0][k] = uint16_t(net_input(to_move, colour, type, q));
    // The same piece from the other side. With White to move, a white pawn on square 12 is input
    // 12 in side[0] and 384 + (12 ^ 56) = 436 in side[1].
    s.inputs.side[1][k] = uint16_t(net_input(1 - to_move, colour, type, q));
  }
  // The record stores score and result from White's point of view; Black to move flips both.
  s.score = to_move ? -score : score;
  s.result = to_move ? -result : result;
  s.to_move = to_move;
  return true;
}

void record_board(const PackedRecord& r, int8_t board[64]) {
  // Indexed by the nibble's low three bits without a range check, so the record must have passed
  // unpack_record, which limits them to 0 to 5.
  static const int8_t codes[6] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING};
  uint64_t occupancy = 0;
  for (int i = 7; i >= 0; i--) occupancy = occupancy << 8 | r.bytes[i];
  std::fill(board, board + 64, int8_t(0));
  for (int k = 0; occupancy; k++) {
    const int q = __builtin_ctzll(occupancy);
    occupancy &= occupancy - 1;
    const int nibble = r.bytes[8 + k / 2] >> (4 * (k & 1)) & 15;
    board[q] = int8_t(nibble & 8 ? -codes[nibble & 7] : codes[nibble & 7]);
  }
}

bool data_files_of(const std::string& path, std::vector<std::string>& files, std::string* why) {
  std::error_code error;
  // A file named directly is taken whatever its extension.
  if (std::filesystem::is_regular_file(path, error)) {
    files.push_back(path);
    return true;
  }
  if (!std::filesystem::is_directory(path, error)) {
    *why = path + ": no such file or directory";
    return false;
  }
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(path, error))
    if (entry.path().extension() == ".vdata" && entry.is_regular_file(error))
      found.push_back(entry.path().string());
  if (found.empty()) {
    *why = path + ": no .vdata files in the directory";
    return false;
  }
  // Directory iteration has no specified order; sorting gives the same record order, and so the
  // same digest, on each run. Paths already in files keep their place.
  std::sort(found.begin(), found.end());
  files.insert(files.end(), found.begin(), found.end());
  return true;
}

bool load_data_file(const std::string& path, std::vector<PackedRecord>& records,
                    int64_t max_records, DataLoad& load, std::string* why) {
  FileHandle file = open_file(path.c_str(), "rb");
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  if (!file || error) {
    *why = path + ": cannot be read";
    return false;
  }
  uint8_t header[kHeaderBytes];
  if (size < kHeaderBytes || std::fread(header, 1, kHeaderBytes, file.get()) != kHeaderBytes ||
      std::memcmp(header, "VORLDAT1", 8) != 0 || read_u32(header + 8) != 1 ||
      read_u32(header + 12) != 0) {
    *why = path + ": not a data file (its header is not VORLDAT1, version 1)";
    return false;
  }
  // A file still being written, or cut by a stop, may end in part of a
  // record: the whole records are read.
  if ((size - kHeaderBytes) % sizeof(PackedRecord) != 0) load.cut_files++;
  int64_t count = int64_t((size - kHeaderBytes) / sizeof(PackedRecord));
  // The limit runs across files: with max_records 1000 and 900 already loaded, a file of 300 gives
  // at most 100. Refused records are not made up for from the rest of the same file.
  if (max_records >= 0) count = std::min(count, std::max<int64_t>(0, max_records - load.records));
  const size_t first = records.size();
  records.resize(first + size_t(count));
  if (std::fread(records.data() + first, sizeof(PackedRecord), size_t(count), file.get()) !=
      size_t(count)) {
    records.resize(first);
    *why = path + ": read error";
    return false;
  }
  // Keep the records that unpack, in their order.
  size_t kept = first;
  PositionSample sample;
  // kept never passes i, so compacting in place overwrites no record that is still to be read.
  for (size_t i = first; i < records.size(); i++)
    if (unpack_record(records[i], sample)) records[kept++] = records[i];
  load.refused += int64_t(records.size() - kept);
  records.resize(kept);
  load.records += int64_t(kept - first);
  load.files++;
  return true;
}

uint64_t records_digest(const std::vector<PackedRecord>& records) {
  uint64_t h = 0x9e3779b97f4a7c15ull ^ records.size();
  for (const PackedRecord& r : records)
    for (int w = 0; w < 4; w++) {
      uint64_t v;
      // Copied because the byte array has no alignment promise for a 64-bit read.
      std::memcpy(&v, r.bytes + 8 * w, 8);
      h = (h ^ v) * 0x100000001b3ull;
      h ^= h >> 29;
    }
  return h;
}
