// The evaluation driver: draw knowledge, material, trade bonus, pawns,
// passed pawns, trapped bishops, two lazy exits around development and
// king safety, the piece terms, and the final damping and draw clamps.
#include "eval/evaluate.h"

#include <algorithm>
#include <cstdlib>

#include "core/position.h"
#include "core/tables.h"
#include "eval/draw_score.h"
#include "eval/eval_state.h"
#include "eval/passed_pawns.h"
#include "eval/pawn_hash.h"
#include "eval/pawns.h"
#include "eval/pieces.h"
#include "platform/console.h"
#include "platform/startup_values.h"

int hash_clearing_suppressed = 0;

namespace {

void (*forget_hash_values)() = nullptr;

// What pre_evaluate saw on its previous call; the first call always clears.
int last_phase_code = 0;
int last_wtm = -1;
int last_opening = -1, last_middle_game = -1, last_end_game = -1;

const StartupValues startup_values(hash_clearing_suppressed, last_phase_code, last_wtm,
                                   last_opening, last_middle_game, last_end_game);

// Rows rank 1 to rank 8, files a to h: a defending king near a1 or h8.
// clang-format off
constexpr int kbnk_dark_table[64] = {
   2000,  1500,  1000,   500,  -500, -1000, -1500, -2000,
   1500,  1500,  1000,   500,  -500, -1000, -1500, -1500,
   1000,  1000,  1000,   500,  -500, -1000, -1000, -1000,
    500,   500,   500,   500,  -500,  -500,  -500,  -500,
   -500,  -500,  -500,  -500,   500,   500,   500,   500,
  -1000, -1000, -1000,  -500,   500,  1000,  1000,  1000,
  -1500, -1500, -1000,  -500,   500,  1000,  1500,  1500,
  -2000, -1500, -1000,  -500,   500,  1000,  1500,  2000,
};

constexpr int lone_king_table[64] = {
   2800, 2600, 2400, 2200, 2200, 2400, 2600, 2800,
   2600, 1600, 1400, 1200, 1200, 1400, 1600, 2600,
   2400, 1400,  400,  200,  200,  400, 1400, 2400,
   2200, 1200,  200,    0,    0,  200, 1200, 2200,
   2200, 1200,  200,    0,    0,  200, 1200, 2200,
   2400, 1400,  400,  200,  200,  400, 1400, 2400,
   2600, 1600, 1400, 1200, 1200, 1400, 1600, 2600,
   2800, 2600, 2400, 2200, 2200, 2400, 2600, 2800,
};

// Pawn file weights a..h by phase code 1 (opening), 2 (middle game) and
// 3 (end game).
constexpr int file_weights[3][8] = {
    {-10, -10,  5, 10, 10, -10, -50, -50},
    {-10, -10,  5, 10, 10,  -5, -10, -15},
    { 10,  10, 10, 10, 10,  10,  10,  10},
};
// clang-format on

// The light-cornered table is the dark one with the ranks mirrored.
int kbnk_light(int square) { return kbnk_dark_table[square ^ 56]; }

// The program's draw value seen from White.
int white_draw_value() { return root_wtm ? draw_score() : -draw_score(); }

// The rook-pawn tests of recognize_draw for White: the defending king stands
// in front of the most advanced pawn, on its file or next to it.
int white_rook_pawn_test() {
  const int p = last_one(position.w_pawn);
  const int k = position.black_king;
  return rank_of(k) >= rank_of(p) && std::abs(file_of(k) - file_of(p)) <= 1 ? 1 : 0;
}

int black_rook_pawn_test() {
  const int p = first_one(position.b_pawn);
  const int k = position.white_king;
  return rank_of(k) <= rank_of(p) && std::abs(file_of(k) - file_of(p)) <= 1 ? 1 : 0;
}

}  // namespace

void register_forget_hash_values(void (*forget)()) { forget_hash_values = forget; }

void reset_pre_evaluate() { startup_values.restore(); }

int recognize_draw() {
  const Position& p = position;
  const Bitboard a_file = file_mask[0], h_file = file_mask[7];
  const Bitboard rook_pawn_files = a_file | h_file;

  if (p.black_pieces == 0 && p.w_pawn && !(p.w_pawn & ~rook_pawn_files)) {
    if (p.white_pieces == 3) {
      const int colour = square_colour(first_one(p.w_bishop));
      if (colour == 1 && (p.w_pawn & h_file)) return 0;
      if (colour == 0 && (p.w_pawn & a_file)) return 0;
      return white_rook_pawn_test();
    }
    if (p.white_pieces != 0) return 0;
    if ((p.w_pawn & a_file) && (p.w_pawn & h_file)) return 0;
    return white_rook_pawn_test();
  }
  if (p.white_pieces == 0 && p.b_pawn && !(p.b_pawn & ~rook_pawn_files)) {
    if (p.black_pieces == 3) {
      const int colour = square_colour(first_one(p.b_bishop));
      if (colour == 1 && (p.b_pawn & a_file)) return 0;
      if (colour == 0 && (p.b_pawn & h_file)) return 0;
      return black_rook_pawn_test();
    }
    if (p.black_pieces != 0) return 0;
    if ((p.b_pawn & a_file) && (p.b_pawn & h_file)) return 0;
    return black_rook_pawn_test();
  }
  if (!p.w_pawn) return p.b_pawn ? -1 : 1;
  if (!p.b_pawn) return -2;
  return 0;
}

int evaluate_no_pawns() {
  const Position& p = position;
  if (p.black_pieces == 0 && p.white_pieces == 5 && p.w_bishop) {
    const int square = p.black_king;
    return square_colour(first_one(p.w_bishop)) ? kbnk_dark_table[square] : kbnk_light(square);
  }
  if (p.white_pieces == 0 && p.black_pieces == 5 && p.b_bishop) {
    const int square = p.white_king;
    return square_colour(first_one(p.b_bishop)) ? -kbnk_dark_table[square] : -kbnk_light(square);
  }
  if (p.material_evaluation >= 3000) return lone_king_table[p.black_king];
  if (p.material_evaluation <= -3000) return -lone_king_table[p.white_king];
  return 0;
}

int evaluate(int ply, int wtm, int alpha, int beta) {
  const Position& p = position;
  // Draw knowledge.
  const int k = p.white_pieces < 5 && p.black_pieces < 5 ? recognize_draw() : 0;
  if (k > 0) return wtm == root_wtm ? draw_score() : -draw_score();

  // Material and the trade bonus of the side that is ahead.
  int score = p.material_evaluation;
  auto trade_weight = [](int pieces) { return pieces == 0 || (pieces >= 4 && pieces <= 19); };
  if (p.material_evaluation >= 2000 && trade_weight(p.black_pieces))
    score += 8 * (5 * (3 * p.black_pawns - p.black_pieces) + 100);
  if (p.material_evaluation <= -2000 && trade_weight(p.white_pieces))
    score += 8 * (5 * (p.white_pieces - 3 * p.white_pawns) - 100);

  // Pawns, from the last pawn evaluation when the structure is the same.
  all_pawns = p.w_pawn | p.b_pawn;
  if (!all_pawns) {
    score += evaluate_no_pawns();
    w_passed_files = b_passed_files = 0;
    w_weak_files = b_weak_files = 0;
    w_weak_count = b_weak_count = 0;
    // The shelters are those of a board without pawns (every wing counts
    // 5 + 5 + 5 + 5 + 3 + 2), not those of whatever structure was evaluated
    // last, so that king safety sees this position.
    w_kingside_defects = w_queenside_defects = 25;
    b_kingside_defects = b_queenside_defects = 25;
    pawn_results_valid = 0;
  } else if (pawn_results_valid && uint32_t(p.pawn_hash_key) == pawn_score_key) {
    score += pawn_score;
  } else {
    score += evaluate_pawns();
  }

  // Passed pawns.
  if (w_passed_files || b_passed_files) {
    score += evaluate_passed_pawns();
    if ((p.white_pieces == 0 && b_passed_files) || (p.black_pieces == 0 && w_passed_files))
      score += evaluate_pawn_race(wtm);
    score += evaluate_outside_passed();
  }

  // Trapped bishops.
  score += evaluate_trapped_bishops();

  // Lazy exit 1.
  auto relative = [wtm](int white_score) { return wtm ? white_score : -white_score; };
  if (k == 0) {
    const int s = relative(score);
    if (s - lazy_margin_1 - lazy_margin_2 >= beta) return beta;
    if (s + lazy_margin_1 + lazy_margin_2 <= alpha) return alpha;
  }

  // Development and king safety.
  int before = score;
  if (opening) score += evaluate_development(ply);
  opposite_bishops = 0;
  if (p.white_pieces > 13 && p.black_pieces > 13) {
    score += evaluate_king_safety();
  } else {
    king_danger_w = king_danger_b = 0;
    if (p.white_pieces == 3 && p.black_pieces == 3 &&
        square_colour(first_one(p.b_bishop)) != square_colour(first_one(p.w_bishop)))
      opposite_bishops = 1;
  }
  lazy_margin_1 = std::max(lazy_margin_1, std::abs(score - before));

  // Lazy exit 2.
  if (k == 0) {
    const int s = relative(score);
    if (s - lazy_margin_2 >= beta) return beta;
    if (s + lazy_margin_2 <= alpha) return alpha;
  }

  // The piece terms.
  evaluations++;
  before = score;
  score += evaluate_pieces();
  lazy_margin_2 = std::max(lazy_margin_2, std::abs(score - before));

  // Opposite bishops halve the score (an arithmetic shift); a side
  // that cannot win gets no more than the draw value.
  if (opposite_bishops) score >>= 1;
  if ((k == -1 && score > 0) || (k == -2 && score < 0)) score = white_draw_value();
  return relative(score);
}

void set_game_phase() {
  const int was_opening = opening, was_middle_game = middle_game, was_end_game = end_game;
  const Position& p = position;
  if (opening) {
    const PositionStatus& root = position.position_status[1];
    const int castle = root_wtm ? root.w_castle : root.b_castle;
    const Bitboard minors = root_wtm ? p.w_knight | p.w_bishop : p.b_knight | p.b_bishop;
    const Bitboard home = root_wtm ? mask_b1c1f1g1 : mask_b8c8f8g8;
    if (move_number >= 26 || (castle <= 0 && !(minors & home))) {
      opening = 0;
      middle_game = 1;
      end_game = 0;
    }
  }
  if (p.white_pieces < 14 && p.black_pieces < 14) {
    opening = 0;
    middle_game = 0;
    end_game = 1;
  }
  if (opening && !was_opening)
    console_print(6, "opening phase\n");
  else if (middle_game && !was_middle_game)
    console_print(6, "middle-game phase\n");
  else if (end_game != was_end_game)
    console_print(6, "end-game phase\n");
}

void pre_evaluate(int wtm) {
  set_game_phase();
  const int phase_code = opening ? 1 : middle_game ? 2 : 3;
  for (int f = 0; f < 8; f++) pawn_file_weight[f] = file_weights[phase_code - 1][f];

  // Each rank beyond the home rank adds one file weight; storms weigh the
  // files of the enemy king's wing 15 a rank.
  const PositionStatus& root = position.position_status[1];
  const bool storms = !end_game && root.w_castle <= 0 && root.b_castle <= 0;
  const int white_king_file = file_of(position.white_king);
  const int black_king_file = file_of(position.black_king);
  const bool white_queenside = white_king_file <= 3, black_queenside = black_king_file <= 3;
  for (int r = 0; r < 8; r++) {
    for (int f = 0; f < 8; f++) {
      const int w_steps = r > 1 ? r - 1 : 0, b_steps = r < 6 ? 6 - r : 0;
      int w_weight = pawn_file_weight[f], b_weight = pawn_file_weight[f];
      if (storms && white_queenside != black_queenside) {
        // The wing of the enemy king: f-h when it stands on e-h, a-c when on a-d.
        const bool king_wing = f >= 5, queen_wing = f <= 2;
        if (white_queenside && king_wing) w_weight = 15;
        if (!white_queenside && queen_wing) w_weight = 15;
        if (black_queenside && king_wing) b_weight = 15;
        if (!black_queenside && queen_wing) b_weight = 15;
      }
      pawn_pst_w[8 * r + f] = w_steps * w_weight;
      pawn_pst_b[8 * r + f] = b_steps * b_weight;
    }
  }

  if ((wtm != last_wtm || phase_code != last_phase_code || opening != last_opening ||
       middle_game != last_middle_game || end_game != last_end_game) &&
      !hash_clearing_suppressed) {
    console_print(4, "              clearing transposition table\n");
    if (forget_hash_values) forget_hash_values();
    if (pawn_hash_table) {
      console_print(4, "              clearing pawn hash tables\n");
      clear_pawn_hash();
    }
  }
  last_wtm = wtm;
  last_phase_code = phase_code;
  last_opening = opening;
  last_middle_game = middle_game;
  last_end_game = end_game;
}
