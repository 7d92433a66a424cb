// The float network the trainer fits (docs/nnue.md): its weights in one
// array, its evaluation and the gradient of the loss of one position, the
// Adam step with the weights held to the bounds that the integer net can
// hold exactly, and the export to a `.vnet` file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eval/nnue.h"
#include "train_data.h"

constexpr int NET_INPUTS = nnue::INPUTS;
constexpr int NET_QA = nnue::QA;
constexpr int NET_QB = nnue::QB;
// The largest |W1|, |b1| and |W2| the integer net holds.
constexpr float NET_W1_BOUND = float(nnue::W1_LIMIT) / NET_QA;
constexpr float NET_W2_BOUND = float(nnue::W2_LIMIT) / NET_QB;
// The trainer's own bound on b2, far beyond any useful output, so that the
// rounded bias always fits its int32.
constexpr float NET_B2_BOUND = 64.0f;

// W1 (768 x H, input-major), b1 (H), W2 (2 x H, the side to move's first)
// and b2, in this order in one array.
struct FloatNet {
  int hidden = 0;
  std::vector<float> weights;
};

inline size_t net_b1(int hidden) { return size_t(NET_INPUTS) * hidden; }
inline size_t net_w2(int hidden) { return net_b1(hidden) + hidden; }
inline size_t net_b2(int hidden) { return net_w2(hidden) + 2 * size_t(hidden); }
inline size_t net_size(int hidden) { return net_b2(hidden) + 1; }

// The next number of the generator splitmix64 of state.
inline uint64_t splitmix64(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Small random weights from seed, b2 zero.
FloatNet initial_net(int hidden, uint64_t seed);

// The float output out of the net for the inputs (score = out * eval_scale).
float net_output(const FloatNet& net, const NetInputs& in);

// How a score becomes an expected result and what a position is fitted to.
struct LossSettings {
  double sigmoid_scale = 1750;  // K: expected result sigmoid(score / K)
  double lambda = 0.5;          // weight of the game's result in the label
  double eval_scale = 1750;     // thousandths of a pawn per unit of out
};

// The label: lambda * result01 + (1 - lambda) * sigmoid(score / K), both of
// the side to move.
float sample_target(const PositionSample& s, const LossSettings& loss);

// The loss (sigmoid(out * eval_scale / K) - target)^2 of one position.
double sample_loss(const FloatNet& net, const PositionSample& s, const LossSettings& loss);

// Per-thread room for the gradient's intermediate sums.
struct GradientScratch {
  std::vector<float> acc, delta;  // 2 x H each
};

// Adds weight times the gradient of the position's loss to grad (the size of
// the net's weights; W1 rows only of the active inputs) and returns the
// position's loss.
double add_gradient(const FloatNet& net, const PositionSample& s, const LossSettings& loss,
                    float weight, std::vector<float>& grad, GradientScratch& scratch);

// Adam's moments, one pair a weight, and its step count.
struct AdamMoments {
  std::vector<float> first, second;
  uint64_t steps = 0;
};

// One Adam step (beta 0.9 and 0.999) of the weights [begin, end) with the
// gradient grad at rate lr, for step number step (from 1), then each weight
// clipped to its bound.
void adam_update(FloatNet& net, AdamMoments& adam, const float* grad, double lr, uint64_t step,
                 size_t begin, size_t end);

// The `.vnet` bytes of the net: each weight rounded to the nearest integer
// of its scale. False, with the reason, when a rounded weight breaks the
// bounds of the format or the width is not one the format has.
bool export_net_bytes(const FloatNet& net, int eval_scale, std::vector<uint8_t>& bytes,
                      std::string* why);
