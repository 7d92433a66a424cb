// perft against the public reference counts, the every-level total, and
// the perf timing lines.
#include "tools/perft.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <sstream>

#include "search/search_state.h"
#include "support/test_position.h"

using namespace test_position;

// Checks the move counts of perft and then the side effects of its two entry points. Leaf counts
// are compared with the reference tables depth by depth, and totals with sums over all levels. The
// last two tests copy the global position, and for the timing run the move list as well, then
// compare them bytewise after the call. Each test sets up its own position first, because all of
// them work on the same globals.
TEST(Perft, LeafCountsOfTheReferencePositions) {
  std::vector<ReferencePosition> positions = reference_positions();
  ASSERT_GE(positions.size(), 7u);
  for (const ReferencePosition& ref : positions) {
    // The deepest depth of at most five million leaves, at least depth 3.
    int depth = depth_within(ref, 5000000);
    // Guards against a reference whose table is too short or grows too fast, which would leave the
    // loop below with little to check.
    ASSERT_GE(depth, 3) << ref.fen;
    // leaves[0] holds depth 1, hence d - 1. The position is set up anew for each depth, so an
    // error in taking moves back at one depth cannot spoil the next.
    for (int d = 1; d <= depth; d++) {
      int wtm = setup_fen(ref.fen);
      EXPECT_EQ(perft_leaves(d, wtm), ref.leaves[d - 1]) << ref.fen << " depth " << d;
    }
  }
}

// The total adds the positions of levels 1 to depth and leaves out the root: depth 3 from the
// start gives 20 + 400 + 8902 = 9322. Depth 0 gives 0, and so does a root without legal moves at
// any depth.
TEST(Perft, TotalCountsEveryLevel) {
  struct Case {
    const char* fen;
    int depth;
    uint64_t total;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1, 20},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 2, 20 + 400},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3, 20 + 400 + 8902},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 20 + 400 + 8902 + 197281},
      // Kiwipete: 48 + 2039 + 97862.
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3,
       48 + 2039 + 97862},
      // One legal move: the king takes the checking queen.
      {"7k/8/8/8/8/8/6q1/7K w - - 0 1", 1, 1},
      // Fool's mate: White is checkmated.
      {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", 3, 0},
      // Stalemate.
      {"7k/8/8/8/8/8/5q2/7K w - - 0 1", 2, 0},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 0},
  };
  for (const Case& c : cases) {
    int wtm = setup_fen(c.fen);
    EXPECT_EQ(perft_total(c.depth, wtm), c.total) << c.fen << " depth " << c.depth;
  }
}

TEST(Perft, LeavesThePositionAsItWas) {
  // Castling, captures and en passant all occur within three plies here, so taking back each of
  // these is exercised.
  int wtm = setup_fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  Position before;
  std::memcpy(&before, &position, sizeof position);
  PositionStatus status = position.position_status[0];
  perft_total(3, wtm);
  // Only the first BOARD_BYTES and the status of ply 0 must be restored. The comparison asks
  // nothing of the remaining bytes.
  EXPECT_EQ(std::memcmp(&before, &position, BOARD_BYTES), 0);
  EXPECT_EQ(std::memcmp(&status, &position.position_status[0], sizeof status), 0);
}

TEST(Perf, PrintsFourLinesAndChangesNothing) {
  int wtm = setup_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  Position before;
  std::memcpy(&before, &position, sizeof position);
  // The whole list is copied, not just the part in use, so a stray write anywhere in it shows up.
  std::vector<Move> list_before(game_search.move_list, game_search.move_list + MOVE_LIST_SIZE);
  Move* end_before = game_search.move_list_end[1];

  testing::internal::CaptureStdout();
  perf_timing(wtm);
  std::string out = testing::internal::GetCapturedStdout();

  // Each line read back and printed again with its format gives the same
  // text; 20 moves per pass, 100000 passes.
  std::istringstream in(out);
  std::string line[4];
  for (std::string& l : line) std::getline(in, l);
  // Reading past the fourth line must hit the end, so there is no fifth. The check of the last
  // character is needed as well, because getline() also accepts a final line without its newline.
  EXPECT_TRUE(in.get() == EOF && out.back() == '\n') << out;
  char again[200];
  int moves = 0;
  double seconds = 0;
  long long rate = 0;
  ASSERT_EQ(std::sscanf(line[0].c_str(), "generated %d moves, time=%lf seconds", &moves, &seconds),
            2)
      << line[0];
  // 20 opening moves times 100000 passes.
  EXPECT_EQ(moves, 2000000);
  // sscanf() does not report a mismatch after its last conversion, nor the number of decimals.
  // Printing the values again catches both: a time of 1.5 would come back as 1.50.
  std::snprintf(again, sizeof again, "generated %d moves, time=%.2f seconds", moves, seconds);
  EXPECT_EQ(line[0], again);
  ASSERT_EQ(std::sscanf(line[1].c_str(), "generated %lld moves per second", &rate), 1) << line[1];
  std::snprintf(again, sizeof again, "generated %lld moves per second", rate);
  EXPECT_EQ(line[1], again);
  // Requiring two conversions also ensures that moves and seconds come from this line and are not
  // left over from the first.
  ASSERT_EQ(std::sscanf(line[2].c_str(), "generated/made/unmade %d moves, time=%lf seconds", &moves,
                        &seconds),
            2)
      << line[2];
  EXPECT_EQ(moves, 2000000);
  std::snprintf(again, sizeof again, "generated/made/unmade %d moves, time=%.2f seconds", moves,
                seconds);
  EXPECT_EQ(line[2], again);
  ASSERT_EQ(std::sscanf(line[3].c_str(), "generated/made/unmade %lld moves per second", &rate), 1)
      << line[3];
  std::snprintf(again, sizeof again, "generated/made/unmade %lld moves per second", rate);
  EXPECT_EQ(line[3], again);
  // The second timing loop makes and unmakes moves on the live position, so the board must come
  // back unchanged after all passes.
  EXPECT_EQ(std::memcmp(&before, &position, BOARD_BYTES), 0);
  EXPECT_TRUE(std::equal(list_before.begin(), list_before.end(), game_search.move_list));
  EXPECT_EQ(game_search.move_list_end[1], end_before);
}
