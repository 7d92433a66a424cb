// The static evaluation and its set-up before every search: the game phase,
// the pawn piece-square tables, and the clearing of the hash tables when
// the phase or the program's side changes.
#pragma once

// The score of the current position for the side to move (wtm = 1: White),
// in thousandths of a pawn; exactly alpha or beta when a lazy exit fires.
// ply selects the position.position_status entry of the node.
int evaluate(int ply, int wtm, int alpha, int beta);

// The set-up before a search for side wtm (the program's side).
void pre_evaluate(int wtm);

// Moves the phase flags forward: opening, middle game, end game.
void set_game_phase();

// 1 drawn, 0 no knowledge, -1 White cannot win, -2 Black cannot win. Only
// meaningful when both piece weights are below 5.
int recognize_draw();

// The White-relative term of a position without pawns: driving a lone king
// to the edge, or to the bishop's corner with bishop and knight.
int evaluate_no_pawns();

// The search registers the routine that makes every transposition value
// worthless (keeping the moves); pre_evaluate calls it with the pawn
// table's clearing.
void register_forget_hash_values(void (*forget)());

// Set by the test-suite runner while a suite runs: pre_evaluate then clears
// no table.
extern int hash_clearing_suppressed;

// Back to the start-up state of the phase bookkeeping of pre_evaluate.
void reset_pre_evaluate();
