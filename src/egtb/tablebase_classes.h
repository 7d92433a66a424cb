// The 146 tablebase classes, the index of a position in a class's files,
// and the decoding of a stored byte.
#pragma once

#include <cstdint>

// Men inside the tablebase layer: colour * 6 + type, types pawn, knight,
// bishop, rook, queen, king; 12 marks an empty square. Colours: 0 = White.
constexpr int TB_PAWN = 0;
constexpr int TB_KNIGHT = 1;
constexpr int TB_BISHOP = 2;
constexpr int TB_ROOK = 3;
constexpr int TB_QUEEN = 4;
constexpr int TB_KING = 5;
constexpr int TB_EMPTY = 12;

constexpr int TABLEBASE_CLASSES = 146;
constexpr int TB_MAX_MEN = 5;

struct TablebaseClass {
  char name[8];
  int men[2];        // men of each colour, king included
  int counts[2][5];  // pawns, knights, bishops, rooks, queens
  int pieces[2][4];  // types of each colour's men in name order
  bool has_pawns;
  bool white_pawns;
  bool black_pawns;
  uint32_t signature;
  uint32_t reversed_signature;
  int reduced_colour;  // which man carries the board symmetry
  int reduced_index;
  int reduction[2][4];  // 10, 32 or 64 squares
  uint64_t multiplier[2][4];
  uint64_t size;  // positions, that is bytes, per file
};

extern TablebaseClass tablebase_classes[TABLEBASE_CLASSES];
extern const char* const tablebase_class_names[TABLEBASE_CLASSES];

// Builds the 146 class records from their names.
void init_tablebase_classes();

// The material signature of men counts[colour][type] (pawns..queens).
uint32_t material_signature(const int counts[2][5]);

// Where a position is stored: class, side to move of the file (0 = White)
// and byte offset.
struct TablebaseLocation {
  int tb_class;
  int side;
  uint64_t index;
};

// Finds the class of the position board[64] (man codes) with side to move
// side and computes its index; false when no class holds its material.
bool locate_tablebase_position(const int board[64], int side, TablebaseLocation* where);

// Index of the men of class c standing on squares[colour][man]: squares are
// normalized by the board symmetry first. inverted names the colour-changed
// path in the fatal message of a broken reduction.
uint64_t tablebase_index(const TablebaseClass& c, int squares[2][4], bool inverted);

// The triangle a1-d1-d4 used by the reduced man of a class without pawns.
extern const int triangle_squares[10];
// Square -> number 0..9 in the triangle, or -1.
int triangle_number(int square);

// Distance to mate of a stored byte, in the file's side-to-move view:
// true with *moves > 0 for a win in that many moves, *moves <= 0 for being
// mated in -*moves moves, 0 with *draw set for a draw; false for the "no
// information" bytes 127, -127 and -128.
struct TablebaseResult {
  bool draw;
  bool win;
  int moves;  // mate in / mated in this many moves
};
bool decode_tablebase_byte(int byte, TablebaseResult* result);

// The raw score of a found byte: 0 draw, 2b + 32514 win, 2b - 32515 loss.
int tablebase_raw_score(int byte);
// The search scale of a raw score.
int tablebase_search_score(int raw);

// Stops the program with the kit's fatal message naming routine, after the
// "Switch fault detected." line.
[[noreturn]] void epd_switch_fault(const char* routine);
