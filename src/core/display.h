// Printouts of the position and its parts: the board diagram, two bitboards
// side by side, and the fields of a move word.
#pragma once

#include <cstdio>

#include "core/position.h"

// What the display commands show (the editor's board before it is set up).
extern Position display_position;
#include "core/types.h"

// The board diagram of p, rank 8 first.
void display_board(FILE* stream, const Position& p);

// Two bitboards side by side, rank 8 first (standard output).
void print_bitboard_pair(Bitboard good, Bitboard bad);

// The fields of a move word, after label, at level 0.
void print_move_fields(const char* label, Move move);
