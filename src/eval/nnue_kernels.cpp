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

void accumulate_avx2(const int16_t* base, const int16_t* const* add, int adds,
                     const int16_t* const* sub, int subs, int16_t* out, int hidden) {
  // Eight registers of sixteen sums at a time stay in registers across the
  // rows; hidden is a multiple of 16.
  constexpr int BLOCK = 8;
  for (int j0 = 0; j0 < hidden; j0 += 16 * BLOCK) {
    const int regs = std::min(BLOCK, (hidden - j0) / 16);
    __m256i v[BLOCK];
    for (int r = 0; r < regs; r++)
      v[r] = _mm256_load_si256(reinterpret_cast<const __m256i*>(base + j0 + 16 * r));
    for (int i = 0; i < adds; i++) {
      const int16_t* row = add[i] + j0;
      for (int r = 0; r < regs; r++)
        v[r] = _mm256_add_epi16(v[r],
                                _mm256_load_si256(reinterpret_cast<const __m256i*>(row + 16 * r)));
    }
    for (int i = 0; i < subs; i++) {
      const int16_t* row = sub[i] + j0;
      for (int r = 0; r < regs; r++)
        v[r] = _mm256_sub_epi16(v[r],
                                _mm256_load_si256(reinterpret_cast<const __m256i*>(row + 16 * r)));
    }
    for (int r = 0; r < regs; r++)
      _mm256_store_si256(reinterpret_cast<__m256i*>(out + j0 + 16 * r), v[r]);
  }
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
