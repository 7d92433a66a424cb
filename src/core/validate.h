// The full consistency check of the game position, run after every move of
// the game: a corrupted position is reported and ends the program.
#pragma once

#include "core/types.h"

// Attack sets computed from the rays alone, independently of the rotated
// lookups: on the given occupancy, or on the occupancy of the position.
Bitboard bishop_attacks_by_rays(int square, Bitboard occupied);
Bitboard rook_attacks_by_rays(int square, Bitboard occupied);
Bitboard bishop_attacks_by_rays(int square);
Bitboard rook_attacks_by_rays(int square);

// Returns when the position is consistent; otherwise prints every fault, the
// move, the board, the caller and the caller's node count, and ends the
// program with status 1.
void validate_position(int ply, Move move, const char* caller, uint64_t nodes);
