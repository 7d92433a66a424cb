// Move notation: reading moves typed in algebraic or coordinate form,
// printing moves in their shortest unambiguous algebraic form or in
// coordinate form, and pulling moves out of game text with move numbers.
#pragma once

#include <cstdio>

#include "core/position.h"
#include "core/types.h"

// Set while the auto232 printer-port link is open: coordinate moves then
// promote to a queen whatever letter they carry.
extern int auto232_link;

// The opponent's legal moves in the game position, prepared by pondering so
// that a reply can be parsed while the board holds the ponder position.
constexpr int PONDER_LIST_SIZE = 220;
extern Move ponder_moves[PONDER_LIST_SIZE];
extern int num_ponder_moves;
// Fills the list with the legal moves of side wtm in the game position.
void prepare_ponder_moves(Position& pos, int wtm);

// Writes move of side wtm to the open auto232 link as " e2-e4" (with a tab
// first for Black, "/Q" after a promotion); nothing while the link is shut.
void auto232_echo(Move move, int wtm);

// Back to the start-up state: the link closed, no prepared list.
void reset_notation();

// The parser's working copy of a move text and the token buffer of
// read_game_move hold this many characters including the terminator; longer
// move texts are cut, longer game-text tokens are passed over.
constexpr int NOTATION_TEXT_SIZE = 128;

// The move that text names for side wtm in the position at ply (its status
// is copied into the scratch ply for the legality trials), or 0. Unless
// silent, a refused text prints "illegal move.", "unrecognizable move." or
// "move is ambiguous." at level 0. With prepared set the candidates come
// from the ponder list and are not tested for legality.
Move input_move(Position& pos, const char* text, int ply, int wtm, int silent, int prepared);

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
