// Book learning: the search values of the engine's first ten moves out of
// book become one learned value, spread back over the book moves of the line
// in book.bin and appended as a text record to book.lrn; and the import of
// such records.
#pragma once

#include <string>

#include "core/types.h"

// What book learning needs from game control and the command interface,
// which lie above it.
struct LearningHooks {
  // The move text of game record index ply (0 = White's first move); empty
  // when there is none.
  std::string (*read_record)(int ply);
  // Writes text as the game record of index ply.
  void (*write_record)(int ply, const char* text);
  // The opponent's name and the size of its buffer.
  char* opponent_name;
  int opponent_name_size;
  // The version string of the program.
  const char* version;
  // The game's side to move.
  int* game_wtm;
};
void register_learning_hooks(const LearningHooks& hooks);
const LearningHooks& learning_hooks();

// The search value and depth after the engine's 1st ... 10th move out of
// book (index 0 unused).
extern int learn_values[11];
extern int learn_depths[11];

// The side the engine played in its last search (1 = White); game control
// sets it before each search of the engine's own move.
extern int learning_wtm;

// side: the colour the engine played; value, depth: the latest search value
// and depth; given = 1: value is the learned value already (import);
// final = 1: the game is over, learn now.
void learn_book(int side, int value, int depth, int given, int final);

// The learned value of a result: value weighed by depth and by the rating
// difference, with the factors for a bad result when negative is set.
int learn_value(int value, int depth, int rating_difference, int negative);

// Folds value into the learned value of move of side in the current position.
void update_book_learning(int side, Move move, int value);

// Imports a book.lrn file: words[0] the file, words[1] optionally "clear";
// text is the file's contents, read before anything is written.
void import_book_learning(const char* const* words, int nwords, const std::string& text);

// Back to the start-up state.
void reset_book_learning();
