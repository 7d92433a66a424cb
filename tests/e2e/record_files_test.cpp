// Games saved as PGN: read back by the engine itself, and by pgn-extract as
// an independent reader. The expected positions were computed with a
// referee engine from the moves of the games.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "e2e_runner.h"

namespace {

// A Ruy Lopez of 21 half-moves with castling and a capture, typed against
// the engine at depth 1: each reply of the engine is replaced with force,
// and the engine's answer to the last move is taken back.
const char kGameInput[] =
    "sd 1\ne4\nforce e5\nNf3\nforce Nc6\nBb5\nforce a6\nBa4\nforce Nf6\nO-O\nforce Be7\n"
    "Re1\nforce b5\nBb3\nforce d6\nc3\nforce O-O\nh3\nforce Nb8\nd4\nforce Nbd7\ndxe5\nundo\n";

// The position after 11. dxe5, in standard FEN and as savepos writes it.
const char kFinalFen[] = "r1bq1rk1/2pnbppp/p2p1n2/1p2P3/4P3/1BP2N1P/PP3PP1/RNBQR1K1 b - - 0 11";
const char kFinalSavepos[] = "setboard r1bq1rk/2pnbppp/p2p1n/1p2P/4P/1BP2N1P/PP3PP/RNBQR1K/ b \n";

const char kHistory[] =
    "    white       black\n"
    "  1  e4          e5        \n"
    "  2  Nf3         Nc6       \n"
    "  3  Bb5         a6        \n"
    "  4  Ba4         Nf6       \n"
    "  5  O-O         Be7       \n"
    "  6  Re1         b5        \n"
    "  7  Bb3         d6        \n"
    "  8  c3          O-O       \n"
    "  9  h3          Nb8       \n"
    " 10  d4          Nbd7      \n"
    " 11  dxe5        ...\n";

std::string pgn_extract_path() {
  for (const char* path : {"/usr/games/pgn-extract", "/usr/bin/pgn-extract"})
    if (std::filesystem::exists(path)) return path;
  return "";
}

// Runs a shell command; its standard output and error together.
std::string run_command(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) {
    *status = -1;
    return output;
  }
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int raw = pclose(pipe);
  *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return output;
}

void save_game(const std::string& extra_input, RunResult& result) {
  RunSetup setup;
  setup.make_dirs = {"log"};
  setup.input = extra_input + "savegame game.pgn\nhistory\nsavepos\nquit\n";
  run_vorlan(setup, result);
  ASSERT_EQ(result.status, 0) << result.output << result.errors;
}

TEST(RecordFiles, SavedGameReadsBackToTheSameMovesAndPosition) {
  RunResult saved;
  save_game(kGameInput, saved);
  EXPECT_NE(saved.output.find(kHistory), std::string::npos) << saved.output;
  EXPECT_NE(saved.output.find(kFinalSavepos), std::string::npos) << saved.output;
  const std::string pgn = read_work_file(saved, "game.pgn");
  ASSERT_FALSE(pgn.empty());

  RunSetup setup;
  setup.make_dirs = {"log"};
  setup.files = {{"game.pgn", pgn}};
  setup.input = "read game.pgn\nhistory\nsavepos\nquit\n";
  RunResult read;
  run_vorlan(setup, read);
  ASSERT_EQ(read.status, 0) << read.output << read.errors;
  EXPECT_NE(read.output.find(kHistory), std::string::npos) << read.output;
  EXPECT_NE(read.output.find(kFinalSavepos), std::string::npos) << read.output;
}

// Reads a game file and prints the history and the position.
void read_game(const std::string& pgn, RunResult& result, const std::string& after = "") {
  RunSetup setup;
  setup.make_dirs = {"log"};
  setup.files = {{"game.pgn", pgn}};
  setup.input = "read game.pgn\nhistory\nsavepos\n" + after + "quit\n";
  run_vorlan(setup, result);
  ASSERT_EQ(result.status, 0) << result.output << result.errors;
}

// Moves with annotation marks, numeric glyphs, comments and a long line of
// more than 32 words are all read: the whole game of kGameInput.
TEST(RecordFiles, AnnotatedGamesAndLongLinesLoseNoMove) {
  const char* const games[] = {
      "[Event \"marks\"]\n\n"
      "1. e4! e5 2. Nf3 Nc6!? 3. Bb5!! a6?! 4. Ba4 Nf6?\n5. O-O Be7?? 6. Re1 b5 7. Bb3 d6 "
      "8. c3 O-O 9. h3 Nb8 10. d4 Nbd7 11. dxe5 *\n",
      "[Event \"one line\"]\n\n"
      "1. e4 $1 e5 2. Nf3 Nc6 {the main line} 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 $2 6. Re1 b5 "
      "7. Bb3 d6 8. c3 O-O 9. h3 Nb8 10. d4 Nbd7 11. dxe5 *\n",
  };
  for (const char* pgn : games) {
    RunResult read;
    read_game(pgn, read);
    EXPECT_NE(read.output.find(kHistory), std::string::npos) << pgn << read.output;
    EXPECT_NE(read.output.find(kFinalSavepos), std::string::npos) << pgn << read.output;
  }
}

// A game saved from a set-up position carries SetUp and FEN tags; read
// starts from that position, and take-backs replay from it.
TEST(RecordFiles, AGameFromASetUpPositionReadsBackFromThere) {
  RunResult saved;
  save_game("sd 1\nsetboard 4k/5ppp/////PPP/3K/ b\nf6\nforce c4\n", saved);
  const std::string pgn = read_work_file(saved, "game.pgn");
  ASSERT_NE(pgn.find("[FEN \""), std::string::npos) << pgn;
  RunResult read;
  read_game(pgn, read, "undo\nsavepos\n");
  EXPECT_EQ(find_in_order(read.output, {"setboard 4k/6pp/5p//2P//PP/3K/ b \n",
                                        "setboard 4k/6pp/5p////PPP/3K/ w \n"}),
            "")
      << read.output;
  EXPECT_EQ(read.output.find("illegal"), std::string::npos) << read.output;
}

// Tag values are trimmed, and their quotes and backslashes escaped as PGN
// has them; a blank line parts tags and moves.
const char kQuotedNames[] =
    "sd 1\npgn White John \"JJ\" Smith\npgn Black Ann \\ Bee\npgn Event Open\ne4\nforce e5\n";

TEST(RecordFiles, TagValuesAreEscapedAndTrimmed) {
  RunResult saved;
  save_game(kQuotedNames, saved);
  const std::string pgn = read_work_file(saved, "game.pgn");
  EXPECT_EQ(find_in_order(pgn, {"[Event \"Open\"]\n", "[White \"John \\\"JJ\\\" Smith\"]\n",
                                "[Black \"Ann \\\\ Bee\"]\n", "[Result \"*\"]\n\n1. e4 e5 *\n"}),
            "")
      << pgn;
}

TEST(RecordFiles, PgnExtractReadsQuotedNamesWithoutAWarning) {
  const std::string tool = pgn_extract_path();
  if (tool.empty()) GTEST_SKIP() << "pgn-extract is not installed (apt-get install pgn-extract)";
  RunResult saved;
  save_game(kQuotedNames, saved);
  int status = 0;
  const std::string output = run_command(tool + " '" + saved.dir + "/game.pgn'", &status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("1 game matched out of 1."), std::string::npos) << output;
  EXPECT_NE(output.find("[White \"John \\\"JJ\\\" Smith\"]"), std::string::npos) << output;
  EXPECT_NE(output.find("[Black \"Ann \\\\ Bee\"]"), std::string::npos) << output;
  for (const char* warning : {"Unknown", "error", "Missing"})
    EXPECT_EQ(output.find(warning), std::string::npos) << output;
}

// What pgn-extract writes of a saved game reads back to the same game, the
// escaped names included.
TEST(RecordFiles, GamesWrittenByPgnExtractReadBack) {
  const std::string tool = pgn_extract_path();
  if (tool.empty()) GTEST_SKIP() << "pgn-extract is not installed (apt-get install pgn-extract)";
  RunResult saved;
  save_game(kGameInput, saved);
  const std::string dir = saved.dir;
  int status = 0;
  const std::string output =
      run_command(tool + " -o '" + dir + "/out.pgn' '" + dir + "/game.pgn'", &status);
  ASSERT_EQ(status, 0) << output;
  const std::string rewritten = read_work_file(saved, "out.pgn");
  ASSERT_FALSE(rewritten.empty()) << output;
  RunResult read;
  read_game(rewritten, read);
  EXPECT_NE(read.output.find(kHistory), std::string::npos) << rewritten << read.output;
  EXPECT_NE(read.output.find(kFinalSavepos), std::string::npos) << rewritten << read.output;

  RunResult names;
  save_game(kQuotedNames, names);
  run_command(tool + " -o '" + names.dir + "/out.pgn' '" + names.dir + "/game.pgn'", &status);
  RunResult again;
  read_game(read_work_file(names, "out.pgn"), again, "savegame\n");
  EXPECT_NE(again.output.find("[White \"John \\\"JJ\\\" Smith\"]\n"), std::string::npos)
      << again.output;
  EXPECT_NE(again.output.find("[Black \"Ann \\\\ Bee\"]\n"), std::string::npos) << again.output;
}

TEST(RecordFiles, PgnExtractAcceptsTheSavedGame) {
  const std::string tool = pgn_extract_path();
  if (tool.empty()) GTEST_SKIP() << "pgn-extract is not installed (apt-get install pgn-extract)";
  RunResult saved;
  save_game(kGameInput, saved);
  const std::string pgn = (std::filesystem::path(saved.dir) / "game.pgn").string();
  int status = 0;
  // -F adds the final position as a FEN comment.
  const std::string output = run_command(tool + " -F '" + pgn + "'", &status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("1 game matched out of 1."), std::string::npos) << output;
  EXPECT_NE(output.find(std::string("\"") + kFinalFen + "\""), std::string::npos) << output;
  EXPECT_EQ(output.find("Missing result"), std::string::npos) << output;
}

TEST(RecordFiles, PgnExtractReplaysAGameFromASetUpPosition) {
  const std::string tool = pgn_extract_path();
  if (tool.empty()) GTEST_SKIP() << "pgn-extract is not installed (apt-get install pgn-extract)";
  // Black moves first: 1... f6 2. c4 from the wild 7 position.
  RunResult saved;
  save_game("sd 1\nsetboard 4k/5ppp/////PPP/3K/ b\nf6\nforce c4\n", saved);
  const std::string pgn = (std::filesystem::path(saved.dir) / "game.pgn").string();
  int status = 0;
  const std::string output = run_command(tool + " -F '" + pgn + "'", &status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("1 game matched out of 1."), std::string::npos) << output;
  // Placement and side to move (the referee leaves out the en-passant
  // square that pgn-extract writes after every double step).
  EXPECT_NE(output.find("\"4k3/6pp/5p2/8/2P5/8/PP6/3K4 b "), std::string::npos) << output;
}

}  // namespace
