// Test helpers for the move machinery: a naive square-by-square model of
// attacks and pseudo-legal moves that reads only the board array, as an
// independent check of the bitboard code, the public perft positions, and a
// walk over the legal tree.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/position.h"
#include "core/types.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "support/position_setup.h"

namespace test_position {

inline int piece_at(int square) { return position.board[square]; }
inline bool on_board(int file, int rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// Whether side (1 = White) attacks square, walking the board.
inline bool naive_attacked(int square, int side) {
  const int sign = side ? 1 : -1;
  const int f = file_of(square), r = rank_of(square);
  auto is = [&](int file, int rank, int type) {
    return on_board(file, rank) && piece_at(make_square(file, rank)) == sign * type;
  };
  // A pawn of side attacks square from one rank behind it.
  int pawn_rank = side ? r - 1 : r + 1;
  if (is(f - 1, pawn_rank, PAWN) || is(f + 1, pawn_rank, PAWN)) return true;
  static const int knight[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                   {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
  for (const auto& d : knight)
    if (is(f + d[0], r + d[1], KNIGHT)) return true;
  for (int df = -1; df <= 1; df++)
    for (int dr = -1; dr <= 1; dr++)
      if ((df || dr) && is(f + df, r + dr, KING)) return true;
  for (int df = -1; df <= 1; df++) {
    for (int dr = -1; dr <= 1; dr++) {
      if (!df && !dr) continue;
      const int slider = (df && dr) ? BISHOP : ROOK;
      for (int file = f + df, rank = r + dr; on_board(file, rank); file += df, rank += dr) {
        int code = piece_at(make_square(file, rank));
        if (code == 0) continue;
        if (code == sign * slider || code == sign * QUEEN) return true;
        break;
      }
    }
  }
  return false;
}

// The squares the piece on square attacks (its own colour's pawn captures),
// as a bitboard built from the numbering alone: square s is bit 63 - s.
inline Bitboard naive_attack_set(int square) {
  const int code = piece_at(square);
  const int t = std::abs(code);
  const int f = file_of(square), r = rank_of(square);
  Bitboard set = 0;
  auto add = [&](int file, int rank) {
    if (!on_board(file, rank)) return false;
    set |= Bitboard(1) << (63 - make_square(file, rank));
    return piece_at(make_square(file, rank)) == 0;
  };
  if (t == PAWN) {
    int up = code > 0 ? 1 : -1;
    add(f - 1, r + up);
    add(f + 1, r + up);
  } else if (t == KNIGHT) {
    static const int knight[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                     {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    for (const auto& d : knight) add(f + d[0], r + d[1]);
  } else if (t == KING) {
    for (int df = -1; df <= 1; df++)
      for (int dr = -1; dr <= 1; dr++)
        if (df || dr) add(f + df, r + dr);
  } else if (t) {
    for (int df = -1; df <= 1; df++) {
      for (int dr = -1; dr <= 1; dr++) {
        if (!df && !dr) continue;
        bool diagonal = df && dr;
        if (diagonal ? (t & 5) != 5 : (t & 6) != 6) continue;
        for (int file = f + df, rank = r + dr; add(file, rank); file += df, rank += dr) {
        }
      }
    }
  }
  return set;
}

// Every pseudo-legal move of side wtm with the status of ply, as the two
// generators together should list them (order aside).
inline std::vector<Move> naive_moves(int ply, int wtm) {
  std::vector<Move> moves;
  const int sign = wtm ? 1 : -1;
  auto own = [&](int sq) { return piece_at(sq) * sign > 0; };
  auto enemy = [&](int sq) { return piece_at(sq) * sign < 0; };
  auto type = [&](int sq) { return std::abs(piece_at(sq)); };
  const int ep = position.position_status[ply].enpassant_target;
  const int last_rank = wtm ? 7 : 0;
  auto add_pawn = [&](int from, int to, int captured) {
    if (rank_of(to) == last_rank) {
      for (int promote : {QUEEN, ROOK, BISHOP, KNIGHT})
        moves.push_back(make_move_word(from, to, PAWN, captured, promote));
    } else {
      moves.push_back(make_move_word(from, to, PAWN, captured));
    }
  };
  for (int from = 0; from < 64; from++) {
    if (!own(from)) continue;
    const int f = file_of(from), r = rank_of(from), t = type(from);
    if (t == PAWN) {
      const int up = wtm ? 1 : -1;
      const int start_rank = wtm ? 1 : 6;
      int one = make_square(f, r + up);
      if (piece_at(one) == 0) {
        add_pawn(from, one, 0);
        int two = make_square(f, r + 2 * up);
        if (r == start_rank && piece_at(two) == 0) add_pawn(from, two, 0);
      }
      for (int df : {-1, 1}) {
        if (!on_board(f + df, r + up)) continue;
        int to = make_square(f + df, r + up);
        if (enemy(to))
          add_pawn(from, to, type(to));
        else if (ep && to == ep)
          add_pawn(from, to, PAWN);
      }
      continue;
    }
    auto add_step = [&](int file, int rank) {
      if (!on_board(file, rank)) return false;
      int to = make_square(file, rank);
      if (own(to)) return false;
      moves.push_back(make_move_word(from, to, t, enemy(to) ? type(to) : 0));
      return piece_at(to) == 0;
    };
    if (t == KNIGHT) {
      static const int knight[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                       {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
      for (const auto& d : knight) add_step(f + d[0], r + d[1]);
    } else if (t == KING) {
      for (int df = -1; df <= 1; df++)
        for (int dr = -1; dr <= 1; dr++)
          if (df || dr) add_step(f + df, r + dr);
    } else {
      for (int df = -1; df <= 1; df++) {
        for (int dr = -1; dr <= 1; dr++) {
          if (!df && !dr) continue;
          bool diagonal = df && dr;
          if (diagonal ? (t & 5) != 5 : (t & 6) != 6) continue;
          for (int file = f + df, rank = r + dr; add_step(file, rank); file += df, rank += dr) {
          }
        }
      }
    }
  }
  // Castling: the right, empty squares between, and no attacked square on
  // the king's way (the rook is implied by the right).
  const int castle =
      wtm ? position.position_status[ply].w_castle : position.position_status[ply].b_castle;
  const int base = wtm ? 0 : 56;
  if (castle > 0) {
    auto empty = [&](int sq) { return piece_at(base + sq) == 0; };
    auto safe = [&](int sq) { return !naive_attacked(base + sq, 1 - wtm); };
    if ((castle & 1) && empty(5) && empty(6) && safe(4) && safe(5) && safe(6))
      moves.push_back(make_move_word(base + 4, base + 6, KING));
    if ((castle & 2) && empty(1) && empty(2) && empty(3) && safe(2) && safe(3) && safe(4))
      moves.push_back(make_move_word(base + 4, base + 2, KING));
  }
  return moves;
}

inline std::vector<Move> sorted(std::vector<Move> moves) {
  std::sort(moves.begin(), moves.end());
  return moves;
}

// Coordinate text of a move for failure messages, e.g. "b7a8q".
inline std::string move_text(Move m) {
  std::string s;
  s += char('a' + file_of(from_square(m)));
  s += char('1' + rank_of(from_square(m)));
  s += char('a' + file_of(to_square(m)));
  s += char('1' + rank_of(to_square(m)));
  if (promoted_piece(m)) s += "?pnk?brq"[promoted_piece(m)];
  return s;
}

// The public perft positions of tests/data/perft-reference.txt: each line is
// a six-field FEN, "|", and the leaf counts from depth 1 upward.
struct ReferencePosition {
  std::string fen;
  std::vector<uint64_t> leaves;  // leaves[d - 1] = count at depth d
};

// The greatest depth whose leaf count stays within limit.
inline int depth_within(const ReferencePosition& p, uint64_t limit) {
  int depth = 0;
  while (depth < int(p.leaves.size()) && p.leaves[depth] <= limit) depth++;
  return depth;
}

inline std::vector<ReferencePosition> reference_positions() {
  std::vector<ReferencePosition> positions;
  std::ifstream in(std::string(VORLAN_TEST_DATA) + "/perft-reference.txt");
  std::string line;
  while (std::getline(in, line)) {
    size_t bar = line.find('|');
    if (line.empty() || line[0] == '#' || bar == std::string::npos) continue;
    ReferencePosition p;
    p.fen = line.substr(0, bar);
    std::istringstream counts(line.substr(bar + 1));
    uint64_t n;
    while (counts >> n) p.leaves.push_back(n);
    positions.push_back(p);
  }
  return positions;
}

// Calls visit(ply, wtm) at every node of the legal tree to depth below the
// current position, which stands at ply with wtm to move.
template <typename Visit>
void walk_tree(int ply, int depth, int wtm, Visit&& visit) {
  visit(ply, wtm);
  if (depth == 0) return;
  Move moves[MAX_MOVES_PER_POSITION];
  Move* end =
      generate_noncaptures(position, ply, wtm, generate_captures(position, ply, wtm, moves));
  for (Move* m = moves; m < end; m++) {
    make_move(position, ply, *m, wtm);
    if (!king_in_check(position, wtm)) walk_tree(ply + 1, depth - 1, 1 - wtm, visit);
    unmake_move(position, ply, *m, wtm);
  }
}

// Sets up fen as the game position and walks its tree from ply 1.
template <typename Visit>
void walk_fen(const std::string& fen, int depth, Visit&& visit) {
  int wtm = setup_fen(fen);
  position.position_status[1] = position.position_status[0];
  walk_tree(1, depth, wtm, visit);
}

}  // namespace test_position
