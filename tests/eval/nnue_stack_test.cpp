// The incremental first-layer sums: along random walks through the game
// tree (captures, castling, en passant, promotions, null moves, evaluations
// skipped at some nodes, returns to earlier plies), the score from the
// stack equals the score computed from scratch at every node evaluated.
#include "eval/nnue_stack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/position.h"
#include "eval/nnue.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "support/clean_state.h"
#include "support/position_setup.h"
#include "support/random_net.h"
#include "support/test_random.h"

namespace {

using NnueStack = CleanState;

// Positions rich in castling, en passant and promotions.
const char* const kStarts[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ -",
    "4k3/1P6/8/2pP4/8/8/6p1/4K3 w - c6",
};

// One random walk from the game position: moves down to at most max_ply,
// sometimes a null move, sometimes back up a few plies; each node is
// evaluated three times in four. Returns the nodes compared.
int walk(const nnue::Net& net, nnue::AccumulatorStack& stack, uint32_t generation, TestRandom& rng,
         int wtm, int steps, int max_ply) {
  struct Step {
    Move move;  // 0: a null move
    int wtm;
  };
  std::vector<Step> line;
  int compared = 0;
  for (int i = 0; i < steps; i++) {
    const int ply = int(line.size()) + 1;
    const int side = line.empty() ? wtm : 1 - line.back().wtm;
    if (rng.next() % 4 != 0) {
      const int full = nnue::evaluate_full(net, position, side);
      EXPECT_EQ(nnue::evaluate_incremental(net, generation, stack, position.board, ply, side), full)
          << "step " << i << " ply " << ply;
      compared++;
    }
    const std::vector<Move> moves = test_position::legal_moves(ply, side);
    const bool up = !line.empty() && (ply >= max_ply || moves.empty() || rng.next() % 5 == 0);
    if (up) {
      // Back one to three plies.
      for (int n = 1 + int(rng.next() % 3); n > 0 && !line.empty(); n--) {
        const Step s = line.back();
        line.pop_back();
        if (s.move) unmake_move(position, int(line.size()) + 1, s.move, s.wtm);
      }
      continue;
    }
    if (moves.empty()) break;
    if (rng.next() % 10 == 0 && !king_in_check(position, side)) {
      // As the search's null move: no en-passant capture after it.
      position.position_status[ply + 1] = position.position_status[ply];
      position.position_status[ply + 1].enpassant_target = 0;
      line.push_back({0, side});
      continue;
    }
    const Move m = moves[rng.next() % moves.size()];
    make_move(position, ply, m, side);
    line.push_back({m, side});
  }
  while (!line.empty()) {
    const Step s = line.back();
    line.pop_back();
    if (s.move) unmake_move(position, int(line.size()) + 1, s.move, s.wtm);
  }
  return compared;
}

TEST_F(NnueStack, IncrementalScoreEqualsTheScoreFromScratch) {
  auto stack = std::make_unique<nnue::AccumulatorStack>();
  TestRandom rng(47);
  int compared = 0;
  for (const int hidden : {16, 128, 512}) {
    auto net = test_net::random_net(hidden, hidden);
    for (const char* fen : kStarts) {
      const int wtm = test_position::setup_fen_at_ply_1(fen);
      const Position before = position;
      compared += walk(*net, *stack, 1, rng, wtm, 400, 14);
      // Deep lines reach the last slots of the stack.
      compared += walk(*net, *stack, 1, rng, wtm, 300, PLY_SLOTS - 2);
      EXPECT_EQ(std::memcmp(before.board, position.board, 64), 0) << fen;
    }
    // The next net is another generation.
    nnue::clear_stack(*stack);
  }
  EXPECT_GT(compared, 3000);
}

// Entries computed with another net, or another generation of the same
// net's storage, count for nothing.
TEST_F(NnueStack, AnotherNetDropsTheEntries) {
  auto stack = std::make_unique<nnue::AccumulatorStack>();
  auto a = test_net::random_net(1, 32), b = test_net::random_net(2, 32);
  const int wtm = test_position::setup_fen_at_ply_1(kStarts[1]);
  nnue::evaluate_incremental(*a, 1, *stack, position.board, 1, wtm);
  EXPECT_EQ(nnue::evaluate_incremental(*b, 1, *stack, position.board, 1, wtm),
            nnue::evaluate_full(*b, position, wtm));
  // The same storage refilled with net a's weights as generation 2.
  *b = *a;
  EXPECT_EQ(nnue::evaluate_incremental(*b, 2, *stack, position.board, 1, wtm),
            nnue::evaluate_full(*a, position, wtm));
}

// Out-of-range plies use the end slots, and a board with more than 32
// pieces (no game reaches it) is summed in full.
TEST_F(NnueStack, EdgePliesAndCrowdedBoards) {
  auto stack = std::make_unique<nnue::AccumulatorStack>();
  auto net = test_net::random_net(3, 64);
  Position crowded = test_position::position_of(kStarts[0]);
  for (int q = 16; q < 48; q++) crowded.board[q] = int8_t(q % 2 ? KNIGHT : -BISHOP);
  for (int ply : {-3, 0, PLY_SLOTS - 1, PLY_SLOTS + 5}) {
    for (int wtm : {0, 1}) {
      EXPECT_EQ(nnue::evaluate_incremental(*net, 1, *stack, crowded.board, ply, wtm),
                nnue::evaluate_full(*net, crowded, wtm))
          << ply;
    }
  }
}

}  // namespace
