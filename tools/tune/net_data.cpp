// The `.vdata` training positions: header, record encoding and the checked
// reading of whole files.
#include "net_data.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/types.h"
#include "platform/file_handle.h"

namespace {

// Packs training positions into fixed 32-byte little-endian records, unpacks them with checks, and
// reads and summarises whole files. A record holds the occupancy in bytes 0-7, a nibble a piece in
// 8-23, the score in 24-25, the result in 26, the side in 27, the move number in 28-29 and zeros
// in 30-31. Encoder and decoder both walk the squares in ascending order, and that shared order
// alone ties a nibble to its square. Reading a file checks its size, then its header, then each
// record.
const char kMagic[8] = {'V', 'O', 'R', 'L', 'D', 'A', 'T', '1'};
constexpr uint32_t VERSION = 1;

// The file's piece type of each of Vorlan's piece kinds (index: the kind);
// -1 for the codes that are no piece.
constexpr int kTypeOfKind[8] = {-1, 0, 1, 5, -1, 2, 3, 4};
// Vorlan's piece kind of each of the file's types.
constexpr int kKindOfType[6] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING};

// Stores the low byte first whatever the host's byte order: 0x1234 becomes 34 12.
void put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = uint8_t(v >> (8 * i));
}
uint32_t get16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t get32(const uint8_t* p) {
  uint32_t v = 0;
  // The widening before the shift keeps a top byte of 128 or more out of the sign bit of an int.
  for (int i = 0; i < 4; i++) v |= uint32_t(p[i]) << (8 * i);
  return v;
}

// Returns false in every case, so a check can fail and give its reason in one return statement;
// why may be null.
bool refuse(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return false;
}

}  // namespace

void write_net_data_header(uint8_t out[NET_DATA_HEADER_BYTES]) {
  std::memcpy(out, kMagic, 8);
  put32(out + 8, VERSION);
  put32(out + 12, 0);
}

// Reads 16 bytes without knowing the length, so the caller must have checked that they exist.
bool check_net_data_header(const uint8_t* bytes, std::string* why) {
  if (std::memcmp(bytes, kMagic, 8) != 0) return refuse(why, "not a data file (bad magic)");
  if (get32(bytes + 8) != VERSION)
    return refuse(why, "version " + std::to_string(get32(bytes + 8)) + ", not 1");
  if (get32(bytes + 12) != 0) return refuse(why, "reserved header bytes not 0");
  return true;
}

bool encode_net_data(const NetDataRecord& r, uint8_t out[NET_DATA_RECORD_BYTES]) {
  if (r.score < -NET_DATA_MAX_SCORE || r.score > NET_DATA_MAX_SCORE) return false;
  if (r.result < -1 || r.result > 1 || (r.black_to_move != 0 && r.black_to_move != 1)) return false;
  if (r.full_move < 0 || r.full_move > 65535) return false;
  // Zeroed because nibbles are ORed in below, and because the decoder insists on zeros in unused
  // nibbles and in bytes 30-31.
  uint8_t bytes[NET_DATA_RECORD_BYTES] = {};
  uint64_t occupancy = 0;
  int pieces = 0;
  for (int q = 0; q < 64; q++) {
    const int code = r.board[q];
    if (code == EMPTY) continue;
    const int kind = code < 0 ? -code : code;
    // The bound on kind guards the table lookup, and the count stops a 33rd piece, whose nibble
    // would land in the score's bytes.
    if (kind > 7 || kTypeOfKind[kind] < 0 || pieces == 32) return false;
    const int nibble = kTypeOfKind[kind] + (code < 0 ? 8 : 0);
    // Even pieces take the low half of a byte and odd ones the high half. Code -7 gives nibble 4 +
    // 8 = 12; as piece number 5 it goes to the high half of byte 10.
    bytes[8 + pieces / 2] |= uint8_t(nibble << (4 * (pieces % 2)));
    occupancy |= uint64_t(1) << q;
    pieces++;
  }
  put32(bytes, uint32_t(occupancy));
  put32(bytes + 4, uint32_t(occupancy >> 32));
  // Two's complement in 16 bits: -300 becomes 0xFED4, stored as D4 FE.
  put16(bytes + 24, uint32_t(uint16_t(int16_t(r.score))));
  bytes[26] = uint8_t(int8_t(r.result));
  bytes[27] = uint8_t(r.black_to_move);
  put16(bytes + 28, uint32_t(r.full_move));
  std::memcpy(out, bytes, sizeof bytes);
  return true;
}

bool decode_net_data(const uint8_t* bytes, NetDataRecord& r, std::string* why) {
  const uint64_t occupancy = uint64_t(get32(bytes)) | uint64_t(get32(bytes + 4)) << 32;
  int squares = 0;
  // Each step clears the lowest set bit, so the loop runs once per occupied square. More than 32
  // would make the nibble reads below run into the score.
  for (uint64_t o = occupancy; o; o &= o - 1) squares++;
  if (squares > 32) return refuse(why, std::to_string(squares) + " occupied squares");
  // Filled in place of r, so that a refused record leaves r as it was.
  NetDataRecord d;
  int kings[2] = {0, 0};
  int piece = 0;
  for (int q = 0; q < 64; q++) {
    if (!(occupancy >> q & 1)) continue;
    const int nibble = bytes[8 + piece / 2] >> (4 * (piece % 2)) & 15;
    const int type = nibble & 7, black = nibble >> 3;
    if (type > 5) return refuse(why, "piece nibble " + std::to_string(nibble) + " out of range");
    if (type == 5) kings[black]++;
    d.board[q] = int8_t(black ? -kKindOfType[type] : kKindOfType[type]);
    piece++;
  }
  // With 5 pieces this tests nibbles 5 to 31, starting at the high half of byte 10.
  for (int i = piece; i < 32; i++)
    if (bytes[8 + i / 2] >> (4 * (i % 2)) & 15)
      return refuse(why, "more pieces than occupied squares (" + std::to_string(squares) + ")");
  if (kings[0] != 1 || kings[1] != 1) return refuse(why, "not one king a side");
  // The cast through int16_t brings the sign back: 0xFED4 reads as -300, not 65236.
  d.score = int16_t(uint16_t(get16(bytes + 24)));
  if (d.score < -NET_DATA_MAX_SCORE || d.score > NET_DATA_MAX_SCORE)
    return refuse(why, "score " + std::to_string(d.score) + " beyond 32000");
  d.result = int8_t(bytes[26]);
  if (d.result < -1 || d.result > 1)
    return refuse(why, "result " + std::to_string(d.result) + " out of range");
  d.black_to_move = bytes[27];
  if (d.black_to_move > 1)
    return refuse(why, "side to move " + std::to_string(d.black_to_move) + " out of range");
  d.full_move = int(get16(bytes + 28));
  if (get16(bytes + 30) != 0) return refuse(why, "reserved record bytes not 0");
  r = d;
  return true;
}

bool read_net_data_file(const std::string& path, std::vector<NetDataRecord>& records,
                        std::string* why) {
  records.clear();
  FileHandle f = open_file(path.c_str(), "rb");
  if (!f) return refuse(why, path + ": cannot be read");
  std::vector<uint8_t> bytes;
  uint8_t buffer[1 << 16];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0;)
    bytes.insert(bytes.end(), buffer, buffer + n);
  if (std::ferror(f.get())) return refuse(why, path + ": read error");
  // The first test also keeps the unsigned subtraction from wrapping. 80 bytes hold two records,
  // and a bare 16-byte header is a valid file with none.
  if (bytes.size() < NET_DATA_HEADER_BYTES ||
      (bytes.size() - NET_DATA_HEADER_BYTES) % NET_DATA_RECORD_BYTES != 0)
    return refuse(why, path + ": " + std::to_string(bytes.size()) +
                           " bytes, not a 16-byte header and whole 32-byte records");
  std::string reason;
  if (!check_net_data_header(bytes.data(), &reason)) return refuse(why, path + ": " + reason);
  const size_t count = (bytes.size() - NET_DATA_HEADER_BYTES) / NET_DATA_RECORD_BYTES;
  records.resize(count);
  for (size_t i = 0; i < count; i++) {
    const uint8_t* record = bytes.data() + NET_DATA_HEADER_BYTES + i * NET_DATA_RECORD_BYTES;
    // One bad record refuses the whole file and empties records; the reason counts records from 1.
    if (!decode_net_data(record, records[i], &reason)) {
      records.clear();
      return refuse(why, path + ": record " + std::to_string(i + 1) + ": " + reason);
    }
  }
  return true;
}

int check_net_data_files(const std::vector<std::string>& paths) {
  long long total = 0, split[3] = {0, 0, 0};
  double total_score = 0;
  std::vector<NetDataRecord> records;
  for (const std::string& path : paths) {
    std::string why;
    if (!read_net_data_file(path, records, &why)) {
      std::fprintf(stderr, "vorlan-tune data: %s\n", why.c_str());
      return 1;
    }
    long long w = 0, d = 0, l = 0;
    double score = 0;
    for (const NetDataRecord& r : records) {
      (r.result > 0 ? w : r.result < 0 ? l : d)++;
      score += std::abs(r.score);
    }
    const long long n = static_cast<long long>(records.size());
    std::printf("%s: %lld records, White won %lld, drawn %lld, Black won %lld, mean |score| %.0f\n",
                path.c_str(), n, w, d, l, n ? score / double(n) : 0.0);
    total += n;
    split[0] += w;
    split[1] += d;
    split[2] += l;
    // Sums scores, not means, so the total weighs records equally: 10 records of mean 100 and 30
    // of mean 200 give 175.
    total_score += score;
  }
  if (paths.size() > 1)
    std::printf(
        "total: %lld records, White won %lld, drawn %lld, Black won %lld, mean |score| %.0f\n",
        total, split[0], split[1], split[2], total ? total_score / double(total) : 0.0);
  return 0;
}
