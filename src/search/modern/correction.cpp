// The evaluation's correction table: entries in 256ths of a thousandth of a
// pawn, by side to move and pawn structure, held within the limit.
#include "search/modern/correction.h"

#include <algorithm>

#include "search/modern/params.h"
#include "search/search_state.h"

namespace modern {

namespace {
constexpr int kCorrectionGrain = 256;
constexpr int kLimit = params.correction_limit * kCorrectionGrain;

int correction_slot(const SearchContext& c) {
  return int(c.position.pawn_hash_key & (CORRECTION_SLOTS - 1));
}
}  // namespace

int eval_correction(const SearchContext& c, int wtm) {
  return c.modern_tables.correction[wtm][correction_slot(c)] / kCorrectionGrain;
}

void update_eval_correction(SearchContext& c, int wtm, int depth, int error) {
  const int weight = std::min(depth / PLY + 1, 16);
  const int target = std::clamp(error * kCorrectionGrain, -kLimit, kLimit);
  int& entry = c.modern_tables.correction[wtm][correction_slot(c)];
  entry = std::clamp((entry * (256 - weight) + target * weight) / 256, -kLimit, kLimit);
}

}  // namespace modern
