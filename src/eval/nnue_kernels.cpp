// The first-layer sums and the output stage, plain and AVX2. The vector
// output multiplies clip(a) * W2 in 16 bits (at most 255 * 127) and then by
// clip(a) again in 32-bit pair sums: a lane adds at most 128 products of at
// most 255 * 127 * 255 for H <= 512, so no lane overflows and the result
// equals the plain 64-bit sum.
#include "eval/nnue_kernels.h"

#include <algorithm>

#ifdef __AVX2__
#include <immintrin.h>
#endif

namespace nnue {

namespace {

int final_score(const Net& net, int64_t sum) {
  const int64_t out = sum / QA + net.b2;
  const int64_t score = out * net.eval_scale / (QA * QB);
  return int(std::clamp<int64_t>(score, -SCORE_LIMIT, SCORE_LIMIT));
}

}  // namespace

void accumulate_plain(const int16_t* base, const int16_t* const* add, int adds,
                      const int16_t* const* sub, int subs, int16_t* out, int hidden) {
  for (int j = 0; j < hidden; j++) {
    int16_t v = base[j];
    for (int i = 0; i < adds; i++) v = int16_t(v + add[i][j]);
    for (int i = 0; i < subs; i++) v = int16_t(v - sub[i][j]);
    out[j] = v;
  }
}

int output_plain(const Net& net, const int16_t* us, const int16_t* them) {
  int64_t sum = 0;
  for (int j = 0; j < net.hidden; j++) {
    const int64_t a = std::clamp<int>(us[j], 0, QA), b = std::clamp<int>(them[j], 0, QA);
    sum += a * a * net.w2[0][j] + b * b * net.w2[1][j];
  }
  return final_score(net, sum);
}

#ifdef __AVX2__

namespace {

// Sums j to j + 16 R, in R registers that stay in registers across the rows.
template <int R>
void accumulate_block(const int16_t* base, const int16_t* const* add, int adds,
                      const int16_t* const* sub, int subs, int16_t* out, int j) {
  __m256i v[R];
#pragma GCC unroll 8
  for (int r = 0; r < R; r++)
    v[r] = _mm256_load_si256(reinterpret_cast<const __m256i*>(base + j + 16 * r));
  for (int i = 0; i < adds; i++) {
#pragma GCC unroll 8
    for (int r = 0; r < R; r++)
      v[r] = _mm256_add_epi16(
          v[r], _mm256_load_si256(reinterpret_cast<const __m256i*>(add[i] + j + 16 * r)));
  }
  for (int i = 0; i < subs; i++) {
#pragma GCC unroll 8
    for (int r = 0; r < R; r++)
      v[r] = _mm256_sub_epi16(
          v[r], _mm256_load_si256(reinterpret_cast<const __m256i*>(sub[i] + j + 16 * r)));
  }
#pragma GCC unroll 8
  for (int r = 0; r < R; r++)
    _mm256_store_si256(reinterpret_cast<__m256i*>(out + j + 16 * r), v[r]);
}

}  // namespace

void accumulate_avx2(const int16_t* base, const int16_t* const* add, int adds,
                     const int16_t* const* sub, int subs, int16_t* out, int hidden) {
  int j = 0;
  for (; j + 128 <= hidden; j += 128) accumulate_block<8>(base, add, adds, sub, subs, out, j);
  for (; j < hidden; j += 16) accumulate_block<1>(base, add, adds, sub, subs, out, j);
}

int output_avx2(const Net& net, const int16_t* us, const int16_t* them) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i qa = _mm256_set1_epi16(QA);
  __m256i lanes = _mm256_setzero_si256();
  const int16_t* halves[2] = {us, them};
  for (int half = 0; half < 2; half++) {
    const int16_t* acc = halves[half];
    const int16_t* w = net.w2[half];
    for (int j = 0; j < net.hidden; j += 16) {
      const __m256i a = _mm256_load_si256(reinterpret_cast<const __m256i*>(acc + j));
      const __m256i c = _mm256_min_epi16(_mm256_max_epi16(a, zero), qa);
      const __m256i cw =
          _mm256_mullo_epi16(c, _mm256_load_si256(reinterpret_cast<const __m256i*>(w + j)));
      lanes = _mm256_add_epi32(lanes, _mm256_madd_epi16(cw, c));
    }
  }
  alignas(32) int32_t part[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(part), lanes);
  int64_t sum = 0;
  for (int32_t p : part) sum += p;
  return final_score(net, sum);
}

#endif

}  // namespace nnue
