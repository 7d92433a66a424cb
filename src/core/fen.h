// Setting up the game position from the program's dialect of FEN.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/position.h"

// A configured start position (FEN text); empty means the standard one.
extern std::string initial_position_fen;

// words[0..nargs-1]: placement, side to move, castling or en-passant square,
// en-passant square, halfmove clock, move number. "-" stands for no castling
// right and for no square; rights may be spelled by the rooks' files (HAha).
// The counters of standard FEN are read when they are numbers (the clock
// then replaces the fifty-move count) and passed over otherwise.
// from_stored = 1 when the stored start position is set up: the game state
// is then not reset. False when the placement is refused (its message
// printed): the position and the game state are then unchanged.
// Returns the side to move (1 = White, 0 = Black), nothing when refused.
std::optional<int> setboard(int nargs, const char* const* words, int from_stored);

// Sets up a position in standard notation, the fields of which are the
// placement, the side to move, the castling rights or "-", the en-passant
// square or "-", the halfmove clock (kept for the fifty-move rule) and the
// move number (returned in *full_move, 1 when missing). Castling rights
// whose king or rook has left its square are dropped. Returns the side to
// move; nothing, and nothing changed, when the text is malformed or no game
// can reach the position; then *why (when given) holds the reason, if there
// is one.
std::optional<int> set_up_standard_fen(const std::vector<std::string>& fields, int* full_move,
                                       std::string* why = nullptr);

// Why a board cannot be a game position with side wtm to move, as setboard
// says it: more material than a game can reach (the move stack is sized for
// at most one king and eight pawns or promoted pieces a side), a pawn on the
// first or last rank, a missing king, or the side not to move in check.
// nullptr when it can.
const char* board_refusal(const int8_t* board, int wtm);

// What setboard, the editor and the other position readers say of a pawn
// on the first or last rank.
extern const char PAWN_RANK_REFUSAL[];

// The game position in the notation setboard reads, with side wtm to move:
// ranks 8 to 1, each ending in "/" with trailing empty squares left out, the
// side to move, the castling letters and the en-passant square. The square
// always follows a blank, so that setboard reads it as a square and not as
// castling letters.
std::string position_notation(int wtm);

// The same, followed, when the game position's halfmove clock is not 0 or
// full_move is not 1, by the castling and en-passant fields ("-" when
// empty) and both counters, as setboard reads them back.
std::string position_notation(int wtm, int full_move);

// Position p (its status at ply 0) in standard FEN, the notation
// set_up_standard_fen reads, with side wtm to move and full_move as the
// move number.
std::string standard_fen(const Position& p, int wtm, int full_move);

// Move number read by the last setboard, 1 when its text gave none (or the
// standard start position was set up): the number of the game's first move.
extern int setboard_move_number;

// Move n of the game as shown and written: counted on from the set-up
// position's move number.
inline int shown_move_number(int n) { return n + setboard_move_number - 1; }

// Puts setboard_move_number back to its start-up value.
void reset_setboard();

// Puts the game state that depends on the position back to a fresh start
// after a new position with side wtm to move is set up; later subsystems
// add their resets here.
void reset_game_state_for_new_position(int wtm);

// The resets of a new position that belong to later subsystems (both history
// tables, the killer moves and counts, the remembered principal variations,
// the last mate score, moves_out_of_book = 0, the evaluation's lazy margins
// to 1000 and phase flags to middle game, first_search_pending, the game's
// side to move) are registered here at start-up and run, in the order of
// registration, by reset_game_state_for_new_position with the new side to
// move. Registering the same function twice adds it once.
using NewPositionReset = void (*)(int wtm);
void register_new_position_reset(NewPositionReset hook);
