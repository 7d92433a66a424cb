// The numbers of the selective search, one record per style: which of the
// modern techniques run, and their reductions and margins. Depths are in
// sixtieths of a ply, scores in thousandths of a pawn, like the search.
#pragma once

#include "search/style.h"

struct SearchParams {
  // Late-move reductions: a quiet move late in the list is searched
  // shallower first, by lmr_base + ln(depth) ln(move number) / lmr_divisor
  // plies (both in hundredths), with lmr_pv_less sixtieths less on the
  // principal variation, from lmr_min_depth on, after lmr_min_moves moves.
  bool late_move_reductions;
  int lmr_base;
  int lmr_divisor;
  int lmr_pv_less;
  int lmr_min_depth;
  int lmr_min_moves;
  // A sixtieth of a ply less (more when negative) for each
  // lmr_history_step of the move's history (with history_ordering).
  int lmr_history_step;
  int lmr_not_improving;  // sixtieths more where the evaluation is not improving
  // Sixtieths more at a node expected to fail high: a later move's, or
  // the first move's of a node expected to fail low.
  int lmr_cut_node;
  // Captures that lose material by exchange, searched after the quiet
  // moves, are reduced as the quiet moves are (without the history).
  bool reduce_losing_captures;
  // The line of a node is backed up when a move raises alpha rather than
  // once all moves are searched.
  bool eager_line_backup;
  // Every check is extended a ply, or only those that do not lose material.
  bool extend_losing_checks;
  // A recapture of an equal piece on the square just captured on is
  // extended a ply.
  bool recapture_extension;
  // The other designed extensions: a ply for the moves of a node whose null
  // move was mated, for a pawn push toward promotion, and 45 sixtieths for
  // the only reply; and at two to three plies, a ply less for a move that
  // leaves the evaluation half a pawn below alpha.
  bool mate_threat_extension;
  bool pawn_push_extension;
  bool one_reply_extension;
  bool near_leaf_reduction;

  // Mate-distance pruning: no score beyond a mate at the next ply, none
  // below being mated here.
  bool mate_distance_pruning;

  // Reverse futility: a node whose static evaluation beats beta by
  // rfp_margin a ply, up to rfp_max_depth, returns it.
  // The static evaluation for these decisions is only needed exactly
  // within eval_window of alpha and beta.
  int eval_window;
  bool reverse_futility;
  int rfp_max_depth;
  int rfp_margin;
  // The margin is a ply's less where the evaluation is improving.
  bool rfp_improving;

  // The null move: besides the move itself, null_reduction plus depth /
  // null_depth_divisor plus a ply for each null_eval_step the evaluation is
  // above beta (at most null_eval_plies); only off the principal variation,
  // from null_min_depth, when the evaluation is at least beta.
  // Razoring: up to razor_max_depth, a node whose evaluation plus
  // razor_margin a ply stays at or below alpha tries the quiescence search
  // first and fails low with it when it does.
  bool razoring;
  int razor_max_depth;
  int razor_margin;

  bool selective_null_move;
  int null_min_depth;
  int null_reduction;
  int null_depth_divisor;
  int null_eval_step;
  int null_eval_plies;

  // Shallow pruning of moves before they are made (never the first, nor
  // in check, nor a move that may check): late quiet moves beyond
  // lmp_base + d^2 (half that when the evaluation is not improving) up to
  // lmp_max_depth; quiet moves whose evaluation plus futility_base plus
  // futility_per_ply a ply cannot reach alpha, up to futility_max_depth;
  // moves losing more than see_quiet_margin (quiet) or see_capture_margin
  // (captures) a ply in exchanges, up to see_max_depth.
  bool move_pruning;
  int shallow_depth;  // the greatest of the three depths
  int lmp_max_depth;
  int lmp_base;
  int futility_max_depth;
  int futility_base;
  int futility_per_ply;
  int see_max_depth;
  int see_quiet_margin;
  int see_capture_margin;
  // Quiet moves whose history is below -history_prune_margin a ply, up to
  // history_prune_depth (with history_ordering).
  int history_prune_depth;
  int history_prune_margin;

  // A mate found at the root ends the search once the depth is at least
  // the mate's plies plus this (a large negative number: at once).
  int mate_confirm_plies;

  // Quiet moves after the killers all sorted by a history that moves
  // towards the bound by each bonus (history_bonus_per_ply a ply squared,
  // at most history_bonus_max), the counter move first; the quiet moves
  // searched before a cut-off lose what the cut move gains. Losing
  // captures come after the quiet moves.
  bool history_ordering;
  // Quiet moves are also scored by how they did after the move one and two
  // plies before (with history_ordering).
  bool continuation_history;
  int history_bonus_per_ply;
  int history_bonus_max;

  // Singular extension: from singular_min_depth, a hash move with a lower
  // bound or exact value stored at least depth - singular_depth_margin deep
  // is extended a ply when the other moves, searched half as deep, stay
  // below that value less singular_margin a ply.
  bool singular_extension;
  int singular_min_depth;
  int singular_depth_margin;
  int singular_margin;

  // Internal iterative reduction: a ply less off the principal variation
  // without a hash move, from iir_min_depth.
  bool iterative_reduction;
  int iir_min_depth;

  // The root window, failing low or high, opens by aspiration_step and
  // then by twice the last step, instead of at once (0: at once).
  int aspiration_step;
  int aspiration_window;  // the half-width of the root window around the last value

  // The quiescence search also tests the exchange of equal pieces, and
  // drops it when it loses.
  bool quiesce_even_exchanges;
  // The modern clock: moves to go assumed in sudden death, and the
  // percentage of the increment added to the target.
  int sudden_death_moves;
  int increment_percent;
  // The move's target time, in percent, by how many completed iterations
  // in a row (0 to 4 and more) have kept the best move; the first entry 0
  // leaves the target as the clock set it.
  int stable_move_percent[5];

  // The quiescence search answers a check with every evasion instead of
  // standing pat.
  bool quiesce_evasions;
  // The quiescence search and the hash table: 0 apart, 1 cut-offs by the
  // table's bounds, 2 also its results stored (at depth 0).
  int quiesce_hash;

  // Late root moves are reduced as late moves below the root are, less
  // lmr_pv_less, and searched again at full depth when they beat alpha.
  bool root_reductions;

  // The static evaluation corrected by how far the searches of positions
  // with the same pawns, side to move alike, found it off: each search's
  // error moves the entry by a weight growing with its depth, and the
  // correction stays within correction_limit (0: none).
  int correction_limit;
  // A bound of the table's entry beyond the static evaluation takes its
  // place (mate scores aside).
  bool hash_eval;
  // ProbCut: off the principal variation from probcut_min_depth, a capture
  // that wins enough by exchange and, searched four plies less, beats
  // beta by probcut_margin ends the node (0: off).
  int probcut_margin;
  int probcut_min_depth;
  // The good captures ordered also by a history of how each capture (by
  // the moving piece, its destination and the piece taken) did: a cut
  // gains, the captures tried before a cut lose; the history over this
  // divisor is added to the exchange score (0: no capture history).
  int capture_history_divisor;
  // A position of the game before the root is a draw in the search only
  // when it has stood there twice; a return to one inside the search is.
  bool game_repetition_twice;
};

// The designed search: no technique of the modern one.
extern const SearchParams classic_params;
extern const SearchParams modern_params;

inline const SearchParams& params_of(Style style) {
  return style == Style::classic ? classic_params : modern_params;
}

// The late-move reduction in sixtieths of a ply of move number moves
// (1 = the first) at depth plies, by the formula above; 0 for classic.
int late_move_reduction(const SearchParams& params, int depth, int moves);

// The modern reductions by depth in plies and move number, built at
// start-up from the modern record.
constexpr int REDUCTION_DEPTHS = 64;
constexpr int REDUCTION_MOVES = 64;
struct ReductionTable {
  int plies[REDUCTION_DEPTHS][REDUCTION_MOVES];  // sixtieths of a ply
};
extern const ReductionTable modern_reductions;
