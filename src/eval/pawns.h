// Pawn structure: the pawn piece-square tables, isolated, doubled, backward,
// passed and potential passed pawns, locked chains and the pawn shelters.
// The results are kept in the pawn results of eval_state.h and in the pawn
// hash table.
#pragma once

// The White-relative pawn score; sets every pawn result and stores or
// refreshes the pawn hash entry.
int evaluate_pawns();

// 0 when the pawn on square is not backward, else the surplus of enemy pawn
// attackers over own pawn defenders on the first square of its path where
// attackers outnumber defenders. white is 1 for a White pawn.
int backward_pawn(int square, int white);
