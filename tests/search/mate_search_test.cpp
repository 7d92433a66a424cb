// The mate prover: the shortest mate with a line that is legal move by move
// and ends in mate, the proof that there is none within fewer moves
// (stalemates are no mates), the mates of the problem set, and the limits
// that end it early with the position as it was.
#include "search/mate/mate_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "support/clean_state.h"
#include "support/position_setup.h"

namespace {

class MateSearchTest : public CleanState {
 protected:
  std::unique_ptr<MateSearch> prover = std::make_unique<MateSearch>(16);

  // Looks for a mate in the game position set up from fen.
  MateResult search(const std::string& fen, int max_moves, const MateLimits& limits = {}) {
    wtm = test_position::setup_fen_at_ply_1(fen);
    return find_mate(*prover, position, wtm, max_moves, limits);
  }

  // The line of r played out on the game position with the legal moves of
  // both generators: every move legal, the side to move mated at its end.
  void expect_mating_line(const MateResult& r, const std::string& fen) {
    ASSERT_EQ(r.line_length, 2 * r.moves - 1) << fen;
    int side = wtm;
    for (int i = 0; i < r.line_length; i++) {
      const std::vector<Move> legal = test_position::legal_moves(i + 1, side);
      ASSERT_NE(std::find(legal.begin(), legal.end(), r.line[i]), legal.end())
          << fen << ": move " << i + 1 << " of the line is not legal";
      make_move(position, i + 1, r.line[i], side);
      side = 1 - side;
    }
    EXPECT_TRUE(test_position::legal_moves(r.line_length + 1, side).empty()) << fen;
    EXPECT_TRUE(king_in_check(position, side)) << fen;
    for (int i = r.line_length - 1; i >= 0; i--) {
      side = 1 - side;
      unmake_move(position, i + 1, r.line[i], side);
    }
  }

  int wtm = 1;
};

// Positions analysed by hand or, for the longer ones, with each reply to the
// first move mated in time by Stockfish.
TEST_F(MateSearchTest, FindsTheShortestMateWithALineEndingInMate) {
  struct Case {
    const char* fen;
    int moves;
  };
  const Case cases[] = {
      // Ra8, the back rank.
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 1},
      // exd6 en passant opens the bishop's diagonal through d5; Bxd5 is
      // met by cxd5.
      {"6k1/1R6/2p3N1/3pP3/8/8/B7/K7 w - d6 0 1", 1},
      // Rg8 checks but Ka7 escapes; the quiet Kb6 leaves only Kb8, then Rg8.
      {"k7/2K3R1/8/8/8/8/8/8 w - - 0 1", 2},
      // Rook moves on the b-file stalemate; Kc7 Ka7 Ra1.
      {"k7/8/1K6/8/8/8/8/1R6 w - - 0 1", 2},
      // The quiet king move Kh4 first.
      {"4Q3/3P4/5p1k/P6P/3P4/1Np3K1/4np2/8 w - - 0 1", 3},
      // Black mates, with the quiet Nf5 first.
      {"7r/6k1/2K5/8/2bp4/1r2n3/8/8 b - - 0 1", 3},
      // Rd1 Be5 Ng5 d5 Rxd5 Bxh2 Nxe4.
      {"8/r7/3pNb2/3R3p/1p2p3/pPk5/P1P3PP/1K6 w - - 0 1", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    const MateResult r = search(c.fen, c.moves + 1);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.moves, c.moves);
    EXPECT_EQ(r.refuted_moves, c.moves - 1);
    expect_mating_line(r, c.fen);
  }
}

TEST_F(MateSearchTest, ProvesThatThereIsNoShorterMate) {
  struct Case {
    const char* fen;
    int max_moves;
  };
  const Case cases[] = {
      // Only Rg8 checks, and Ka7 escapes it.
      {"k7/2K3R1/8/8/8/8/8/8 w - - 0 1", 1},
      // Ra1 and Rb8 check without mate; the quiet moves on the b-file
      // leave Black no move, but not in check.
      {"k7/8/1K6/8/8/8/8/1R6 w - - 0 1", 1},
      // Two kings: nothing mates in any number of moves.
      {"8/8/3k4/8/8/3K4/8/8 w - - 0 1", 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fen);
    const MateResult r = search(c.fen, c.max_moves);
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.moves, 0);
    EXPECT_EQ(r.refuted_moves, c.max_moves);
    EXPECT_EQ(r.line_length, 0);
  }
}

// The problem set (tests/data/mates.epd): each length proven full-width
// once and each mate confirmed by Stockfish; the five-movers are left to
// the benchmark.
TEST_F(MateSearchTest, SolvesTheProblemSetUpToFourMoves) {
  std::ifstream in(std::string(VORLAN_TEST_DATA) + "/mates.epd");
  const std::regex line_form(R"re(^(\S+ \S+ \S+ \S+) dm (\d+); id "([^"]+)")re");
  int solved = 0, listed = 0;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, line_form)) continue;
    listed++;
    const int moves = std::stoi(m[2]);
    if (moves > 4) continue;
    const std::string fen = m[1].str() + " 0 1";
    SCOPED_TRACE(m[3].str());
    const MateResult r = search(fen, moves);
    EXPECT_EQ(r.moves, moves);
    expect_mating_line(r, fen);
    solved++;
  }
  EXPECT_GE(listed, 20);
  EXPECT_GE(solved, 15);
}

int stop_calls = 0;
int stop_at_once() { return ++stop_calls; }

TEST_F(MateSearchTest, StopsAtItsLimitsWithThePositionAsItWas) {
  const char* fen = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
  test_position::setup_fen_at_ply_1(fen);
  const Position before = position;

  stop_calls = 0;
  MateLimits stop;
  stop.stop_requested = stop_at_once;
  MateResult r = search(fen, 10, stop);
  EXPECT_FALSE(r.complete);
  EXPECT_EQ(r.moves, 0);
  EXPECT_EQ(stop_calls, 1);
  EXPECT_EQ(std::memcmp(&position, &before, BOARD_BYTES), 0);

  MateLimits nodes;
  nodes.node_limit = 20000;
  r = search(fen, 10, nodes);
  EXPECT_FALSE(r.complete);
  EXPECT_GE(r.nodes, 20000u);
  EXPECT_LT(r.nodes, 20000u + 2048u);
  EXPECT_EQ(std::memcmp(&position, &before, BOARD_BYTES), 0);
  // Nothing left behind: the next search proves what it proves.
  r = search("k7/2K3R1/8/8/8/8/8/8 w - - 0 1", 3);
  EXPECT_EQ(r.moves, 2);
}

}  // namespace
