// The designed move selectors: the phases of next_move with the hash move,
// the captures by score, the killers and at most four history picks; the
// evasion selector; every move of a node handed out exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "moves/movegen.h"
#include "platform/console.h"
#include "search/classic/next_move.h"
#include "search/search_state.h"
#include "selection_support.h"
#include "support/clean_state.h"
#include "support/test_position.h"

using namespace test_position;
using namespace selection;

namespace {

class ClassicSelection : public CleanState {};

std::vector<Handed> drain_next_move(int ply, int wtm) {
  return drain(ply, [&] { return classic::next_move(game_search, ply, wtm); });
}

std::vector<Handed> drain_next_evasion(int ply, int wtm) {
  return drain(ply, [&] { return classic::next_evasion(game_search, ply, wtm); });
}

}  // namespace

TEST_F(ClassicSelection, CapturesByScoreThenQuietMovesInGenerationOrder) {
  int wtm = setup_fen_at_ply_1(kPositionA);
  // History all 0 and no killers: phases 8 and 9 give nothing, the bad
  // capture and then the quiet moves come out in list order.
  std::vector<Handed> expected = {{3, kCxd5}, {3, kNxh4}, {10, kQxd5}};
  expected = concat(expected, in_phase(10, noncaptures_at(1, wtm)));
  EXPECT_EQ(drain_next_move(1, wtm), expected);
}

TEST_F(ClassicSelection, CaptureScoresDecideGoodCapturesAndTheirOrder) {
  struct Case {
    const char* label;
    const char* fen;
    std::vector<Handed> captures;
  } cases[] = {
      // Nxd4: knight 3300 < queen 9500, 6200. Qxd4: queen takes queen, swap
      // on the undefended queen, 9500. The queen goes first although the
      // knight is generated first.
      {"cheaper attacker by the difference",
       "4k3/8/8/8/3q4/5N2/8/3QK3 w - - 0 1",
       {{3, make_move_word(D1, D4, QUEEN, QUEEN)}, {3, make_move_word(F3, D4, KNIGHT, QUEEN)}}},
      // Nxe5: knight takes knight, swap 3300, dxe5 3300 - 3300 = 0, min 0:
      // an even trade is a good capture.
      {"even trade is a good capture",
       "4k3/8/3p4/4n3/8/5N2/8/4K3 w - - 0 1",
       {{3, make_move_word(F3, E5, KNIGHT, KNIGHT)}}},
  };
  for (const Case& c : cases) {
    int wtm = setup_fen_at_ply_1(c.fen);
    std::vector<Handed> out = drain_next_move(1, wtm);
    ASSERT_GE(out.size(), c.captures.size()) << c.label;
    EXPECT_EQ(std::vector<Handed>(out.begin(), out.begin() + c.captures.size()), c.captures)
        << c.label;
  }
}

TEST_F(ClassicSelection, HashMoveIsHandedOutOnceInPhaseOne) {
  struct Case {
    const char* label;
    Move hash;
    std::vector<Handed> captures;  // what follows the hash move before the quiet moves
  } cases[] = {
      // A good capture as hash move: one good capture left (remaining 1).
      {"good capture", kNxh4, {{3, kCxd5}, {10, kQxd5}}},
      // A bad capture as hash move: it is not met again in phase 10.
      {"bad capture", kQxd5, {{3, kCxd5}, {3, kNxh4}}},
      // A quiet hash move: both good captures, the bad one, then the quiet
      // moves without it.
      {"quiet", kQd4, {{3, kCxd5}, {3, kNxh4}, {10, kQxd5}}},
  };
  for (const Case& c : cases) {
    int wtm = setup_fen_at_ply_1(kPositionA);
    game_search.hash_move[1] = c.hash;
    std::vector<Handed> expected = concat({{1, c.hash}}, c.captures);
    expected = concat(expected, in_phase(10, without(noncaptures_at(1, wtm), {c.hash})));
    EXPECT_EQ(drain_next_move(1, wtm), expected) << c.label;
  }
}

TEST_F(ClassicSelection, HashMoveThatIsNotPlayableIsSkippedWithAMessage) {
  int wtm = setup_fen_at_ply_1(kPositionA);
  // A knight move from b1, where no piece stands.
  game_search.hash_move[1] = make_move_word(B1, C3, KNIGHT);
  testing::internal::CaptureStdout();
  std::vector<Handed> out = drain_next_move(1, wtm);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "bad move from hash table, ply=1\n");
  std::vector<Handed> expected = {{3, kCxd5}, {3, kNxh4}, {10, kQxd5}};
  expected = concat(expected, in_phase(10, noncaptures_at(1, wtm)));
  EXPECT_EQ(out, expected);
}

TEST_F(ClassicSelection, KillersFollowTheGoodCapturesWhenPlayable) {
  struct Case {
    const char* label;
    Move hash, killer1, killer2;
    std::vector<Handed> before_quiet;  // everything up to the quiet moves
    std::vector<Move> tried;           // moves no longer among the quiet moves
  } cases[] = {
      {"both playable",
       0,
       kKe2,
       kNg5,
       {{3, kCxd5}, {3, kNxh4}, {4, kKe2}, {5, kNg5}, {10, kQxd5}},
       {kKe2, kNg5}},
      {"only the second",
       0,
       make_move_word(B1, C3, KNIGHT),
       kNg5,
       {{3, kCxd5}, {3, kNxh4}, {5, kNg5}, {10, kQxd5}},
       {kNg5}},
      // Quiet words of the two capture squares: d5 and h4 are occupied, so
      // neither killer duplicates a capture.
      {"quiet words of captures",
       0,
       make_move_word(D1, D5, QUEEN),
       make_move_word(F3, H4, KNIGHT),
       {{3, kCxd5}, {3, kNxh4}, {10, kQxd5}},
       {}},
      // A killer equal to the hash move is not handed out a second time.
      {"killer is the hash move",
       kKe2,
       kKe2,
       kNg5,
       {{1, kKe2}, {3, kCxd5}, {3, kNxh4}, {5, kNg5}, {10, kQxd5}},
       {kKe2, kNg5}},
  };
  for (const Case& c : cases) {
    int wtm = setup_fen_at_ply_1(kPositionA);
    game_search.hash_move[1] = c.hash;
    game_search.killer_move1[1] = c.killer1;
    game_search.killer_move2[1] = c.killer2;
    std::vector<Handed> expected =
        concat(c.before_quiet, in_phase(10, without(noncaptures_at(1, wtm), c.tried)));
    EXPECT_EQ(drain_next_move(1, wtm), expected) << c.label;
  }
}

TEST_F(ClassicSelection, HistoryPicksAtMostFourQuietMoves) {
  // White Ra1 Ke1, Black Ke8; no captures. White's quiet moves in
  // generation order (highest destination first per piece, rook before
  // king): Ra8 Ra7 Ra6 Ra5 Ra4 Ra3 Ra2 Rd1 Rc1 Rb1, Kf2 Ke2 Kd2 Kf1 Kd1.
  const char* fen = "4k3/8/8/8/8/8/8/R3K3 w - - 0 1";
  auto R = [](int to) { return make_move_word(A1, to, ROOK); };
  auto K = [](int to) { return make_move_word(E1, to, KING); };
  const std::vector<Move> order = {R(A8), R(A7), R(A6), R(A5), R(A4), R(A3), R(A2), R(D1),
                                   R(C1), R(B1), K(F2), K(E2), K(D2), K(F1), K(D1)};
  struct Case {
    const char* label;
    std::vector<std::pair<Move, int>> history;
    std::vector<Handed> by_history;
  } cases[] = {
      // Rb1 and Kd2 tie at 900: Rb1 comes first in the list. Ra5 500 and
      // Ra8 100 follow; Rc1 at 50 would be the fifth and waits for phase 10;
      // Ke2 at -5 is never picked by history.
      {"five positive values",
       {{R(B1), 900}, {K(D2), 900}, {R(A5), 500}, {R(A8), 100}, {R(C1), 50}, {K(E2), -5}},
       {{8, R(B1)}, {9, K(D2)}, {9, R(A5)}, {9, R(A8)}}},
      {"one positive value", {{R(A3), 7}}, {{8, R(A3)}}},
      {"two positive values", {{K(F1), 1}, {R(A4), 2}}, {{8, R(A4)}, {9, K(F1)}}},
      {"none positive", {{R(A3), 0}, {K(F2), -100}}, {}},
  };
  for (const Case& c : cases) {
    int wtm = setup_fen_at_ply_1(fen);
    std::memset(game_search.history_white, 0, sizeof game_search.history_white);
    std::memset(game_search.history_black, 0, sizeof game_search.history_black);
    for (auto [m, v] : c.history) game_search.history_white[m & 0xfff] = v;
    // Black's table is not consulted with White to move.
    game_search.history_black[R(D1) & 0xfff] = 100000;
    std::vector<Move> picked;
    for (const Handed& h : c.by_history) picked.push_back(h.move);
    std::vector<Handed> expected = concat(c.by_history, in_phase(10, without(order, picked)));
    EXPECT_EQ(drain_next_move(1, wtm), expected) << c.label;
  }
}

// The modern order after the good captures and killers: the counter move,
// the quiet moves by the modern history (ties in generation order), then

TEST_F(ClassicSelection, HashAndKillersAreNotPickedAgainByHistory) {
  int wtm = setup_fen_at_ply_1("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  const Move ra2 = make_move_word(A1, A2, ROOK), kf1 = make_move_word(E1, F1, KING);
  const Move kd2 = make_move_word(E1, D2, KING), rb1 = make_move_word(A1, B1, ROOK);
  game_search.history_white[ra2 & 0xfff] = 5000;
  game_search.history_white[kf1 & 0xfff] = 4000;
  game_search.history_white[kd2 & 0xfff] = 3000;
  game_search.history_white[rb1 & 0xfff] = 2000;
  game_search.hash_move[1] = ra2;
  game_search.killer_move1[1] = kf1;
  game_search.killer_move2[1] = kd2;
  std::vector<Handed> expected = {{1, ra2}, {4, kf1}, {5, kd2}, {8, rb1}};
  expected = concat(expected, in_phase(10, without(noncaptures_at(1, wtm), {ra2, kf1, kd2, rb1})));
  EXPECT_EQ(drain_next_move(1, wtm), expected);
}

TEST_F(ClassicSelection, BadPhaseValuesEndTheNode) {
  setup_fen_at_ply_1(kPositionA);
  game_search.move_list_end[1] = game_search.move_list_end[0];
  game_search.next_status[1].phase = 7;  // an evasion phase
  testing::internal::CaptureStdout();
  EXPECT_EQ(classic::next_move(game_search, 1, 1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "oops!  next_status.phase is bad! [normal 7]\n");

  game_search.next_status[1].phase = 4;
  testing::internal::CaptureStdout();
  EXPECT_EQ(classic::next_evasion(game_search, 1, 1), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "oops!  next_status.phase is bad! [evasion 4]\n");
}

TEST_F(ClassicSelection, EvasionsSortedWithTheHashMoveFirst) {
  // White Ke1 Nf3, Black Ke8 Qd2: the queen checks from d2. Evasions are
  // Kxd2, Nxd2 and Kf1 (d1, e2 and f2 are covered by the queen).
  //   Kxd2: king 400000 > queen 9500, swap: d2 undefended, 9500.
  //   Nxd2: knight 3300 < queen 9500, 9500 - 3300 = 6200.
  //   Kf1: no capture, swap on an empty unattacked square, 0.
  const char* fen = "4k3/8/8/8/8/5N2/3q4/4K3 w - - 0 1";
  const Move kxd2 = make_move_word(E1, D2, KING, QUEEN);
  const Move nxd2 = make_move_word(F3, D2, KNIGHT, QUEEN);
  const Move kf1 = make_move_word(E1, F1, KING);
  struct Case {
    const char* label;
    Move hash;
    std::vector<Handed> expected;
    const char* message;
  } cases[] = {
      {"no hash move", 0, {{10, kxd2}, {10, nxd2}, {10, kf1}}, ""},
      {"hash move", kf1, {{1, kf1}, {10, kxd2}, {10, nxd2}}, ""},
      {"capture as hash move", nxd2, {{1, nxd2}, {10, kxd2}, {10, kf1}}, ""},
      // Ke2 is a playable king step but leaves the king in check; only a
      // generated evasion is taken from the hash table in check.
      {"hash move that does not evade",
       make_move_word(E1, E2, KING),
       {{10, kxd2}, {10, nxd2}, {10, kf1}},
       "bad move from hash table, ply=1\n"},
  };
  for (const Case& c : cases) {
    int wtm = setup_fen_at_ply_1(fen);
    game_search.hash_move[1] = c.hash;
    testing::internal::CaptureStdout();
    EXPECT_EQ(drain_next_evasion(1, wtm), c.expected) << c.label;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message) << c.label;
    // Every evasion is in the node's list once the first one is handed out.
    EXPECT_EQ(game_search.move_list_end[1] - game_search.move_list_end[0], 3) << c.label;
  }
}

// Every move of every node exactly once, over the reference trees, and
// history picks at most four of them.
TEST_F(ClassicSelection, EveryMoveExactlyOnceOverManyPositions) {
  expect_every_move_exactly_once(
      [](int ply, int wtm) { return classic::next_move(game_search, ply, wtm); },
      [](int ply, int wtm) { return classic::next_evasion(game_search, ply, wtm); },
      [](const std::vector<Handed>& out) {
        int by_history = 0;
        for (const Handed& h : out) by_history += h.phase == 8 || h.phase == 9;
        EXPECT_LE(by_history, 4);
      });
}
