// The network evaluation: a net's weights, the loader and writer of net
// files, the first-layer inputs of a position, and the integer evaluation
// computed from scratch (the reference the incremental and vector code are
// held to). The file format and the arithmetic are those of docs/nnue.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/position.h"

namespace nnue {

constexpr int INPUTS = 768;  // a side's inputs: 2 colours x 6 types x 64 squares
constexpr int MIN_HIDDEN = 16;
constexpr int MAX_HIDDEN = 512;
constexpr int QA = 255;
constexpr int QB = 64;
constexpr int W1_LIMIT = 511;  // bound of |W1| and |b1|
constexpr int W2_LIMIT = 127;  // bound of |W2|
constexpr size_t HEADER_BYTES = 64;
constexpr int VERSION = 1;
inline constexpr char MAGIC[8] = {'V', 'O', 'R', 'L', 'N', 'E', 'T', '1'};

// A net's scores are held within a hundred pawns, well clear of mate scores.
constexpr int SCORE_LIMIT = 100000;

// The weights of one net. hidden is 0 for no net. W1 is input-major: the
// hidden weights of input i are w1[i * hidden] to w1[i * hidden + hidden - 1],
// so each row starts on a 32-byte boundary.
struct Net {
  int hidden = 0;
  int32_t eval_scale = 0;
  int32_t b2 = 0;
  alignas(32) int16_t w1[INPUTS * MAX_HIDDEN] = {};
  alignas(32) int16_t b1[MAX_HIDDEN] = {};
  alignas(32) int16_t w2[2][MAX_HIDDEN] = {};  // [0] the side to move's half
};

// The first-layer sums of a position seen from each side (0 White, 1 Black).
struct Accumulator {
  alignas(32) int16_t side[2][MAX_HIDDEN];
};

// The input type of a board code (PAWN .. QUEEN, either sign): 0 pawn,
// 1 knight, 2 bishop, 3 rook, 4 queen, 5 king; -1 for an empty square.
inline int input_type(int code) {
  static constexpr int8_t type_of[8] = {-1, 0, 1, 5, -1, 2, 3, 4};
  return type_of[code < 0 ? -code : code];
}

// The input of a piece of colour (0 White, 1 Black) and type on square, for
// the perspective of side.
inline int input_index(int side, int colour, int type, int square) {
  return (colour == side ? 0 : 384) + 64 * type + (side == 0 ? square : square ^ 56);
}

// The input of board code on square for side; code is not empty.
inline int input_of(int side, int code, int square) {
  return input_index(side, code < 0 ? 1 : 0, input_type(code), square);
}

// The size of a net file with hidden size hidden.
size_t file_size(int hidden);

// FNV-1a (32 bits) of size bytes.
uint32_t fnv1a(const uint8_t* bytes, size_t size);

// Reads a net file. False, net unchanged and *why (when given) holding the
// reason, when the bytes are refused.
bool load_net(const uint8_t* bytes, size_t size, Net& net, std::string* why);

// The net file of net, its checksum filled in.
std::vector<uint8_t> net_bytes(const Net& net);

// Both sides' first-layer sums of board (64 codes), from scratch.
void refresh_accumulator(const Net& net, const int8_t* board, Accumulator& acc);

// The score of pos for side wtm (1 White) to move, thousandths of a pawn,
// within SCORE_LIMIT, computed from scratch in plain C++.
int evaluate_full(const Net& net, const Position& pos, int wtm);

}  // namespace nnue
