// The network's two hot loops, in plain C++ and, when the build targets
// AVX2, in vector code giving the same integers: the first-layer sums of one
// side (a base row plus and minus weight rows) and the output stage.
#pragma once

#include <cstdint>

#include "eval/nnue.h"

namespace nnue {

// out[j] = base[j] + the sum of rows add[0..adds) at j - the sum of rows
// sub[0..subs) at j, for j < hidden, in int16 arithmetic. out may be base.
void accumulate_plain(const int16_t* base, const int16_t* const* add, int adds,
                      const int16_t* const* sub, int subs, int16_t* out, int hidden);
// The output stage of docs/nnue.md on the sums of the side to move (us) and
// of the other side (them): the score for the side to move, within
// SCORE_LIMIT.
int output_plain(const Net& net, const int16_t* us, const int16_t* them);

#ifdef __AVX2__
constexpr bool HAVE_AVX2 = true;
void accumulate_avx2(const int16_t* base, const int16_t* const* add, int adds,
                     const int16_t* const* sub, int subs, int16_t* out, int hidden);
int output_avx2(const Net& net, const int16_t* us, const int16_t* them);
#else
constexpr bool HAVE_AVX2 = false;
#endif

// The fastest path this build has.
inline void accumulate(const int16_t* base, const int16_t* const* add, int adds,
                       const int16_t* const* sub, int subs, int16_t* out, int hidden) {
#ifdef __AVX2__
  accumulate_avx2(base, add, adds, sub, subs, out, hidden);
#else
  accumulate_plain(base, add, adds, sub, subs, out, hidden);
#endif
}

inline int output_score(const Net& net, const int16_t* us, const int16_t* them) {
#ifdef __AVX2__
  return output_avx2(net, us, them);
#else
  return output_plain(net, us, them);
#endif
}

}  // namespace nnue
