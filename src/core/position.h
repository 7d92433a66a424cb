// The position: the board record, its per-ply status stack and the
// repetition lists, as one type that move generation, make/unmake, the
// evaluation and the search receive by reference; the game's position and
// the display position are instances of it. Also the routines that set up
// and rebuild the game's position.
#pragma once

#include <cstddef>
#include <string>

#include "core/types.h"

struct PositionStatus {
  uint8_t enpassant_target;  // 0 = none
  int8_t w_castle;           // 1 king side, 2 queen side, -4 just castled
  int8_t b_castle;
  uint8_t rule_50_moves;
};

// Repetition lists: hash keys of game positions with White (wtm) or Black
// (btm) to move. The end pointers mark the end of the game part; the search
// writes its own positions beyond them without moving them.
constexpr int REP_LIST_GAME = 50;
constexpr int REP_LIST_SIZE = REP_LIST_GAME + 32;

struct Position {
  uint64_t hash_key;       // pieces, castling rights, en-passant target
  uint64_t pawn_hash_key;  // pawns of both sides only
  Bitboard w_occupied;
  Bitboard b_occupied;
  Bitboard occupied_rl90;
  Bitboard occupied_rl45;
  Bitboard occupied_rr45;
  Bitboard rooks_queens;
  Bitboard bishops_queens;
  Bitboard w_pawn, w_knight, w_bishop, w_rook, w_queen;
  Bitboard b_pawn, b_knight, b_bishop, b_rook, b_queen;
  int32_t material_evaluation;  // White minus Black, thousandths of a pawn
  int8_t white_king;
  int8_t black_king;
  int8_t board[64];
  int8_t white_pieces;  // knights 2, bishops 3, rooks 5, queens 9
  int8_t white_pawns;
  int8_t black_pieces;
  int8_t black_pawns;
  int8_t TotalPieces;  // occupied squares, kings and pawns included

  // Castling, en passant and the fifty-move count at each ply (0 is the
  // game position).
  PositionStatus position_status[PLY_SLOTS];
  // The keys make_move saves at each ply for unmake_move.
  uint64_t saved_hash_key[PLY_SLOTS];
  uint64_t saved_pawn_hash_key[PLY_SLOTS];

  uint64_t rep_list_wtm[REP_LIST_SIZE];
  uint64_t rep_list_btm[REP_LIST_SIZE];
  int rep_end_wtm;  // number of game entries in rep_list_wtm
  int rep_end_btm;
};

// The leading bytes of a Position, its board record up to the status stack:
// what make and unmake give back exactly.
inline constexpr size_t BOARD_BYTES = offsetof(Position, position_status);

// The game's position.
extern Position position;
// Number of the current full move of the game.
extern int move_number;

void reset_repetition_lists(Position& p);
// Appends key to the game part of the list of the side to move in that
// position (wtm = 1: rep_list_wtm) and moves its end pointer. When the game
// part already holds REP_LIST_GAME entries the oldest one is dropped, so the
// search always has its 32 slots beyond the end pointer.
void append_repetition_key(Position& p, int wtm, uint64_t key);

// Sets up the start position (initial_position_fen, or the standard one when
// it is empty) and returns its side to move; a stored text that is refused
// leaves the side of the start position before it.
int set_initial_position(PositionStatus& status);
int derive_position(const PositionStatus& status);
// derive_position for the given position rather than the game's.
int derive_position(Position& p, const PositionStatus& status);

// The standard starting position with its fresh game state, whatever
// initial_position_fen holds (setboard falls back to it).
void set_standard_position(PositionStatus& status);

// Resets owned by later subsystems. The core cannot call upwards (its tests
// link the core alone), so a subsystem registers a function at start-up;
// set_initial_position runs them once the pieces stand (the evaluation's
// phase flags to the opening, its lazy margins to 1000), in the order of
// registration.
// Registering the same function twice adds it once. See also
// register_new_position_reset in fen.h.
using ResetHook = void (*)();
void register_initial_position_reset(ResetHook hook);
// Runs the registered initial-position resets.
void reset_evaluation_for_initial_position();

// Back to the start-up state: no stored start position, the standard
// position in the game and the display, every per-ply status cleared.
void reset_core();
