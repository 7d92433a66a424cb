// The tunables of the modern search, in one record. Depths are in
// sixtieths of a ply, scores in thousandths of a pawn, like the search.
#pragma once

#include "core/types.h"

namespace modern {

struct Params {
  // Late-move reductions: lmr_base + ln(depth) ln(move number) / lmr_divisor
  // plies (both in hundredths), lmr_pv_less less on the principal variation,
  // a sixtieth less for each lmr_history_step of the move's history; from
  // lmr_min_depth on, after lmr_min_moves moves.
  int lmr_base = 75;
  int lmr_divisor = 225;
  int lmr_pv_less = PLY;
  int lmr_min_depth = 3 * PLY;
  int lmr_min_moves = 2;
  int lmr_history_step = 128;

  // The static evaluation is only needed exactly within eval_window of the
  // window.
  int eval_window = 8000;

  // Reverse futility: a node whose evaluation beats beta by rfp_margin a
  // ply, up to rfp_max_depth, returns it.
  int rfp_max_depth = 7 * PLY;
  int rfp_margin = 900;

  // The null move: besides the move itself, null_reduction plus depth /
  // null_depth_divisor plus a ply for each null_eval_step the evaluation is
  // above beta (at most null_eval_plies); from null_min_depth.
  int null_min_depth = 2 * PLY;
  int null_reduction = 3 * PLY;
  int null_depth_divisor = 4;
  int null_eval_step = 2000;
  int null_eval_plies = 3;

  // Internal iterative reduction: a ply less without a hash move, from
  // iir_min_depth. Internal deepening on the root's window: a search
  // iid_reduction shallower finds the hash move.
  int iir_min_depth = 4 * PLY;
  int iid_reduction = 2 * PLY;

  // Extensions: the only reply gets one_reply_extension sixtieths; at two
  // to three plies a move that leaves the evaluation near_leaf_margin below
  // alpha is searched a ply less.
  int one_reply_extension = 45;
  int near_leaf_margin = 500;

  // Pruning before a move is made, up to shallow_depth: late quiet moves
  // beyond lmp_base + d^2 (half that when not improving) up to
  // lmp_max_depth; quiet moves whose evaluation plus futility_base plus
  // futility_per_ply a ply cannot reach alpha, up to futility_max_depth;
  // moves losing more than see_quiet_margin (quiet) or see_capture_margin
  // (captures) a ply in exchanges, up to see_max_depth.
  int shallow_depth = 6 * PLY;
  int lmp_max_depth = 6 * PLY;
  int lmp_base = 3;
  int futility_max_depth = 6 * PLY;
  int futility_base = 1000;
  int futility_per_ply = 1000;
  int see_max_depth = 5 * PLY;
  int see_quiet_margin = 500;
  int see_capture_margin = 1000;

  // The quiet-move history: a cut's bonus is history_bonus_per_ply a ply
  // squared, at most history_bonus_max.
  int history_bonus_per_ply = 32;
  int history_bonus_max = 1600;

  // The correction of the static evaluation by pawn structure stays within
  // correction_limit.
  int correction_limit = 400;

  // The singular test of the table move, from singular_min_depth, with an
  // entry at most singular_entry_plies shallower: its window singular_margin
  // a ply below the table value; a double extension singular_double_margin
  // further below, at most singular_double_limit on a line.
  int singular_min_depth = 7 * PLY;
  int singular_entry_plies = 3;
  int singular_margin = 15;
  int singular_double_margin = 150;
  int singular_double_limit = 6;
};

inline constexpr Params params;

}  // namespace modern
