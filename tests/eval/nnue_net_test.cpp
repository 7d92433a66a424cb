// Net files and the integer evaluation from scratch: a net written byte by
// byte as the format lays it out and scored by hand, the refusals of
// damaged files, and the colour symmetry of the inputs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/position.h"
#include "eval/nnue.h"
#include "support/clean_state.h"
#include "support/position_setup.h"
#include "support/random_net.h"

namespace {

using NnueNet = CleanState;

constexpr int H = 16;

void put_u32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) f[at + i] = uint8_t(v >> (8 * i));
}
void put_i16(std::vector<uint8_t>& f, size_t at, int v) {
  f[at] = uint8_t(v & 0xff);
  f[at + 1] = uint8_t((v >> 8) & 0xff);
}

// Offsets of the weights in a file of hidden size H.
size_t w1_at(int input, int j) { return 64 + 2 * (size_t(input) * H + j); }
size_t b1_at(int j) { return 64 + 2 * (768 * H + j); }
size_t w2_at(int half, int j) { return 64 + 2 * (768 * H + H + half * H + j); }
size_t b2_at() { return 64 + 2 * (768 * H + 3 * H); }

// FNV-1a of the bytes after the header, into the header.
void seal(std::vector<uint8_t>& f) {
  uint32_t h = 2166136261u;
  for (size_t i = 64; i < f.size(); i++) h = (h ^ f[i]) * 16777619u;
  put_u32(f, 32, h);
}

// The hand-made net, H = 16, written from the layout of the format:
//   input 324 (own king e1, or e8 seen by Black): W1 60 on neuron 0, 300 on 1
//   input 12 (own pawn e2):                       W1 -40 on neuron 2
//   input 699 (enemy queen d8, seen by White):    W1 20 on neuron 0
//   b1 = 100, 0, 50, -10 on neurons 0 to 3
//   W2 side to move 10, -5, 7; other side -5, 2; b2 -1000; eval_scale 400.
std::vector<uint8_t> hand_made_file() {
  std::vector<uint8_t> f(64 + 2 * (768 * H + 3 * H) + 4, 0);
  std::memcpy(f.data(), "VORLNET1", 8);
  const uint32_t header[] = {1, 768, H, 255, 64, 400};
  for (int i = 0; i < 6; i++) put_u32(f, 8 + 4 * i, header[i]);
  put_i16(f, w1_at(324, 0), 60);
  put_i16(f, w1_at(324, 1), 300);
  put_i16(f, w1_at(12, 2), -40);
  put_i16(f, w1_at(699, 0), 20);
  put_i16(f, b1_at(0), 100);
  put_i16(f, b1_at(2), 50);
  put_i16(f, b1_at(3), -10);
  put_i16(f, w2_at(0, 0), 10);
  put_i16(f, w2_at(0, 1), -5);
  put_i16(f, w2_at(0, 2), 7);
  put_i16(f, w2_at(1, 0), -5);
  put_i16(f, w2_at(1, 1), 2);
  put_u32(f, b2_at(), uint32_t(-1000));
  seal(f);
  return f;
}

TEST_F(NnueNet, InputIndices) {
  // A piece's own side sees it in the first half, the other in the second;
  // Black sees the ranks mirrored.
  EXPECT_EQ(nnue::input_of(0, KING, E1), 5 * 64 + 4);
  EXPECT_EQ(nnue::input_of(1, -KING, E8), 5 * 64 + 4);
  EXPECT_EQ(nnue::input_of(1, KING, E1), 384 + 5 * 64 + 60);
  EXPECT_EQ(nnue::input_of(0, -QUEEN, D8), 384 + 4 * 64 + 59);
  EXPECT_EQ(nnue::input_of(0, PAWN, A1), 0);
  EXPECT_EQ(nnue::input_of(0, -BISHOP, H8), 384 + 2 * 64 + 63);
  EXPECT_EQ(nnue::input_of(1, ROOK, H1), 384 + 3 * 64 + 63);
  EXPECT_EQ(nnue::input_of(1, -KNIGHT, B8), 64 + 1);
}

TEST_F(NnueNet, ChecksumAndFileSize) {
  const uint8_t a = 'a';
  EXPECT_EQ(nnue::fnv1a(nullptr, 0), 2166136261u);
  EXPECT_EQ(nnue::fnv1a(&a, 1), 0xe40c292cu);
  EXPECT_EQ(nnue::file_size(16), 64u + 2 * (768 * 16 + 16 + 32) + 4);
  EXPECT_EQ(nnue::file_size(512), 64u + 2 * (768 * 512 + 512 + 1024) + 4);
}

// The scores worked by hand. Ke1 Pe2 against Ke8: White's sums are 160,
// 300, 10, -10 on neurons 0-3, Black's 160, 300, 50, -10; clipped 160, 255,
// 10 (50), 0. White to move: 160^2*10 - 255^2*5 + 10^2*7 = -68425 and
// 160^2*-5 + 255^2*2 = 2050; -66375 / 255 = -260 (toward zero), -1260 * 400
// / 16320 = -30. The black queen on d8 adds 20 to White's neuron 0.
TEST_F(NnueNet, HandMadeNetScores) {
  const std::vector<uint8_t> file = hand_made_file();
  auto net = std::make_unique<nnue::Net>();
  std::string why;
  ASSERT_TRUE(nnue::load_net(file.data(), file.size(), *net, &why)) << why;
  EXPECT_EQ(net->hidden, H);
  EXPECT_EQ(net->eval_scale, 400);
  EXPECT_EQ(net->b2, -1000);
  struct Case {
    const char* fen;
    int expected;
  };
  const Case cases[] = {
      {"4k3/8/8/8/8/8/4P3/4K3 w - -", -30},
      {"4k3/8/8/8/8/8/4P3/4K3 b - -", -29},   // -49575 / 255 = -194; -1194 * 400 / 16320
      {"3qk3/8/8/8/8/8/4P3/4K3 w - -", -24},  // 1625 / 255 = 6; -994 * 400 / 16320
      {"3qk3/8/8/8/8/8/4P3/4K3 b - -", -32},  // -83575 / 255 = -327; -1327 * 400 / 16320
      {"4k3/8/8/8/8/8/8/4K3 w - -", -29},     // no pawn: both sides' sums are Black's above
  };
  for (const Case& c : cases) {
    int wtm = 0;
    const Position pos = test_position::position_of(c.fen, &wtm);
    EXPECT_EQ(nnue::evaluate_full(*net, pos, wtm), c.expected) << c.fen;
  }
  // The writer gives back the same bytes.
  EXPECT_EQ(nnue::net_bytes(*net), file);
}

// A score beyond a hundred pawns stops there.
TEST_F(NnueNet, ScoreIsHeldWithinTheLimit) {
  std::vector<uint8_t> file = hand_made_file();
  put_u32(file, b2_at(), uint32_t(2000000000));
  seal(file);
  auto net = std::make_unique<nnue::Net>();
  ASSERT_TRUE(nnue::load_net(file.data(), file.size(), *net, nullptr));
  const Position pos = test_position::position_of("4k3/8/8/8/8/8/4P3/4K3 w - -");
  EXPECT_EQ(nnue::evaluate_full(*net, pos, 1), nnue::SCORE_LIMIT);
  put_u32(file, b2_at(), uint32_t(-2000000000));
  seal(file);
  ASSERT_TRUE(nnue::load_net(file.data(), file.size(), *net, nullptr));
  EXPECT_EQ(nnue::evaluate_full(*net, pos, 1), -nnue::SCORE_LIMIT);
}

TEST_F(NnueNet, DamagedFilesAreRefused) {
  struct Case {
    const char* name;
    void (*damage)(std::vector<uint8_t>&);
    const char* reason;  // a part of the message
  };
  const Case cases[] = {
      {"empty", [](std::vector<uint8_t>& f) { f.clear(); }, "too short"},
      {"header cut", [](std::vector<uint8_t>& f) { f.resize(63); }, "too short"},
      {"weights cut", [](std::vector<uint8_t>& f) { f.pop_back(); }, "short"},
      {"one byte more", [](std::vector<uint8_t>& f) { f.push_back(0); }, "long"},
      {"magic", [](std::vector<uint8_t>& f) { f[7] = '2'; }, "not a net file"},
      {"version", [](std::vector<uint8_t>& f) { put_u32(f, 8, 2); }, "version 2"},
      {"inputs", [](std::vector<uint8_t>& f) { put_u32(f, 12, 769); }, "769 inputs"},
      {"QA", [](std::vector<uint8_t>& f) { put_u32(f, 20, 256); }, "QA 256"},
      {"QB", [](std::vector<uint8_t>& f) { put_u32(f, 24, 32); }, "QB 32"},
      {"H 0", [](std::vector<uint8_t>& f) { put_u32(f, 16, 0); }, "hidden size 0"},
      {"H 8", [](std::vector<uint8_t>& f) { put_u32(f, 16, 8); }, "hidden size 8"},
      {"H 24", [](std::vector<uint8_t>& f) { put_u32(f, 16, 24); }, "hidden size 24"},
      {"H 528", [](std::vector<uint8_t>& f) { put_u32(f, 16, 528); }, "hidden size 528"},
      {"checksum", [](std::vector<uint8_t>& f) { f[w1_at(324, 1)] ^= 1; }, "checksum"},
      {"checksum field", [](std::vector<uint8_t>& f) { f[33] ^= 0x80; }, "checksum"},
  };
  // A weight out of bounds in a file whose checksum holds.
  struct Weight {
    const char* name;
    size_t at;
    int value;
    const char* reason;
  };
  const Weight weights[] = {
      {"W1 512", w1_at(767, 15), 512, "first-layer weight"},
      {"W1 -512", w1_at(0, 0), -512, "first-layer weight"},
      {"b1 -512", b1_at(15), -512, "first-layer bias"},
      {"W2 128", w2_at(1, 15), 128, "output weight"},
      {"W2 -128", w2_at(0, 0), -128, "output weight"},
  };
  const std::vector<uint8_t> good = hand_made_file();
  auto net = test_net::random_net(7, 32);
  const auto before = nnue::net_bytes(*net);
  auto refused = [&](const std::vector<uint8_t>& f, const char* name, const char* reason) {
    std::string why;
    EXPECT_FALSE(nnue::load_net(f.data(), f.size(), *net, &why)) << name;
    EXPECT_NE(why.find(reason), std::string::npos) << name << ": " << why;
    EXPECT_FALSE(nnue::load_net(f.data(), f.size(), *net, nullptr)) << name;
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> f = good;
    c.damage(f);
    refused(f, c.name, c.reason);
  }
  for (const Weight& w : weights) {
    std::vector<uint8_t> f = good;
    put_i16(f, w.at, w.value);
    seal(f);
    refused(f, w.name, w.reason);
  }
  // A refused file leaves the net as it was.
  EXPECT_EQ(nnue::net_bytes(*net), before);
  // The bounds themselves are allowed.
  std::vector<uint8_t> f = good;
  put_i16(f, w1_at(5, 5), 511);
  put_i16(f, b1_at(4), -511);
  put_i16(f, w2_at(1, 3), -127);
  put_i16(f, w2_at(0, 9), 127);
  seal(f);
  std::string why;
  EXPECT_TRUE(nnue::load_net(f.data(), f.size(), *net, &why)) << why;
}

// The position with the board mirrored top to bottom and the colours and
// the side to move swapped scores the same for its side to move, on random
// nets and random positions.
TEST_F(NnueNet, ColourMirroredPositionScoresTheSame) {
  const char* fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
      "4k3/8/8/8/8/8/4P3/4K3 b - -",
  };
  for (uint64_t seed : {1, 2, 3}) {
    auto net = test_net::random_net(seed, 64);
    for (const char* fen : fens) {
      for (int wtm : {0, 1}) {
        Position pos = test_position::position_of(fen);
        Position mirrored = pos;
        for (int s = 0; s < 64; s++) mirrored.board[s ^ 56] = int8_t(-pos.board[s]);
        EXPECT_EQ(nnue::evaluate_full(*net, pos, wtm), nnue::evaluate_full(*net, mirrored, !wtm))
            << fen << " seed " << seed;
      }
    }
  }
}

}  // namespace
