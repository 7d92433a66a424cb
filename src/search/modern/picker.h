// The modern move picker: the hash move, the winning captures, two killers,
// then the counter move and the quiet moves by history, the losing captures
// last; and the evasions in check.
#pragma once

struct SearchContext;

namespace modern {

// The picker's stages, kept in next_status[ply].phase; a node starts at
// kHashMove. The picker returns the stage that produced the move, kDone
// when the node has no more.
enum Stage : int {
  kDone = 0,
  kHashMove,
  kGenerateCaptures,
  kGoodCaptures,
  kKiller1,
  kKiller2,
  kGenerateQuiets,
  kRemaining,
  kSortEvasions,
};

// The stages that hand out the moves expected to be best.
inline constexpr bool early_stage(int stage) { return stage >= kHashMove && stage <= kKiller2; }

// Each puts the chosen move in current_move[ply].
Stage next_move(SearchContext& c, int ply, int wtm);
Stage next_evasion(SearchContext& c, int ply, int wtm);

}  // namespace modern
