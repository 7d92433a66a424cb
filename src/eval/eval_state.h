// The evaluation's record (its inputs, the state it keeps during a game and
// the values one term hands to the next), with the constant tables the
// evaluation terms share.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "eval/eval_params.h"

struct PawnHashTable;
namespace nnue {
struct AccumulatorStack;
}

// Piece-term results by board for one searcher's evaluations. Within a
// search the piece terms depend only on the board (and the pawn facts drawn
// from it), and about two evaluations in five meet a board evaluated not
// long before. An entry holds the full hash key and counts only in the
// generation it was stored in; pre_evaluate starts a new generation, and so
// does a change of style or weights.
struct PieceCacheEntry {
  uint64_t key;
  int32_t value;
  uint32_t generation;
};
struct PieceCache {
  static constexpr int ENTRIES = 1 << 16;
  uint32_t generation = 1;
  // The style and weights the entries of this generation were computed with.
  int modern = -1;
  const EvalParams* params = nullptr;
  PieceCacheEntry entry[ENTRIES] = {};
};

// Every entry of cache stops counting.
inline void clear_piece_cache(PieceCache& cache) {
  cache.generation++;
  // Generation 0 is that of entries never stored.
  if (cache.generation == 0) {
    for (PieceCacheEntry& e : cache.entry) e = {};
    cache.generation = 1;
  }
}

// What the draw value's contempt reads of the clocks.
struct DrawClock {
  int increment;       // hundredths of a second
  int opponent_clock;  // hundredths of a second
  int tournament_mode;
  int known;  // 0: no clock source, the clocks count as plentiful
};

// The evaluation's record: its inputs from outside, the state it keeps from
// one evaluation to the next during a game (phase, lazy margins, the pawn
// tables pre_evaluate builds, the last pawn result) and the working values
// one term hands to the next. Each searcher owns one; `evaluation` is the
// game's. Every score here is White-relative, in thousandths of a pawn.
struct Evaluation {
  // Inputs.
  int root_wtm = 1;           // the side the program searches for (1 = White)
  int computer_opponent = 0;  // the opponent is a program: no blocked-pawn term
  int default_draw_score = 0;
  int plain_draw_score = 0;             // 1: the draw value has no contempt
  DrawClock clock = {};                 // for the contempt against an opponent short of time
  int move_number = 1;                  // of the game, for the end of the opening phase
  PawnHashTable* pawn_table = nullptr;  // nullptr: no pawn hashing
  PieceCache* piece_cache = nullptr;    // nullptr: no piece-term cache
  // The first-layer sums of the net by ply; nullptr: the modern style keeps
  // its hand-written terms even when a net is in use.
  nnue::AccumulatorStack* accumulators = nullptr;
  // The style's evaluation: 0 the designed terms and weights, 1 the modern
  // terms with the weights of params (the tuned record when nullptr).
  int modern = 0;
  const EvalParams* params = nullptr;

  // Game phase: at most one flag is set after set_game_phase has run.
  int opening = 1, middle_game = 0, end_game = 0;
  // Largest changes seen from the development and king-safety step (1) and
  // from the piece-term step (2); they only grow until a new game or set-up.
  int lazy_margin_1 = 1000, lazy_margin_2 = 1000;
  // Evaluations that got past both lazy exits.
  int evaluations = 0;
  // Pawn piece-square tables by square, rebuilt by pre_evaluate, and the
  // per-file weights they are built from.
  int pawn_pst_w[64] = {}, pawn_pst_b[64] = {};
  int pawn_file_weight[8] = {};
  // What pre_evaluate saw on its previous call; the first call always clears.
  int last_phase_code = 0;
  int last_wtm = -1;
  int last_modern = -1;
  const EvalParams* last_params = nullptr;
  int last_opening = -1, last_middle_game = -1, last_end_game = -1;

  // w_pawn | b_pawn, set at the start of every evaluation.
  Bitboard all_pawns = 0;
  // Results of the last pawn evaluation, valid while the low 32 bits of
  // pawn_hash_key equal pawn_score_key. File masks: file f is bit 0x80 >> f.
  int pawn_score = 0;
  uint32_t pawn_score_key = 0;
  // Cleared when a position without pawns has emptied the file masks, or an
  // input the pawn terms depend on has changed, so that the results are
  // computed again for the next structure.
  int pawn_results_valid = 0;
  uint8_t w_passed_files = 0, b_passed_files = 0;
  uint8_t w_weak_files = 0, b_weak_files = 0;
  int w_weak_count = 0, b_weak_count = 0;
  // Pawn-shelter defect counts of each side's king side (files f-h) and
  // queen side (files a-c); higher is weaker.
  uint8_t w_kingside_defects = 0, w_queenside_defects = 0;
  uint8_t b_kingside_defects = 0, b_queenside_defects = 0;
  // King-danger counts of the king-safety step, 0 when it does not run.
  int king_danger_w = 0, king_danger_b = 0;
  // Set when each side has one bishop and nothing else and the bishops
  // stand on squares of different colours.
  int opposite_bishops = 0;
};

// The game's evaluation record, its piece-term cache and its net sums.
extern Evaluation evaluation;
extern PieceCache game_piece_cache;
extern nnue::AccumulatorStack game_accumulators;

// The weights of a modern evaluation.
inline const EvalParams& modern_weights(const Evaluation& e) {
  return e.params ? *e.params : modern_eval_params;
}

// The piece weight of both sides at the start (29 each: knights 2, bishops
// 3, rooks 5, the queen 9); the modern evaluation is all middle game there.
inline constexpr int FULL_PHASE = 58;

// Sets computer_opponent; a change empties the pawn hash table and the last
// pawn result, which were computed for the other kind of opponent.
void set_computer_opponent(Evaluation& e, int computer);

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
// 1000, no pawn results, counts 0, the default inputs.
void reset_evaluation();

// What a new game resets: the opening phase and margins of 1000.
void reset_evaluation_for_new_game(Evaluation& e);

// What board set-up resets: the middle-game phase and margins of 1000.
void reset_evaluation_for_new_position(Evaluation& e);
