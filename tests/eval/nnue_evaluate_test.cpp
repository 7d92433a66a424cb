// The net in the evaluation driver: the modern style scores with the net in
// use inside the draw knowledge; the classic style, a record without net
// sums and a program without a net keep the hand-written terms.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/position.h"
#include "eval/draw_score.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"
#include "eval/nnue.h"
#include "eval/nnue_active.h"
#include "eval/nnue_stack.h"
#include "support/clean_state.h"
#include "support/position_setup.h"
#include "support/random_net.h"

namespace {

using NnueEvaluate = CleanState;

const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "4k3/4p3/8/8/8/8/4P3/4K3 b - -",  // no pieces, no draw knowledge
};

// The driver's score of the game position with a window of a pawn around
// 0, where the hand-written terms would take their lazy exits.
int driver_score(int modern, int wtm) {
  evaluation.modern = modern;
  reset_evaluation_for_new_position(evaluation);
  pre_evaluate(position, evaluation, wtm, false);
  return evaluate(position, evaluation, 1, wtm, -1000, 1000);
}

void use(const nnue::Net& net) {
  const std::vector<uint8_t> bytes = nnue::net_bytes(net);
  std::string why;
  ASSERT_TRUE(nnue::use_net_bytes(bytes.data(), bytes.size(), "test net", &why)) << why;
}

// The hand-written modern score: a record without net sums, as the tuner's
// fit evaluates.
int hand_written_score(int wtm) {
  nnue::AccumulatorStack* const sums = evaluation.accumulators;
  evaluation.accumulators = nullptr;
  const int v = driver_score(1, wtm);
  evaluation.accumulators = sums;
  return v;
}

TEST_F(NnueEvaluate, ModernScoresWithTheNetAndClassicWithout) {
  auto net = test_net::random_net(11, 64);
  for (const char* fen : kPositions) {
    const int wtm = test_position::setup_fen_at_ply_1(fen);
    nnue::use_default_net();
    const int classic = driver_score(0, wtm), modern = hand_written_score(wtm);
    // Without a default net the modern style is hand-written.
    if (!nnue::active_net()) {
      EXPECT_EQ(driver_score(1, wtm), modern) << fen;
    }
    use(*net);
    EXPECT_EQ(driver_score(1, wtm), nnue::evaluate_full(*net, position, wtm)) << fen;
    EXPECT_EQ(driver_score(0, wtm), classic) << fen;
    EXPECT_EQ(hand_written_score(wtm), modern) << fen;
  }
}

// A recognized draw is the draw value; a side that cannot win gets at most
// the draw value, whatever the net says.
TEST_F(NnueEvaluate, DrawKnowledgeBoundsTheNet) {
  struct Case {
    const char* fen;
    int knowledge;  // recognize_draw's answer
  };
  const Case cases[] = {
      {"1k6/8/8/8/8/8/P7/K1B5 w - -", 1},   // the wrong bishop
      {"k7/8/8/8/8/8/8/KNN5 b - -", 1},     // two knights
      {"kn6/p7/8/8/8/8/8/KB6 w - -", -1},   // White has no pawn
      {"kb6/8/8/8/8/8/P7/K1N5 b - -", -2},  // Black has no pawn
  };
  evaluation.default_draw_score = 250;
  evaluation.plain_draw_score = 1;
  for (uint64_t seed : {1, 2, 3, 4}) {
    auto net = test_net::random_net(seed, 32);
    use(*net);
    for (const Case& c : cases) {
      for (int root : {0, 1}) {
        const int wtm = test_position::setup_fen_at_ply_1(c.fen);
        ASSERT_EQ(recognize_draw(position), c.knowledge) << c.fen;
        evaluation.root_wtm = root;
        const int draw_for_white = root ? 250 : -250;
        const int net_white = wtm ? nnue::evaluate_full(*net, position, wtm)
                                  : -nnue::evaluate_full(*net, position, wtm);
        int white = net_white;
        if (c.knowledge == 1) white = draw_for_white;
        if (c.knowledge == -1 && net_white > 0) white = draw_for_white;
        if (c.knowledge == -2 && net_white < 0) white = draw_for_white;
        const int v = driver_score(1, wtm);
        EXPECT_EQ(wtm ? v : -v, white) << c.fen << " seed " << seed << " root " << root;
      }
    }
  }
}

// A bare king without pawns on the board is mated by the hand-written terms
// (the net does not tell its squares apart well enough to drive it to the
// edge); with a piece or a pawn beside either king the net scores.
TEST_F(NnueEvaluate, ABareKingIsLeftToTheHandWrittenTerms) {
  struct Case {
    const char* fen;
    bool by_net;
  };
  const Case cases[] = {
      {"8/8/8/8/8/k7/8/K6Q w - -", false},   // queen against a bare king
      {"8/8/8/4k3/8/8/8/KR6 b - -", false},  // rook, Black to move
      {"7k/8/8/8/8/8/8/KNB5 w - -", false},  // bishop and knight
      {"k7/8/8/8/8/8/8/1r4QK w - -", true},  // queen against rook
      {"8/8/8/8/8/k7/7P/K6Q w - -", true},   // a pawn beside the queen
  };
  auto net = test_net::random_net(5, 64);
  use(*net);
  for (const Case& c : cases) {
    const int wtm = test_position::setup_fen_at_ply_1(c.fen);
    const int v = driver_score(1, wtm);
    if (c.by_net)
      EXPECT_EQ(v, nnue::evaluate_full(*net, position, wtm)) << c.fen;
    else
      EXPECT_EQ(v, hand_written_score(wtm)) << c.fen;
  }
}

}  // namespace
