// Game annotation through the annotate command: the header, the move
// columns, comments where the engine finds a better move by more than the
// margin, none where the move played is already best, the alternatives a
// brace group suggests, and the number of lines asked for.
#include <gtest/gtest.h>

#include <string>

#include "e2e_runner.h"

namespace {

// The trap: 4.Nxe5? Qg5 5.Nxf7?? (5.Bxf7+ holds) Qxg2 6.Rf1? (6.d3 loses
// less) Qxe4+ 7.Be2 Nf3#. The referee (stockfish at depth 16) puts Nxf7
// and Rf1 outside the three best moves, each more than a pawn below the
// best; Nf3# mates.
const char kTrap[] =
    "[Event \"Trap\"]\n[White \"Victim\"]\n[Black \"Trapper\"]\n[Result \"0-1\"]\n\n"
    "1. e4 e5 2. Nf3 Nc6 3. Bc4 Nd4 4. Nxe5 {Nxd4 O-O} Qg5 5. Nxf7 Qxg2 6. Rf1 Qxe4+\n"
    "7. Be2 Nf3# 0-1\n";

std::string annotate(const std::string& arguments, RunResult& result) {
  RunSetup setup;
  setup.make_dirs = {"log"};
  setup.files = {{"trap.pgn", kTrap}};
  setup.input = "sd 4\nannotate trap.pgn " + arguments + "\nquit\n";
  setup.timeout_seconds = 60;
  run_vorlan(setup, result);
  return read_work_file(result, "trap.pgn.can");
}

int count_of(const std::string& text, const std::string& fragment) {
  int count = 0;
  for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
    count++;
  return count;
}

TEST(Annotate, WhiteMovesFromMoveFourWithAMargin) {
  RunResult result;
  const std::string can = annotate("w 4 0.5 10", result);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(
      find_in_order(
          can,
          {"[Event \"Trap\"]\n", "[Site \"", "[Date \"", "[Round \"", "[White \"Victim\"]\n",
           "[WhiteElo \"", "[Black \"Trapper\"]\n", "[BlackElo \"", "[Result \"0-1\"]\n",
           "[Annotator \"Vorlan v1.0\"]\n", "{annotating only white moves.}\n",
           "{using a scoring margin of    0.500 pawns.}\n", "{search time limit is  10.00}\n\n",
           "  1.    e4    e5\n", "  2.   Nf3   Nc6\n", "  3.   Bc4   Nd4\n", "  4.  Nxe5\n",
           // The moves the file suggests after 4.Nxe5.
           "                {suggested 4:", " Nxd4", "}\n", "                {suggested 4:", " O-O",
           "}\n", "  4.   ...   Qg5\n", "  5.  Nxf7\n",
           // The move played with its line first, then the better one.
           "                {4:", " Nxf7", "}\n", "                {4:", "}\n",
           "  5.   ...  Qxg2\n", "  6.   Rf1\n", "                {4:", " Rf1", "}\n",
           "  6.   ... Qxe4+\n", "  7.   Be2"}),
      "")
      << can;
  // Black's moves are not searched: four searches of all moves, White's
  // moves 4 to 7, and no comment after Black's last move.
  EXPECT_EQ(count_of(result.output, "Searching all legal moves."), 4) << result.output;
  const size_t mate = can.find("Nf3#\n");
  ASSERT_NE(mate, std::string::npos) << can;
  EXPECT_EQ(can.find('{', mate), std::string::npos) << can;
}

TEST(Annotate, TheBestMoveGetsNoCommentAndBracesOutsideTheRangeAreSearched) {
  RunResult result;
  const std::string can = annotate("b 7-7 0.5 10", result);
  EXPECT_NE(can.find("{annotating only black moves.}\n"), std::string::npos) << can;
  // Nf3# mates: nothing better exists, so no comment follows it.
  const size_t mate = can.find("Nf3#\n");
  ASSERT_NE(mate, std::string::npos) << can;
  EXPECT_EQ(can.find("{4:", mate), std::string::npos) << can;
  // Move 4 is outside the range, but its brace group is searched.
  EXPECT_EQ(count_of(can, "{suggested "), 2) << can;
  // Only black's seventh move was searched with all legal moves.
  EXPECT_EQ(count_of(result.output, "Searching all legal moves."), 1) << result.output;
}

TEST(Annotate, ANegativeLineCountWritesThatManyLines) {
  RunResult one, three;
  const std::string single = annotate("w 6-6 0.5 10", one);
  const std::string many = annotate("w 6-6 0.5 10 -3", three);
  const std::string six = "  6.   Rf1\n";
  ASSERT_NE(single.find(six), std::string::npos) << single;
  ASSERT_NE(many.find(six), std::string::npos) << many;
  // The move played and the best move, against the move played and three
  // alternatives searched whatever their value (one of them may be the move
  // played itself).
  EXPECT_EQ(count_of(single, "                {4:"), 2) << single;
  EXPECT_GE(count_of(many, "                {4:"), 3) << many;
  EXPECT_EQ(count_of(three.output, "Searching all legal moves."), 3) << three.output;
}

TEST(Annotate, MissingArgumentsAndFiles) {
  RunSetup setup;
  setup.make_dirs = {"log"};
  setup.input = "annotate trap.pgn w 4 0.5\nannotate none.pgn w 4 0.5 10\nquit\n";
  RunResult result;
  run_vorlan(setup, result);
  EXPECT_EQ(find_in_order(result.output,
                          {"usage: annotate <file> <color> <moves> <margin> <time> [nmoves]\n",
                           "unable to open none.pgn for input\n"}),
            "");
}

}  // namespace
