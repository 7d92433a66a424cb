// What the searchers of both styles share at a node: the clock and input
// check, terminal lines and the backing up of lines, draw values,
// extension and mate tests.
#pragma once

#include "core/position.h"
#include "core/types.h"
#include "search/search_state.h"

// Input polling during a search: game control registers the test for a
// waiting line and the routine that handles it (which may stop the search).
void register_search_input(int (*check)(), void (*process)(int ply));

// The draw value at a node where wtm is to move: the program's contempt is
// always in its favour as seen from the root.
int draw_value(SearchContext& c, int wtm);

// Counts the node and, every few thousand nodes, looks at the clock and the
// input; true when the search must stop (abort_search is then set).
bool node_clock_check(SearchContext& c, int ply);

// A one-move line at ply: the move that led there, nothing below it.
void record_terminal_line(SearchContext& c, int ply, LineSource source);

// Copies the line of the child at ply + 1 into pv[ply] with the move that
// led to this node (pv[ply].moves[ply - 1] = current_move[ply - 1]).
void back_up_line(SearchContext& c, int ply);

// The kings of side wtm and of its opponent.
inline int own_king(const Position& p, int wtm) { return wtm ? p.white_king : p.black_king; }
inline int enemy_king(const Position& p, int wtm) { return wtm ? p.black_king : p.white_king; }

// The side has its king alone.
bool bare_king(const Position& p, int side);

// The pawn-push extension: a pawn advancing to ranks 6 to 8 (3 to 1 for
// Black) with no enemy pawn able to stop it, or to the seventh or second
// rank, without losing material, while the mover is not far ahead.
bool pawn_push_extends(SearchContext& c, Move move, int wtm);

// A null move at ply whose value v (from the side to move at ply) says that
// side is checkmated at ply + 2: doing nothing lets the opponent mate at
// once, so every move of the node is searched a ply deeper.
bool null_move_shows_mate_threat(int v, int ply);

// Mate-distance pruning at ply: a node's score lies between being mated
// there (ply - MATE) and mating at the next ply (MATE - ply - 1). True when
// that range is all at or above beta, or at or below alpha; *value is then
// the end of the range on that side. (The window itself is not narrowed:
// a fail-hard node would return the narrowed alpha as if it were exact.)
bool mate_distance_cutoff(int ply, int alpha, int beta, int* value);

// Whether move of side wtm in p may give check: it attacks the enemy king
// from its destination, it leaves a line from the king, or it castles.
// False means it surely does not.
bool may_give_check(const Position& p, Move move, int wtm);
