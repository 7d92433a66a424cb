// Move selection: the modern picker's stages with hash move, captures,
// killers, counter move and history; the evasion and root selectors;
// valid_move on stored moves; the history and killer updates and their aging.
#include "search/next_move.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "moves/movegen.h"
#include "platform/console.h"
#include "search/modern/picker.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/time_control.h"
#include "selection_support.h"
#include "support/clean_state.h"
#include "support/test_position.h"

using namespace test_position;
using namespace selection;
using modern::kGoodCaptures;
using modern::kHashMove;
using modern::kKiller1;
using modern::kKiller2;
using modern::kRemaining;

namespace {

class Selection : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    std::memset(game_search.root_move_searched, 0, sizeof game_search.root_move_searched);
  }
  void TearDown() override {
    std::memset(game_search.root_move_searched, 0, sizeof game_search.root_move_searched);
    CleanState::TearDown();
  }
};

std::vector<Handed> drain_next_move(int ply, int wtm) {
  return drain(ply, [&] { return modern::next_move(game_search, ply, wtm); });
}

std::vector<Handed> drain_next_evasion(int ply, int wtm) {
  return drain(ply, [&] { return modern::next_evasion(game_search, ply, wtm); });
}

}  // namespace

// With no history, killers or counter move: the good captures by score,
// the quiet moves in generation order (equal scores keep their order), the
// losing capture last.
TEST_F(Selection, CapturesByScoreThenQuietMovesThenLosingCaptures) {
  int wtm = setup_fen_at_ply_1(kPositionA);
  std::vector<Handed> expected = {{kGoodCaptures, kCxd5}, {kGoodCaptures, kNxh4}};
  expected = concat(expected, in_phase(kRemaining, noncaptures_at(1, wtm)));
  expected = concat(expected, {{kRemaining, kQxd5}});
  EXPECT_EQ(drain_next_move(1, wtm), expected);
}

TEST_F(Selection, CaptureScoresDecideGoodCapturesAndTheirOrder) {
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
       {{kGoodCaptures, make_move_word(D1, D4, QUEEN, QUEEN)},
        {kGoodCaptures, make_move_word(F3, D4, KNIGHT, QUEEN)}}},
      // Nxe5: knight takes knight, swap 3300, dxe5 3300 - 3300 = 0, min 0:
      // an even trade is a good capture.
      {"even trade is a good capture",
       "4k3/8/3p4/4n3/8/5N2/8/4K3 w - - 0 1",
       {{kGoodCaptures, make_move_word(F3, E5, KNIGHT, KNIGHT)}}},
  };
  for (const Case& c : cases) {
    int wtm = setup_fen_at_ply_1(c.fen);
    std::vector<Handed> out = drain_next_move(1, wtm);
    ASSERT_GE(out.size(), c.captures.size()) << c.label;
    EXPECT_EQ(std::vector<Handed>(out.begin(), out.begin() + c.captures.size()), c.captures)
        << c.label;
  }
}

TEST_F(Selection, HashMoveIsHandedOutOnceFirst) {
  struct Case {
    const char* label;
    Move hash;
    std::vector<Handed> captures;  // the good captures after the hash move
    std::vector<Handed> last;      // what follows the quiet moves
  } cases[] = {
      // A good capture as hash move: one good capture left.
      {"good capture", kNxh4, {{kGoodCaptures, kCxd5}}, {{kRemaining, kQxd5}}},
      // A losing capture as hash move: it is not met again at the end.
      {"losing capture", kQxd5, {{kGoodCaptures, kCxd5}, {kGoodCaptures, kNxh4}}, {}},
      // A quiet hash move: the quiet moves come without it.
      {"quiet", kQd4, {{kGoodCaptures, kCxd5}, {kGoodCaptures, kNxh4}}, {{kRemaining, kQxd5}}},
  };
  for (const Case& c : cases) {
    int wtm = setup_fen_at_ply_1(kPositionA);
    game_search.hash_move[1] = c.hash;
    std::vector<Handed> expected = concat({{kHashMove, c.hash}}, c.captures);
    expected = concat(expected, in_phase(kRemaining, without(noncaptures_at(1, wtm), {c.hash})));
    expected = concat(expected, c.last);
    EXPECT_EQ(drain_next_move(1, wtm), expected) << c.label;
  }
}

TEST_F(Selection, HashMoveThatIsNotPlayableIsSkippedWithAMessage) {
  int wtm = setup_fen_at_ply_1(kPositionA);
  // A knight move from b1, where no piece stands.
  game_search.hash_move[1] = make_move_word(B1, C3, KNIGHT);
  testing::internal::CaptureStdout();
  std::vector<Handed> out = drain_next_move(1, wtm);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "bad move from hash table, ply=1\n");
  std::vector<Handed> expected = {{kGoodCaptures, kCxd5}, {kGoodCaptures, kNxh4}};
  expected = concat(expected, in_phase(kRemaining, noncaptures_at(1, wtm)));
  expected = concat(expected, {{kRemaining, kQxd5}});
  EXPECT_EQ(out, expected);
}

TEST_F(Selection, KillersFollowTheGoodCapturesWhenPlayable) {
  const std::vector<Handed> good = {{kGoodCaptures, kCxd5}, {kGoodCaptures, kNxh4}};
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
       concat(good, {{kKiller1, kKe2}, {kKiller2, kNg5}}),
       {kKe2, kNg5}},
      {"only the second",
       0,
       make_move_word(B1, C3, KNIGHT),
       kNg5,
       concat(good, {{kKiller2, kNg5}}),
       {kNg5}},
      // Quiet words of the two capture squares: d5 and h4 are occupied, so
      // neither killer duplicates a capture.
      {"quiet words of captures",
       0,
       make_move_word(D1, D5, QUEEN),
       make_move_word(F3, H4, KNIGHT),
       good,
       {}},
      // A killer equal to the hash move is not handed out a second time.
      {"killer is the hash move",
       kKe2,
       kKe2,
       kNg5,
       concat(concat({{kHashMove, kKe2}}, good), {{kKiller2, kNg5}}),
       {kKe2, kNg5}},
  };
  for (const Case& c : cases) {
    int wtm = setup_fen_at_ply_1(kPositionA);
    game_search.hash_move[1] = c.hash;
    game_search.killer_move1[1] = c.killer1;
    game_search.killer_move2[1] = c.killer2;
    std::vector<Handed> expected =
        concat(c.before_quiet, in_phase(kRemaining, without(noncaptures_at(1, wtm), c.tried)));
    expected = concat(expected, {{kRemaining, kQxd5}});
    EXPECT_EQ(drain_next_move(1, wtm), expected) << c.label;
  }
}

// After the good captures and killers: the counter move, the quiet moves
// by history (ties in generation order), then the losing captures.
TEST_F(Selection, QuietMovesByHistoryTheCounterMoveFirstLosingCapturesLast) {
  const int wtm = setup_fen_at_ply_1(kPositionA);
  const Move previous = make_move_word(H8, G8, KING);
  game_search.current_move[0] = previous;
  game_search.modern_tables.counter_move[1][previous & 0xfff] = kQd4;
  std::vector<Move> quiets = noncaptures_at(1, wtm);
  const Move last_quiet =
      quiets.front() == kNg5 || quiets.front() == kKe2 ? quiets.back() : quiets.front();
  game_search.modern_tables.history[1][kNg5 & 0xfff] = 500;
  game_search.modern_tables.history[1][kKe2 & 0xfff] = 200;
  game_search.modern_tables.history[1][last_quiet & 0xfff] = -300;
  // Black's table is not consulted with White to move.
  game_search.modern_tables.history[0][last_quiet & 0xfff] = 9000;
  const std::vector<Move> first = {kQd4, kNg5, kKe2};
  std::vector<Handed> expected = {{kGoodCaptures, kCxd5}, {kGoodCaptures, kNxh4}};
  expected = concat(expected, in_phase(kRemaining, first));
  expected =
      concat(expected, in_phase(kRemaining, without(quiets, {kQd4, kNg5, kKe2, last_quiet})));
  expected = concat(expected, in_phase(kRemaining, {last_quiet, kQxd5}));
  EXPECT_EQ(drain_next_move(1, wtm), expected);
}

TEST_F(Selection, EvasionsSortedWithTheHashMoveFirst) {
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
      {"no hash move", 0, {{kRemaining, kxd2}, {kRemaining, nxd2}, {kRemaining, kf1}}, ""},
      {"hash move", kf1, {{kHashMove, kf1}, {kRemaining, kxd2}, {kRemaining, nxd2}}, ""},
      {"capture as hash move",
       nxd2,
       {{kHashMove, nxd2}, {kRemaining, kxd2}, {kRemaining, kf1}},
       ""},
      // Ke2 is a playable king step but leaves the king in check; only a
      // generated evasion is taken from the hash table in check.
      {"hash move that does not evade",
       make_move_word(E1, E2, KING),
       {{kRemaining, kxd2}, {kRemaining, nxd2}, {kRemaining, kf1}},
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

// Every move of every node exactly once, over the reference trees.
TEST_F(Selection, EveryMoveExactlyOnceOverManyPositions) {
  expect_every_move_exactly_once(
      [](int ply, int wtm) { return modern::next_move(game_search, ply, wtm); },
      [](int ply, int wtm) { return modern::next_evasion(game_search, ply, wtm); },
      [](const std::vector<Handed>&) {});
}

TEST_F(Selection, ValidMoveOnStoredMoves) {
  // Position P: White Ke1 Ra1 Nb1 Bc1 Pa2 Pe2 Pe5, Black Ke8 Ra8 Na3 Pd5,
  // Black's last move d7-d5 (en-passant target d6).
  const char* p = "r3k3/8/8/3pP3/8/n7/P3P3/RNB1K3 w - d6 0 1";
  const char* no_ep = "r3k3/8/8/3pP3/8/n7/P3P3/RNB1K3 w - - 0 1";
  struct Case {
    const char* label;
    const char* fen;
    int wtm;
    Move move;
    int expected;
  } cases[] = {
      {"en passant onto the target", p, 1, make_move_word(E5, D6, PAWN, PAWN), 1},
      {"en passant without a target", no_ep, 1, make_move_word(E5, D6, PAWN, PAWN), 0},
      {"en passant taking a knight", p, 1, make_move_word(E5, D6, PAWN, KNIGHT), 0},
      {"pawn diagonal without capture", p, 1, make_move_word(E5, D6, PAWN), 0},
      {"pawn capture of an empty square", p, 1, make_move_word(E5, F6, PAWN, PAWN), 0},
      {"pawn step", p, 1, make_move_word(E5, E6, PAWN), 1},
      {"pawn step backwards", p, 1, make_move_word(E5, E4, PAWN), 0},
      {"double step", p, 1, make_move_word(E2, E4, PAWN), 1},
      {"double step backwards", p, 1, make_move_word(E5, E3, PAWN), 0},
      {"double step blocked at once", p, 1, make_move_word(A2, A4, PAWN), 0},
      {"pawn step onto a piece", p, 1, make_move_word(A2, A3, PAWN), 0},
      {"double step from the third rank", "4k3/8/8/8/8/4P3/8/4K3 w - - 0 1", 1,
       make_move_word(E3, E5, PAWN), 0},
      {"bishop captures the knight", p, 1, make_move_word(C1, A3, BISHOP, KNIGHT), 1},
      {"captured piece does not match", p, 1, make_move_word(C1, A3, BISHOP, ROOK), 0},
      {"quiet word onto an enemy piece", p, 1, make_move_word(C1, A3, BISHOP), 0},
      {"bishop's long diagonal", p, 1, make_move_word(C1, H6, BISHOP), 1},
      {"rook blocked by its pawn", p, 1, make_move_word(A1, A8, ROOK, ROOK), 0},
      {"knight captures", p, 1, make_move_word(B1, A3, KNIGHT, KNIGHT), 1},
      {"knight step", p, 1, make_move_word(B1, D2, KNIGHT), 1},
      {"not a knight step", p, 1, make_move_word(B1, B3, KNIGHT), 0},
      {"wrong piece on from", p, 1, make_move_word(C1, D3, KNIGHT), 0},
      {"empty from", p, 1, make_move_word(D1, D4, ROOK), 0},
      {"enemy piece on from", p, 1, make_move_word(A3, B1, KNIGHT, KNIGHT), 0},
      {"the same for Black", p, 0, make_move_word(A3, B1, KNIGHT, KNIGHT), 1},
      {"king step", p, 1, make_move_word(E1, D1, KING), 1},
      {"king onto own pawn", p, 1, make_move_word(E1, E2, KING), 0},
      {"castling without the right", p, 1, make_move_word(E1, C1, KING), 0},
      {"no move", p, 1, 0, 0},
  };
  for (const Case& c : cases) {
    setup_fen_at_ply_1(c.fen);
    EXPECT_EQ(valid_move(game_search.position, 1, c.wtm, c.move), c.expected) << c.label;
  }

  // The target in the status of the ply decides, not the board alone.
  setup_fen_at_ply_1(p);
  position.position_status[1].enpassant_target = F6;
  EXPECT_EQ(valid_move(game_search.position, 1, 1, make_move_word(E5, D6, PAWN, PAWN)), 0);
}

TEST_F(Selection, ValidMoveOnCastling) {
  const Move oo = make_move_word(E1, G1, KING), ooo = make_move_word(E1, C1, KING);
  const Move black_oo = make_move_word(E8, G8, KING), black_ooo = make_move_word(E8, C8, KING);
  struct Case {
    const char* label;
    const char* fen;
    int king_side, queen_side;  // for the side to move
  } cases[] = {
      {"both rights, empty", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 1, 1},
      {"f1 occupied", "r3k2r/8/8/8/8/8/8/R3KB1R w KQkq - 0 1", 0, 1},
      {"g1 occupied", "r3k2r/8/8/8/8/8/8/R3K1NR w KQkq - 0 1", 0, 1},
      {"b1 occupied", "r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", 1, 0},
      {"f1 attacked", "5r2/8/2k5/8/8/8/8/R3K2R w KQ - 0 1", 0, 1},
      {"g1 attacked", "6r1/8/2k5/8/8/8/8/R3K2R w KQ - 0 1", 0, 1},
      {"d1 attacked", "3r4/8/5k2/8/8/8/8/R3K2R w KQ - 0 1", 1, 0},
      {"only b1 attacked", "1r6/8/5k2/8/8/8/8/R3K2R w KQ - 0 1", 1, 1},
      {"king in check", "4r3/8/2k5/8/8/8/8/R3K2R w KQ - 0 1", 0, 0},
      {"king side right only", "4k3/8/8/8/8/8/8/R3K2R w K - 0 1", 1, 0},
      {"no rights", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", 0, 0},
      {"Black both", "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", 1, 1},
      {"Black, d8 attacked", "r3k2r/8/8/8/8/8/8/3RK3 b kq - 0 1", 1, 0},
  };
  for (const Case& c : cases) {
    int wtm = setup_fen_at_ply_1(c.fen);
    EXPECT_EQ(valid_move(game_search.position, 1, wtm, wtm ? oo : black_oo), c.king_side)
        << c.label;
    EXPECT_EQ(valid_move(game_search.position, 1, wtm, wtm ? ooo : black_ooo), c.queen_side)
        << c.label;
  }
}

// valid_move accepts exactly the pseudo-legal moves of a position among
// moves collected from many positions of both colours.
TEST_F(Selection, ValidMoveAgreesWithTheGenerators) {
  std::set<Move> pool;
  for (const ReferencePosition& p : reference_positions()) {
    walk_fen(p.fen, 1, [&](int ply, int wtm) {
      for (Move m : pseudo_legal_at(ply, wtm)) pool.insert(m);
    });
  }
  ASSERT_GT(pool.size(), 500u);
  int accepted = 0;
  for (const ReferencePosition& p : reference_positions()) {
    walk_fen(p.fen, 2, [&](int ply, int wtm) {
      std::vector<Move> moves = pseudo_legal_at(ply, wtm);
      std::set<Move> own(moves.begin(), moves.end());
      for (Move m : moves)
        ASSERT_EQ(valid_move(game_search.position, ply, wtm, m), 1) << p.fen << " " << move_text(m);
      for (Move m : pool) {
        int expected = own.count(m) ? 1 : 0;
        ASSERT_EQ(valid_move(game_search.position, ply, wtm, m), expected)
            << p.fen << " " << move_text(m);
        accepted += expected;
      }
    });
  }
  EXPECT_GT(accepted, 10000);
}

TEST_F(Selection, RecordGoodMoveUpdatesHistoryAndKillers) {
  const Move a = make_move_word(G1, F3, KNIGHT), b = make_move_word(E2, E4, PAWN);
  const Move c = make_move_word(F1, C4, BISHOP);
  const int ply = 5;
  struct Step {
    Move move;
    Move killer1;
    int count1;
    Move killer2;
    int count2;
  } steps[] = {
      {a, 0, 0, a, 1},  // new move into slot 2
      {a, a, 2, 0, 0},  // slot 2 reaches 2 > 0: the slots exchange
      {b, a, 2, b, 1},  // new move replaces slot 2
      {b, a, 2, b, 2},  // 2 is not more than 2: no exchange
      {b, b, 3, a, 2},  // 3 > 2: exchange
      {c, b, 3, c, 1},  // replaces slot 2, slot 1 stays
      {b, b, 4, c, 1},  // hit on slot 1
  };
  int n = 0;
  for (const Step& s : steps) {
    record_good_move(game_search, s.move, ply, 120, 0);
    n++;
    EXPECT_EQ(game_search.killer_move1[ply], s.killer1) << "step " << n;
    EXPECT_EQ(game_search.killer_count1[ply], s.count1) << "step " << n;
    EXPECT_EQ(game_search.killer_move2[ply], s.killer2) << "step " << n;
    EXPECT_EQ(game_search.killer_count2[ply], s.count2) << "step " << n;
  }
  // Depth 120 adds 120 * 120 = 14400 per call to Black's table: a twice,
  // b four times, c once.
  EXPECT_EQ(game_search.history_black[a & 0xfff], 2 * 14400);
  EXPECT_EQ(game_search.history_black[b & 0xfff], 4 * 14400);
  EXPECT_EQ(game_search.history_black[c & 0xfff], 14400);
  EXPECT_EQ(game_search.history_white[a & 0xfff], 0);
  EXPECT_EQ(game_search.killer_move1[ply + 1], 0u);
  EXPECT_EQ(game_search.killer_move2[ply - 1], 0u);

  // One ply: 60 * 60 = 3600 to White's table.
  record_good_move(game_search, a, 2, 60, 1);
  EXPECT_EQ(game_search.history_white[a & 0xfff], 3600);
}

TEST_F(Selection, CapturesAndPromotionsNeverEnterHistoryOrKillers) {
  const Move moves[] = {make_move_word(D1, D5, QUEEN, ROOK), make_move_word(A7, A8, PAWN, 0, QUEEN),
                        make_move_word(B7, A8, PAWN, ROOK, KNIGHT),
                        make_move_word(E5, D6, PAWN, PAWN)};
  for (Move m : moves) {
    for (int i = 0; i < 3; i++) record_good_move(game_search, m, 3, 600, 1);
    EXPECT_EQ(game_search.history_white[m & 0xfff], 0) << move_text(m);
  }
  EXPECT_EQ(game_search.killer_move1[3], 0u);
  EXPECT_EQ(game_search.killer_move2[3], 0u);
  EXPECT_EQ(game_search.killer_count2[3], 0);
}

TEST_F(Selection, HistoryStopsAtTheLargestCounter) {
  const Move m = make_move_word(G1, F3, KNIGHT);
  game_search.history_white[m & 0xfff] = INT_MAX - 100;
  record_good_move(game_search, m, 2, 60, 1);
  EXPECT_EQ(game_search.history_white[m & 0xfff], INT_MAX);
}

TEST_F(Selection, AgingDividesHistoryBy256AndClearsKillerCounts) {
  // 10800 / 256 = 42.2 -> 42; 255 -> 0; 256 -> 1; INT_MAX -> 8388607.
  game_search.history_white[1] = 10800;
  game_search.history_white[4095] = 255;
  game_search.history_black[0] = 256;
  game_search.history_black[77] = INT_MAX;
  game_search.killer_move1[4] = make_move_word(G1, F3, KNIGHT);
  game_search.killer_count1[4] = 9;
  game_search.killer_count2[4] = 3;
  game_search.killer_count1[63] = 1;
  age_history(game_search);
  EXPECT_EQ(game_search.history_white[1], 42);
  EXPECT_EQ(game_search.history_white[4095], 0);
  EXPECT_EQ(game_search.history_black[0], 1);
  EXPECT_EQ(game_search.history_black[77], 8388607);
  EXPECT_EQ(game_search.killer_count1[4], 0);
  EXPECT_EQ(game_search.killer_count2[4], 0);
  EXPECT_EQ(game_search.killer_count1[63], 0);
  EXPECT_EQ(game_search.killer_move1[4], make_move_word(G1, F3, KNIGHT));
}

namespace {

// A root list of the given moves at the start of move_list.
void set_root_list(const std::vector<Move>& moves) {
  game_search.move_list_end[0] = game_search.move_list;
  std::copy(moves.begin(), moves.end(), game_search.move_list);
  game_search.move_list_end[1] = game_search.move_list + moves.size();
}

struct RootPick {
  int code;
  Move move;
  int index;
  bool operator==(const RootPick& o) const {
    return code == o.code && move == o.move && index == o.index;
  }
};

std::ostream& operator<<(std::ostream& out, const RootPick& r) {
  return out << "(" << r.code << " " << move_text(r.move) << " @" << r.index << ")";
}

std::vector<RootPick> drain_root(int wtm) {
  std::vector<RootPick> out;
  for (int i = 0; i < 300; i++) {
    int code = next_root_move(game_search, wtm);
    if (code == 0) break;
    out.push_back({code, game_search.current_move[1], game_search.root_move_index});
  }
  return out;
}

const Move kE4 = make_move_word(E2, E4, PAWN);
const Move kD4 = make_move_word(D2, D4, PAWN);
const Move kNf3 = make_move_word(G1, F3, KNIGHT);
const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

}  // namespace

TEST_F(Selection, RootMovesInListOrder) {
  int wtm = setup_fen_at_ply_1(kStart);
  set_root_list({kE4, kD4, kNf3});
  game_search.root_alpha = 0;
  game_search.root_value = 30;  // the first move raised alpha
  std::vector<RootPick> expected = {{11, kE4, 0}, {11, kD4, 1}, {11, kNf3, 2}};
  EXPECT_EQ(drain_root(wtm), expected);
  EXPECT_EQ(game_search.abort_search, 0);
}

TEST_F(Selection, RootFirstMoveFailingLowEndsThePass) {
  int wtm = setup_fen_at_ply_1(kStart);
  set_root_list({kE4, kD4, kNf3});
  game_search.root_alpha = game_search.root_value = -50;
  EXPECT_EQ(drain_root(wtm), (std::vector<RootPick>{{11, kE4, 0}}));

  // After a fail high the pass goes on.
  std::memset(game_search.root_move_searched, 0, sizeof game_search.root_move_searched);
  game_search.root_failed_high = 1;
  EXPECT_EQ(drain_root(wtm).size(), 3u);
}

TEST_F(Selection, RootSearchOnlyMove) {
  int wtm = setup_fen_at_ply_1(kStart);
  set_root_list({kE4, kD4, kNf3});
  game_search.root_alpha = game_search.root_value = -50;  // would stop after a lone first move

  search_settings.search_only_move = int(kNf3);
  EXPECT_EQ(drain_root(wtm), (std::vector<RootPick>{{11, kNf3, 2}}));
  EXPECT_EQ(game_search.root_move_searched[0] + game_search.root_move_searched[1] +
                game_search.root_move_searched[2],
            3);

  std::memset(game_search.root_move_searched, 0, sizeof game_search.root_move_searched);
  game_search.root_value = 10;
  search_settings.search_only_move = -int(kD4);
  EXPECT_EQ(drain_root(wtm), (std::vector<RootPick>{{11, kE4, 0}, {11, kNf3, 2}}));
}

// The moves of the lines already found are passed over wherever they stand,
// together with the only-move setting; the first move left is the one whose
// lone fail low ends the pass.
TEST_F(Selection, RootPassesOverExcludedMoves) {
  const Move kC4 = make_move_word(C2, C4, PAWN);
  int wtm = setup_fen_at_ply_1(kStart);
  set_root_list({kE4, kD4, kNf3, kC4});
  game_search.excluded_root_moves[0] = kNf3;
  game_search.excluded_root_moves[1] = kE4;
  game_search.excluded_root_move_count = 2;
  game_search.root_alpha = 0;
  game_search.root_value = 30;
  EXPECT_EQ(drain_root(wtm), (std::vector<RootPick>{{11, kD4, 1}, {11, kC4, 3}}));

  std::memset(game_search.root_move_searched, 0, sizeof game_search.root_move_searched);
  search_settings.search_only_move = -int(kC4);
  EXPECT_EQ(drain_root(wtm), (std::vector<RootPick>{{11, kD4, 1}}));
  search_settings.search_only_move = 0;

  std::memset(game_search.root_move_searched, 0, sizeof game_search.root_move_searched);
  game_search.root_value = game_search.root_alpha;
  EXPECT_EQ(drain_root(wtm), (std::vector<RootPick>{{11, kD4, 1}}));

  // With none excluded every move is handed out again.
  std::memset(game_search.root_move_searched, 0, sizeof game_search.root_move_searched);
  game_search.excluded_root_move_count = 0;
  game_search.root_value = 30;
  EXPECT_EQ(drain_root(wtm).size(), 4u);
}

TEST_F(Selection, RootWithOneMoveIsSearchedOnlyWhilePonderingOrAnnotating) {
  int wtm = setup_fen_at_ply_1(kStart);
  set_root_list({kE4});
  EXPECT_EQ(next_root_move(game_search, wtm), 0);
  EXPECT_EQ(game_search.abort_search, 1);

  game_search.abort_search = 0;
  modes.annotate_mode = 1;
  EXPECT_EQ(drain_root(wtm), (std::vector<RootPick>{{11, kE4, 0}}));
  modes.annotate_mode = 0;

  std::memset(game_search.root_move_searched, 0, sizeof game_search.root_move_searched);
  modes.pondering = 1;
  EXPECT_EQ(drain_root(wtm), (std::vector<RootPick>{{11, kE4, 0}}));
  EXPECT_EQ(game_search.abort_search, 0);
  modes.pondering = 0;
}

TEST_F(Selection, RootStopsOnATimeAbort) {
  int wtm = setup_fen_at_ply_1(kStart);
  set_root_list({kE4, kD4});
  game_search.time_abort = 1;
  EXPECT_EQ(next_root_move(game_search, wtm), 0);
  EXPECT_EQ(game_search.abort_search, 1);
  EXPECT_EQ(game_search.root_move_searched[0], 0);
}

TEST_F(Selection, RootProgressLine) {
  int wtm = setup_fen_at_ply_1(kStart);
  set_root_list({kE4, kD4, kNf3});
  game_search.root_value = 30;
  game_search.iteration_depth = 3;
  search_settings.search_depth = 10;  // a depth-limited search is never stopped by the clock
  game_search.nodes_searched = uint64_t(search_settings.noise_level) + 1;
  // 6100 hundredths (up to 6199 on a slow machine) show as 1:01.
  game_search.start_time = read_clock() - 6100;
  testing::internal::CaptureStdout();
  next_root_move(game_search, wtm);
  testing::internal::GetCapturedStdout();
  testing::internal::CaptureStdout();
  next_root_move(game_search, wtm);
  // 15 blanks, "%2i" depth, 3 blanks, time, blank, "%7s" of 2/3, 3 blanks,
  // then " d4" and 6 blanks and a carriage return.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "               "
            " 3"
            "   "
            "1:01"
            " "
            "    2/3"
            "   "
            " d4"
            "      \r");

  verbosity = 8;
  testing::internal::CaptureStdout();
  next_root_move(game_search, wtm);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}
