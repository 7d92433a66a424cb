// Process-wide state of the evaluation.
#include "eval/eval_state.h"

#include "eval/pawn_hash.h"
#include "platform/startup_values.h"

int opening = 1, middle_game = 0, end_game = 0;
int lazy_margin_1 = 1000, lazy_margin_2 = 1000;
int evaluations = 0;
Bitboard all_pawns = 0;
int pawn_pst_w[64], pawn_pst_b[64];
int pawn_file_weight[8];
int root_wtm = 1;
int computer_opponent = 0;

int pawn_score = 0;
uint32_t pawn_score_key = 0;
int pawn_results_valid = 0;
uint8_t w_passed_files = 0, b_passed_files = 0;
uint8_t w_weak_files = 0, b_weak_files = 0;
int w_weak_count = 0, b_weak_count = 0;
uint8_t w_kingside_defects = 0, w_queenside_defects = 0;
uint8_t b_kingside_defects = 0, b_queenside_defects = 0;
int king_danger_w = 0, king_danger_b = 0;
int opposite_bishops = 0;

const int passed_pawn_value[8] = {0, 80, 120, 200, 320, 480, 800, 0};

namespace {
const StartupValues startup_values(opening, middle_game, end_game, lazy_margin_1, lazy_margin_2,
                                   evaluations, all_pawns, pawn_pst_w, pawn_pst_b, pawn_file_weight,
                                   root_wtm, computer_opponent, pawn_score, pawn_score_key,
                                   pawn_results_valid, w_passed_files, b_passed_files, w_weak_files,
                                   b_weak_files, w_weak_count, b_weak_count, w_kingside_defects,
                                   w_queenside_defects, b_kingside_defects, b_queenside_defects,
                                   king_danger_w, king_danger_b, opposite_bishops);
}

void set_computer_opponent(int computer) {
  if (computer == computer_opponent) return;
  computer_opponent = computer;
  clear_pawn_hash();
  pawn_results_valid = 0;
}

void reset_evaluation() { startup_values.restore(); }

void reset_evaluation_for_new_game() {
  opening = 1;
  middle_game = 0;
  end_game = 0;
  lazy_margin_1 = lazy_margin_2 = 1000;
}

void reset_evaluation_for_new_position() {
  opening = 0;
  middle_game = 1;
  end_game = 0;
  lazy_margin_1 = lazy_margin_2 = 1000;
}
