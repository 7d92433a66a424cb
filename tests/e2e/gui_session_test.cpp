// What a graphical front end sees of a session: the second protocol's move
// form, pongs in the order of the commands, an analyze mode that keeps the
// front end's board after its search has ended, thinking lines with scores
// from the side to move and moves alone, UCI lines once per depth, and none
// of the console's talk.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_runner.h"

namespace {

// A batch run of the given lines ("quit" is added).
std::string run_batch(const std::vector<std::string>& lines) {
  RunSetup setup;
  setup.make_dirs = {"log"};
  for (const std::string& line : lines) setup.input += line + "\n";
  setup.input += "quit\n";
  setup.timeout_seconds = 60;
  RunResult result;
  run_vorlan(setup, result);
  return result.output;
}

// A live engine after "xboard" and "protover 2", with the given lines sent.
void start_session(LiveEngine& engine, const std::vector<std::string>& lines) {
  ASSERT_TRUE(engine.started()) << engine.start_error();
  for (const char* line : {"xboard", "protover 2"}) ASSERT_TRUE(engine.send(line));
  ASSERT_TRUE(shows(engine, "feature done=1\n"));
  for (const std::string& line : lines) ASSERT_TRUE(engine.send(line));
}

// Sends "ping n" and returns the output from then on up to its pong.
std::string until_pong(LiveEngine& engine, int n) {
  const std::string pong = "pong " + std::to_string(n) + "\n";
  const size_t from = engine.output().size();
  if (!engine.send("ping " + std::to_string(n))) return "send failed";
  const WaitResult wait = engine.wait_for(pong);
  if (!wait.found()) return wait.describe();
  return engine.output().substr(from);
}

TEST(GuiSession, SecondProtocolMoveFormWithALowerCasePromotion) {
  const std::string output = run_batch({"xboard", "protover 2", "new", "force",
                                        "setboard 8/8/8/8/8/8/4p3/K6k b - - 0 1", "sd 3", "go"});
  EXPECT_NE(output.find("\nmove e2e1q\n"), std::string::npos) << output;
  EXPECT_EQ(output.find(". ... "), std::string::npos) << output;
}

TEST(GuiSession, FirstProtocolKeepsItsMoveForm) {
  const std::string output =
      run_batch({"xboard", "new", "force", "setboard 8/8/8/8/8/8/4p3/K6k b - - 0 1", "sd 3", "go"});
  EXPECT_NE(output.find("1. ... e2e1Q\n"), std::string::npos) << output;
  EXPECT_EQ(output.find("\nmove "), std::string::npos) << output;
}

TEST(GuiSession, TheConsolesTalkIsKeptFromAFrontEnd) {
  const std::vector<std::string> lines = {"new",  "level 0 1 1", "sd 8", "st 5",  "hint",
                                          "sd 3", "analyze",     "exit", "force", "usermove g1f3",
                                          "g8f6", "f3g1",        "f6g8", "g1f3",  "g8f6",
                                          "f3g1", "f6g8",        "undo", "ping 1"};
  struct Case {
    std::vector<std::string> start;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  const Case cases[] = {
      // A plain front end: only the lines of its protocol.
      {{"xboard", "protover 2"},
       {"feature done=1\n", "pong 1\n"},
       {"kibitz Hello", " game/1 minutes primary time control", "increment 1 seconds.",
        "search depth set to", "search time set to", "Hint: none",
        "Analyze Mode:", "analyze complete.", "\nDraw\n", "NOTICE:", "execution complete."}},
      // A front end that asked for the result lines gets the draw line.
      {{"xboard 2", "protover 2"}, {"\nDraw\n", "pong 1\n"}, {"kibitz Hello", "Analyze Mode:"}},
      // A chess server keeps what servers expect.
      {{"xboard", "ics -"},
       {"kibitz Hello from Vorlan", " game/1 minutes primary time control\n",
        "increment 1 seconds.\n", "search depth set to 8.\n", "Hint: none\n", "analyze complete.\n",
        "NOTICE: ", "execution complete.\n"},
       {}},
      // So does the console.
      {{},
       {" game/1 minutes primary time control\n", "increment 1 seconds.\n",
        "search depth set to 8.\n", "search time set to 5.\n", "Hint: none\n",
        "Analyze Mode: type \"exit\" to terminate.\n", "analyze complete.\n",
        "NOTICE: ", "execution complete.\n"},
       {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> all = c.start;
    all.insert(all.end(), lines.begin(), lines.end());
    const std::string output = run_batch(all);
    SCOPED_TRACE(c.start.empty() ? "console" : c.start[0] + " " + c.start[1]);
    EXPECT_EQ(find_in_order(output, c.shown), "") << output;
    for (const std::string& text : c.hidden)
      EXPECT_EQ(output.find(text), std::string::npos) << text << "\n" << output;
  }
}

TEST(GuiSession, PingDuringTheEnginesSearchIsAnsweredAfterItsMove) {
  LiveEngine engine(plain_setup());
  start_session(
      engine, {"new", "hard", "level 0 1 0", "time 6000", "otim 6000", "usermove e2e4", "ping 7"});
  ASSERT_TRUE(shows(engine, "pong 7\n"));
  const std::string& out = engine.output();
  const size_t move = out.find("\nmove ");
  ASSERT_NE(move, std::string::npos) << out;
  EXPECT_LT(move, out.find("pong 7\n")) << out;
  // While it ponders the answer comes at once, with no move before it.
  const std::string pondering = until_pong(engine, 8);
  EXPECT_EQ(pondering.find("move "), std::string::npos) << pondering;
  EXPECT_NE(pondering.find("pong 8\n"), std::string::npos) << pondering;
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0)) << engine.output();
}

// Waits, ping by ping, until the output from offset from on matches pattern;
// the ping numbers start at first. Gives up after a generous number of tries.
bool shows_match(LiveEngine& engine, const std::regex& pattern, size_t from, int first) {
  for (int n = first; n < first + 400; n++) {
    until_pong(engine, n);
    if (std::regex_search(engine.output().substr(from), pattern)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

TEST(GuiSession, AnalyzeModeKeepsTheBoardAfterItsSearchHasEnded) {
  LiveEngine engine(plain_setup());
  // Bare kings: the analysis ends at once, by itself; the move is still
  // taken.
  start_session(engine, {"new", "post", "noise 0", "force", "setboard 8/8/8/8/8/8/8/K6k w - - 0 1",
                         "analyze", "usermove a1b1"});
  EXPECT_NE(until_pong(engine, 1).find("pong 1\n"), std::string::npos);
  // White mates with Qf8: that analysis ends by itself as well.
  ASSERT_TRUE(engine.send("setboard 7k/8/6K1/8/8/8/8/5Q2 w - - 0 1"));
  ASSERT_TRUE(shows(engine, " Qf8#\n"));
  // After Qf2 Black has Kg8 alone and is mated in two: Black's analysis,
  // its score from Black's side.
  size_t from = engine.output().size();
  ASSERT_TRUE(engine.send("usermove f1f2"));
  EXPECT_TRUE(shows_match(engine, std::regex("\t *[0-9]+ +-100002 +[0-9]+ +[0-9]+  Kg8"), from, 10))
      << engine.output();
  // "undo" takes Qf2 back: the mate is shown again.
  ASSERT_TRUE(engine.send("undo"));
  ASSERT_TRUE(shows(engine, " Qf8#\n"));
  // A depth limit ends White's analysis; then Black, a queen up after
  // White's king move, is analysed with its score from its own side (above
  // +9 pawns).
  ASSERT_TRUE(engine.send("sd 4"));
  ASSERT_TRUE(engine.send("setboard 4k3/8/8/q7/8/8/8/7K w - - 0 1"));
  until_pong(engine, 500);
  from = engine.output().size();
  ASSERT_TRUE(engine.send("usermove h1g1"));
  EXPECT_TRUE(shows_match(engine, std::regex("\t 4 +[0-9]{3,} +[0-9]+ +[0-9]+  [QK]"), from, 510))
      << engine.output();
  ASSERT_TRUE(engine.send("exit"));
  until_pong(engine, 1000);
  for (const char* refused : {"llegal move", "unknown command", "not enough moves", "\nusermove ",
                              "Analyze Mode", "analyze complete"})
    EXPECT_EQ(engine.output().find(refused), std::string::npos) << refused << "\n"
                                                                << engine.output();
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0)) << engine.output();
}

TEST(GuiSession, AnAnalysisThatHasEndedIsNotRepeatedForAStatusRequest) {
  // The front end asks for the status ("."), pings and asks for a hint
  // during the analysis; once the analysis has ended by its depth limit,
  // these leave it as it is. A move starts the next one.
  LiveEngine engine(plain_setup());
  start_session(engine, {"new", "post", "noise 0", "sd 1", "force", "analyze"});
  until_pong(engine, 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  until_pong(engine, 2);
  ASSERT_TRUE(engine.send("."));
  ASSERT_TRUE(engine.send("hint"));
  const std::string idle = until_pong(engine, 3);
  EXPECT_EQ(idle.find('\t'), std::string::npos) << idle;
  ASSERT_TRUE(engine.send("usermove e2e4"));
  ASSERT_TRUE(shows(engine, "\t 1 "));
  ASSERT_TRUE(engine.send("exit"));
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0)) << engine.output();
}

// The thinking lines of a front end's search: moves only, no marks.
TEST(GuiSession, ThinkingLinesCarryMovesOnly) {
  LiveEngine engine(plain_setup());
  start_session(engine,
                {"new", "post", "force",
                 "setboard r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
                 "sd 10", "go"});
  ASSERT_TRUE(shows(engine, "\t10 "));
  std::istringstream lines(engine.output());
  int thinking = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '\t') continue;
    thinking++;
    EXPECT_EQ(line.find('<'), std::string::npos) << line;
    EXPECT_EQ(line.find("!!"), std::string::npos) << line;
  }
  EXPECT_GT(thinking, 0) << engine.output();
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0)) << engine.output();
}

// UCI: a depth's line is not sent again when its iteration ends, and a line
// of no time has no rate.
TEST(GuiSession, UciSendsEachLineOnce) {
  WorkSetup setup = plain_setup();
  setup.args = {"uci"};
  LiveEngine engine(setup);
  ASSERT_TRUE(engine.started()) << engine.start_error();
  for (const char* line : {"uci", "position startpos moves e2e4 e7e5", "go depth 9"})
    ASSERT_TRUE(engine.send(line));
  ASSERT_TRUE(shows(engine, "bestmove "));
  std::istringstream lines(engine.output());
  std::string last_key;
  std::set<int> depths;
  const std::regex depth_of("^info depth ([0-9]+) ");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, depth_of)) continue;
    depths.insert(std::stoi(m[1]));
    if (line.find(" time 0 ") != std::string::npos) {
      EXPECT_EQ(line.find(" nps "), std::string::npos) << line;
    }
    // The same depth, score and line, whatever the counts.
    const std::string key = std::regex_replace(line, std::regex(" (nodes|nps|time) [0-9]+"), "");
    EXPECT_NE(key, last_key) << "sent again: " << line << "\n" << engine.output();
    last_key = key;
  }
  for (int d = 1; d <= 9; d++) EXPECT_EQ(depths.count(d), 1u) << d << "\n" << engine.output();
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0)) << engine.output();
}

// A fraction of a second is a limit, not "no limit".
TEST(GuiSession, FractionalSearchTimeEndsTheSearch) {
  const std::string output = run_batch({"st 0.2", "go"});
  EXPECT_NE(output.find("search time set to 0.2.\n"), std::string::npos) << output;
  EXPECT_NE(output.find("White(1): "), std::string::npos) << output;
  EXPECT_NE(output.find("Black(1): "), std::string::npos) << output;
}

}  // namespace
