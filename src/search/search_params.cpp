// The parameter records of the two styles.
#include "search/search_params.h"

#include <cmath>

#include "core/types.h"

// Holds the tuning figures of the classic and the modern search as two constant records, and
// derives a table of late-move reductions from the modern one. The table is filled once, during
// static initialisation, by calling late_move_reduction for each pair of depth and move number, so
// that a lookup can stand in for two logarithms. The classic record switches late_move_reductions
// off, so the same function returns 0 for it at every depth and move number.
const SearchParams classic_params = {
    .late_move_reductions = false,
    .lmr_base = 0,
    .lmr_divisor = 100,
    .lmr_pv_less = 0,
    .lmr_min_depth = 0,
    .lmr_min_moves = 0,
    .lmr_history_step = 1,
    .lmr_not_improving = 0,
    .lmr_cut_node = 0,
    .reduce_losing_captures = false,
    .eager_line_backup = false,
    .extend_losing_checks = true,
    .recapture_extension = true,
    .mate_threat_extension = true,
    .pawn_push_extension = true,
    .one_reply_extension = true,
    .near_leaf_reduction = true,
    .mate_distance_pruning = false,
    .eval_window = 0,
    .reverse_futility = false,
    .rfp_max_depth = 0,
    .rfp_margin = 0,
    .rfp_improving = false,
    .razoring = false,
    .razor_max_depth = 0,
    .razor_margin = 0,
    .selective_null_move = false,
    .null_min_depth = 0,
    .null_reduction = 2 * PLY,
    .null_depth_divisor = 0,
    .null_eval_step = 0,
    .null_eval_plies = 0,
    .move_pruning = false,
    .shallow_depth = 0,
    .lmp_max_depth = 0,
    .lmp_base = 0,
    .futility_max_depth = 0,
    .futility_base = 0,
    .futility_per_ply = 0,
    .see_max_depth = 0,
    .see_quiet_margin = 0,
    .see_capture_margin = 0,
    .history_prune_depth = 0,
    .history_prune_margin = 0,
    .mate_confirm_plies = -MATE,
    .history_ordering = false,
    .continuation_history = false,
    .history_bonus_per_ply = 0,
    .history_bonus_max = 0,
    .singular_extension = false,
    .singular_min_depth = 0,
    .singular_depth_margin = 0,
    .singular_margin = 0,
    .iterative_reduction = false,
    .iir_min_depth = 0,
    .aspiration_step = 0,
    .aspiration_window = 300,
    .quiesce_even_exchanges = false,
    .sudden_death_moves = 25,
    .increment_percent = 75,
    .stable_move_percent = {0, 0, 0, 0, 0},
    .quiesce_evasions = false,
    .quiesce_hash = 0,
    .root_reductions = false,
    .correction_limit = 0,
    .hash_eval = false,
    .probcut_margin = 0,
    .probcut_min_depth = 5 * PLY,
    .capture_history_divisor = 0,
    .game_repetition_twice = false,
};

// Depth limits are multiples of PLY, while lmr_base and lmr_divisor are hundredths: 75 stands for
// 0.75 and 225 for 2.25. These two also shape modern_reductions, so a change to either alters the
// whole table at the next start. Razoring and the singular extension keep nonzero figures beside a
// flag that is false; read the flag before the numbers.
const SearchParams modern_params = {
    .late_move_reductions = true,
    .lmr_base = 75,
    .lmr_divisor = 225,  // 200 not shown better
    .lmr_pv_less = PLY,
    .lmr_min_depth = 3 * PLY,
    .lmr_min_moves = 2,
    .lmr_history_step = 128,
    .lmr_not_improving = 0,  // PLY / 2 not shown better
    .lmr_cut_node = 0,
    .reduce_losing_captures = false,
    .eager_line_backup = true,
    .extend_losing_checks = false,
    .recapture_extension = true,
    .mate_threat_extension = true,  // off with one-reply and recapture: not shown better
    .pawn_push_extension = true,    // not shown better without it
    .one_reply_extension = true,
    .near_leaf_reduction = true,  // off not shown better
    .mate_distance_pruning = true,
    .eval_window = 8000,
    .reverse_futility = true,
    .rfp_max_depth = 7 * PLY,
    .rfp_margin = 900,
    .rfp_improving = false,
    .razoring = false,  // not shown better
    .razor_max_depth = 2 * PLY,
    .razor_margin = 2500,
    .selective_null_move = true,
    .null_min_depth = 2 * PLY,
    .null_reduction = 3 * PLY,
    .null_depth_divisor = 4,
    .null_eval_step = 2000,
    .null_eval_plies = 3,
    .move_pruning = true,
    .shallow_depth = 6 * PLY,
    .lmp_max_depth = 6 * PLY,
    .lmp_base = 3,
    .futility_max_depth = 6 * PLY,
    .futility_base = 1000,  // 600 not shown better
    .futility_per_ply = 1000,
    .see_max_depth = 5 * PLY,
    .see_quiet_margin = 500,
    .see_capture_margin = 1000,
    .history_prune_depth = 0,  // 3 * PLY not shown better
    .history_prune_margin = 4000,
    .mate_confirm_plies = 2,
    .history_ordering = true,
    .continuation_history = false,  // not shown better (with lmr_history_step 256 or 384)
    .history_bonus_per_ply = 32,
    .history_bonus_max = 1600,
    .singular_extension = false,  // not shown better
    .singular_min_depth = 7 * PLY,
    .singular_depth_margin = 3 * PLY,
    .singular_margin = 20,
    .iterative_reduction = true,
    .iir_min_depth = 4 * PLY,
    .aspiration_step = 600,
    .aspiration_window = 300,  // 150 not shown better
    .quiesce_even_exchanges = true,
    .sudden_death_moves = 25,  // 20 or 35 not shown better
    .increment_percent = 75,
    .stable_move_percent = {0, 0, 0, 0, 0},  // {160, 120, 100, 85, 75} not shown better
    .quiesce_evasions = false,
    .quiesce_hash = 0,
    .root_reductions = false,  // not shown better
    .correction_limit = 400,
    .hash_eval = false,   // not shown better
    .probcut_margin = 0,  // 1200 not shown better
    .probcut_min_depth = 5 * PLY,
    .capture_history_divisor = 0,    // 16 not shown better
    .game_repetition_twice = false,  // not shown better
};

// Takes depth in whole plies and returns the reduction in fractions of a ply, PLY units to one
// ply. It grows with the product of the two logarithms, so it rises slowly in both depth and move
// number.
int late_move_reduction(const SearchParams& params, int depth, int moves) {
  // Zero must not reach the logarithms: log(0) is minus infinity, and multiplied by log(1) = 0 it
  // would give a NaN. Row 0 and column 0 of the table are therefore 0.
  if (!params.late_move_reductions || depth < 1 || moves < 1) return 0;
  // With the modern figures, depth 8 and move 8 give 0.75 + 2.079 * 2.079 / 2.25, about 2.67
  // plies. At depth 1 or move 1 one logarithm is 0, which leaves the base of 0.75. The constants
  // 100.0 keep the divisions in floating point; 75 / 100 in integers would be 0.
  const double plies =
      params.lmr_base / 100.0 + std::log(depth) * std::log(moves) * 100.0 / params.lmr_divisor;
  // Multiplying by PLY before the cast keeps the fraction of a ply that PLY units can express; the
  // cast then rounds down. The test matters for a negative lmr_base, which could push the sum
  // below zero.
  return plies > 0 ? int(plies * PLY) : 0;
}

namespace {
ReductionTable built_reductions() {
  ReductionTable table = {};
  // The indices are the arguments themselves, depth in plies and move number, with no offset.
  for (int d = 0; d < REDUCTION_DEPTHS; d++)
    for (int m = 0; m < REDUCTION_MOVES; m++)
      table.plies[d][m] = late_move_reduction(modern_params, d, m);
  return table;
}
}  // namespace

// Must stay below modern_params, which built_reductions reads: objects in one source file are
// initialised in the order of their definitions.
const ReductionTable modern_reductions = built_reductions();
