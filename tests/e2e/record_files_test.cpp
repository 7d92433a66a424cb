// Games saved as PGN: read back by the engine itself, and by pgn-extract as
// an independent reader. The expected positions were computed with a
// referee engine from the moves of the games.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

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
const char kFinalSavepos[] =
    "setboard r1bq1rk/2pnbppp/p2p1n/1p2P/4P/1BP2N1P/PP3PP/RNBQR1K/ b - - 0 11\n";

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
  EXPECT_EQ(find_in_order(read.output, {"setboard 4k/6pp/5p//2P//PP/3K/ b - - 0 2\n",
                                        "setboard 4k/6pp/5p////PPP/3K/ w - - 0 2\n"}),
            "")
      << read.output;
  EXPECT_EQ(read.output.find("illegal"), std::string::npos) << read.output;
}

// The history command's listing of moves (White's first), as it prints
// them: the move number in three places, then each move in a field of ten
// after two blanks; "  ..." when Black is to move.
std::string history_of(const std::vector<std::string>& moves, int first_number = 1) {
  std::string text = "    white       black\n";
  char field[32];
  for (size_t i = 0; i < moves.size(); i++) {
    if (i % 2 == 0) {
      snprintf(field, sizeof field, "%3d", int(i / 2) + first_number);
      text += field;
    }
    snprintf(field, sizeof field, "  %-10s", moves[i].c_str());
    text += field;
    if (i % 2 == 1) text += "\n";
  }
  if (moves.size() % 2 == 1) text += "  ...\n";
  return text;
}

// What read cannot take as a move ends the game there, with the move number
// and the text; a second game in the file is not merged into the first;
// promotions without "=", the en-passant mark, variations and comments
// after ";" are read.
TEST(RecordFiles, ReadStopsWhereAMoveCannotBeRead) {
  struct Case {
    const char* name;
    const char* pgn;
    std::vector<std::string> history;
    const char* message;  // nullptr: no message
  } cases[] = {
      {"ambiguous",
       "1. d4 d5 2. Nf3 Nf6 3. Nd2 e6 4. e3 Be7 5. Bd3 *\n",
       {"d4", "d5", "Nf3", "Nf6"},
       "ERROR!  move 3. Nd2 is ambiguous"},
      {"promotions without =",
       "[FEN \"8/1P5k/8/8/8/8/6p1/K7 w - - 0 1\"]\n\n1. b8N g1Q+ 2. Ka2 Qg2+ *\n",
       {"b8=N", "g1=Q+", "Ka2", "Qg2+"},
       nullptr},
      {"en passant marks",
       "1. e4 Nf6 2. e5 d5 3. exd6ep cxd6 4. d4 Nc6 5. d5 e5 6. dxe6 e.p. *\n",
       {"e4", "Nf6", "e5", "d5", "exd6", "cxd6", "d4", "Nc6", "d5", "e5", "dxe6"},
       nullptr},
      {"two games",
       "[Event \"a\"]\n\n1. e4 e5 1-0\n\n[Event \"b\"]\n\n1. d4 d5 0-1\n",
       {"e4", "e5"},
       "game.pgn holds 1 more game: read takes the first only."},
      {"two games without a result",
       "[Event \"a\"]\n\n1. e4 e5\n[Event \"b\"]\n1. d4 d5\n[Event \"c\"]\n1. c4 *\n",
       {"e4", "e5"},
       "game.pgn holds 2 more games: read takes the first only."},
      {"illegal", "1. e4 e5 2. Ke3 Nc6 *\n", {"e4", "e5"}, "ERROR!  move 2. Ke3 is illegal"},
      {"illegal for Black",
       "1. e4 e5 2. Nf3 Ke6 3. Bc4 *\n",
       {"e4", "e5", "Nf3"},
       "ERROR!  move 2... Ke6 is illegal"},
      {"unrecognizable",
       "1. e4 e5 2. Nf3 Nc6 3. Bb5 zz9 4. O-O *\n",
       {"e4", "e5", "Nf3", "Nc6", "Bb5"},
       "ERROR!  move 3... zz9 is illegal"},
      {"evaluation signs, then a null move",
       "1. e4 e5 += 2. Nf3 \xC2\xB1 Nc6 !? 3. Bb5 -- 4. O-O *\n",
       {"e4", "e5", "Nf3", "Nc6", "Bb5"},
       "ERROR!  move 3... -- is unrecognizable"},
      {"variations and comments",
       "1. e4 (1. d4 d5 (1... Nf6 2. c4) 2. c4) e5 ; 2. d4 is a comment\n"
       "2. Nf3 {a (brace} Nc6 (2... d6) 3. Bb5 *\n",
       {"e4", "e5", "Nf3", "Nc6", "Bb5"},
       nullptr},
  };
  for (const Case& c : cases) {
    RunResult read;
    read_game(c.pgn, read);
    EXPECT_NE(read.output.find(history_of(c.history)), std::string::npos) << c.name << "\n"
                                                                          << read.output;
    if (c.message) {
      EXPECT_NE(read.output.find(c.message), std::string::npos) << c.name << "\n" << read.output;
    } else {
      EXPECT_EQ(read.output.find("ERROR"), std::string::npos) << c.name << "\n" << read.output;
    }
    if (!c.message || !std::strstr(c.message, "more game")) {
      EXPECT_EQ(read.output.find("more game"), std::string::npos) << c.name << "\n" << read.output;
    }
  }
}

// Promotions without "=" and the en-passant mark are moves at the console
// too.
TEST(RecordFiles, MoveFormsOfGameFilesAreReadAtTheConsole) {
  RunSetup setup;
  setup.make_dirs = {"log"};
  // Each move of the engine is replaced by the one that follows "force".
  setup.input =
      "sd 1\nsetboard 8/1P5k/8/8/8/8/6p1/K7 w\nb8N\nforce g1Q+\nsavepos\n"
      "setboard 4k3/8/8/3pP3/8/8/8/4K3 w d6\nexd6ep\nhistory\nquit\n";
  RunResult result;
  run_vorlan(setup, result);
  EXPECT_EQ(result.output.find("move is ambiguous"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("illegal move"), std::string::npos) << result.output;
  EXPECT_EQ(
      find_in_order(result.output, {"setboard 1N/7k//////K5q/ w - - 0 2\n", "  1  exd6        "}),
      "")
      << result.output;
}

// A set-up position keeps its halfmove clock and move number: the saved
// game's FEN tag and move numbers, the history and savepos show them, and
// read takes them back from the FEN tag.
TEST(RecordFiles, MoveCountersOfASetUpPositionAreKept) {
  const char pgn[] =
      "[Event \"counters\"]\n[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/p7/4K3 b - - 0 40\"]\n\n"
      "40... a1=Q+ 41. Kd2 *\n";
  RunResult read;
  read_game(pgn, read, "savegame saved.pgn\n");
  EXPECT_NE(read.output.find(history_of({"", "a1=Q+", "Kd2"}, 40)), std::string::npos)
      << read.output;
  // After 41. Kd2 the clock counts one half-move since the promotion.
  EXPECT_NE(read.output.find("setboard 4k//////3K/q/ b - - 1 41\n"), std::string::npos)
      << read.output;
  const std::string saved = read_work_file(read, "saved.pgn");
  EXPECT_EQ(find_in_order(saved, {"[FEN \"4k3/8/8/8/8/8/p7/4K3 b - - 0 40\"]\n",
                                  "\n40... a1=Q+ 41. Kd2 *\n"}),
            "")
      << saved;

  // At the console: the standard FEN with its "-" fields is taken without
  // a message, and its clock counts toward the fifty-move rule.
  RunSetup setup;
  setup.make_dirs = {"log"};
  setup.input =
      "setboard 4k3/8/8/8/8/8/8/4K2R w K - 99 80\nsavepos\nsd 6\ngo\nsavegame\nundo\nsavepos\n"
      "quit\n";
  RunResult console;
  run_vorlan(setup, console);
  for (const char* refusal : {"castling status is bad", "enpassant status is bad"})
    EXPECT_EQ(console.output.find(refusal), std::string::npos) << console.output;
  // The prompt and the engine's move line count on from the FEN's move
  // number: move 80 is the first one of this game.
  EXPECT_EQ(find_in_order(console.output, {"setboard 4k///////4K2R/ w K - 99 80\n",
                                           "White(80): ", "game is a draw by the 50 move rule.",
                                           "[FEN \"4k3/8/8/8/8/8/8/4K2R w K - 99 80\"]\n", "\n80. ",
                                           "setboard 4k///////4K2R/ w K - 99 80\n"}),
            "")
      << console.output;
}

// Tag values of any length survive a read and a save.
TEST(RecordFiles, LongTagValuesAreKeptWhole) {
  const std::string event(200, 'e');
  const std::string white = "Grandmaster With A Name Longer Than Thirty-One Characters";
  const std::string pgn = "[Event \"" + event + "\"]\n[White \"" + white + "\"]\n\n1. e4 e5 *\n";
  RunResult read;
  read_game(pgn, read, "savegame saved.pgn\n");
  const std::string saved = read_work_file(read, "saved.pgn");
  EXPECT_NE(saved.find("[Event \"" + event + "\"]\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("[White \"" + white + "\"]\n"), std::string::npos) << saved;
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
