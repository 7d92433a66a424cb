// What a front end of the second xboard protocol sends and reads: claims
// only for positions on the board, the settings that outlive "new", the
// words that start and stop the engine, standard FEN, the replies to words
// it does not know, the colours idiom, draw offers, mate scores and the
// features the engine announces.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "e2e_runner.h"

using namespace std::chrono_literals;

namespace {

// Runs a front end's session on the given lines in a fresh directory.
std::string run_session(const std::vector<std::string>& lines) {
  RunSetup setup;
  setup.make_dirs = {"log"};
  setup.input = "xboard\nprotover 2\n";
  for (const std::string& line : lines) setup.input += line + "\n";
  setup.input += "quit\n";
  setup.timeout_seconds = 30;
  RunResult result;
  run_vorlan(setup, result);
  return result.output + result.errors;
}

// A live engine after "xboard" and "protover 2", with the given lines sent.
void start_session(LiveEngine& engine, const std::vector<std::string>& lines) {
  ASSERT_TRUE(engine.started()) << engine.start_error();
  for (const char* line : {"xboard", "protover 2"}) ASSERT_TRUE(engine.send(line));
  ASSERT_TRUE(shows(engine, "feature done=1\n"));
  for (const std::string& line : lines) ASSERT_TRUE(engine.send(line));
}

// The text of the output after what has been waited for so far, once a
// "pong N" shows that every line before "ping N" has been carried out.
std::string output_until_pong(LiveEngine& engine, int n) {
  const std::string pong = "pong " + std::to_string(n) + "\n";
  if (!engine.send("ping " + std::to_string(n))) return "send failed";
  const size_t from = engine.output().size();
  const WaitResult wait = engine.wait_for(pong);
  if (!wait.found()) return wait.describe();
  return engine.output().substr(from);
}

TEST(XboardProtocol, APonderedRepetitionIsNoDrawClaim) {
  // Black's bishop goes back and forth as the engine, White, predicts, so
  // that the move it ponders on soon repeats a position for the third time.
  // That is no draw until the move is played: nothing after the hint may
  // claim one before the reply has been sent.
  // The designed search's predictions keep the bishop moving (another
  // search may predict the stalemating king move instead).
  LiveEngine engine(plain_setup());
  start_session(engine, {"new", "post", "learn 0", "drawscore -20000", "force", "style classic",
                         "setboard 8/8/b7/8/8/4k2p/7P/7K w - - 0 1", "sd 4", "white", "go"});
  for (int i = 1; i <= 6; i++) {
    ASSERT_TRUE(shows(engine, "move "));
    ASSERT_TRUE(shows(engine, "Hint: "));
    ASSERT_TRUE(shows(engine, "\n"));
    const size_t hint_end = engine.output().size();
    const std::string hint = engine.output().substr(engine.output().rfind("Hint: ") + 6);
    std::this_thread::sleep_for(300ms);
    output_until_pong(engine, i);
    const std::string pondering = engine.output().substr(hint_end);
    EXPECT_EQ(pondering.find("draw"), std::string::npos) << i << "\n" << engine.output();
    EXPECT_EQ(pondering.find("Draw"), std::string::npos) << i << "\n" << engine.output();
    ASSERT_TRUE(engine.send(hint.substr(0, hint.find('\n'))));
  }
  ASSERT_TRUE(engine.send("quit"));
  engine.wait_exit();
}

TEST(XboardProtocol, GoLeavesForceModeAndPlaysTheSideToMove) {
  LiveEngine engine(plain_setup());
  start_session(engine, {"new", "sd 4", "force", "e2e4", "go"});
  EXPECT_TRUE(shows(engine, "move "));
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
}

// With smp=1 the front end sends its cores setting; the engine takes it
// without a word and plays with that many threads.
TEST(XboardProtocol, CoresSetsTheSearchThreads) {
  LiveEngine engine(plain_setup());
  start_session(engine, {"new", "cores 4", "sd 6", "force", "e2e4", "go"});
  EXPECT_TRUE(shows(engine, "move "));
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
  EXPECT_EQ(engine.output().find("cores"), std::string::npos) << engine.output();
  EXPECT_EQ(engine.output().find("search threads"), std::string::npos) << engine.output();
}

TEST(XboardProtocol, GoWhilePonderingPlaysTheSideToMove) {
  // The engine ponders after its reply; "go" makes it play the side to
  // move, the opponent's, at once.
  LiveEngine engine(plain_setup());
  start_session(engine, {"new", "post", "st 1", "e2e4"});
  ASSERT_TRUE(shows(engine, "move "));
  ASSERT_TRUE(shows(engine, "Hint: "));
  ASSERT_TRUE(engine.send("go"));
  EXPECT_TRUE(shows(engine, "move "));
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
}

TEST(XboardProtocol, ResultStopsTheSearchAndNoMoveFollows) {
  LiveEngine engine(plain_setup());
  start_session(engine, {"new", "st 30", "e2e4"});
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(engine.send("result 1-0 {White resigns}"));
  output_until_pong(engine, 1);
  // "?" would make a running search play at once.
  ASSERT_TRUE(engine.send("?"));
  std::this_thread::sleep_for(300ms);
  output_until_pong(engine, 2);
  EXPECT_EQ(engine.output().find("\nmove "), std::string::npos) << engine.output();
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
}

TEST(XboardProtocol, PauseStopsTheSearchAndResumeSearchesAgain) {
  LiveEngine engine(plain_setup());
  start_session(engine, {"new", "st 30", "e2e4"});
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(engine.send("pause"));
  output_until_pong(engine, 1);
  ASSERT_TRUE(engine.send("?"));
  std::this_thread::sleep_for(300ms);
  output_until_pong(engine, 2);
  EXPECT_EQ(engine.output().find("\nmove "), std::string::npos) << engine.output();
  ASSERT_TRUE(engine.send("resume"));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(engine.send("?"));
  EXPECT_TRUE(shows(engine, "move "));
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
}

TEST(XboardProtocol, EasyTurnsPonderingOffAndHardOn) {
  struct Case {
    const char* word;
    bool ponders;
  };
  for (const Case& c : {Case{"easy", false}, Case{"hard", true}}) {
    LiveEngine engine(plain_setup());
    start_session(engine, {"new", "post", "easy", c.word, "st 1", "e2e4"});
    ASSERT_TRUE(shows(engine, "move ")) << c.word;
    std::this_thread::sleep_for(300ms);
    output_until_pong(engine, 1);
    // Pondering shows the move it ponders on as a hint.
    EXPECT_EQ(engine.output().find("Hint: ") != std::string::npos, c.ponders) << c.word << "\n"
                                                                              << engine.output();
    ASSERT_TRUE(engine.send("quit"));
    EXPECT_TRUE(engine.wait_exit().exited_with(0));
  }
}

TEST(XboardProtocol, PlayotherPlaysTheSideNotToMove) {
  LiveEngine engine(plain_setup());
  start_session(engine, {"new", "sd 3", "force", "e2e4", "playother"});
  output_until_pong(engine, 1);
  EXPECT_EQ(engine.output().find("\nmove "), std::string::npos) << engine.output();
  ASSERT_TRUE(engine.send("usermove e7e5"));
  EXPECT_TRUE(shows(engine, "move "));
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
}

TEST(XboardProtocol, StandardFenInSetboard) {
  const std::string output = run_session({
      "force",
      // "-" for castling and en passant; the halfmove clock counts toward
      // the fifty-move rule, so one more rook move ends the game.
      "setboard 4k3/8/8/8/8/8/8/4K2R w - - 99 60",
      "h1h2",
      // A right whose rook is gone is dropped, not answered with the start
      // position.
      "setboard 4k3/8/8/8/8/8/8/4K2R w KQ - 0 1",
      "savepos",
      // Positions that cannot be set up leave the last one in place.
      "setboard 8/8/8/8/8/8/8/8 w - - 0 1",
      "setboard 4k3/9/8/8/8/8/8/4K2R w - - 0 1",
      "setboard 4k3/8/8/8/8/8/8/4K2R x - - 0 1",
      "setboard 4k2R/8/8/8/8/8/8/4K3 w - - 0 1",
      "savepos",
  });
  EXPECT_EQ(
      find_in_order(output, {"game is a draw by the 50 move rule.", "4k///////4K2R/ w K\n",
                             // Each refusal quotes the position refused.
                             "tellusererror Illegal position: 8/8/8/8/8/8/8/8 w - - 0 1\n",
                             "tellusererror Illegal position: 4k3/9/8/8/8/8/8/4K2R w - - 0 1\n",
                             "tellusererror Illegal position: 4k3/8/8/8/8/8/8/4K2R x - - 0 1\n",
                             "tellusererror Illegal position: 4k2R/8/8/8/8/8/8/4K3 w - - 0 1\n",
                             "4k///////4K2R/ w K\n"}),
      "")
      << output;
  for (const char* refusal :
       {"castling status is bad", "enpassant status is bad", "castling status does not match"})
    EXPECT_EQ(output.find(refusal), std::string::npos) << refusal << "\n" << output;
}

TEST(XboardProtocol, TheColoursIdiomKeepsAnEnPassantCapture) {
  const std::string output =
      run_session({"force", "setboard 7k/8/8/8/3pP3/8/8/4K3 b - e3 0 1", "white", "time 6000",
                   "otim 6000", "black", "force", "d4e3", "savepos"});
  EXPECT_EQ(output.find("llegal move"), std::string::npos) << output;
  EXPECT_NE(output.find("7k/////4p//4K/ w"), std::string::npos) << output;
}

TEST(XboardProtocol, UnknownWordsAndIllegalMovesInTheFrontEndsTerms) {
  struct Case {
    const char* line;
    const char* reply;
  };
  const Case cases[] = {
      {"variant normal", "Error (unknown command): variant\n"},
      {"option Foo=1", "Error (unknown command): option\n"},
      {"hover e4", "Error (unknown command): hover\n"},
      {"e2e5", "Illegal move: e2e5\n"},
      {"usermove e2e5", "Illegal move: e2e5\n"},
  };
  std::vector<std::string> lines = {"new", "force"};
  std::vector<std::string> replies;
  for (const Case& c : cases) {
    lines.push_back(c.line);
    replies.push_back(c.reply);
  }
  // Words the engine knows answer nothing of the kind.
  lines.insert(lines.end(), {".", "memory 64", "pause", "resume", "computer", "ping 3"});
  replies.push_back("hash table memory = 48M bytes.\n");
  replies.push_back("pawn hash table memory = 8M bytes.\n");
  replies.push_back("pong 3\n");
  const std::string output = run_session(lines);
  EXPECT_EQ(find_in_order(output, replies), "") << output;
  for (const char* wrong : {"illegal move.", "move is ambiguous", "unrecognizable"})
    EXPECT_EQ(output.find(wrong), std::string::npos) << wrong << "\n" << output;
  EXPECT_EQ(output.find("Error", output.find("Illegal move: e2e5\nIllegal move: e2e5\n")),
            std::string::npos)
      << output;
}

TEST(XboardProtocol, BookMovesForBk) {
  RunSetup setup;
  setup.make_dirs = {"log"};
  setup.files = {
      {"games.pgn",
       "[Result \"1-0\"]\n\n1. e4 e5 1-0\n\n[Result \"1-0\"]\n\n1. e4 c5 1-0\n\n"
       "[Result \"0-1\"]\n\n1. e4 e6 0-1\n\n[Result \"1/2-1/2\"]\n\n1. d4 d5 1/2-1/2\n"}};
  setup.input = "book create games.pgn 60\nxboard\nbk\nforce\ne2e4\ne7e6\nbk\nquit\n";
  RunResult result;
  run_vorlan(setup, result);
  // Three games of four began with 1. e4.
  EXPECT_EQ(find_in_order(result.output, {"\te4 75%\n\td4 25%\n\n", "\tno book moves\n\n"}), "")
      << result.output;
}

TEST(XboardProtocol, MateScoresInThinkingLines) {
  // Qg8+ mates in two moves: 100000 + 2.
  LiveEngine engine(plain_setup());
  start_session(engine, {"new", "post", "force", "setboard 5r1k/6pp/7N/8/8/1Q6/8/6K1 w - - 0 1",
                         "sd 5", "go"});
  ASSERT_TRUE(shows(engine, "move "));
  EXPECT_TRUE(std::regex_search(engine.output(), std::regex("\t *[0-9]+ +100002 ")))
      << engine.output();
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
}

TEST(XboardProtocol, AnalysisScoresAreTheSideToMoves) {
  // Black to move, a queen up: the analysis window reads the score from the
  // side to move, so it is a positive number of hundredths, near a queen's.
  LiveEngine engine(plain_setup());
  start_session(engine, {"new", "post", "noise 0", "sd 3", "force",
                         "setboard k7/8/8/8/8/8/q7/7K b - - 0 1", "analyze"});
  ASSERT_TRUE(shows(engine, "\t 3 "));
  std::smatch score;
  const std::string output = engine.output();
  ASSERT_TRUE(std::regex_search(output, score, std::regex("\t 3 +(-?[0-9]+) "))) << output;
  EXPECT_GT(std::stoi(score[1]), 500) << output;
  ASSERT_TRUE(engine.send("exit"));
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
}

TEST(XboardProtocol, TheMultiPvOptionGivesTheAnalysisItsLines) {
  // Rd8 mates, Nxh5 wins the queen, and the third line keeps neither.
  LiveEngine engine(plain_setup());
  start_session(engine, {"new", "post", "noise 0", "sd 3", "force", "option MultiPV=3",
                         "setboard 6k1/5ppp/8/7q/5N2/r7/1P3PPP/3R2K1 w - - 0 1", "analyze"});
  EXPECT_NE(engine.output().find("feature option=\"MultiPV -spin 1 1 256\"\n"), std::string::npos)
      << engine.output();
  const std::string output = output_until_pong(engine, 1);
  // The last three thinking lines are those of the last iteration, best first.
  const std::regex post("\t *([0-9]+) +(-?[0-9]+) +[0-9]+ +[0-9]+ +([^ \n]+)[^\n]*\n");
  std::vector<std::smatch> lines;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), post);
       it != std::sregex_iterator(); ++it)
    lines.push_back(*it);
  ASSERT_GE(lines.size(), 3u) << output;
  const std::smatch* last = &lines[lines.size() - 3];
  for (int k = 0; k < 3; k++) EXPECT_EQ(last[k][1], "3") << output;
  EXPECT_EQ(last[0][2], "100001");
  EXPECT_EQ(last[0][3], "Rd8#");
  EXPECT_GT(std::stoi(last[1][2]), 300);
  EXPECT_EQ(last[1][3], "Nxh5");
  EXPECT_LT(std::stoi(last[2][2]), std::stoi(last[1][2]));
  for (const char* wrong : {"option MultiPV=0", "option MultiPV=x", "option MultiPV"}) {
    ASSERT_TRUE(engine.send(wrong));
    EXPECT_TRUE(shows(engine, "usage:  option MultiPV=<n>\n")) << wrong;
  }
  ASSERT_TRUE(engine.send("exit"));
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
}

TEST(XboardProtocol, AnalysisShowsAMateThatThePruningHides) {
  // Rd1, a quiet move, mates in four (Rd1 Be5 Ng5 d5 Rxd5 Bxh2 Nxe4):
  // the default style's search does not see it at depth 21.
  LiveEngine engine(plain_setup());
  start_session(engine, {"new", "post", "force",
                         "setboard 8/r7/3pNb2/3R3p/1p2p3/pPk5/P1P3PP/1K6 w - - 0 1", "analyze"});
  ASSERT_TRUE(shows(engine, " 100004 "));
  EXPECT_TRUE(std::regex_search(engine.output(), std::regex(" 100004 .* Rd1 Be5 ")))
      << engine.output();
  ASSERT_TRUE(engine.send("exit"));
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
}

TEST(XboardProtocol, FeaturesSayWhatTheEngineDoes) {
  const std::string output = run_session({});
  for (const char* feature :
       {" setboard=1 ", " playother=1 ", " usermove=1 ", " analyze=1 ", " memory=1 ", " colors=0 ",
        " sigint=0 ", " pause=1 ", " san=0 ", " smp=1 "})
    EXPECT_NE(output.find(feature), std::string::npos) << feature << "\n" << output;
}

}  // namespace
