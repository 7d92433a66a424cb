// Setting up positions from standard FEN texts, and the legal moves of a
// position, for tests and benchmarks.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"

namespace test_position {

// Sets up a standard FEN (four to six fields) through setboard, leaving out
// the castling and en-passant fields when they are "-", as setboard reads
// the program's own dialect. Returns the side to move.
inline int setup_fen(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, side, castling, enpassant;
  in >> placement >> side >> castling >> enpassant;
  std::vector<std::string> words = {placement, side};
  if (!castling.empty() && castling != "-") words.push_back(castling);
  if (!enpassant.empty() && enpassant != "-") words.push_back(enpassant);
  std::vector<const char*> args;
  for (const std::string& w : words) args.push_back(w.c_str());
  return setboard(int(args.size()), args.data(), 0).value_or(-1);
}

// setup_fen, with ply 1 holding the game position's status, as the search
// and perft start from there. Returns the side to move.
inline int setup_fen_at_ply_1(const std::string& fen) {
  const int wtm = setup_fen(fen);
  position.position_status[1] = position.position_status[0];
  return wtm;
}

// A position of its own, read through setboard and ready for a search from
// ply 1; *wtm (when given) receives the side to move.
inline Position position_of(const std::string& fen, int* wtm = nullptr) {
  const int side = setup_fen_at_ply_1(fen);
  if (wtm) *wtm = side;
  return position;
}

// The legal moves of the position at ply: the pseudo-legal moves of both
// generators whose maker's king is safe afterwards.
inline std::vector<Move> legal_moves(int ply, int wtm) {
  Move moves[MAX_MOVES_PER_POSITION];
  Move* end =
      generate_noncaptures(position, ply, wtm, generate_captures(position, ply, wtm, moves));
  std::vector<Move> legal;
  for (Move* m = moves; m < end; m++) {
    make_move(position, ply, *m, wtm);
    if (!king_in_check(position, wtm)) legal.push_back(*m);
    unmake_move(position, ply, *m, wtm);
  }
  return legal;
}

}  // namespace test_position
