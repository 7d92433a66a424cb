// The evaluation's weights, one record per style: `classic` holds the
// designed values, `modern` the values fitted to game results (written by
// vorlan-tune into tuned_params.inc). The record is a run of ints only, so
// that a tuner can treat it as one vector; eval_param_fields names its
// members in order. Scores are in thousandths of a pawn, White's view.
#pragma once

struct EvalParams {
  // Added to the incremental material, pawn to queen, in the middle game
  // and in the end game (the modern evaluation tapers between the two by
  // the piece weight left on the board).
  int material_mg[5];
  int material_eg[5];
  // Piece-square tables, White's view, square = 8 * rank + file.
  int knight_pst_mg[64];
  int knight_pst_eg[64];
  int bishop_pst_mg[64];
  int bishop_pst_eg[64];
  int rook_pst_mg[64];
  int rook_pst_eg[64];
  int queen_pst_mg[64];
  int queen_pst_eg[64];
  int king_pst_mg[64];
  int king_pst_eg[64];
  // Pawn file weights a..h by phase (opening, middle game, end game): each
  // rank beyond the home rank adds one.
  int pawn_file_weight[3][8];
  int pawn_storm_weight;
  // Pawn structure.
  int isolated_penalty[9];   // by the side's count of isolated pawns
  int backward_penalty;      // a backward pawn one square short
  int backward_far_penalty;  // two or more squares short
  int doubled_penalty;
  int potential_passer;
  int passed_pawn_value[8];       // by rank as the owner sees it
  int supported_passed_bonus[8];  // with a pawn beside it
  // Minor pieces.
  int knight_outpost;  // per outpost weight
  int knight_outpost_defended;
  int bishop_outpost;
  int bishop_outpost_defended;
  int bishop_mobility_mg;  // per diagonal square
  int bishop_mobility_eg;
  int bishop_pair;
  int trapped_bishop;
  // Closeness to the enemy king, times the distance bonus (12 at distance
  // 0 or 1 down to 0 at 7).
  int knight_tropism;
  int bishop_tropism;
  int rook_tropism;
  int queen_tropism;
  // Rooks.
  int rook_open_file;
  int rook_doubled_open_file;
  int rook_behind_own_passer;
  int rook_doubled_behind_own_passer;
  int rook_behind_enemy_passer;
  int rook_seventh;
  int rook_seventh_defended;
  int rook_seventh_king_end;    // the enemy king on its back rank, few enemy pieces
  int rook_seventh_passer_end;  // with a passed pawn, the seventh clear
  int rook_seventh_doubled;
  // Queens.
  int queen_attack;  // the enemy king is clearly less safe than the own
  int queen_seventh;
  // Kings.
  int king_flight_blocked;
  int king_rook_shut_in;
  // The king-safety product: weight times the enemy's piece weight times
  // the king's danger count, in hundredths (the designed evaluation weighs
  // the program's own king twice as much as the other).
  int king_safety_weight;
  // Development in the opening: castling rights lost without castling (the
  // designed evaluation doubles it for the program's side), the shelter
  // comparison's factor (the designed one: 3 for the program's side, 2 for
  // the other), a king that has not castled yet, minor pieces at home, the
  // queen out early, centre pawns, a centre pawn blocked at home and a
  // c-pawn shut in by its minor piece in a d-pawn opening (the designed
  // evaluation looks at these two for the program's side alone).
  int castling_lost;
  int castling_shelter_factor;
  int uncastled;
  int minor_at_home;
  int queen_out_early;
  int centre_pawn;
  int blocked_centre_pawn;
  int blocked_c_pawn;
  // Mobility of the modern evaluation: per square a knight, rook or queen
  // attacks that no piece of its own holds.
  int knight_mobility_mg;
  int knight_mobility_eg;
  int rook_mobility_mg;
  int rook_mobility_eg;
  int queen_mobility_mg;
  int queen_mobility_eg;

  // Modern king attack, in the middle game: by the attacker's kind
  // (knight, bishop, rook, queen), each square of the enemy king's zone
  // (the king's square and its neighbours) it attacks, and each safe
  // square from which it would give check; and by how many pieces attack
  // the zone (0 to 7 and more).
  int king_zone_attack[4];
  int safe_check[4];
  int king_attackers[8];

  // Modern passed pawns, by the pawn's rank as its owner sees it, for the
  // most advanced pawn of each passed file: a tapered value, a tapered
  // value more when the square in front of it is empty, and in the end
  // game a weight times the enemy king's distance to that square and one
  // times the own king's (the caller's sign: positive helps the owner).
  int passed_mg[8];
  int passed_eg[8];
  int passed_free_mg[8];
  int passed_free_eg[8];
  int passed_enemy_king[8];
  int passed_own_king[8];

  // More modern terms, middle game and end game: a rook on a file without
  // pawns of its own but with enemy ones, each own pawn on the squares of
  // a bishop's colour, a knight or bishop right behind a pawn of its own.
  int rook_semi_open[2];
  int bishop_colour_pawns[2];
  int minor_behind_pawn[2];

  // Modern king attack: the zone and check weights summed above count
  // king_attack_scale[n] / 64 of their sum when n pieces (0 to 7 and more)
  // attack the zone, so that one piece alone threatens little.
  int king_attack_scale[8];

  // Modern threats, middle game and end game, for each enemy piece
  // (knight, bishop, rook or queen) attacked by an own pawn, each enemy
  // rook and each enemy queen attacked by an own knight or bishop, each
  // enemy queen attacked by an own rook, and each enemy piece and each
  // enemy pawn that the side attacks and the enemy does not defend.
  int threat_by_pawn[2];
  int threat_minor_on_rook[2];
  int threat_minor_on_queen[2];
  int threat_rook_on_queen[2];
  int hanging_piece[2];
  int hanging_pawn[2];

  // Modern mobility beyond the linear weights above, by the number of
  // squares counted (a knight 0 to 8, a bishop 0 to 13, a rook 0 to 14, a
  // queen 0 to 27), middle game and end game.
  int knight_mobility_curve_mg[9];
  int knight_mobility_curve_eg[9];
  int bishop_mobility_curve_mg[14];
  int bishop_mobility_curve_eg[14];
  int rook_mobility_curve_mg[15];
  int rook_mobility_curve_eg[15];
  int queen_mobility_curve_mg[28];
  int queen_mobility_curve_eg[28];

  // Modern pawn shape, by the pawn's rank from its owner's view: a pawn
  // with an own pawn beside it, one defended by an own pawn (middle game,
  // end game); the king's shelter, by the file's distance from the edge
  // (0 to 3) times 8 plus the rank of the own pawn nearest the king on it
  // (0: none), and the enemy's pawn storm by its nearest pawn's rank
  // (0: none), for the king's file and its neighbours, middle game only.
  int pawn_phalanx_mg[8];
  int pawn_phalanx_eg[8];
  int pawn_supported_mg[8];
  int pawn_supported_eg[8];
  int king_shelter_mg[32];
  int pawn_storm_mg[8];
  // More modern threats, middle game and end game: each enemy knight or
  // bishop attacked by an own knight or bishop, and by an own rook; each
  // enemy piece that an own pawn would attack after a safe push (to an
  // empty square no enemy pawn attacks, and that the enemy does not attack
  // or the side defends).
  int threat_minor_on_minor[2];
  int threat_rook_on_minor[2];
  int threat_pawn_push[2];
};

constexpr int EVAL_PARAM_COUNT = int(sizeof(EvalParams) / sizeof(int));

// The designed weights (a constant the compiler folds into the designed
// evaluation) and the tuned ones.
// clang-format off
inline constexpr EvalParams classic_eval_params = {
#include "eval/classic_params.inc"
};
// clang-format on
extern const EvalParams modern_eval_params;

// One member of the record: its name, its number of ints and, for a
// member of several rows, the ints in a row (0: one row).
struct EvalParamField {
  const char* name;
  int count;
  int row = 0;
};
extern const EvalParamField eval_param_fields[];
extern const int eval_param_field_count;

// The record as its run of ints.
inline int* eval_param_values(EvalParams& p) { return reinterpret_cast<int*>(&p); }
inline const int* eval_param_values(const EvalParams& p) {
  return reinterpret_cast<const int*>(&p);
}
