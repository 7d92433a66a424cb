// Colour symmetry of the whole evaluation: the position with the board
// mirrored top to bottom, the colours, the side to move and the program's
// side swapped scores the negated value, in every phase, for positions
// reached by random legal play.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/position.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"
#include "eval/pawn_hash.h"
#include "moves/make_move.h"
#include "support/clean_state.h"
#include "support/position_setup.h"
#include "support/test_random.h"

namespace {

using Mirror = CleanState;

// The colour-flipped game position: a piece on s goes, with the other
// colour, to the square of the same file on the mirrored rank.
void mirror_game_position() {
  int8_t board[64];
  for (int s = 0; s < 64; s++) board[s ^ 56] = int8_t(-position.board[s]);
  std::memcpy(position.board, board, sizeof board);
  PositionStatus& status = position.position_status[0];
  std::swap(status.w_castle, status.b_castle);
  if (status.enpassant_target) status.enpassant_target ^= 56;
  derive_position(status);
}

// White-relative evaluation of the game position for side wtm to move, the
// program playing root, in the given phase (1 opening, 2 middle game; the
// end game follows from the material), with no pawn result remembered,
// with the designed or the modern terms.
int white_evaluation(int wtm, int root, int phase, int modern = 0) {
  evaluation.modern = modern;
  evaluation.opening = phase == 1;
  evaluation.middle_game = phase == 2;
  evaluation.end_game = 0;
  move_number = 1;
  evaluation.root_wtm = root;
  position.position_status[1] = position.position_status[0];
  pre_evaluate(position, evaluation, root);
  clear_pawn_hash();
  evaluation.pawn_score_key = ~uint32_t(position.pawn_hash_key);
  const int v = evaluate(position, evaluation, 1, wtm, -999999, 999999);
  return wtm ? v : -v;
}

// The two asymmetries: the halving of opposite-bishop endings rounds an odd
// sum down whichever side is ahead, and the development term's blocked c-pawn test
// looks for a White pawn on e4 and d4 for both programs' sides, so a pawn
// on c2 with a minor piece on c3 (or c7 and c6) in the opening is scored
// differently for the two colours.
bool blocked_c_pawn_asymmetry(int phase) {
  if (phase != 1) return false;
  const int8_t* b = position.board;
  const bool white = b[C2] == PAWN && (b[C3] == KNIGHT || b[C3] == BISHOP);
  const bool black = b[C7] == -PAWN && (b[C6] == -KNIGHT || b[C6] == -BISHOP);
  return white || black;
}

// Calls check(wtm) on every position of six random games from each start,
// up to plies plies a game, with the start, game and ply in the trace of
// any failure; stops at the first fatal one.
template <typename Check>
void over_random_games(std::initializer_list<const char*> starts, uint64_t seed, int plies,
                       Check check) {
  TestRandom random(seed);
  for (const char* start : starts) {
    for (int game = 0; game < 6; game++) {
      int wtm = test_position::setup_fen(start);
      for (int ply = 0; ply < plies; ply++) {
        SCOPED_TRACE(std::string(start) + " game " + std::to_string(game) + " ply " +
                     std::to_string(ply));
        check(wtm);
        if (::testing::Test::HasFatalFailure()) return;
        position.position_status[1] = position.position_status[0];
        const std::vector<Move> moves = test_position::legal_moves(1, wtm);
        if (moves.empty()) break;
        make_move_root(position, moves[random.next() % moves.size()], wtm);
        wtm = !wtm;
      }
    }
  }
}

// The White-relative values of the game position and of its colour mirror,
// the program playing root and mirrored_root, whether either has the
// designed blocked c-pawn asymmetry, and whether the halving of opposite
// bishops applied; the game position is kept.
struct MirroredValues {
  int original, mirrored;
  bool asymmetric, halved;
};
MirroredValues mirrored_values(int wtm, int root, int mirrored_root, int phase, int modern) {
  const Position saved = position;
  const PositionStatus saved_status = position.position_status[0];
  MirroredValues v;
  v.original = white_evaluation(wtm, root, phase, modern);
  v.halved = evaluation.opposite_bishops;
  v.asymmetric = blocked_c_pawn_asymmetry(phase);
  mirror_game_position();
  v.asymmetric = v.asymmetric || blocked_c_pawn_asymmetry(phase);
  v.mirrored = white_evaluation(!wtm, mirrored_root, phase, modern);
  position = saved;
  position.position_status[0] = saved_status;
  return v;
}

TEST_F(Mirror, MirroredPositionsScoreTheNegatedValue) {
  int compared = 0;
  over_random_games(
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
       "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
       "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
       "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", "4k3/pp3ppp/8/3b4/8/8/PPP2PPP/2B1K3 w - - 0 1",
       "8/4kp2/6p1/3P4/8/6P1/5K2/8 w - - 0 1"},
      0x5eed5eed12345ull, 70, [&](int wtm) {
        for (int root : {1, 0}) {
          for (int phase : {1, 2}) {
            const MirroredValues v = mirrored_values(wtm, root, !root, phase, 0);
            if (v.asymmetric) continue;
            compared++;
            // Halving by an arithmetic shift rounds an odd sum down for both
            // colours, so the mirror may lie one below the negated value.
            if (v.halved && v.mirrored == -v.original - 1) continue;
            ASSERT_EQ(v.mirrored, -v.original) << "root " << root << " phase " << phase;
          }
        }
      });
  EXPECT_GT(compared, 5000);
}

// The modern evaluation has no asymmetry at all: the mirror scores the
// negated value for the same program's side, whichever side that is.
TEST_F(Mirror, ModernMirroredPositionsScoreTheNegatedValueForEitherProgramSide) {
  int compared = 0, nonzero = 0;
  over_random_games(
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
       "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
       "r1bqkbnr/pppppppp/2n5/8/3P4/2N5/PPP1PPPP/R1BQKBNR w KQkq - 0 1",
       "4k3/pp3ppp/8/3b4/8/8/PPP2PPP/2B1K3 w - - 0 1", "8/4kp2/6p1/3P4/8/6P1/5K2/8 w - - 0 1"},
      0x5eed0ddba11ull, 60, [&](int wtm) {
        for (int root : {1, 0}) {
          for (int phase : {1, 2}) {
            const MirroredValues v = mirrored_values(wtm, root, root, phase, 1);
            compared++;
            if (v.original != 0) nonzero++;
            ASSERT_EQ(v.mirrored, -v.original) << "root " << root << " phase " << phase;
          }
        }
      });
  EXPECT_GT(compared, 3000);
  EXPECT_GT(nonzero, compared / 2);
  evaluation.modern = 0;
}

// The start position scores 0 in the modern hand-written terms whichever
// side the program plays; the designed ones give the side it does not play
// a third of a pawn (its own king weighs double).
TEST_F(Mirror, TheStartPositionIsLevelOnlyInTheModernEvaluation) {
  const int wtm =
      test_position::setup_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  evaluation.accumulators = nullptr;  // the hand-written terms, not the net
  for (int root : {1, 0}) {
    EXPECT_EQ(white_evaluation(wtm, root, 1, 1), 0) << root;
    // 2 x 29 x 6: both kings' danger count on e1/e8 is 6.
    EXPECT_EQ(white_evaluation(wtm, root, 1, 0), root ? -348 : 348) << root;
  }
  evaluation.modern = 0;
}

// The exception is real: with the c-pawn blocked by its own knight the two
// colours' scores differ in the opening, and agree again in the middle game.
TEST_F(Mirror, BlockedCPawnInTheOpeningIsTheOneAsymmetry) {
  const int wtm =
      test_position::setup_fen("r1bqkbnr/pppppppp/2n5/8/3P4/2N5/PPP1PPPP/R1BQKBNR w KQkq - 0 1");
  for (int phase : {1, 2}) {
    const MirroredValues v = mirrored_values(wtm, 1, 0, phase, 0);
    EXPECT_EQ(v.asymmetric, phase == 1);
    if (phase == 1)
      EXPECT_NE(v.mirrored, -v.original);
    else
      EXPECT_EQ(v.mirrored, -v.original);
  }
}

}  // namespace
