// The static evaluation and its set-up before every search: the game phase
// and the pawn piece-square tables.
#pragma once

#include "core/position.h"
#include "eval/eval_state.h"

// The score of position pos for the side to move (wtm = 1: White),
// in thousandths of a pawn; exactly alpha or beta when a lazy exit fires.
// ply selects the position_status entry of the node and the entry of the
// net's sums. In the modern style, with a net in use and e.accumulators
// set, the score is the net's, bounded by the draw knowledge.
int evaluate(const Position& pos, Evaluation& e, int ply, int wtm, int alpha, int beta);

// The terms of one evaluation from White's side, as the evaluation adds
// them (0 for a term it did not reach). by_net is 1 when the net gave the
// score, which no term then makes up.
struct EvalTrace {
  int material, trade, pawns, passed, race, outside, development;
  int by_net;
};
// The evaluation of pos for White with a window of 99.999 pawns either way,
// its terms in trace.
int evaluate_traced(const Position& pos, Evaluation& e, int ply, EvalTrace& trace);

// The set-up before a search for side wtm (the program's side). Returns 1
// when the side, the phase code or a phase flag differs from the previous
// call (the first call always): the values stored in the transposition and
// pawn tables were computed on another basis, and the caller empties them.
// report_phase false keeps the change of phase off the console.
int pre_evaluate(const Position& pos, Evaluation& e, int wtm, bool report_phase = true);

// Moves the phase flags forward: opening, middle game, end game; a change
// is reported on the console (level 6) unless report is false. The tuner's
// threads evaluate without reports: each report takes the console's lock.
void set_game_phase(const Position& pos, Evaluation& e, bool report = true);

// 1 drawn, 0 no knowledge, -1 White cannot win, -2 Black cannot win. Only
// meaningful when both piece weights are below 5.
int recognize_draw(const Position& pos);

// The White-relative term of a position without pawns: driving a lone king
// to the edge, or to the bishop's corner with bishop and knight.
int evaluate_no_pawns(const Position& pos);

// The White-relative evaluation of pos as a tuner wants it, with side wtm
// to move at full move full_move: the phase found afresh from the move
// number and the castling rights (pos's root status is set to its own),
// no pawn hashing, no lazy exit, the hand-written terms.
int evaluate_for_tuning(Position& pos, Evaluation& e, int wtm, int full_move);

// Back to the start-up state of the phase bookkeeping of pre_evaluate.
void reset_pre_evaluate(Evaluation& e);
