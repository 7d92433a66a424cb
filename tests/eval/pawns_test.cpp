// Pawn structure evaluation. Every expected value is worked out
// by hand from the rules; the comments give the terms. The pawn tables are
// zero unless a test fills them, and the program plays White (root_wtm 1)
// against a person (computer_opponent 0) unless a case says otherwise.
#include "eval/pawns.h"

#include <gtest/gtest.h>

#include <string>

#include "core/position.h"
#include "eval/eval_state.h"
#include "eval/pawn_hash.h"
#include "eval/pawn_test_support.h"
#include "support/clean_state.h"

using namespace pawn_test;
using test_position::setup_fen;

namespace {

class PawnStructure : public CleanState {};

// Sets up fen and evaluates its pawns afresh (the pawn table emptied first,
// as pre_evaluate does when the program's side changes).
int evaluate_fresh(const std::string& fen, int program_side = 1) {
  setup_fen(fen);
  evaluation.root_wtm = program_side;
  clear_pawn_hash();
  return evaluate_pawns(position, evaluation);
}

struct TermCase {
  const char* name;
  const char* fen;
  int score;
  int w_passed, b_passed, w_weak, b_weak;
};

void expect_terms(const TermCase& c) {
  SCOPED_TRACE(std::string(c.name) + ": " + c.fen);
  EXPECT_EQ(evaluate_fresh(c.fen), c.score);
  EXPECT_EQ(evaluation.pawn_score, c.score);
  EXPECT_EQ(evaluation.w_passed_files, c.w_passed);
  EXPECT_EQ(evaluation.b_passed_files, c.b_passed);
  EXPECT_EQ(evaluation.w_weak_files, c.w_weak);
  EXPECT_EQ(evaluation.b_weak_files, c.b_weak);
  EXPECT_EQ(evaluation.w_weak_count, __builtin_popcount(c.w_weak));
  EXPECT_EQ(evaluation.b_weak_count, __builtin_popcount(c.b_weak));
}

const char* const kLonePawnE2 = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1";

}  // namespace

TEST_F(PawnStructure, SingleWhitePawnOnE2) {
  // Isolated (iso_w 1: -100), passed on its rank 1 (+80), nothing in front.
  EXPECT_EQ(evaluate_fresh(kLonePawnE2), -20);
  EXPECT_EQ(evaluation.pawn_score, -20);
  EXPECT_EQ(evaluation.pawn_score_key, uint32_t(position.pawn_hash_key));
  EXPECT_EQ(evaluation.w_passed_files, 0x08);
  EXPECT_EQ(evaluation.w_weak_files, 0x08);
  EXPECT_EQ(evaluation.w_weak_count, 1);
  EXPECT_EQ(evaluation.b_passed_files, 0);
  EXPECT_EQ(evaluation.b_weak_files, 0);
  EXPECT_EQ(evaluation.b_weak_count, 0);

  // A table value of 37 on e2 is added as it stands.
  evaluation.pawn_pst_w[E2] = 37;
  EXPECT_EQ(evaluate_fresh(kLonePawnE2), 17);

  // The opening table of pre_evaluate gives e2 0 and e4 20 (two ranks up,
  // weight 10): 20 - 100 + passed_pawn_value[3] = 200.
  fill_pawn_tables(kOpeningWeights);
  EXPECT_EQ(evaluate_fresh(kLonePawnE2), -20);
  EXPECT_EQ(evaluate_fresh("4k3/8/8/8/4P3/8/8/4K3 w - - 0 1"), 120);
  EXPECT_EQ(evaluation.w_passed_files, 0x08);
  EXPECT_EQ(evaluation.w_weak_files, 0x08);
}

TEST_F(PawnStructure, PawnTablesOfBothColours) {
  // Black pawn on d5 alone in the middle game: pawn_pst_b[d5] = (6 - 4) * 10
  // = 20 is subtracted; isolated (+100 for White), passed on its rank 3
  // (-200).
  fill_pawn_tables(kMiddleGameWeights);
  EXPECT_EQ(evaluation.pawn_pst_b[D5], 20);
  EXPECT_EQ(evaluate_fresh("4k3/8/8/3p4/8/8/8/4K3 w - - 0 1"), -20 + 100 - 200);
  EXPECT_EQ(evaluation.b_passed_files, 0x10);
  EXPECT_EQ(evaluation.b_weak_files, 0x10);
  EXPECT_EQ(evaluation.b_weak_count, 1);
}

TEST_F(PawnStructure, DoubledPawns) {
  const TermCase cases[] = {
      // c2, c3 isolated and doubled: -50 twice, isolated_penalty[2] = 300,
      // both passed: 80 (rank 2) + 120 (rank 3).
      {"doubled isolated c-pawns", "4k3/8/8/8/8/2P5/2P5/4K3 w - - 0 1", -200, 0x20, 0, 0x20, 0},
      // c2, c3 doubled with d2 beside them: -100; all three passed and
      // supported: c2 80 + 10, c3 120 + 25, d2 80 + 10.
      {"doubled c-pawns with a neighbour", "4k3/8/8/8/8/2P5/2PP4/4K3 w - - 0 1", 225, 0x30, 0, 0,
       0},
      // Black f7, f6 isolated and doubled: +50 twice, +300, passed -80 and
      // -120.
      {"Black doubled isolated f-pawns", "4k3/5p2/5p2/8/8/8/8/4K3 w - - 0 1", 200, 0, 0x04, 0,
       0x04},
  };
  for (const TermCase& c : cases) expect_terms(c);
}

TEST_F(PawnStructure, PotentialPassedPawns) {
  const TermCase cases[] = {
      // e5 blocked by e6, f4 beside and behind it with no Black pawn on the
      // f- or g-file from rank 5 up: +500. f4 is backward (f5 attacked by e6,
      // not defended): -250. e6 isolated: +100.
      {"lever from f4", "4k3/8/4p3/4P3/5P2/8/8/4K3 w - - 0 1", 350, 0, 0, 0, 0},
      // The same from d4: +500, d4 backward -250, e6 isolated +100.
      {"lever from d4", "4k3/8/4p3/4P3/3P4/8/8/4K3 w - - 0 1", 350, 0, 0, 0, 0},
      // A Black pawn on g6 stops the lever: no +500; f4 backward with two
      // attackers on f5 (-300); e6 and g6 isolated (+300); g6 weak.
      {"lever stopped by g6", "4k3/8/4p1p1/4P3/5P2/8/8/4K3 w - - 0 1", 0, 0, 0, 0, 0x02},
      // g5 on e5's own rank stops it too: f4 backward (attacked by g5 where
      // it stands, -250); e6 and g5 isolated (+300).
      {"lever stopped by g5", "4k3/8/4p3/4P1p1/5P2/8/8/4K3 w - - 0 1", 50, 0, 0, 0, 0x02},
      // On rank 4 no potential passed pawn: f3 backward (-250), e5 isolated
      // (+100).
      {"too far back", "4k3/8/8/4p3/4P3/5P2/8/4K3 w - - 0 1", -150, 0, 0, 0, 0},
      // Black's lever: d4 blocked by d3, e5 behind it: -500; e5 backward
      // (e4 attacked by d3): +250; d3 isolated: -100.
      {"Black lever from e5", "4k3/8/8/4p3/3p4/3P4/8/4K3 w - - 0 1", -350, 0, 0, 0, 0},
  };
  for (const TermCase& c : cases) expect_terms(c);
}

TEST_F(PawnStructure, BackwardPawnsInTheScore) {
  const TermCase cases[] = {
      // d3 cannot advance: d4 attacked by c5 (surplus 1): -250. e4 passed
      // on rank 4 and supported by d3: 200 + 50. c5 isolated, weak: +100.
      {"surplus 1", "4k3/8/8/2p5/4P3/3P4/8/4K3 w - - 0 1", 100, 0x08, 0, 0, 0x20},
      // c5 and e5 both attack d4 (surplus 2): -300. c5 and e5 isolated: +300;
      // c5 weak, e5 has e4 in front of it.
      {"surplus 2", "4k3/8/8/2p1p3/4P3/3P4/8/4K3 w - - 0 1", 0, 0, 0, 0, 0x20},
      // d4 cannot advance (d5 attacked by e6) but c2 can come up to c3 to
      // defend it: not backward. c2 passed (80, not supported), e6 isolated
      // and weak (+100).
      {"neighbour comes up", "4k3/8/4p3/8/3P4/8/2P5/4K3 w - - 0 1", 180, 0x20, 0, 0, 0x08},
      // With b4 attacking c3 the neighbour cannot come up: d4 backward
      // (-250), and c2 backward too (c3 attacked): -250. b4 and e6 isolated
      // and weak: +300.
      {"neighbour held back", "4k3/8/4p3/8/1p1P4/8/2P5/4K3 w - - 0 1", -200, 0, 0, 0, 0x48},
  };
  for (const TermCase& c : cases) expect_terms(c);
}

TEST_F(PawnStructure, BackwardPawnFunction) {
  struct Case {
    const char* name;
    const char* fen;
    int square;
    int expected;
  } cases[] = {
      {"defended where it stands", "4k3/8/8/8/8/3P4/2P5/4K3 w - - 0 1", D3, 0},
      {"surplus 1 on the square ahead", "4k3/8/8/2p5/4P3/3P4/8/4K3 w - - 0 1", D3, 1},
      {"surplus 2 on the square ahead", "4k3/8/8/2p1p3/4P3/3P4/8/4K3 w - - 0 1", D3, 2},
      // c3 beside it defends d4: the pawn can step forward.
      {"steps forward safely", "4k3/8/8/8/8/2PP4/8/4K3 w - - 0 1", D3, 0},
      // Rank 2: d3 is neither attacked nor defended, d4 is defended by e3:
      // the double step is safe.
      {"double step from rank 2", "4k3/8/8/8/8/4P3/3P4/4K3 w - - 0 1", D2, 0},
      // With c5 and e5 on d4 the double step does not help: surplus 1 there.
      {"double step unsafe", "4k3/8/8/2p1p3/8/4P3/3P4/4K3 w - - 0 1", D2, 1},
      // d3 attacked by c4: no double step is considered, surplus 1 on d3.
      {"no double step past an attacked square", "4k3/8/8/8/2p5/4P3/3P4/4K3 w - - 0 1", D2, 1},
      {"neighbour comes up", "4k3/8/4p3/8/3P4/8/2P5/4K3 w - - 0 1", D4, 0},
      {"neighbour held back", "4k3/8/4p3/8/1p1P4/8/2P5/4K3 w - - 0 1", D4, 1},
      // Rank 5: e6 attacked by f7; d2, three ranks back, can reach d4 by
      // d3 and d4 unopposed: not backward.
      {"rank 5, far neighbour", "4k3/5p2/8/4P3/8/8/3P4/4K3 w - - 0 1", E5, 0},
      // With c5 covering d4 the far neighbour cannot arrive: backward.
      {"rank 5, far neighbour stopped", "4k3/5p2/8/2p1P3/8/8/3P4/4K3 w - - 0 1", E5, 1},
      // With c4 covering d3 the step stops at once: backward.
      {"rank 5, far neighbour blocked at once", "4k3/5p2/8/4P3/2p5/8/3P4/4K3 w - - 0 1", E5, 1},
      // d2 is held back at d3 by c4: the step stops there, f2 (which could
      // come up) is not looked at.
      {"rank 5, the first far neighbour ends the step", "4k3/5p2/8/4P3/2p5/8/3P1P2/4K3 w - - 0 1",
       E5, 1},
  };
  for (const auto& c : cases) {
    setup_fen(c.fen);
    EXPECT_EQ(backward_pawn(position, c.square, 1), c.expected) << c.name;
    // The colour-mirrored position gives the same for the Black pawn.
    setup_fen(mirror_fen(c.fen));
    EXPECT_EQ(backward_pawn(position, c.square ^ 56, 0), c.expected) << c.name << " (Black)";
  }
}

TEST_F(PawnStructure, PassedPawns) {
  const TermCase cases[] = {
      // e5 passed on rank 5 (320) supported by d4 a rank behind (100); d4
      // passed on rank 4 (200) supported by e5 a rank ahead (50).
      {"connected pair", "4k3/8/8/4P3/3P4/8/8/4K3 w - - 0 1", 670, 0x18, 0, 0, 0},
      // g6 and h6 side by side on rank 6: 480 + 200 each.
      {"pair on one rank", "4k3/8/6PP/8/8/8/8/4K3 w - - 0 1", 1360, 0x03, 0, 0, 0},
      // f7 stops e5 only: d4 passed and supported (250); f7 isolated and
      // weak (+100).
      {"one of a pair stopped", "4k3/5p2/8/4P3/3P4/8/8/4K3 w - - 0 1", 350, 0x10, 0, 0, 0x04},
      // A pawn behind does not stop a passed pawn: a5 and b4 both passed
      // (320 each way), both isolated and weak.
      {"passed pawns of both sides", "4k3/8/8/P7/1p6/8/8/4K3 w - - 0 1", 0, 0x80, 0x40, 0x80, 0x40},
      // c6 and c5 have passed each other: both passed (480 on rank 6, 200 on
      // Black's rank 4), both isolated, and both weak, as the enemy pawn
      // stands behind.
      {"passed each other", "4k3/8/2P5/2p5/8/8/8/4K3 w - - 0 1", 280, 0x20, 0x20, 0x20, 0x20},
  };
  for (const TermCase& c : cases) expect_terms(c);
}

TEST_F(PawnStructure, ShelterCounts) {
  struct Case {
    const char* name;
    const char* fen;
    int w_queenside, w_kingside, b_queenside, b_kingside;
  } cases[] = {
      // A wing without pawns: 5 + 5 open, 5 + 5 open, 3 + 2 open = 25.
      {"f-g-h pawns at home", "4k3/5ppp/8/8/8/8/5PPP/4K3 w - - 0 1", 25, 0, 25, 0},
      {"g6", "4k3/5p1p/6p1/8/8/8/5PPP/4K3 w - - 0 1", 25, 0, 25, 2},
      {"h6 (then f7 adds 0)", "4k3/5pp1/7p/8/8/8/5PPP/4K3 w - - 0 1", 25, 0, 25, 1},
      {"h5", "4k3/5pp1/8/7p/8/8/5PPP/4K3 w - - 0 1", 25, 0, 25, 3},
      {"h-pawn gone, h-file not open", "4k3/5pp1/8/8/8/8/5PPP/4K3 w - - 0 1", 25, 0, 25, 5},
      {"open h-file", "4k3/5pp1/8/8/8/8/5PP1/4K3 w - - 0 1", 25, 10, 25, 10},
      // White g5: 5 for White's g-file; 3 for Black's king side (storm).
      {"g-pawn on g5", "4k3/5ppp/8/6P1/8/8/5P1P/4K3 w - - 0 1", 25, 5, 25, 3},
      {"b3 for White", "4k3/ppp5/8/8/8/1P6/P1P5/4K3 w - - 0 1", 2, 25, 0, 25},
      // White a5: 4 for White's a-file; Black has no queen-side pawns:
      // 5 + 5 + 3 + 3 for the pawn on a5.
      {"a5", "4k3/8/8/P7/8/8/1PP5/4K3 w - - 0 1", 4, 25, 16, 25},
      // The only b-pawn on b3 adds 5, the same as no b-pawn; White: 5 + 5
      // + 3 with no file open.
      {"Black b-pawn on b3", "4k3/p1p5/8/8/8/1p6/8/4K3 w - - 0 1", 13, 25, 5, 25},
      // No b-pawn: 5 and 5 more for the open file.
      {"no b-pawn", "4k3/p1p5/8/8/8/8/8/4K3 w - - 0 1", 18, 25, 10, 25},
      // Count 0 after a and b: the c-file adds nothing itself, its being
      // open still adds 2.
      {"no c-pawn, a and b at home", "4k3/pp6/8/8/8/8/8/4K3 w - - 0 1", 15, 25, 2, 25},
      {"c5, a and b at home", "4k3/pp6/8/2p5/8/8/8/4K3 w - - 0 1", 13, 25, 0, 25},
      {"a6 then c5", "4k3/1p6/p7/2p5/8/8/8/4K3 w - - 0 1", 13, 25, 3, 25},
      // Black a4: 4 for Black's a-file, 3 for White's queen side (storm).
      {"Black a-pawn on a4", "4k3/1pp5/8/8/p7/8/8/4K3 w - - 0 1", 16, 25, 4, 25},
  };
  for (const auto& c : cases) {
    evaluate_fresh(c.fen);
    EXPECT_EQ(evaluation.w_queenside_defects, c.w_queenside) << c.name;
    EXPECT_EQ(evaluation.w_kingside_defects, c.w_kingside) << c.name;
    EXPECT_EQ(evaluation.b_queenside_defects, c.b_queenside) << c.name;
    EXPECT_EQ(evaluation.b_kingside_defects, c.b_kingside) << c.name;
  }
}

TEST_F(PawnStructure, BlockedPawns) {
  struct Case {
    const char* name;
    const char* fen;
    int count_white, count_black;  // blocked_pawn_count for each program side
    int score_white, score_black, score_computer;
  } cases[] = {
      // c5 and e5 stand in front of c4 and e4 and two files apart; only
      // White has a d-pawn. Without the term: d3 backward (d4 attacked
      // twice) -300, c5 and e5 isolated +300 = 0. Count 3 gives 525 against
      // White, count 2 gives 350 against Black.
      {"gap filled by White", "4k3/8/8/2p1p3/2P1P3/3P4/8/4K3 w - - 0 1", 3, 2, -525, 350, 0},
      // a5/a4 and h5/h4: two blocked pawns, no pair. All four isolated
      // (-300 + 300), count 2: 350.
      {"two apart", "4k3/8/8/p6p/P6P/8/8/4K3 w - - 0 1", 2, 2, -350, 350, 0},
      // d5/d4 and e5/e4: neighbours on one rank add nothing. No other term:
      // each pawn is defended from beside where it would step.
      {"side by side", "4k3/8/8/3pp3/3PP3/8/8/4K3 w - - 0 1", 2, 2, -350, 350, 0},
      // One blocked pawn: penalty 0. e4 and e5 isolated, e4 not weak.
      {"one", "4k3/8/8/4p3/4P3/8/8/4K3 w - - 0 1", 1, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    setup_fen(c.fen);
    EXPECT_EQ(blocked_pawn_count(position, 1), c.count_white);
    EXPECT_EQ(blocked_pawn_count(position, 0), c.count_black);
    EXPECT_EQ(evaluate_fresh(c.fen, 1), c.score_white);
    EXPECT_EQ(evaluate_fresh(c.fen, 0), c.score_black);
    evaluation.computer_opponent = 1;
    EXPECT_EQ(evaluate_fresh(c.fen, 1), c.score_computer);
    EXPECT_EQ(evaluate_fresh(c.fen, 0), c.score_computer);
    evaluation.computer_opponent = 0;
  }
}

// A term from a position and an evaluation record built for it alone, with
// its inputs (the root side, the opponent kind) and no pawn table: the
// blocked-pawn case "gap filled by White" above.
TEST_F(PawnStructure, ATermOfAPositionAndARecordOfItsOwn) {
  const Position p = test_position::position_of("4k3/8/8/2p1p3/2P1P3/3P4/8/4K3 w - - 0 1");
  struct Case {
    int root_wtm, computer_opponent, score;
  } cases[] = {{1, 0, -525}, {0, 0, 350}, {1, 1, 0}};
  for (const Case& c : cases) {
    Evaluation e;
    e.root_wtm = c.root_wtm;
    e.computer_opponent = c.computer_opponent;
    EXPECT_EQ(evaluate_pawns(p, e), c.score) << c.root_wtm << c.computer_opponent;
    EXPECT_EQ(e.pawn_score, c.score);
    EXPECT_EQ(e.pawn_results_valid, 1);
  }
}

TEST_F(PawnStructure, BlockedPawnCountBeyondTheTable) {
  // A fully interlocked chain: eight blocked Black pawns and six pairs on
  // ranks 5 and 6 with the gaps filled by either side: count 14.
  const char* fen = "4k3/8/1p1p1p1p/pPpPpPpP/P1P1P1P1/8/8/4K3 w - - 0 1";
  setup_fen(fen);
  EXPECT_EQ(blocked_pawn_count(position, 1), 14);
  EXPECT_EQ(blocked_pawn_count(position, 0), 14);
  // Counts of 10 or more take the largest penalty, that of count 8.
  EXPECT_EQ(blocked_pawn_penalty_for(9), 0);
  for (int n = 10; n <= 16; n++) EXPECT_EQ(blocked_pawn_penalty_for(n), 3150) << n;
  EXPECT_EQ(blocked_pawn_penalty_for(8), 3150);
  // The program's side pays it: 3150 off for White, 3150 on for Black.
  evaluation.computer_opponent = 1;
  const int without = evaluate_fresh(fen, 1);
  evaluation.computer_opponent = 0;
  EXPECT_EQ(evaluate_fresh(fen, 1), without - 3150);
  EXPECT_EQ(evaluate_fresh(fen, 0), without + 3150);
}

TEST_F(PawnStructure, BlackMirrorNegatesTheScore) {
  const char* const fens[] = {
      kLonePawnE2,
      "4k3/8/8/8/8/2P5/2P5/4K3 w - - 0 1",
      "4k3/8/8/8/8/2P5/2PP4/4K3 w - - 0 1",
      "4k3/8/4p3/4P3/5P2/8/8/4K3 w - - 0 1",
      "4k3/8/4p1p1/4P3/5P2/8/8/4K3 w - - 0 1",
      "4k3/8/4p3/4P1p1/5P2/8/8/4K3 w - - 0 1",
      "4k3/5p2/8/4P3/2p5/8/3P1P2/4K3 w - - 0 1",
      "4k3/8/8/8/2p5/4P3/3P4/4K3 w - - 0 1",
      "4k3/8/8/2p1p3/4P3/3P4/8/4K3 w - - 0 1",
      "4k3/8/4p3/8/1p1P4/8/2P5/4K3 w - - 0 1",
      "4k3/5p2/8/2p1P3/8/8/3P4/4K3 w - - 0 1",
      "4k3/8/8/P7/1p6/8/8/4K3 w - - 0 1",
      "4k3/8/2P5/2p5/8/8/8/4K3 w - - 0 1",
      "4k3/8/8/3pp3/3PP3/8/8/4K3 w - - 0 1",
      "4k3/5pp1/8/7p/8/8/5PPP/4K3 w - - 0 1",
      "4k3/p1p5/8/8/8/1p6/8/4K3 w - - 0 1",
      "4k3/8/8/2p1p3/2P1P3/3P4/8/4K3 w - - 0 1",
      "4k3/8/1p1p1p1p/pPpPpPpP/P1P1P1P1/8/8/4K3 w - - 0 1",
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 0 1",
      "8/5pk1/6p1/1p1P3p/1P2P2P/p5P1/P4K2/8 w - - 0 1",
  };
  for (const int* weights : {kMiddleGameWeights, kOpeningWeights, kEndGameWeights}) {
    fill_pawn_tables(weights);
    for (const char* fen : fens) {
      for (int side : {1, 0}) {
        SCOPED_TRACE(std::string(fen) + " program side " + std::to_string(side));
        const int score = evaluate_fresh(fen, side);
        const uint8_t wp = evaluation.w_passed_files, bp = evaluation.b_passed_files;
        const uint8_t ww = evaluation.w_weak_files, bw = evaluation.b_weak_files;
        const int wc = evaluation.w_weak_count, bc = evaluation.b_weak_count;
        const uint8_t wq = evaluation.w_queenside_defects, wk = evaluation.w_kingside_defects;
        const uint8_t bq = evaluation.b_queenside_defects, bk = evaluation.b_kingside_defects;
        EXPECT_EQ(evaluate_fresh(mirror_fen(fen), 1 - side), -score);
        EXPECT_EQ(evaluation.w_passed_files, bp);
        EXPECT_EQ(evaluation.b_passed_files, wp);
        EXPECT_EQ(evaluation.w_weak_files, bw);
        EXPECT_EQ(evaluation.b_weak_files, ww);
        EXPECT_EQ(evaluation.w_weak_count, bc);
        EXPECT_EQ(evaluation.b_weak_count, wc);
        EXPECT_EQ(evaluation.w_queenside_defects, bq);
        EXPECT_EQ(evaluation.w_kingside_defects, bk);
        EXPECT_EQ(evaluation.b_queenside_defects, wq);
        EXPECT_EQ(evaluation.b_kingside_defects, wk);
      }
    }
  }
}

TEST_F(PawnStructure, StartingPosition) {
  // All pawns at home: tables 0, nothing isolated, backward, doubled or
  // passed, shelters intact on both wings.
  fill_pawn_tables(kOpeningWeights);
  EXPECT_EQ(evaluate_fresh("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), 0);
  EXPECT_EQ(evaluation.w_passed_files | evaluation.b_passed_files | evaluation.w_weak_files |
                evaluation.b_weak_files,
            0);
  EXPECT_EQ(evaluation.w_queenside_defects + evaluation.w_kingside_defects +
                evaluation.b_queenside_defects + evaluation.b_kingside_defects,
            0);
}
