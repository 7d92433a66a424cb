// The game's evaluation record and its resets.
#include "eval/eval_state.h"

#include "eval/nnue_stack.h"
#include "eval/pawn_hash.h"

// Holds the game's evaluation record, wired to the shared pawn hash table, piece cache and
// accumulator stack, and returns it to its start-up state or to the phase and lazy margins of a
// new game or a set-up position.
PieceCache game_piece_cache;
nnue::AccumulatorStack game_accumulators;
Evaluation evaluation = {
    .pawn_table = &pawn_hash, .piece_cache = &game_piece_cache, .accumulators = &game_accumulators};

void set_computer_opponent(Evaluation& e, int computer) {
  if (computer == e.computer_opponent) return;
  e.computer_opponent = computer;
  if (e.pawn_table) clear_pawn_table(*e.pawn_table);
  e.pawn_results_valid = 0;
}

void reset_evaluation() {
  evaluation = {.pawn_table = &pawn_hash,
                .piece_cache = &game_piece_cache,
                .accumulators = &game_accumulators};
  // Assigning the record renews only its pointers; the cache and the stack behind them keep their
  // contents until cleared here.
  clear_piece_cache(game_piece_cache);
  nnue::clear_stack(game_accumulators);
}

void reset_evaluation_for_new_game(Evaluation& e) {
  e.opening = 1;
  e.middle_game = 0;
  e.end_game = 0;
  e.lazy_margin_1 = e.lazy_margin_2 = 1000;
}

void reset_evaluation_for_new_position(Evaluation& e) {
  e.opening = 0;
  e.middle_game = 1;
  e.end_game = 0;
  e.lazy_margin_1 = e.lazy_margin_2 = 1000;
}
