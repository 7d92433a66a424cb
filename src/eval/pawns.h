// Pawn structure: the pawn piece-square tables, isolated, doubled, backward,
// passed and potential passed pawns, locked chains and the pawn shelters.
// The results are kept in the pawn results of eval_state.h and in the pawn
// hash table.
#pragma once

#include <cstdint>

#include "core/position.h"
#include "eval/eval_state.h"
#include "eval/pawn_hash.h"

// The White-relative pawn score; sets every pawn result and stores or
// refreshes the pawn hash entry.
int evaluate_pawns(const Position& pos, Evaluation& e);

// 0 when the pawn on square is not backward, else the surplus of enemy pawn
// attackers over own pawn defenders on the first square of its path where
// attackers outnumber defenders. white is 1 for a White pawn.
int backward_pawn(const Position& pos, int square, int white);

// The blocked-pawn count n of the locked-chain term for the current pawns,
// with program_side (1 = White) as the side whose pawns fill the gaps: the
// Black pawns standing directly in front of a White pawn, plus one for each
// pair of them, consecutive in square order, on one rank two files apart
// with a pawn of program_side on the file between. 0 without blocked pawns.
int blocked_pawn_count(const Position& pos, int program_side);

// The locked-chain penalty for a blocked-pawn count n >= 0 (positive; the
// evaluation subtracts it from the program's side).
int blocked_pawn_penalty_for(int n);

// The entry contents of the pawn hash table.
//   word 0: bits 0-42 pawn_key >> 21, bits 43-48 zero, bits 49-63
//           pawn_score + 16384;
//   word 1: bytes from the lowest: b_weak_files, w_weak_files,
//           b_passed_files, w_passed_files, b_kingside_defects,
//           b_queenside_defects, w_kingside_defects, w_queenside_defects.
// pack_pawn_entry builds it from the current pawn results; unpack_pawn_entry
// sets the pawn results from it (pawn_score_key is left alone) and sets
// w_weak_count and b_weak_count to the number of files in the weak-file
// masks, as the entry holds no counts.
PawnHashEntry pack_pawn_entry(Evaluation& e, uint64_t pawn_key);
void unpack_pawn_entry(Evaluation& e, const PawnHashEntry& entry);

// When the table's slot for pawn_key verifies: unpacks it and returns 1.
// Otherwise (or without a table) returns 0 and changes nothing.
int probe_pawn_hash(Evaluation& e, uint64_t pawn_key);

// Writes the current pawn results for pawn_key into its slot, whatever the
// slot held; nothing without a table.
void store_pawn_hash(Evaluation& e, uint64_t pawn_key);
