// Move notation: reading moves typed in algebraic or coordinate form,
// printing moves in their shortest unambiguous algebraic form or in
// coordinate form, and pulling moves out of game text with move numbers.
#pragma once

#include <cstdio>

#include "core/position.h"
#include "core/types.h"

// The settings of the move reader; the command that opens the auto232 link
// sets them.
struct NotationSettings {
  // Coordinate moves promote to a queen whatever letter they carry, and to
  // nothing else (the moves come over the auto232 link).
  int queen_promotions_only = 0;
};
extern NotationSettings notation_settings;

// Back to the start-up settings.
void reset_notation();

// Moves that input_move takes its candidates from instead of the position's,
// without trying them for legality: the legal moves of a position other than
// the board's (pondering reads the opponent's reply this way while the board
// holds the ponder position).
struct PreparedMoves {
  const Move* moves;
  int count;
};

// The legal moves of side wtm in the position at ply 0, in the order of the
// generators, at most room of them, into moves; returns their number.
int legal_moves(Position& pos, int wtm, Move* moves, int room);

// The parser's working copy of a move text and the token buffer of
// read_game_move hold this many characters including the terminator; longer
// move texts are cut, longer game-text tokens are passed over.
constexpr int NOTATION_TEXT_SIZE = 128;

// The move that text names for side wtm in the position at ply (its status
// is copied into the scratch ply for the legality trials), or 0. Unless
// silent, a refused text prints "illegal move.", "unrecognizable move." or
// "move is ambiguous." at level 0. With prepared given the candidates are its
// moves.
Move input_move(Position& pos, const char* text, int ply, int wtm, int silent,
                const PreparedMoves* prepared);

// Shortest algebraic text of move for side wtm in the position at ply, with
// "+" or "#" for check and mate; "null" for 0. Static buffer.
const char* output_move(Position& pos, Move move, int ply, int wtm);

// From- and to-square and, for a promotion, the upper-case letter of the
// promotion piece (e7e8Q); castling is the king's move. Static buffer.
const char* output_move_coordinate(Move move);

// Reads whitespace-separated tokens of game text from file and returns the
// first that is a legal move for wtm in the game position, or -1 at end of
// file or at "exit". With once set it returns after one token, 0 if that
// token was no move.
int read_game_move(Position& pos, FILE* file, int wtm, int once);

// One token of game text at ply for wtm: the move, 0 if it is none, -1 for
// "exit".
int parse_game_move(Position& pos, const char* token, int ply, int wtm);

// Why parse_game_move finds no move in token: "illegal" (no legal move
// fits), "ambiguous" (several do) or "unrecognizable" (the text names no
// move). nullptr when it finds one, and for "exit".
const char* game_move_refusal(Position& pos, const char* token, int ply, int wtm);
