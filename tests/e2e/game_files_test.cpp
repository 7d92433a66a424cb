// End-to-end tests of the files a game leaves behind and of damaged input.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "e2e_runner.h"

namespace {

// A legal game of twelve full moves, with each move's short algebraic text.
const std::vector<std::string> kGame = {"e4",  "e5",  "Nf3", "Nc6",  "Bb5", "a6", "Ba4",  "Nf6",
                                        "O-O", "Be7", "Re1", "b5",   "Bb3", "d6", "c3",   "O-O",
                                        "h3",  "Nb8", "d4",  "Nbd7", "c4",  "c6", "cxb5", "axb5"};

// The line typed for each half-move of kGame: White's moves as they are, and
// Black's with "force", which replaces the engine's reply by the game's move.
std::string typed_line(size_t ply) { return (ply % 2 == 0 ? "" : "force ") + kGame[ply]; }

// The game is played once; its files serve every test of the suite.
class PlayedGame : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    RunSetup setup;
    setup.input = "sd 1\n";
    for (size_t ply = 0; ply < kGame.size(); ply++) setup.input += typed_line(ply) + "\n";
    setup.input += "quit\n";
    setup.make_dirs = {"log"};
    result = std::make_unique<RunResult>();
    run_vorlan(setup, *result);
  }
  static void TearDownTestSuite() { result.reset(); }
  static std::unique_ptr<RunResult> result;
};
std::unique_ptr<RunResult> PlayedGame::result;

TEST_F(PlayedGame, RecordHoldsOneRightAlignedTextPerHalfMove) {
  ASSERT_EQ(result->status, 0) << result->output;
  const std::string record = read_work_file(*result, "log/001.gam");
  ASSERT_EQ(record.size(), 10 * kGame.size());
  for (size_t ply = 0; ply < kGame.size(); ply++) {
    char expected[16];
    snprintf(expected, sizeof expected, "%9s\n", kGame[ply].c_str());
    EXPECT_EQ(record.substr(10 * ply, 10), expected) << "ply " << ply;
  }
  // Black's twelfth move: offset 10 * (2 * 12 - 0) - 10.
  EXPECT_EQ(record.substr(230, 10), "     axb5\n");
}

TEST_F(PlayedGame, LogHoldsEveryInputLineWithItsPrompt) {
  ASSERT_EQ(result->status, 0) << result->output;
  const std::string log = read_work_file(*result, "log/001.log");
  std::vector<std::string> lines = {"\nVorlan v", "White(1): sd 1\n"};
  // Every line is typed at White's prompt: after each White move the engine
  // answers (its move goes to the log too), and "force" is typed at the
  // prompt of White's next move.
  for (size_t ply = 0; ply < kGame.size(); ply++) {
    const std::string number = std::to_string(ply / 2 + 1 + ply % 2);
    lines.push_back("White(" + number + "): " + typed_line(ply) + "\n");
    if (ply % 2 == 0) lines.push_back("\n\aBlack(" + number + "): ");
  }
  lines.push_back("White(13): quit\n");
  EXPECT_EQ(find_in_order(log, lines), "") << log;
}

TEST(GameFiles, LogsAreNumberedAfterThoseThatExist) {
  RunSetup setup;
  setup.input = "sd 1\ne4\nquit\n";
  setup.make_dirs = {"log"};
  for (const char* name :
       {"log/001.log", "log/002.log", "log/003.log", "log/004.log", "log/005.log"})
    setup.files.push_back({name, "old\n"});
  RunResult result;
  run_vorlan(setup, result);
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(read_work_file(result, "log/005.log"), "old\n");
  // e4 and the engine's reply.
  const std::string record = read_work_file(result, "log/006.gam");
  EXPECT_EQ(record.size(), 20u) << record;
  EXPECT_EQ(record.substr(0, 10), "       e4\n");
  EXPECT_NE(read_work_file(result, "log/006.log").find("White(1): e4\n"), std::string::npos);
}

// "c" on the command line continues the game of the last log: its record
// is read back whole (and kept), not emptied before it is read.
TEST(GameFiles, ContinueReadsTheLastGameBack) {
  RunSetup first;
  first.input = "sd 1\ne4\nforce e5\nd4\nforce exd4\nquit\n";
  first.make_dirs = {"log"};
  RunResult played;
  run_vorlan(first, played);
  ASSERT_EQ(played.status, 0) << played.output;
  const std::string record = read_work_file(played, "log/001.gam");
  ASSERT_EQ(record, "       e4\n       e5\n       d4\n     exd4\n");

  RunSetup next;
  next.args = {"c"};
  next.input = "history\nsavepos\nquit\n";
  next.make_dirs = {"log"};
  next.files = {{"log/001.gam", record}, {"log/001.log", read_work_file(played, "log/001.log")}};
  RunResult continued;
  run_vorlan(next, continued);
  ASSERT_EQ(continued.status, 0) << continued.output;
  EXPECT_EQ(find_in_order(continued.output,
                          {"    white       black\n  1  e4          e5        \n"
                           "  2  d4          exd4      \n",
                           "setboard rnbqkbnr/pppp1ppp///3pP//PPP2PPP/RNBQKBNR/ w KQkq - 0 3\n"}),
            "")
      << continued.output;
  EXPECT_EQ(read_work_file(continued, "log/001.gam"), record);
  EXPECT_EQ(continued.output.find("nothing to continue"), std::string::npos) << continued.output;
}

// A game record is never emptied before it is read: not by a fresh start
// when its log was deleted, nor by a "c" that finds nothing to continue.
TEST(GameFiles, RecordsWithoutTheirLogAreKept) {
  const std::string record = "       e4\n       e5\n";
  for (const char* arg : {"", "c"}) {
    RunSetup setup;
    if (*arg) setup.args = {arg};
    setup.input = "sd 1\nd4\nquit\n";
    setup.make_dirs = {"log"};
    setup.files = {{"log/001.gam", record}};
    RunResult result;
    run_vorlan(setup, result);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(read_work_file(result, "log/001.gam"), record) << arg;
    EXPECT_EQ(read_work_file(result, "log/002.gam").substr(0, 10), "       d4\n") << arg;
  }
}

TEST(GameFiles, LogPathOnTheCommandLineMovesTheFiles) {
  RunSetup setup;
  setup.input = "sd 1\ne4\nquit\n";
  setup.make_dirs = {"elsewhere"};
  setup.args = {"logpath=elsewhere"};
  RunResult result;
  run_vorlan(setup, result);
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(read_work_file(result, "elsewhere/001.gam").substr(0, 10), "       e4\n");
  EXPECT_NE(read_work_file(result, "elsewhere/001.log").find("White(1): e4\n"), std::string::npos);
  EXPECT_EQ(result.output.find("unknown command-line option"), std::string::npos);
}

TEST(GameFiles, UnknownWordsOfCommandLineAndStartupFileAreReported) {
  RunSetup setup;
  setup.input = "quit\n";
  setup.make_dirs = {"log"};
  setup.args = {"frobnicate"};
  setup.files.push_back({"vorlan.rc", "zzz\nperft 1\n"});
  RunResult result;
  run_vorlan(setup, result);
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(find_in_order(result.output, {"ERROR \"frobnicate\" is unknown command-line option\n",
                                          "ERROR \"zzz\" is unknown rc-file option\n",
                                          "total moves=20\n", "White(1): "}),
            "")
      << result.output;
}

TEST(DamagedInput, NeitherCrashesNorCorruptsTheNextLine) {
  std::string input("\x01\x02\xff\xfe\x00garbage\x7f\n", 14);
  input += std::string(10000, 'a') + "\n";
  for (int i = 0; i < 40; i++) input += "tok" + std::to_string(i) + " ";
  input += "\n";
  input += "perft 1\n";
  RunSetup setup;
  setup.input = input;
  setup.make_dirs = {"log"};
  RunResult result;
  run_vorlan(setup, result);
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(find_in_order(result.output, {"White(1): total moves=20\n", "execution complete.\n"}),
            "")
      << result.output;
}

}  // namespace

namespace {

size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) count++;
  return count;
}

// Without a log directory the engine creates it, so that the game record is
// kept and moves can be taken back: the engine's reply and e4 are taken back
// one ply at a time, and d4 replaces e4 in the record.
TEST(GameFiles, MissingLogDirectoryIsCreated) {
  RunSetup setup;
  setup.input = "sd 1\ne4\nundo\nundo\nd4\nquit\n";
  RunResult result;
  run_vorlan(setup, result);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string record = read_work_file(result, "log/001.gam");
  EXPECT_EQ(record.size(), 20u) << record;
  EXPECT_EQ(record.substr(0, 10), "       d4\n");
  EXPECT_NE(read_work_file(result, "log/001.log").find("Black(1): undo\n"), std::string::npos);
  EXPECT_EQ(find_in_order(result.output, {"White(2): NOTICE: 60 moves to next time control\n",
                                          "Black(1): NOTICE: 60 moves to next time control\n",
                                          "White(1): ", "\n\aBlack(1): ", "White(2): "}),
            "")
      << result.output;
}

// When the game record cannot be written (the log path names a file), the
// start-up says so once and every take-back is refused with the game kept.
TEST(GameFiles, UnwritableGameRecordRefusesTakeBacks) {
  RunSetup setup;
  setup.files = {{"blocked", "not a directory\n"}};
  setup.args = {"logpath=blocked"};
  setup.input = "sd 1\ne4\nundo\nremove\nreset 1\nforce d4\nBc4\nquit\n";
  RunResult result;
  run_vorlan(setup, result);
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(count_of(result.output,
                     "unable to create game record file [blocked/001.gam], take-backs are "
                     "disabled.\n"),
            1u)
      << result.output;
  const std::string refused = "take-backs are disabled: the game record could not be written.\n";
  EXPECT_EQ(count_of(result.output, refused), 4u) << result.output;
  // e4 and the engine's reply stand: Bc4, which needs e2 free, is White's
  // second move, and the engine answers it.
  EXPECT_EQ(find_in_order(result.output, {"\n\aBlack(1): ", "White(2): " + refused, "White(2): ",
                                          "\n\aBlack(2): ", "White(3): ", "execution complete.\n"}),
            "")
      << result.output;
  EXPECT_EQ(read_work_file(result, "blocked"), "not a directory\n");
}

}  // namespace

namespace {

// The engine plays both sides with "go" after each move at a small fixed
// depth until the game ends: every move passes the consistency check after
// it is made, and the end is announced.
TEST(SelfPlay, AGameOfTheEngineAgainstItselfReachesItsEnd) {
  RunSetup setup;
  setup.input = "sd 3\n";
  for (int i = 0; i < 600; i++) setup.input += "go\n";
  setup.input += "history\nquit\n";
  setup.timeout_seconds = 300;
  RunResult result;
  run_vorlan(setup, result);
  ASSERT_EQ(result.status, 0) << result.output.substr(
      result.output.size() > 4000 ? result.output.size() - 4000 : 0);
  EXPECT_EQ(result.output.find("ERROR"), std::string::npos);
  const bool ended =
      result.output.find("checkmate\n") != std::string::npos ||
      result.output.find("game is a draw by repetition.") != std::string::npos ||
      result.output.find("game is a draw by the 50 move rule.") != std::string::npos ||
      result.output.find("(no moves)") != std::string::npos;
  EXPECT_TRUE(ended) << result.output.substr(
      result.output.size() > 4000 ? result.output.size() - 4000 : 0);
  // The record holds the moves the engine played, one 10-byte record each.
  const std::string record = read_work_file(result, "log/001.gam");
  EXPECT_GE(record.size(), 10u * 10);
  EXPECT_EQ(record.size() % 10, 0u);
}

}  // namespace
