// What the tests of both move selectors share: the moves a selector hands
// out at a node, with their phases, and the move lists to compare them with,
// on position A of the selector tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "moves/attacks.h"
#include "moves/movegen.h"
#include "platform/console.h"
#include "search/search_state.h"
#include "support/test_position.h"

namespace selection {

struct Handed {
  int phase;
  Move move;
  bool operator==(const Handed& o) const { return phase == o.phase && move == o.move; }
};

inline std::ostream& operator<<(std::ostream& out, const Handed& h) {
  return out << "(" << h.phase << " " << test_position::move_text(h.move) << ")";
}

// Starts a fresh node at ply (its first phase is 1 in both selectors) and
// collects what select hands out.
template <typename Select>
std::vector<Handed> drain(int ply, Select&& select) {
  game_search.next_status[ply].phase = 1;
  game_search.move_list_end[ply] = game_search.move_list_end[ply - 1];
  std::vector<Handed> out;
  for (int i = 0; i <= MAX_MOVES_PER_POSITION; i++) {
    const int phase = select();
    if (phase == 0) break;
    out.push_back({phase, game_search.current_move[ply]});
  }
  return out;
}

inline std::vector<Move> noncaptures_at(int ply, int wtm) {
  Move moves[MAX_MOVES_PER_POSITION];
  return {moves, generate_noncaptures(position, ply, wtm, moves)};
}

inline std::vector<Move> pseudo_legal_at(int ply, int wtm) {
  Move moves[MAX_MOVES_PER_POSITION];
  return {moves,
          generate_noncaptures(position, ply, wtm, generate_captures(position, ply, wtm, moves))};
}

inline std::vector<Move> evasions_at(int ply, int wtm) {
  Move moves[MAX_MOVES_PER_POSITION];
  return {moves, generate_evasions(position, ply, wtm, moves)};
}

inline std::vector<Handed> in_phase(int phase, const std::vector<Move>& moves) {
  std::vector<Handed> out;
  for (Move m : moves) out.push_back({phase, m});
  return out;
}

inline std::vector<Move> without(std::vector<Move> moves, const std::vector<Move>& removed) {
  std::erase_if(
      moves, [&](Move m) { return std::find(removed.begin(), removed.end(), m) != removed.end(); });
  return moves;
}

inline std::vector<Handed> concat(std::vector<Handed> a, const std::vector<Handed>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Position A: White Ke1 Qd1 Nf3 Pc4, Black Kg8 Rd5 Pe6 Ph4. The captures
// come out of the generator as Nxh4, Qxd5, cxd5 (knights, queens, pawns).
//   cxd5: pawn 1000 < rook 5000, score 5000 - 1000 = 4000, good.
//   Nxh4: knight 3300 > pawn 1000, swap: h4 undefended, 1000, good.
//   Qxd5: swap: 5000, exd5 -9500 -> -4500, cxd5 +1000 -> -3500; Black
//         declines nothing left, White keeps -3500 over -4500, then the
//         first capture is taken: min(5000, -3500) = -3500, bad.
inline constexpr const char* kPositionA = "6k1/8/4p3/3r4/2P4p/5N2/8/3QK3 w - - 0 1";
inline const Move kCxd5 = make_move_word(C4, D5, PAWN, ROOK);
inline const Move kNxh4 = make_move_word(F3, H4, KNIGHT, PAWN);
inline const Move kQxd5 = make_move_word(D1, D5, QUEEN, ROOK);
inline const Move kKe2 = make_move_word(E1, E2, KING);
inline const Move kNg5 = make_move_word(F3, G5, KNIGHT);
inline const Move kQd4 = make_move_word(D1, D4, QUEEN);

// Over the trees of the reference positions, each node hands out every
// move of its position exactly once, whatever hash move and killers it is
// given: pseudo-legal moves when not in check, the evasions when in check;
// the hash move, when it is one of them, first (phase 1), and the phases
// never go back. check_order looks at each node's moves as well.
template <typename NextMove, typename NextEvasion, typename CheckOrder>
void expect_every_move_exactly_once(NextMove next_move, NextEvasion next_evasion,
                                    CheckOrder check_order) {
  using namespace test_position;
  verbosity = 0;  // unplayable hash moves are reported at level 1
  // Moves of earlier nodes, mostly unplayable here; killers are only ever
  // quiet moves.
  std::vector<Move> foreign, foreign_quiet;
  int nodes = 0, hash_moves_taken = 0;
  for (const ReferencePosition& p : reference_positions()) {
    walk_fen(p.fen, 2, [&](int ply, int wtm) {
      nodes++;
      game_search.move_list_end[ply - 1] = game_search.move_list;
      const bool check = king_in_check(position, wtm);
      std::vector<Move> moves = check ? evasions_at(ply, wtm) : pseudo_legal_at(ply, wtm);
      if (moves.empty()) return;
      // Hash move: none, one of this node's moves, or a foreign move.
      Move hash = 0;
      if (nodes % 3 == 1) hash = moves[nodes % moves.size()];
      if (nodes % 3 == 2 && !foreign.empty()) hash = foreign[nodes % foreign.size()];
      game_search.hash_move[ply] = hash;
      std::vector<Move> quiet;
      for (Move m : moves)
        if (!captured_piece(m) && !promoted_piece(m)) quiet.push_back(m);
      game_search.killer_move1[ply] =
          foreign_quiet.empty() ? 0 : foreign_quiet[(nodes * 7) % foreign_quiet.size()];
      game_search.killer_move2[ply] = quiet.empty() ? 0 : quiet[(nodes * 5) % quiet.size()];
      // The two slots never hold the same move.
      if (game_search.killer_move1[ply] == game_search.killer_move2[ply])
        game_search.killer_move1[ply] = 0;
      game_search.history_white[moves[0] & 0xfff] += 1;
      game_search.history_black[moves[0] & 0xfff] += 1;

      std::vector<Handed> out = check ? drain(ply, [&] { return next_evasion(ply, wtm); })
                                      : drain(ply, [&] { return next_move(ply, wtm); });
      std::vector<Move> handed;
      for (const Handed& h : out) handed.push_back(h.move);
      ASSERT_EQ(sorted(handed), sorted(moves)) << p.fen << " ply " << ply;
      const bool hash_is_a_move = std::find(moves.begin(), moves.end(), hash) != moves.end();
      if (hash_is_a_move) {
        hash_moves_taken++;
        EXPECT_EQ(out[0], (Handed{1, hash})) << p.fen;
      } else {
        EXPECT_NE(out[0].phase, 1) << p.fen;
      }
      // Phases never go back.
      for (size_t i = 1; i < out.size(); i++) EXPECT_LE(out[i - 1].phase, out[i].phase);
      check_order(out);
      if (foreign.size() < 400) foreign.push_back(moves[nodes % moves.size()]);
      if (foreign_quiet.size() < 400 && !quiet.empty())
        foreign_quiet.push_back(quiet[nodes % quiet.size()]);
    });
  }
  EXPECT_GT(nodes, 5000);
  EXPECT_GT(hash_moves_taken, 1000);
}

}  // namespace selection
