// Making and unmaking moves on a position with incremental updates, and
// making a move in the game itself.
#pragma once

#include "core/position.h"

// wtm is the side making the move (1 = White). make_move at ply saves the
// two keys in saved_hash_key[ply] and saved_pawn_hash_key[ply] and writes
// position_status[ply + 1]; unmake_move takes the same arguments as the
// make_move it reverses and copies the keys back instead of undoing each XOR.
void make_move(Position& p, int ply, Move move, int wtm);
void unmake_move(Position& p, int ply, Move move, int wtm);

// Makes move as the new position of the game p stands for, and records it
// for the repetition tests.
void make_move_root(Position& p, Move move, int wtm);

// The diagnostic of a move that captures a king (only reachable from an
// illegal position).
void report_king_capture(const Position& p, int ply, Move move);
