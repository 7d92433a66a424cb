// The vector and plain paths of the two hot loops give the same integers
// (the plain ones are those of the score from scratch) on random nets, rows
// and sums, and at the extremes the format allows: the largest products in
// every lane, sums beyond the clipping range.
#include "eval/nnue_kernels.h"

#include <gtest/gtest.h>

#include <memory>

#include "eval/nnue.h"
#include "support/random_net.h"
#include "support/test_random.h"

namespace {

// Sums of both sides, random over the whole int16 range or near the
// clipping range.
void random_sums(TestRandom& rng, nnue::Accumulator& acc, int hidden, bool wide) {
  for (int s = 0; s < 2; s++)
    for (int j = 0; j < hidden; j++)
      acc.side[s][j] =
          int16_t(wide ? int(rng.next() % 65536) - 32768 : test_net::random_weight(rng, 400));
}

TEST(NnueKernels, VectorPathMatchesThePlainOne) {
  if (!nnue::HAVE_AVX2) GTEST_SKIP() << "built without AVX2";
#ifdef __AVX2__
  TestRandom rng(17);
  for (const int hidden : {16, 32, 144, 256, 512}) {
    auto net = test_net::random_net(hidden + 1, hidden, nnue::W1_LIMIT);
    nnue::Accumulator acc, plain, vector;
    for (int i = 0; i < 40; i++) {
      random_sums(rng, acc, hidden, i % 2);
      const int16_t* add[8];
      const int16_t* sub[8];
      const int adds = int(rng.next() % 9), subs = int(rng.next() % 9);
      for (int k = 0; k < adds; k++) add[k] = net->w1 + (rng.next() % nnue::INPUTS) * hidden;
      for (int k = 0; k < subs; k++) sub[k] = net->w1 + (rng.next() % nnue::INPUTS) * hidden;
      nnue::accumulate_plain(acc.side[0], add, adds, sub, subs, plain.side[0], hidden);
      nnue::accumulate_avx2(acc.side[0], add, adds, sub, subs, vector.side[0], hidden);
      for (int j = 0; j < hidden; j++) ASSERT_EQ(plain.side[0][j], vector.side[0][j]) << hidden;
      for (int us : {0, 1}) {
        ASSERT_EQ(nnue::output_avx2(*net, acc.side[us], acc.side[1 - us]),
                  nnue::output_plain(*net, acc.side[us], acc.side[1 - us]))
            << hidden;
      }
    }
  }
  // Every product at its largest, of either sign: each lane's 32-bit sum is
  // at its bound, and the score beyond the limit comes out clipped alike.
  auto net = std::make_unique<nnue::Net>();
  net->hidden = nnue::MAX_HIDDEN;
  nnue::Accumulator full;
  for (int sign : {1, -1}) {
    for (int32_t scale : {1, 400, 2000000}) {
      net->eval_scale = scale;
      for (int j = 0; j < nnue::MAX_HIDDEN; j++) {
        net->w2[0][j] = net->w2[1][j] = int16_t(sign * nnue::W2_LIMIT);
        full.side[0][j] = full.side[1][j] = 32767;
      }
      EXPECT_EQ(nnue::output_avx2(*net, full.side[0], full.side[1]),
                nnue::output_plain(*net, full.side[0], full.side[1]))
          << sign << " " << scale;
    }
  }
  // 2 * 512 * 255^2 * 127 / 255 = 33162240, times 1 over 16320.
  net->eval_scale = 1;
  for (int j = 0; j < nnue::MAX_HIDDEN; j++) net->w2[0][j] = net->w2[1][j] = nnue::W2_LIMIT;
  EXPECT_EQ(nnue::output_avx2(*net, full.side[0], full.side[1]), 33162240 / 16320);
#endif
}

}  // namespace
