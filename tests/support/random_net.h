// Random nets within the bounds of the net format, for tests and speed
// measurements: first-layer weights small enough that the accumulators sit
// around the clipping range, as a trained net's do.
#pragma once

#include <memory>

#include "eval/nnue.h"
#include "support/test_random.h"

namespace test_net {

// Uniform in [-limit, limit].
inline int random_weight(TestRandom& rng, int limit) {
  return int(rng.next() % uint64_t(2 * limit + 1)) - limit;
}

inline std::unique_ptr<nnue::Net> random_net(uint64_t seed, int hidden = 256, int w1_limit = 60) {
  TestRandom rng(seed);
  auto net = std::make_unique<nnue::Net>();
  net->hidden = hidden;
  net->eval_scale = 400;
  for (int i = 0; i < nnue::INPUTS * hidden; i++)
    net->w1[i] = int16_t(random_weight(rng, w1_limit));
  for (int j = 0; j < hidden; j++) {
    net->b1[j] = int16_t(random_weight(rng, nnue::W1_LIMIT) / 4 + 64);
    net->w2[0][j] = int16_t(random_weight(rng, nnue::W2_LIMIT));
    net->w2[1][j] = int16_t(random_weight(rng, nnue::W2_LIMIT));
  }
  net->b2 = random_weight(rng, 100000);
  return net;
}

}  // namespace test_net
