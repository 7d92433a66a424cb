// The two weight records and the names of their members.
#include "eval/eval_params.h"

// Defines the modern weights, compiled in from an included list of values, and a table that gives
// names and sizes to runs of ints in an EvalParams. Code that treats a record as one vector
// through eval_param_values can use the table to tell which member an int belongs to. The table's
// length is computed here because the header declares the array without a bound, so sizeof works
// only where the initializer is seen.
static_assert(sizeof(EvalParams) == sizeof(int) * EVAL_PARAM_COUNT, "EvalParams holds ints only");

// clang-format off

const EvalParams modern_eval_params = {
#include "eval/tuned_params.inc"
};

// An entry holds no offset: a member's first int is the sum of the counts before it, so the order
// must follow the struct. The two material entries take ints 0 to 9, knight_pst_mg starts at 10
// and knight_pst_eg at 74. A wrong count or a swapped pair shifts names onto other weights.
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
    {"castling_lost", 1},
    {"castling_shelter_factor", 1},
    {"uncastled", 1},
    {"minor_at_home", 1},
    {"queen_out_early", 1},
    {"centre_pawn", 1},
    {"blocked_centre_pawn", 1},
    {"blocked_c_pawn", 1},
    {"knight_mobility_mg", 1},
    {"knight_mobility_eg", 1},
    {"rook_mobility_mg", 1},
    {"rook_mobility_eg", 1},
    {"queen_mobility_mg", 1},
    {"queen_mobility_eg", 1},
    {"king_zone_attack", 4},
    {"safe_check", 4},
    {"king_attackers", 8},
};
// clang-format on

const int eval_param_field_count = int(sizeof eval_param_fields / sizeof eval_param_fields[0]);
