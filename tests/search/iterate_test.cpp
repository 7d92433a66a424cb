// The search as a whole: mates found at the right distance with the exact
// mate score, checkmate, stalemate and a single legal move at the root, a
// timed search that still answers, and the same search twice giving the
// same result.
#include "search/iterate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "core/position.h"
#include "eval/evaluate.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/threads.h"
#include "search/time_control.h"
#include "support/clean_state.h"
#include "support/position_setup.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class Search : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    verbosity = 0;
    time_control.search_time_limit = 100000;  // the depth limit ends every search here
  }
};

// Sets up fen and searches it to depth plies; returns the value for the
// side to move.
int search_fen(const char* fen, int depth) {
  const int wtm = test_position::setup_fen_at_ply_1(fen);
  // The position was taken (setboard refuses unplayable ones).
  int men = 0;
  for (const char* c = fen; *c && *c != ' '; c++)
    men += std::isalpha(static_cast<unsigned char>(*c)) ? 1 : 0;
  EXPECT_EQ(position.TotalPieces, men) << fen;
  reset_evaluation_for_new_position(evaluation);
  clear_hash_tables(transposition_table);
  clear_search_memory(game_search);
  search_settings.search_depth = depth;
  game_search.last_mate_score = 0;
  return iterate(game_search, wtm, SEARCH_MOVE);
}

// Mate distances confirmed by an independent engine: mate in n moves is
// MATE - 2n for the side to move, and being mated in n is 2n + 1 - MATE.
TEST_F(Search, FindsMatesAtTheirDistance) {
  struct Case {
    const char* fen;
    int moves;  // positive: the side to move mates; negative: it is mated
  };
  const Case cases[] = {
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 1},
      {"r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - 0 1", 1},
      {"5r1k/6pp/7N/8/8/1Q6/8/6K1 w - - 0 1", 2},
      {"5k2/8/8/8/8/8/8/K5RR w - - 0 1", 2},
      {"4k3/8/8/8/8/8/8/K5RR w - - 0 1", 3},
      {"8/k7/8/1K6/8/8/8/7R w - - 0 1", 3},
      {"r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1", 3},
      {"8/8/8/8/8/k7/8/K6Q w - - 0 1", 4},
      {"2k5/8/2K5/8/8/8/8/7R b - - 0 1", -2},
  };
  for (const Case& c : cases) {
    const int n = c.moves > 0 ? c.moves : -c.moves;
    const int value = search_fen(c.fen, 2 * n + 3);
    const int expected = c.moves > 0 ? MATE - 2 * n : 2 * n + 1 - MATE;
    EXPECT_EQ(value, expected) << c.fen;
    EXPECT_GE(game_search.pv[1].last_ply, 1) << c.fen;
  }
}

TEST_F(Search, CheckmateStalemateAndOnlyMoveAtTheRoot) {
  EXPECT_EQ(search_fen("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 4), MATED_AT_ROOT);
  EXPECT_EQ(game_search.nodes_searched, 1u);
  EXPECT_EQ(game_search.pv[1].last_ply, 0);
  // Stalemate: the draw value, without contempt in the end game.
  verbosity = 2;
  CaptureStdout();
  EXPECT_EQ(search_fen("k7/8/1Q6/8/8/8/8/7K b - - 0 1", 4), 0);
  EXPECT_EQ(GetCapturedStdout(),
            "              depth   time   score    variation\n"
            "                                      (no moves)\n");
  // One legal move (Kb8 is all Black has) is played without a search.
  CaptureStdout();
  search_fen("8/k7/2Q5/1K6/8/8/8/8 b - - 0 1", 6);
  const std::string only = GetCapturedStdout();
  EXPECT_EQ(game_search.nodes_searched, 1u);
  EXPECT_EQ(game_search.pv[1].last_ply, 1);
  EXPECT_NE(only.find("(only move)"), std::string::npos) << only;
}

TEST_F(Search, TheSameSearchTwiceGivesTheSameResult) {
  const char* fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
  const int first = search_fen(fen, 5);
  const Move first_move = game_search.pv[1].moves[1];
  const uint64_t first_nodes = game_search.nodes_searched;
  const int second = search_fen(fen, 5);
  EXPECT_EQ(second, first);
  EXPECT_EQ(game_search.pv[1].moves[1], first_move);
  EXPECT_EQ(game_search.nodes_searched, first_nodes);
}

// Input that stops the search at its first poll, as a move typed at once
// would.
void stop_at_once(int) { game_search.abort_search = 1; }
int input_waits() { return 1; }

TEST_F(Search, SearchStoppedAtOnceAnswersALegalMoveOfItsOwnPosition) {
  // An earlier search leaves its line behind, in another position.
  search_fen("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 3);
  ASSERT_GE(game_search.pv[1].last_ply, 1);
  const PvLine stale = game_search.pv[1];

  const int wtm = test_position::setup_fen_at_ply_1(
      "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
  const Position before = position;
  reset_evaluation_for_new_position(evaluation);
  game_search.pv[2] = stale;
  // The search goes on from a line kept from before, as pondering does, so
  // its first root move is searched deeper than the quiescence search and
  // the first poll comes before any root move is done.
  game_search.last_pv = PvLine{};
  game_search.last_pv.moves[1] = input_move(position, "Nf3", 1, wtm, 1, 0);
  game_search.last_pv.last_ply = 1;
  game_search.last_pv.iteration = 4;
  game_search.previous_search_value = 0;
  search_settings.search_depth = 0;
  register_search_input(input_waits, stop_at_once);
  game_search.nodes_between_time_checks = 1;
  iterate(game_search, wtm, SEARCH_MOVE);
  register_search_input(nullptr, nullptr);

  EXPECT_TRUE(game_search.abort_search);
  ASSERT_GE(game_search.pv[1].last_ply, 1);
  const std::vector<Move> legal = test_position::legal_moves(1, wtm);
  EXPECT_NE(std::find(legal.begin(), legal.end(), game_search.pv[1].moves[1]), legal.end());
  // The board is the one the search started from.
  EXPECT_EQ(position.hash_key, before.hash_key);
  EXPECT_EQ(std::memcmp(position.board, before.board, sizeof before.board), 0);
}

}  // namespace

namespace {

// The tables are cleared once for each change of side or phase, with their
// two messages; the same search set-up again clears nothing, and nothing is
// cleared while a test suite suppresses it.
TEST_F(Search, ASearchClearsTheTablesOnAChangeOfSideOrPhase) {
  test_position::setup_fen_at_ply_1("2kqr3/8/8/8/8/8/8/3QR1K1 w - -");
  verbosity = 4;
  const std::string both =
      "              clearing transposition table\n"
      "              clearing pawn hash tables\n";
  struct Step {
    int wtm, suppressed;
    const char* expected;
  };
  const Step steps[] = {{1, 0, both.c_str()}, {1, 0, ""}, {0, 0, both.c_str()}, {1, 1, ""}};
  for (const Step& s : steps) {
    search_settings.hash_clearing_suppressed = s.suppressed;
    CaptureStdout();
    prepare_evaluation(game_search, s.wtm);
    EXPECT_EQ(GetCapturedStdout(), s.expected) << s.wtm << s.suppressed;
  }
}

}  // namespace

namespace {

// On several threads the game's search still finds each mate at its
// distance, whichever thread's line it plays.
TEST_F(Search, SeveralThreadsFindTheMatesAtTheirDistance) {
  struct Case {
    const char* fen;
    int moves;
  };
  const Case cases[] = {
      {"5r1k/6pp/7N/8/8/1Q6/8/6K1 w - - 0 1", 2},
      {"4k3/8/8/8/8/8/8/K5RR w - - 0 1", 3},
      {"r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1", 3},
  };
  for (const Case& c : cases) {
    const int alone = search_fen(c.fen, 2 * c.moves + 3);
    ASSERT_TRUE(set_search_threads(4));
    const int together = search_fen(c.fen, 2 * c.moves + 3);
    ASSERT_TRUE(set_search_threads(1));
    EXPECT_EQ(alone, MATE - 2 * c.moves) << c.fen;
    EXPECT_EQ(together, alone) << c.fen;
    EXPECT_GE(game_search.pv[1].last_ply, 1) << c.fen;
  }
  EXPECT_FALSE(set_search_threads(0));
  EXPECT_FALSE(set_search_threads(MAX_SEARCH_THREADS + 1));
}

// A depth-limited search on several threads ends with a line of that depth
// at least, from whichever thread completed it first; the one-thread search
// after it still searches to the depth itself.
TEST_F(Search, ADepthLimitEndsWhenAnyThreadCompletesIt) {
  const char* const fen = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 1";
  for (int threads : {4, 1}) {
    ASSERT_TRUE(set_search_threads(threads));
    search_fen(fen, 9);
    EXPECT_GE(game_search.completed_depth, 9) << threads;
    EXPECT_GE(game_search.pv[1].last_ply, 1) << threads;
  }
}

// A ponder hit and an opponent's clock arrive while helper threads search:
// the game's input handling writes them from the main search's thread as
// the helpers read them (run under the thread sanitizer, a plain field is
// a data race). The search goes on as the engine's own and ends at its
// depth with a line.
int ponder_hits = 0;
int ponder_hit_waiting() { return ponder_hits == 0; }
void take_ponder_hit(int) {
  ponder_hits++;
  modes.pondering = 0;
  modes.thinking = 1;
  time_control.opponent_clock = 4000;
  time_control.engine_clock = 5000;
  game_search.search_begin_time = read_clock();
}

TEST_F(Search, APonderHitReachesTheHelpersWithoutARace) {
  const char* const fen = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 1";
  ASSERT_TRUE(set_search_threads(4));
  ponder_hits = 0;
  register_search_input(ponder_hit_waiting, take_ponder_hit);
  modes.pondering = 1;
  modes.thinking = 0;
  search_fen(fen, 10);
  register_search_input(nullptr, nullptr);
  EXPECT_EQ(ponder_hits, 1);
  EXPECT_EQ(int(modes.pondering), 0);
  EXPECT_EQ(int(modes.thinking), 1);
  EXPECT_GE(game_search.completed_depth, 10);
  EXPECT_GE(game_search.pv[1].last_ply, 1);
}

}  // namespace
