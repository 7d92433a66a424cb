// The two weight records and the names of their members.
#include "eval/eval_params.h"

static_assert(sizeof(EvalParams) == sizeof(int) * EVAL_PARAM_COUNT, "EvalParams holds ints only");

// clang-format off
const EvalParams classic_eval_params = {
  // material_mg
  0, 0, 0, 0, 0,
  // material_eg
  0, 0, 0, 0, 0,
  // knight_pst_mg
  -200, -100, -100, -100, -100, -100, -100, -200,
  -100, 0, 0, 0, 0, 0, 0, -100,
  -100, 0, 50, 50, 50, 50, 0, -100,
  -100, 0, 50, 100, 100, 50, 0, -100,
  -100, 0, 50, 100, 100, 50, 0, -100,
  -100, 0, 50, 50, 50, 50, 0, -100,
  -100, 0, 0, 0, 0, 0, 0, -100,
  -200, -100, -100, -100, -100, -100, -100, -200,
  // knight_pst_eg
  -200, -100, -100, -100, -100, -100, -100, -200,
  -100, 0, 0, 0, 0, 0, 0, -100,
  -100, 0, 50, 50, 50, 50, 0, -100,
  -100, 0, 50, 100, 100, 50, 0, -100,
  -100, 0, 50, 100, 100, 50, 0, -100,
  -100, 0, 50, 50, 50, 50, 0, -100,
  -100, 0, 0, 0, 0, 0, 0, -100,
  -200, -100, -100, -100, -100, -100, -100, -200,
  // bishop_pst_mg
  -100, -100, -100, -100, -100, -100, -100, -100,
  -100, 0, 0, 0, 0, 0, 0, -100,
  -100, 0, 50, 50, 50, 50, 0, -100,
  -100, 0, 50, 100, 100, 50, 0, -100,
  -100, 0, 50, 100, 100, 50, 0, -100,
  -100, 0, 50, 50, 50, 50, 0, -100,
  -100, 0, 0, 0, 0, 0, 0, -100,
  -100, -100, -100, -100, -100, -100, -100, -100,
  // bishop_pst_eg
  -100, -100, -100, -100, -100, -100, -100, -100,
  -100, 0, 0, 0, 0, 0, 0, -100,
  -100, 0, 50, 50, 50, 50, 0, -100,
  -100, 0, 50, 100, 100, 50, 0, -100,
  -100, 0, 50, 100, 100, 50, 0, -100,
  -100, 0, 50, 50, 50, 50, 0, -100,
  -100, 0, 0, 0, 0, 0, 0, -100,
  -100, -100, -100, -100, -100, -100, -100, -100,
  // rook_pst_mg
  0, 40, 80, 100, 100, 80, 40, 0,
  0, 40, 80, 100, 100, 80, 40, 0,
  0, 40, 80, 100, 100, 80, 40, 0,
  0, 40, 80, 100, 100, 80, 40, 0,
  0, 40, 80, 100, 100, 80, 40, 0,
  0, 40, 80, 100, 100, 80, 40, 0,
  0, 40, 80, 100, 100, 80, 40, 0,
  0, 40, 80, 100, 100, 80, 40, 0,
  // rook_pst_eg
  0, 40, 80, 100, 100, 80, 40, 0,
  0, 40, 80, 100, 100, 80, 40, 0,
  0, 40, 80, 100, 100, 80, 40, 0,
  0, 40, 80, 100, 100, 80, 40, 0,
  0, 40, 80, 100, 100, 80, 40, 0,
  0, 40, 80, 100, 100, 80, 40, 0,
  0, 40, 80, 100, 100, 80, 40, 0,
  0, 40, 80, 100, 100, 80, 40, 0,
  // queen_pst_mg
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 40, 40, 40, 40, 40, 40, 0,
  0, 40, 80, 80, 80, 80, 40, 0,
  0, 40, 80, 120, 120, 80, 40, 0,
  0, 40, 80, 120, 120, 80, 40, 0,
  0, 40, 80, 80, 80, 80, 40, 0,
  0, 40, 40, 40, 40, 40, 40, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  // queen_pst_eg
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 40, 40, 40, 40, 40, 40, 0,
  0, 40, 80, 80, 80, 80, 40, 0,
  0, 40, 80, 120, 120, 80, 40, 0,
  0, 40, 80, 120, 120, 80, 40, 0,
  0, 40, 80, 80, 80, 80, 40, 0,
  0, 40, 40, 40, 40, 40, 40, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  // king_pst_mg
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  // king_pst_eg
  -200, -100, -100, -100, -100, -100, -100, -200,
  -100, 0, 100, 100, 100, 100, 0, -100,
  -100, 100, 200, 300, 300, 200, 100, -100,
  -100, 100, 300, 400, 400, 300, 100, -100,
  -100, 100, 300, 400, 400, 300, 100, -100,
  -100, 100, 200, 300, 300, 200, 100, -100,
  -100, 0, 100, 100, 100, 100, 0, -100,
  -200, -100, -100, -100, -100, -100, -100, -200,
  // pawn_file_weight
  -10, -10, 5, 10, 10, -10, -50, -50,
  -10, -10, 5, 10, 10, -5, -10, -15,
  10, 10, 10, 10, 10, 10, 10, 10,
  15,  // pawn_storm_weight
  // isolated_penalty
  0, 100, 300, 500, 800, 1000, 1200, 1400,
  1600,
  250,  // backward_penalty
  300,  // backward_far_penalty
  50,  // doubled_penalty
  500,  // potential_passer
  // passed_pawn_value
  0, 80, 120, 200, 320, 480, 800, 0,
  // supported_passed_bonus
  0, 10, 25, 50, 100, 200, 400, 0,
  50,  // knight_outpost
  50,  // knight_outpost_defended
  30,  // bishop_outpost
  30,  // bishop_outpost_defended
  15,  // bishop_mobility_mg
  15,  // bishop_mobility_eg
  100,  // bishop_pair
  1500,  // trapped_bishop
  12,  // knight_tropism
  8,  // bishop_tropism
  8,  // rook_tropism
  16,  // queen_tropism
  100,  // rook_open_file
  50,  // rook_doubled_open_file
  50,  // rook_behind_own_passer
  -25,  // rook_doubled_behind_own_passer
  50,  // rook_behind_enemy_passer
  200,  // rook_seventh
  500,  // rook_seventh_defended
  200,  // rook_seventh_king_end
  300,  // rook_seventh_passer_end
  100,  // rook_seventh_doubled
  100,  // queen_attack
  200,  // queen_seventh
  50,  // king_flight_blocked
  300,  // king_rook_shut_in
  200,  // king_safety_weight
};

const EvalParams modern_eval_params = {
#include "eval/tuned_params.inc"
};

const EvalParamField eval_param_fields[] = {
    {"material_mg", 5},
    {"material_eg", 5},
    {"knight_pst_mg", 64},
    {"knight_pst_eg", 64},
    {"bishop_pst_mg", 64},
    {"bishop_pst_eg", 64},
    {"rook_pst_mg", 64},
    {"rook_pst_eg", 64},
    {"queen_pst_mg", 64},
    {"queen_pst_eg", 64},
    {"king_pst_mg", 64},
    {"king_pst_eg", 64},
    {"pawn_file_weight", 24},
    {"pawn_storm_weight", 1},
    {"isolated_penalty", 9},
    {"backward_penalty", 1},
    {"backward_far_penalty", 1},
    {"doubled_penalty", 1},
    {"potential_passer", 1},
    {"passed_pawn_value", 8},
    {"supported_passed_bonus", 8},
    {"knight_outpost", 1},
    {"knight_outpost_defended", 1},
    {"bishop_outpost", 1},
    {"bishop_outpost_defended", 1},
    {"bishop_mobility_mg", 1},
    {"bishop_mobility_eg", 1},
    {"bishop_pair", 1},
    {"trapped_bishop", 1},
    {"knight_tropism", 1},
    {"bishop_tropism", 1},
    {"rook_tropism", 1},
    {"queen_tropism", 1},
    {"rook_open_file", 1},
    {"rook_doubled_open_file", 1},
    {"rook_behind_own_passer", 1},
    {"rook_doubled_behind_own_passer", 1},
    {"rook_behind_enemy_passer", 1},
    {"rook_seventh", 1},
    {"rook_seventh_defended", 1},
    {"rook_seventh_king_end", 1},
    {"rook_seventh_passer_end", 1},
    {"rook_seventh_doubled", 1},
    {"queen_attack", 1},
    {"queen_seventh", 1},
    {"king_flight_blocked", 1},
    {"king_rook_shut_in", 1},
    {"king_safety_weight", 1},
};
// clang-format on

const int eval_param_field_count = int(sizeof eval_param_fields / sizeof eval_param_fields[0]);
