// Net files and the network's integer evaluation from scratch.
#include "eval/nnue.h"

#include <algorithm>
#include <cstring>

#include "eval/nnue_kernels.h"

namespace nnue {

namespace {

// Turns net files into a Net and back, and scores a position with one. load_net checks a byte
// buffer and then fills the Net; net_bytes writes the same little-endian layout. evaluate_full
// sums the first layer for both sides with refresh_accumulator and hands the sums to output_plain,
// so its result depends on no earlier evaluation.
uint32_t read_u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
int16_t read_i16(const uint8_t* p) { return int16_t(uint16_t(p[0] | p[1] << 8)); }

void write_u32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out.push_back(uint8_t(v >> (8 * i)));
}
void write_i16(std::vector<uint8_t>& out, int16_t v) {
  out.push_back(uint8_t(uint16_t(v)));
  out.push_back(uint8_t(uint16_t(v) >> 8));
}

// The result is always false, so a failed check can store its reason and leave load_net in one
// statement; why may be null.
bool refuse(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return false;
}

// Whether the count int16 weights at p are all within limit.
bool within(const uint8_t* p, size_t count, int limit) {
  for (size_t i = 0; i < count; i++, p += 2) {
    const int w = read_i16(p);
    if (w > limit || w < -limit) return false;
  }
  return true;
}

// Returns the position just past the weights read, which lets load_net chain the arrays in file
// order.
const uint8_t* read_weights(const uint8_t* p, int16_t* dest, size_t count) {
  for (size_t i = 0; i < count; i++, p += 2) dest[i] = read_i16(p);
  return p;
}

}  // namespace

// Two bytes for each first-layer weight, bias and output weight (hidden for each of two sides),
// then four for the output bias b2.
size_t file_size(int hidden) {
  return HEADER_BYTES + 2 * (size_t(INPUTS) * hidden + hidden + 2 * hidden) + 4;
}

uint32_t fnv1a(const uint8_t* bytes, size_t size) {
  uint32_t h = 2166136261u;
  // The product wraps modulo 2^32, as unsigned arithmetic does and the hash expects.
  for (size_t i = 0; i < size; i++) h = (h ^ bytes[i]) * 16777619u;
  return h;
}

bool load_net(const uint8_t* bytes, size_t size, Net& net, std::string* why) {
  if (size < HEADER_BYTES)
    return refuse(why, "too short for a net file (" + std::to_string(size) + " bytes)");
  if (std::memcmp(bytes, MAGIC, sizeof MAGIC) != 0) return refuse(why, "not a net file");
  const uint32_t version = read_u32(bytes + 8), inputs = read_u32(bytes + 12);
  const uint32_t hidden = read_u32(bytes + 16), qa = read_u32(bytes + 20);
  const uint32_t qb = read_u32(bytes + 24);
  if (version != VERSION)
    return refuse(why, "net format version " + std::to_string(version) + ", not 1");
  if (inputs != INPUTS)
    return refuse(why, std::to_string(inputs) + " inputs, not " + std::to_string(INPUTS));
  if (qa != QA) return refuse(why, "QA " + std::to_string(qa) + ", not 255");
  if (qb != QB) return refuse(why, "QB " + std::to_string(qb) + ", not 64");
  // This bound has to come before the size computation and the copying below, which both rely on
  // hidden.
  if (hidden < MIN_HIDDEN || hidden > MAX_HIDDEN || hidden % 16 != 0)
    return refuse(
        why, "hidden size " + std::to_string(hidden) + " is not a multiple of 16 from 16 to 512");
  const size_t expected = file_size(int(hidden));
  if (size != expected)
    return refuse(why, std::string(size < expected ? "short" : "long") + ": " +
                           std::to_string(size) + " bytes, the header says " +
                           std::to_string(expected));
  if (fnv1a(bytes + HEADER_BYTES, size - HEADER_BYTES) != read_u32(bytes + 32))
    return refuse(why, "checksum mismatch (damaged file)");

  const uint8_t* p = bytes + HEADER_BYTES;
  const size_t w1_count = size_t(INPUTS) * hidden;
  // The limit keeps the int16 sums from overflowing: 32 pieces and the bias, each at most 511,
  // reach 33 * 511 = 16863, below 32767.
  if (!within(p, w1_count, W1_LIMIT)) return refuse(why, "a first-layer weight is beyond 511");
  if (!within(p + 2 * w1_count, hidden, W1_LIMIT))
    return refuse(why, "a first-layer bias is beyond 511");
  if (!within(p + 2 * (w1_count + hidden), 2 * hidden, W2_LIMIT))
    return refuse(why, "an output weight is beyond 127");

  // Nothing is stored before this point, so a refused file leaves net as it was.
  net.hidden = int(hidden);
  net.eval_scale = int32_t(read_u32(bytes + 28));
  p = read_weights(p, net.w1, w1_count);
  p = read_weights(p, net.b1, hidden);
  p = read_weights(p, net.w2[0], hidden);
  p = read_weights(p, net.w2[1], hidden);
  net.b2 = int32_t(read_u32(p));
  return true;
}

std::vector<uint8_t> net_bytes(const Net& net) {
  const int h = net.hidden;
  std::vector<uint8_t> out(MAGIC, MAGIC + sizeof MAGIC);
  // The final 0 holds the place of the checksum: 8 magic bytes and six fields of 4 put it at byte
  // 32.
  for (uint32_t v : {uint32_t(VERSION), uint32_t(INPUTS), uint32_t(h), uint32_t(QA), uint32_t(QB),
                     uint32_t(net.eval_scale), 0u})
    write_u32(out, v);
  out.resize(HEADER_BYTES, 0);
  for (int i = 0; i < INPUTS * h; i++) write_i16(out, net.w1[i]);
  for (int j = 0; j < h; j++) write_i16(out, net.b1[j]);
  for (int s = 0; s < 2; s++)
    for (int j = 0; j < h; j++) write_i16(out, net.w2[s][j]);
  write_u32(out, uint32_t(net.b2));
  const uint32_t sum = fnv1a(out.data() + HEADER_BYTES, out.size() - HEADER_BYTES);
  // The checksum covers only the bytes after the header, so writing it into the header does not
  // change it.
  for (int i = 0; i < 4; i++) out[32 + i] = uint8_t(sum >> (8 * i));
  return out;
}

void refresh_accumulator(const Net& net, const int8_t* board, Accumulator& acc) {
  const int h = net.hidden;
  for (int s = 0; s < 2; s++) std::copy(net.b1, net.b1 + h, acc.side[s]);
  for (int q = 0; q < 64; q++) {
    if (!board[q]) continue;
    for (int s = 0; s < 2; s++) {
      // One piece on one square is a different input for each side, and each input owns a row of h
      // consecutive weights.
      const int16_t* w = net.w1 + size_t(input_of(s, board[q], q)) * h;
      int16_t* a = acc.side[s];
      for (int j = 0; j < h; j++) a[j] = int16_t(a[j] + w[j]);
    }
  }
}

int evaluate_full(const Net& net, const Position& pos, int wtm) {
  Accumulator acc;
  refresh_accumulator(net, pos.board, acc);
  // The side to move's sums go first: with wtm 0 the order is side 1, then side 0.
  const int us = wtm ? 0 : 1;
  return output_plain(net, acc.side[us], acc.side[1 - us]);
}

}  // namespace nnue
