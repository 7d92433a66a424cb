// What the searchers of both styles share at a node: the clock and input
// check, terminal lines and backed-up lines, the draw value, the pawn-push
// extension test, the mate tests and the check test for pruning.
#include "search/search.h"

#include "core/position.h"
#include "core/tables.h"
#include "eval/draw_score.h"
#include "moves/attacks.h"
#include "search/search_state.h"
#include "search/time_control.h"

namespace {

int (*input_waiting_check)() = nullptr;
void (*input_process)(int) = nullptr;

// Squares of ranks 2 and 7, for the pawn-push extension.
bool seventh_rank_square(int square) {
  return (square >= 8 && square <= 15) || (square >= 48 && square <= 55);
}

}  // namespace

void record_terminal_line(SearchContext& c, int ply, LineSource source) {
  PvLine& line = c.pv[ply];
  line.moves[ply - 1] = c.current_move[ply - 1];
  line.last_ply = uint8_t(ply - 1);
  line.source = source;
  line.iteration = uint8_t(c.iteration_depth);
}

void back_up_line(SearchContext& c, int ply) {
  const PvLine& child = c.pv[ply + 1];
  PvLine& line = c.pv[ply];
  for (int i = ply; i <= child.last_ply; i++) line.moves[i] = child.moves[i];
  line.source = child.source;
  line.last_ply = child.last_ply;
  line.iteration = child.iteration;
  line.moves[ply - 1] = c.current_move[ply - 1];
}

bool pawn_push_extends(SearchContext& c, Move move, int wtm) {
  if (moving_piece(move) != PAWN) return false;
  const Position& p = c.position;
  if (wtm ? p.material_evaluation >= 5000 : p.material_evaluation <= -5000) return false;
  const int to = to_square(move);
  const bool passed = wtm ? to >= 40 && p.black_pieces < 16 && !(p.b_pawn & w_passed_mask[to])
                          : to < 24 && p.white_pieces < 16 && !(p.w_pawn & b_passed_mask[to]);
  if (!passed && !seventh_rank_square(to)) return false;
  return static_exchange(c.position, from_square(move), to, wtm) >= 0;
}

bool node_clock_check(SearchContext& c, int ply) {
  c.nodes_searched++;
  if (--c.next_time_check > 0) return false;
  c.next_time_check = c.nodes_between_time_checks;
  if (c.main_search && input_waiting_check && input_waiting_check() && input_process)
    input_process(ply);
  c.time_abort += time_check(c, 0);
  // The game's search has a node limit only at a weaker level; the first
  // iteration always ends, so that a move is found.
  if (c.main_search && c.node_limit && c.nodes_searched >= c.node_limit && c.iteration_depth > 1)
    c.time_abort = 1;
  if (!c.time_abort) return false;
  c.abort_search = 1;
  return true;
}

void register_search_input(int (*check)(), void (*process)(int ply)) {
  input_waiting_check = check;
  input_process = process;
}

int draw_value(SearchContext& c, int wtm) {
  return wtm == c.evaluation.root_wtm ? draw_score(c.evaluation) : -draw_score(c.evaluation);
}

bool null_move_shows_mate_threat(int v, int ply) { return v == ply + 2 - MATE; }

bool bare_king(const Position& p, int side) {
  return side ? p.white_pieces == 0 && p.white_pawns == 0
              : p.black_pieces == 0 && p.black_pawns == 0;
}

bool mate_distance_cutoff(int ply, int alpha, int beta, int* value) {
  if (ply - MATE >= beta) {
    *value = ply - MATE;
    return true;
  }
  if (MATE - ply - 1 <= alpha) {
    *value = MATE - ply - 1;
    return true;
  }
  return false;
}

bool may_give_check(const Position& p, Move move, int wtm) {
  const int king = wtm ? p.black_king : p.white_king;
  const int from = from_square(move);
  const int to = to_square(move);
  // A piece leaving a line to the king may uncover an attack along it.
  if ((bishop_attacks_empty[king] | rook_attacks_empty[king]) & set_mask[from]) return true;
  const int piece = promoted_piece(move) ? promoted_piece(move) : moving_piece(move);
  switch (piece) {
    case PAWN:
      return ((wtm ? w_pawn_attacks[to] : b_pawn_attacks[to]) & set_mask[king]) != 0;
    case KNIGHT:
      return (knight_attacks[to] & set_mask[king]) != 0;
    case BISHOP:
      return (bishop_attacks(p, to) & set_mask[king]) != 0;
    case ROOK:
      return (rook_attacks(p, to) & set_mask[king]) != 0;
    case QUEEN:
      return (queen_attacks(p, to) & set_mask[king]) != 0;
    case KING:
      return to - from == 2 || from - to == 2;
    default:
      return true;
  }
}
