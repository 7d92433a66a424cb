// Positions as front ends send them: castling rights spelled by the rooks'
// files, and the move counters of standard FEN, which a set-up position keeps
// through its moves, its take-backs and what is saved of it.
#include <gtest/gtest.h>

#include <string>

#include "e2e_runner.h"

namespace {

// Rights spelled HAha are the rights KQkq: both sides may castle after them,
// so the engine's move is one of a king or rook that has castled (or of the
// rook that stayed on a1).
TEST(PositionText, UciTakesCastlingLettersOfTheRookFiles) {
  WorkSetup setup;
  setup.make_dirs = {"log"};
  setup.args = {"uci"};
  LiveEngine engine(setup);
  ASSERT_TRUE(engine.started()) << engine.start_error();
  ASSERT_TRUE(engine.send("uci"));
  ASSERT_TRUE(shows(engine, "uciok\n"));
  ASSERT_TRUE(engine.send("position fen r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1 moves e1g1 e8c8"));
  ASSERT_TRUE(engine.send("go depth 2"));
  ASSERT_TRUE(shows(engine, "bestmove "));
  ASSERT_TRUE(engine.wait_for("\n").found());
  const std::string& out = engine.output();
  EXPECT_EQ(out.find("malformed"), std::string::npos) << out;
  const std::string move = out.substr(out.rfind("bestmove ") + 9, 4);
  const std::string from = move.substr(0, 2);
  EXPECT_TRUE(from == "g1" || from == "f1" || from == "a1") << out;
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0)) << out;
}

// xboard's setboard: the same letters, and the counters kept by savepos and
// savegame, after a move and after its take-back.
TEST(PositionText, XboardSetboardKeepsLettersAndCounters) {
  RunSetup setup;
  setup.make_dirs = {"log"};
  setup.input =
      "xboard\nprotover 2\nforce\n"
      "setboard r3k2r/8/8/8/8/8/8/R3K2R b HAha - 5 20\nsavepos\n"
      "setboard 4k3/8/8/8/8/8/p7/4K3 b - - 0 40\nusermove a2a1q\nsavepos\nsavegame\n"
      "undo\nsavepos\nquit\n";
  RunResult result;
  run_vorlan(setup, result);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(result.output.find("Illegal position"), std::string::npos) << result.output;
  EXPECT_EQ(
      find_in_order(result.output, {"setboard r3k2r///////R3K2R/ b KQkq - 5 20\n",
                                    "setboard 4k///////q3K/ w - - 0 41\n",
                                    "[FEN \"4k3/8/8/8/8/8/p7/4K3 b - - 0 40\"]\n",
                                    "\n40... a1=Q+ *\n", "setboard 4k//////p/4K/ b - - 0 40\n"}),
      "")
      << result.output;
}

}  // namespace
