// Making and unmaking moves on the global position with incremental updates,
// and making a move in the game itself.
#pragma once

#include "core/position.h"

// The two keys before the move made at each ply; unmake_move copies them
// back instead of undoing each XOR.
extern uint64_t saved_hash_key[PLY_SLOTS];
extern uint64_t saved_pawn_hash_key[PLY_SLOTS];

// wtm is the side making the move (1 = White). make_move at ply writes
// position_status[ply + 1]; unmake_move takes the same arguments as the
// make_move it reverses.
void make_move(int ply, Move move, int wtm);
void unmake_move(int ply, Move move, int wtm);

// Makes move as the new game position and records it for the repetition
// tests.
void make_move_root(Move move, int wtm);

// The diagnostic of a move that captures a king (only reachable from an
// illegal position).
void report_king_capture(int ply, Move move);
