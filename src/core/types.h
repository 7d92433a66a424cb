// Basic types shared by every subsystem: bitboards, move words, piece codes,
// square numbering, score and depth units, and the three bit utilities.
#pragma once

#include <cstdint>

using Bitboard = uint64_t;
using Move = uint32_t;

// Squares: a1 = 0 .. h8 = 63; square s is bit (63 - s) of a Bitboard.
// clang-format off
enum Square : int {
  A1, B1, C1, D1, E1, F1, G1, H1,
  A2, B2, C2, D2, E2, F2, G2, H2,
  A3, B3, C3, D3, E3, F3, G3, H3,
  A4, B4, C4, D4, E4, F4, G4, H4,
  A5, B5, C5, D5, E5, F5, G5, H5,
  A6, B6, C6, D6, E6, F6, G6, H6,
  A7, B7, C7, D7, E7, F7, G7, H7,
  A8, B8, C8, D8, E8, F8, G8, H8
};
// clang-format on

inline constexpr int rank_of(int square) { return square >> 3; }
inline constexpr int file_of(int square) { return square & 7; }
inline constexpr int make_square(int file, int rank) { return rank * 8 + file; }

// Piece types; White pieces are positive on the board, Black ones negative.
// Bit value 4 marks a slider, (t & 5) == 5 a diagonal mover, (t & 6) == 6 an
// orthogonal mover.
constexpr int EMPTY = 0;
constexpr int PAWN = 1;
constexpr int KNIGHT = 2;
constexpr int KING = 3;
constexpr int BISHOP = 5;
constexpr int ROOK = 6;
constexpr int QUEEN = 7;

constexpr int WHITE = 1;  // the convention for wtm and side arguments
constexpr int BLACK = 0;

// Piece values in thousandths of a pawn.
constexpr int PAWN_VALUE = 1000;
constexpr int KNIGHT_VALUE = 3300;
constexpr int BISHOP_VALUE = 3300;
constexpr int ROOK_VALUE = 5000;
constexpr int QUEEN_VALUE = 9500;
constexpr int KING_VALUE = 400000;

// Scores: thousandths of a pawn. Depth: sixtieths of a ply.
constexpr int MATE = 262144;
constexpr int PLY = 60;

// Per-ply arrays cover plies 0..64 of the search, the scratch ply 65 used by
// move notation, and ply 66, which make_move at the scratch ply writes.
constexpr int MAXPLY = 64;
constexpr int SCRATCH_PLY = 65;
constexpr int PLY_SLOTS = 67;

// Move word: from 0-5, to 6-11, piece 12-14, captured 15-17, promote 18-20.
inline constexpr int from_square(Move m) { return m & 63; }
inline constexpr int to_square(Move m) { return (m >> 6) & 63; }
inline constexpr int moving_piece(Move m) { return (m >> 12) & 7; }
inline constexpr int captured_piece(Move m) { return (m >> 15) & 7; }
inline constexpr int promoted_piece(Move m) { return (m >> 18) & 7; }
inline constexpr Move move_identity(Move m) { return m & 0x1fffff; }
inline constexpr Move make_move_word(int from, int to, int piece, int captured = 0,
                                     int promote = 0) {
  return Move(from) | Move(to) << 6 | Move(piece) << 12 | Move(captured) << 15 |
         Move(promote) << 18;
}

// Bit utilities. The lowest-numbered square is the most significant set bit.
// The hardware instructions give exactly the results of the 16-bit table
// method (64 for an empty set).
inline int pop_cnt(Bitboard b) { return __builtin_popcountll(b); }
inline int first_one(Bitboard b) { return b ? __builtin_clzll(b) : 64; }
inline int last_one(Bitboard b) { return b ? 63 - __builtin_ctzll(b) : 64; }
