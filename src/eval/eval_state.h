// Process-wide state of the evaluation: the game phase, the lazy-exit
// margins, the pawn piece-square tables, the results of the last pawn
// evaluation and the king-danger counts, with the constant tables the
// evaluation terms share. Every score here is White-relative, in
// thousandths of a pawn.
#pragma once

#include <cstdint>

#include "core/types.h"

// Game phase: at most one flag is set after set_game_phase has run.
extern int opening, middle_game, end_game;

// Largest changes seen from the development and king-safety step (1) and
// from the piece-term step (2); they only grow until a new game or set-up.
extern int lazy_margin_1, lazy_margin_2;

// Evaluations that got past both lazy exits.
extern int evaluations;

// w_pawn | b_pawn, set at the start of every evaluation.
extern Bitboard all_pawns;

// Pawn piece-square tables by square, rebuilt by pre_evaluate, and the
// per-file weights they are built from.
extern int pawn_pst_w[64], pawn_pst_b[64];
extern int pawn_file_weight[8];

// The side the program searches for (1 = White). The search sets it; the
// evaluation reads it for the draw value, the blocked-pawn term, king
// safety and development.
extern int root_wtm;

// Set when the opponent is another computer (the name command); the
// blocked-pawn term is then left out.
extern int computer_opponent;

// Sets computer_opponent; a change empties the pawn hash table and the last
// pawn result, which were computed for the other kind of opponent.
void set_computer_opponent(int computer);

// Results of the last pawn evaluation, valid while the low 32 bits of
// pawn_hash_key equal pawn_score_key. File masks: file f is bit 0x80 >> f.
extern int pawn_score;
extern uint32_t pawn_score_key;
// Cleared when a position without pawns has emptied the file masks, so that
// the results are computed again for the next structure.
extern int pawn_results_valid;
extern uint8_t w_passed_files, b_passed_files;
extern uint8_t w_weak_files, b_weak_files;
extern int w_weak_count, b_weak_count;
// Pawn-shelter defect counts of each side's king side (files f-h) and queen
// side (files a-c); higher is weaker.
extern uint8_t w_kingside_defects, w_queenside_defects;
extern uint8_t b_kingside_defects, b_queenside_defects;

// King-danger counts of the king-safety step, 0 when it does not run.
extern int king_danger_w, king_danger_b;

// Set by the evaluation when each side has one bishop and nothing else and
// the bishops stand on squares of different colours.
extern int opposite_bishops;

// Rank as seen by the pawn's owner (0 = own first rank).
extern const int passed_pawn_value[8];

// 1 for dark squares (rank + file even), 0 for light ones.
inline int square_colour(int square) { return (rank_of(square) + file_of(square) + 1) & 1; }

// King distance: the larger of the file and rank differences.
inline int distance(int a, int b) {
  const int files = file_of(a) > file_of(b) ? file_of(a) - file_of(b) : file_of(b) - file_of(a);
  const int ranks = rank_of(a) > rank_of(b) ? rank_of(a) - rank_of(b) : rank_of(b) - rank_of(a);
  return files > ranks ? files : ranks;
}

// File bit of the file masks: the a-file is 0x80, the h-file 0x01.
inline uint8_t file_bit(int file) { return uint8_t(0x80 >> file); }

// Back to the start-up state: a new game's phase (the opening), margins of
// 1000, no pawn results, counts 0.
void reset_evaluation();

// What a new game resets: the opening phase and margins of 1000.
void reset_evaluation_for_new_game();

// What board set-up resets: the middle-game phase and margins of 1000.
void reset_evaluation_for_new_position();
