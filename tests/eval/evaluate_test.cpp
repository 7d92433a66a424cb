// The evaluation driver: draw knowledge, the positions without pawns, the
// lazy exits, the opposite-bishop damping, the game phase and the pawn
// tables of pre_evaluate, and the draw value with its contempt.
#include "eval/evaluate.h"

#include <gtest/gtest.h>

#include <string>

#include "core/position.h"
#include "eval/draw_score.h"
#include "eval/eval_state.h"
#include "support/clean_state.h"
#include "support/position_setup.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;
using Evaluate = CleanState;

// A position set up as the setboard command does: the middle game, with
// ply 1 holding the game position's status. Returns the side to move.
int setup_fen(const char* fen) {
  const int wtm = test_position::setup_fen(fen);
  reset_evaluation_for_new_position(evaluation);
  position.position_status[1] = position.position_status[0];
  return wtm;
}

// White-relative value of evaluate with a wide window.
int white_score(int wtm) {
  const int v = evaluate(position, evaluation, 1, wtm, -999999, 999999);
  return wtm ? v : -v;
}

// Dark squares have rank + file even (a1 is dark).
TEST_F(Evaluate, DrawRecognizer) {
  struct Case {
    const char* fen;
    int expected;
  };
  const Case cases[] = {
      {"1k6/8/8/8/8/8/P7/KB6 w - -", 0},    // b1 light covers a8: no knowledge
      {"1k6/8/8/8/8/8/P7/K1B5 w - -", 1},   // c1 dark, a8 light; king b8 ahead, next file
      {"6k1/8/8/8/8/8/7P/7K w - -", 1},     // no pieces, king g8 ahead of the h-pawn
      {"8/8/8/8/8/8/k6P/7K w - -", 0},      // king a2 is seven files away
      {"k7/8/8/8/8/8/P6P/7K w - -", 0},     // pawns on both rook files
      {"k7/8/8/8/8/8/PN6/7K w - -", 0},     // a knight beside the pawn
      {"k7/p7/8/8/8/8/P7/K7 w - -", 1},     // the a-pawn against a8 decides first
      {"7k/p7/8/8/8/8/8/1K6 b - -", 1},     // Black's a-pawn, White king b1 ahead
      {"7k/p7/8/8/8/8/8/1K4b1 b - -", 0},   // g1 dark covers a1: no knowledge
      {"7k/p7/8/8/8/8/8/1K3b2 b - -", 1},   // f1 light, a1 dark: the king holds
      {"k7/8/8/8/8/8/8/KNN5 w - -", 1},     // two knights and no pawns at all
      {"kn6/p7/8/8/8/8/8/KB6 w - -", -1},   // White has no pawn
      {"kb6/8/8/8/8/8/P7/K1N5 w - -", -2},  // Black has no pawn
      {"kb6/p7/8/8/8/8/1P6/K1N5 w - -", 0},
  };
  for (const Case& c : cases) {
    setup_fen(c.fen);
    EXPECT_EQ(recognize_draw(position), c.expected) << c.fen;
  }
}

// A recognized draw is the draw value at once: the program's own value when
// it is to move (the middle game after set-up gives -333), negated for the
// opponent.
TEST_F(Evaluate, RecognizedDrawIsTheDrawValue) {
  const int wtm = setup_fen("1k6/8/8/8/8/8/P7/K1B5 w - -");
  evaluation.root_wtm = 1;
  EXPECT_EQ(evaluate(position, evaluation, 1, wtm, -999999, 999999), -333);
  evaluation.root_wtm = 0;
  EXPECT_EQ(evaluate(position, evaluation, 1, wtm, -999999, 999999), 333);
  // King, rook and pawn against king and bishop: White's weight 5 keeps the
  // recognizer out, so the score is far from a draw value.
  setup_fen("2k5/8/8/8/8/8/P2b4/KR6 w - -");
  EXPECT_GT(white_score(1), 1000);
}

TEST_F(Evaluate, PositionsWithoutPawns) {
  struct Case {
    const char* fen;
    int expected;
  };
  const Case cases[] = {
      {"8/8/8/8/8/8/8/KBN4k w - -", 2000},    // light bishop, king in the light corner h1
      {"8/8/8/8/8/8/8/K1BN3k w - -", -2000},  // dark bishop: h1 is the wrong corner
      {"7k/8/8/8/8/8/8/KBN5 w - -", -2000},   // light bishop, king on dark h8
      {"K7/8/8/8/8/8/8/kbn5 b - -", -2000},   // Black's light bishop, White king a8
      {"7k/8/8/8/8/8/8/KR6 w - -", 2800},     // lone king in the corner
      {"8/8/8/3k4/8/8/8/KR6 w - -", 0},       // lone king on d5, the centre
      {"K7/8/8/8/8/8/8/kr6 b - -", -2800},   {"8/8/8/8/8/8/8/KR3r1k w - -", 0},  // material level
  };
  for (const Case& c : cases) {
    setup_fen(c.fen);
    EXPECT_EQ(evaluate_no_pawns(position), c.expected) << c.fen;
  }
}

// The lazy exits return exactly the bound they fail: a queen ahead is far
// beyond a window of one tenth of a pawn.
TEST_F(Evaluate, LazyExitReturnsExactlyTheBound) {
  setup_fen("4k3/8/8/8/8/8/8/Q3K3 w - -");
  EXPECT_EQ(evaluate(position, evaluation, 1, 1, -100, 100), 100);
  EXPECT_EQ(evaluate(position, evaluation, 1, 0, -100, 100), -100);
  EXPECT_EQ(evaluate(position, evaluation, 1, 1, 50000, 60000), 50000);
  EXPECT_EQ(evaluate(position, evaluation, 1, 0, -60000, -50000), -50000);
}

// With one bishop each on squares of different colours the sum is halved
// by an arithmetic shift: -1001 becomes -501 and 1001 becomes 500. The sum
// before halving is found by shifting the material by one and watching
// which way the halved result moves.
TEST_F(Evaluate, OppositeBishopsHalveWithAnArithmeticShift) {
  setup_fen("4k3/3pb3/8/8/8/8/3PB3/4K3 w - -");  // bishops e2 light, e7 dark
  const int material = position.material_evaluation;
  auto halved_with = [&](int delta) {
    position.material_evaluation = material + delta;
    return white_score(1);
  };
  const int e0 = halved_with(0), e1 = halved_with(1);
  ASSERT_LE(e1 - e0, 1);
  const int sum = 2 * e0 + (e1 - e0);
  EXPECT_EQ(halved_with(-1001 - sum), -501);
  EXPECT_EQ(halved_with(1001 - sum), 500);
  EXPECT_EQ(halved_with(-1000 - sum), -500);
  position.material_evaluation = material;
}

TEST_F(Evaluate, PawnTablesOfThePhases) {
  // A new game's opening: e4 is worth 20, g4 -100; Black mirrored.
  reset_evaluation_for_new_game(evaluation);
  initial_position_fen.clear();
  set_initial_position(position.position_status[0]);
  position.position_status[1] = position.position_status[0];
  pre_evaluate(position, evaluation, 1);
  EXPECT_EQ(evaluation.opening, 1);
  EXPECT_EQ(evaluation.pawn_pst_w[E4], 20);
  EXPECT_EQ(evaluation.pawn_pst_w[G4], -100);
  EXPECT_EQ(evaluation.pawn_pst_w[E2], 0);
  EXPECT_EQ(evaluation.pawn_pst_b[E5], 20);
  EXPECT_EQ(evaluation.pawn_pst_b[G5], -100);
  EXPECT_EQ(evaluation.pawn_pst_b[E7], 0);

  // Middle game with the kings on opposite wings and no castling rights:
  // White storms the a- to c-files, Black the f- to h-files, 15 a rank.
  setup_fen("2kqr3/8/8/8/8/8/8/3QR1K1 w - -");
  position.position_status[1] = position.position_status[0];
  pre_evaluate(position, evaluation, 1);
  EXPECT_EQ(evaluation.middle_game, 1);
  EXPECT_EQ(evaluation.pawn_pst_w[A4], 30);
  EXPECT_EQ(evaluation.pawn_pst_w[E4], 20);
  EXPECT_EQ(evaluation.pawn_pst_w[G4], -20);
  EXPECT_EQ(evaluation.pawn_pst_b[G5], 30);
  EXPECT_EQ(evaluation.pawn_pst_b[B5], -20);

  // End game: every file weighs 10.
  setup_fen("2k5/8/8/8/8/8/8/6K1 w - -");
  position.position_status[1] = position.position_status[0];
  pre_evaluate(position, evaluation, 1);
  EXPECT_EQ(evaluation.end_game, 1);
  EXPECT_EQ(evaluation.pawn_pst_w[A4], 20);
  EXPECT_EQ(evaluation.pawn_pst_b[H3], 40);
}

TEST_F(Evaluate, PhaseMovesForwardWithItsMessages) {
  reset_evaluation_for_new_game(evaluation);
  initial_position_fen.clear();
  set_initial_position(position.position_status[0]);
  position.position_status[1] = position.position_status[0];
  CaptureStdout();
  set_game_phase(position, evaluation);
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_EQ(evaluation.opening, 1);
  evaluation.move_number = 26;
  CaptureStdout();
  set_game_phase(position, evaluation);
  EXPECT_EQ(GetCapturedStdout(), "middle-game phase\n");
  EXPECT_EQ(evaluation.middle_game, 1);
  setup_fen("2k5/8/8/8/8/8/8/6K1 w - -");
  CaptureStdout();
  set_game_phase(position, evaluation);
  EXPECT_EQ(GetCapturedStdout(), "end-game phase\n");
  EXPECT_EQ(evaluation.end_game, 1);
  EXPECT_EQ(evaluation.opening + evaluation.middle_game, 0);

  // Unreported, the flags move the same way and nothing is printed; the
  // tuner's evaluation reports nothing either.
  reset_evaluation_for_new_game(evaluation);
  set_initial_position(position.position_status[0]);
  position.position_status[1] = position.position_status[0];
  evaluation.move_number = 26;
  CaptureStdout();
  set_game_phase(position, evaluation, false);
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_EQ(evaluation.middle_game, 1);
  setup_fen("2k5/8/8/8/8/8/8/6K1 w - -");
  CaptureStdout();
  evaluate_for_tuning(position, evaluation, 1, 40);
  EXPECT_EQ(GetCapturedStdout(), "");
  EXPECT_EQ(evaluation.end_game, 1);

  // Without castling rights and with the minor pieces off their squares the
  // opening ends before move 26.
  reset_evaluation_for_new_game(evaluation);
  evaluation.move_number = 10;
  setup_fen("rnbqkbnr/pppppppp/8/8/8/2N2N2/PPPPBPPP/R1BQK2R w kq -");
  reset_evaluation_for_new_game(evaluation);
  position.position_status[1] = position.position_status[0];
  evaluation.root_wtm = 1;
  set_game_phase(position, evaluation);
  EXPECT_EQ(evaluation.opening, 1);  // c1 still holds a bishop
  setup_fen("rnbqkbnr/pppppppp/8/8/8/2NBBN2/PPPP1PPP/R2QK2R w kq -");
  reset_evaluation_for_new_game(evaluation);
  position.position_status[1] = position.position_status[0];
  set_game_phase(position, evaluation);
  EXPECT_EQ(evaluation.middle_game, 1);
}

// The stored values are on another basis once for each change of side or
// phase; the same search set-up again changes nothing.
TEST_F(Evaluate, PreEvaluateReportsAChangeOfBasis) {
  setup_fen("2kqr3/8/8/8/8/8/8/3QR1K1 w - -");
  position.position_status[1] = position.position_status[0];
  EXPECT_EQ(pre_evaluate(position, evaluation, 1), 1);  // the first call
  EXPECT_EQ(pre_evaluate(position, evaluation, 1), 0);
  EXPECT_EQ(pre_evaluate(position, evaluation, 0), 1);  // the other side
  EXPECT_EQ(pre_evaluate(position, evaluation, 0), 0);
}

TEST_F(Evaluate, DrawScoreContempt) {
  struct Case {
    int plain, phase;  // phase 1 opening, 2 middle game, 3 end game
    int increment, opponent_clock, tournament;
    int expected;
  };
  const Case cases[] = {
      {1, 1, 0, 100, 0, 50},          // plain: the default itself
      {0, 1, 0, 90000, 0, 50 - 666},  // plenty of time: the phase value
      {0, 2, 0, 90000, 0, 50 - 333},  {0, 3, 0, 90000, 0, 50},
      {0, 1, 0, 2999, 0, 50 - 1000},  // under 30 seconds
      {0, 1, 0, 3000, 0, 50 - 500},   // under 60 seconds
      {0, 3, 0, 5999, 0, 50 - 500},   {0, 1, 0, 6000, 0, 50 - 666},
      {0, 1, 201, 100, 0, 50 - 666},                                // an increment over two seconds
      {0, 1, 200, 100, 0, 50 - 1000}, {0, 2, 0, 100, 1, 50 - 333},  // tournament mode
  };
  evaluation.default_draw_score = 50;
  for (const Case& c : cases) {
    evaluation.plain_draw_score = c.plain;
    evaluation.opening = c.phase == 1;
    evaluation.middle_game = c.phase == 2;
    evaluation.end_game = c.phase == 3;
    evaluation.clock = {c.increment, c.opponent_clock, c.tournament, 1};
    EXPECT_EQ(draw_score(evaluation), c.expected) << c.phase << " " << c.opponent_clock;
  }
  // No clock: the clocks count as plentiful.
  evaluation.clock = {0, 100, 0, 0};
  evaluation.plain_draw_score = 0;
  evaluation.middle_game = 0;
  EXPECT_EQ(draw_score(evaluation), 50);
}

TEST_F(Evaluate, DrawIsLikely) {
  struct Case {
    const char* fen;
    bool value_is_draw;
    int expected;
  };
  const Case cases[] = {
      {"k7/8/8/8/8/8/8/KR5r w - -", true, 1},   // equal weights
      {"k7/8/8/8/8/8/8/KR5r w - -", false, 0},  // not scored as a draw
      {"k7/8/8/8/8/8/8/KN5b w - -", true, 1},   // 2 and 3, both at most 4
      {"k7/8/8/8/8/8/8/KR5b w - -", true, 0},   // 5 against 3
      {"k7/p7/8/8/8/8/8/KR5r w - -", true, 0},  // a pawn
  };
  for (const Case& c : cases) {
    setup_fen(c.fen);
    const int value = c.value_is_draw ? draw_score(evaluation) : draw_score(evaluation) + 1;
    EXPECT_EQ(draw_is_likely(position, evaluation, value), c.expected) << c.fen;
  }
}

}  // namespace

namespace {

// A position without pawns empties the passed-file masks; the next position
// with the structure evaluated before it must not reuse the emptied masks.
TEST_F(Evaluate, PawnResultsAreNotReusedAfterAPawnlessPosition) {
  setup_fen("7k/P7/8/8/8/8/8/K7 w - -");
  const int before = white_score(1);
  setup_fen("7k/8/8/8/8/8/8/KQ6 b - -");
  white_score(0);
  setup_fen("7k/P7/8/8/8/8/8/K7 w - -");
  EXPECT_EQ(white_score(1), before);
}

}  // namespace

namespace {

// The last pawn result belongs to the root side it was computed for (the
// blocked-pawn term depends on it): after the search changes sides the
// position evaluates as with a record that never saw the other side.
TEST(EvaluationRecord, AChangeOfRootSideDropsTheLastPawnResult) {
  const Position p = test_position::position_of("4k3/8/8/2p1p3/2P1P3/3P4/8/4K3 w - - 0 1");
  auto evaluate_for = [&](Evaluation& e, int root_wtm) {
    e.root_wtm = root_wtm;
    pre_evaluate(p, e, root_wtm);
    return evaluate(p, e, 1, 1, -99999, 99999);
  };
  Evaluation e;
  const int for_white = evaluate_for(e, 1);
  const int for_black = evaluate_for(e, 0);
  Evaluation fresh;
  EXPECT_EQ(for_black, evaluate_for(fresh, 0));
  // The blocked-pawn penalties of the two sides differ (525 against White,
  // 350 against Black), so the two values must differ by their sum.
  EXPECT_EQ(for_black - for_white, 525 + 350);
}

}  // namespace
