// The root move list: only legal moves, scored by the evaluation less the
// pieces left en prise, the previous best move first, under-promotions
// penalised, the easy-move rule; hanging_value on small exchanges.
#include "search/root_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "eval/evaluate.h"
#include "search/search_state.h"
#include "support/clean_state.h"
#include "support/test_position.h"

using namespace test_position;

namespace {

class RootList : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    reset_root_moves();
  }
  void TearDown() override {
    reset_root_moves();
    CleanState::TearDown();
  }
};

int setup(const char* fen) {
  int wtm = setup_fen_at_ply_1(fen);
  pre_evaluate(position, evaluation, wtm);
  return wtm;
}

std::vector<Move> root_list() {
  return {game_search.move_list_end[0], game_search.move_list_end[1]};
}

// The evaluation after move from the mover's side, the first term of a root
// score; the tests add the hand-computed terms.
int evaluation_after(Move m, int wtm) {
  make_move(position, 1, m, wtm);
  game_search.current_move[1] = m;
  int v = -evaluate(position, evaluation, 2, 1 - wtm, -99999, 99999);
  unmake_move(position, 1, m, wtm);
  return v;
}

int index_of(Move m) {
  std::vector<Move> list = root_list();
  auto it = std::find(list.begin(), list.end(), m);
  return it == list.end() ? -1 : int(it - list.begin());
}

}  // namespace

TEST_F(RootList, HoldsExactlyTheLegalMovesSortedByScore) {
  std::vector<std::string> fens;
  for (const ReferencePosition& p : reference_positions()) fens.push_back(p.fen);
  fens.push_back("4k3/8/8/8/8/5N2/3q4/4K3 w - - 0 1");     // in check
  fens.push_back("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");  // castling
  fens.push_back("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");     // en passant
  fens.push_back("k3r3/8/8/8/7b/8/5N2/4K3 w - - 0 1");     // pinned knight
  for (const std::string& fen : fens) {
    int wtm = setup(fen.c_str());
    generate_root_moves(game_search, wtm);
    std::vector<Move> list = root_list();
    EXPECT_EQ(sorted(list), sorted(legal_moves(1, wtm))) << fen;
    for (size_t i = 1; i < list.size(); i++)
      EXPECT_GE(game_search.sort_value[i - 1], game_search.sort_value[i]) << fen;
  }
}

TEST_F(RootList, SinglePseudoLegalMoveIsKeptWithoutATest) {
  // White Ka1 Bb1 Pa2 Pc2 against Pa3 Pc3: the pawns and the bishop are
  // blocked, so Kb2 is the only move generated, though both black pawns
  // cover b2.
  int wtm = setup("7k/8/8/8/8/p1p5/P1P5/KB6 w - - 0 1");
  game_search.easy_move = 1;
  generate_root_moves(game_search, wtm);
  EXPECT_EQ(root_list(), std::vector<Move>{make_move_word(A1, B2, KING)});
  EXPECT_EQ(game_search.easy_move, 0);
}

TEST_F(RootList, IllegalMovesAreRemoved) {
  // Ka1 against Rb2: Ka2 and Kb1 stay on the rook's lines, Kxb2 is legal.
  int wtm = setup("7k/8/8/8/8/8/1r6/K7 w - - 0 1");
  generate_root_moves(game_search, wtm);
  EXPECT_EQ(root_list(), std::vector<Move>{make_move_word(A1, B2, KING, ROOK)});
  EXPECT_EQ(game_search.easy_move, 0);  // no second move to compare with

  // Checkmate: nothing is left.
  wtm = setup("k7/8/8/8/8/8/5PPP/3r2K1 w - - 0 1");
  generate_root_moves(game_search, wtm);
  EXPECT_TRUE(root_list().empty());
}

TEST_F(RootList, PiecesLeftEnPriseAndThePreviousBestMove) {
  // White Ke1 Nf3 Pa2, Black Ke8 Pe5 Pa7. Only Nd4 leaves a piece en
  // prise: the pawn takes the knight and nothing recaptures, 3300. Every
  // other move scores its evaluation alone.
  const char* fen = "4k3/p7/8/4p3/8/5N2/P7/4K3 w - - 0 1";
  const Move nd4 = make_move_word(F3, D4, KNIGHT);
  for (int previous_best : {0, 1}) {
    int wtm = setup(fen);
    game_search.last_pv.moves[1] = previous_best ? nd4 : 0;
    generate_root_moves(game_search, wtm);
    std::vector<Move> list = root_list();
    ASSERT_EQ(list.size(), 14u);  // 7 knight moves (one capture), 5 king moves, 2 pawn moves
    for (size_t i = 0; i < list.size(); i++) {
      int expected = evaluation_after(list[i], wtm) - (list[i] == nd4 ? 3300 : 0);
      EXPECT_EQ(game_search.sort_value[i], expected) << move_text(list[i]);
    }
    int worst_other = 1 << 30;
    for (Move m : list)
      if (m != nd4) worst_other = std::min(worst_other, evaluation_after(m, wtm));
    ASSERT_LT(evaluation_after(nd4, wtm) - 3300, worst_other);
    // Sorted last on its score, first as the previous best move, and then
    // without the bonus.
    EXPECT_EQ(index_of(nd4), previous_best ? 0 : 13);
  }
}

TEST_F(RootList, UnderPromotionsCostHalfAPawn) {
  // White Ka1 Pa7 Ph2, Black Kh8 Ph7: no piece can be taken after any move.
  int wtm = setup("7k/P6p/8/8/8/8/7P/K7 w - - 0 1");
  generate_root_moves(game_search, wtm);
  std::vector<Move> list = root_list();
  ASSERT_EQ(list.size(), 9u);  // four promotions, two pawn and three king moves
  for (size_t i = 0; i < list.size(); i++) {
    int promote = promoted_piece(list[i]);
    int expected = evaluation_after(list[i], wtm) - (promote && promote != QUEEN ? 500 : 0);
    EXPECT_EQ(game_search.sort_value[i], expected) << move_text(list[i]);
  }
}

TEST_F(RootList, EasyMoveForAClearRecapture) {
  // White Kg1 Ra1 Pf2 Pg2 Ph2, Black Kg8 Pf7 Pg7 Ph7 and a bishop that has
  // just taken a knight on f3. After gxf3 nothing of White's can be won;
  // every other move scores at most its evaluation, with the bishop still
  // on the board.
  const char* fen = "6k1/5ppp/8/8/8/5b2/5PPP/R5K1 w - - 0 1";
  const Move gxf3 = make_move_word(G2, F3, PAWN, BISHOP);
  struct Case {
    const char* label;
    Move opponent_last;
    int easy;
  } cases[] = {
      {"bishop took on f3", make_move_word(B7, F3, BISHOP, KNIGHT), 1},
      {"no last move", 0, 0},
      {"a knight went to f3", make_move_word(E5, F3, KNIGHT), 0},
      {"the bishop went elsewhere", make_move_word(B7, E4, BISHOP), 0},
  };
  for (const Case& c : cases) {
    int wtm = setup(fen);
    int best = evaluation_after(gxf3, wtm);
    int others = -(1 << 30);
    for (Move m : legal_moves(1, wtm))
      if (m != gxf3) others = std::max(others, evaluation_after(m, wtm));
    ASSERT_GE(best, 1000);           // not easy by the score alone
    ASSERT_GT(best, others + 2000);  // more than two pawns better
    game_search.opponent_last_move = c.opponent_last;
    generate_root_moves(game_search, wtm);
    EXPECT_EQ(root_list()[0], gxf3) << c.label;
    EXPECT_EQ(game_search.easy_move, c.easy) << c.label;
  }
}

TEST_F(RootList, EasyMoveForAClearQuietMoveBelowAPawn) {
  // White Ke1 Nc3 in check from Re8, the knight pinned by Ba5. Kd1, Kf1 and
  // Kf2 leave the knight to the bishop (3300); after Kd2 the king
  // recaptures: g[0] = 3300, g[1] = 3300 - 3300 = 0, min 0, nothing is
  // subtracted.
  int wtm = setup("k3r3/8/8/b7/8/2N5/8/4K3 w - - 0 1");
  const Move kd2 = make_move_word(E1, D2, KING);
  const Move others[] = {make_move_word(E1, D1, KING), make_move_word(E1, F1, KING),
                         make_move_word(E1, F2, KING)};
  int best = evaluation_after(kd2, wtm);
  int second = -(1 << 30);
  for (Move m : others) second = std::max(second, evaluation_after(m, wtm) - 3300);
  ASSERT_LT(best, 1000);
  ASSERT_GT(best, second + 2000);
  generate_root_moves(game_search, wtm);
  ASSERT_EQ(root_list().size(), 4u);
  EXPECT_EQ(root_list()[0], kd2);
  EXPECT_EQ(game_search.sort_value[0], best);
  EXPECT_EQ(game_search.sort_value[1], second);
  EXPECT_EQ(game_search.easy_move, 1);
}

TEST_F(RootList, HangingValueOfSmallExchanges) {
  struct Case {
    const char* label;
    const char* fen;
    int square, side, expected;
  } cases[] = {
      // Pawn takes the undefended knight: 3300.
      {"knight attacked by a pawn", "4k3/8/8/4p3/3N4/8/8/4K3 w - - 0 1", D4, BLACK, 3300},
      // The knight does not attack e5.
      {"no attacker", "4k3/8/8/4p3/3N4/8/8/4K3 w - - 0 1", E5, WHITE, 0},
      // g[0] = 3300, cxd4: g[1] = 3300 - 5000 = -1700; min -> -1700.
      {"defended knight, rook attacks", "3rk3/8/8/8/3N4/2P5/8/4K3 w - - 0 1", D4, BLACK, -1700},
      // Rd7 takes 3300, cxd4 -1700, Rd8 (behind d7) takes the pawn -700;
      // White has nothing more. Back up: g[1] = max(-1700, -700) = -700,
      // g[0] = min(3300, -700) = -700.
      {"doubled rooks", "3rk3/3r4/8/8/3N4/2P5/8/4K3 w - - 0 1", D4, BLACK, -700},
      // Pawn before queen: exd4 3300, exd4 3300 - 1000 = 2300, Qxd4
      // 2300 + 1000 = 3300. g[1] = max(2300, 3300), g[0] = min(3300, 3300).
      // (Queen first would give -5200.)
      {"pawn goes first", "3qk3/8/8/4p3/3N4/4P3/8/4K3 w - - 0 1", D4, BLACK, 3300},
      // Bxg2 1000, Kxg2 1000 - 3300 = -2300.
      {"pawn defended by the king", "4k3/8/8/8/8/5b2/6P1/6K1 w - - 0 1", G2, BLACK, -2300},
      // With Qe4 behind the bishop: Qxg2 would win the king,
      // g[2] = -2300 + 400000 = 397700, so g[1] = 397700 and the king does
      // not recapture: g[0] = min(1000, 397700) = 1000.
      {"king may not recapture", "4k3/8/8/8/4q3/5b2/6P1/6K1 w - - 0 1", G2, BLACK, 1000},
      // White's view: Nxe5 wins the pawn 1000; Black recaptures nothing.
      {"pawn attacked by a knight", "4k3/8/8/4p3/8/5N2/8/4K3 w - - 0 1", E5, WHITE, 1000},
  };
  for (const Case& c : cases) {
    setup(c.fen);
    EXPECT_EQ(hanging_value(position, c.square, c.side), c.expected) << c.label;
  }
}

TEST_F(RootList, RestrictedToTheListedLegalMoves) {
  // White Ke1 Nf2 in check from Re8, the knight pinned by Bh4: the king
  // moves to d1, d2 or f1, and no knight move is legal.
  const char* fen = "k3r3/8/8/8/7b/8/5N2/4K3 w - - 0 1";
  const Move kd1 = make_move_word(E1, D1, KING);
  const Move kf1 = make_move_word(E1, F1, KING);
  const Move nd3 = make_move_word(F2, D3, KNIGHT);  // pinned: not legal
  const Move kd2 = make_move_word(E1, D2, KING);
  struct Case {
    const char* label;
    std::vector<Move> listed;
    std::vector<Move> kept;  // empty: every legal move
  } cases[] = {
      {"two king moves", {kf1, kd1}, {kd1, kf1}},
      {"a pinned knight's move is passed over", {nd3, kd2}, {kd2}},
      {"a move listed twice counts once", {kd1, kd1}, {kd1}},
      {"no legal move listed", {nd3}, {}},
      {"nothing listed", {}, {}},
  };
  int wtm = setup(fen);
  generate_root_moves(game_search, wtm);
  const std::vector<Move> all = root_list();
  const std::vector<int> scores(game_search.sort_value, game_search.sort_value + all.size());
  ASSERT_EQ(sorted(all), sorted(legal_moves(1, wtm)));
  for (const Case& c : cases) {
    wtm = setup(fen);
    restrict_root_moves(c.listed.data(), int(c.listed.size()));
    generate_root_moves(game_search, wtm);
    const std::vector<Move> list = root_list();
    if (c.kept.empty()) {
      EXPECT_EQ(list, all) << c.label;
      continue;
    }
    EXPECT_EQ(sorted(list), sorted(c.kept)) << c.label;
    // In the order of the whole list, with the same scores.
    size_t at = 0;
    for (size_t i = 0; i < list.size(); i++) {
      while (at < all.size() && all[at] != list[i]) at++;
      ASSERT_LT(at, all.size()) << c.label << ": " << move_text(list[i]) << " out of order";
      EXPECT_EQ(game_search.sort_value[i], scores[at]) << c.label;
    }
  }
  // The reset lifts the restriction.
  restrict_root_moves(&kd1, 1);
  reset_root_moves();
  wtm = setup(fen);
  generate_root_moves(game_search, wtm);
  EXPECT_EQ(root_list(), all);
}
