// The weaker level from outside: the UCI options and their bounds, a game at
// several levels under every kind of clock with only legal moves, the
// level's depth, the level off searching node for node as without it, the
// xboard options and the console command.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_runner.h"

namespace {

// An engine started for UCI, after the handshake.
std::unique_ptr<LiveEngine> uci_engine() {
  // A failed start or handshake is recorded with EXPECT rather than ASSERT, since ASSERT needs a
  // void function and this one must return the engine. A caller can therefore receive an engine
  // that never got going.
  WorkSetup setup;
  setup.make_dirs = {"log"};
  setup.args = {"uci"};
  auto engine = std::make_unique<LiveEngine>(setup);
  EXPECT_TRUE(engine->started()) << engine->start_error();
  EXPECT_TRUE(engine->send("uci"));
  EXPECT_TRUE(shows(*engine, "uciok\n"));
  return engine;
}

// Each UCI test calls this last: the engine must still obey "quit" and end with status 0, so a
// crash late in a test is noticed too.
void finish(LiveEngine& engine) {
  engine.send("quit");
  EXPECT_TRUE(engine.wait_exit().exited_with(0)) << engine.output();
}

// The word after "bestmove " once it has arrived after from ("" when none
// does).
std::string best_move(LiveEngine& engine, size_t from) {
  // Waiting for the line feed as well makes sure the whole move has arrived before the output is
  // cut up.
  if (!shows(engine, "bestmove ") || !engine.wait_for("\n").found()) return "";
  const std::string& out = engine.output();
  // The output holds the whole session, so from has to be its size before the "go"; otherwise the
  // answer to an earlier search would be found.
  const size_t at = out.find("bestmove ", from);
  if (at == std::string::npos) return "";
  // 9 is the length of "bestmove ". Reading a single word drops whatever follows the move on that
  // line, such as a ponder move.
  std::istringstream in(out.substr(at + 9, out.find('\n', at) - at - 9));
  std::string move;
  in >> move;
  return move;
}

TEST(LevelUci, OptionsAndTheirBounds) {
  auto engine = uci_engine();
  EXPECT_EQ(
      find_in_order(engine->output(),
                    {"option name UCI_LimitStrength type check default false\n",
                     "option name UCI_Elo type spin default 2700 min 1000 max 2700\n", "uciok\n"}),
      "");
  // The numbers lie on the bounds and one step outside them; "uci_elo" and "False" show that
  // neither the option's name nor its value depends on upper or lower case.
  struct Case {
    const char* line;
    const char* answer;  // nullptr: taken without a word
  } cases[] = {
      {"setoption name UCI_Elo value 999", "UCI_Elo needs a number from 1000 to 2700"},
      {"setoption name UCI_Elo value 2701", "UCI_Elo needs a number from 1000 to 2700"},
      {"setoption name UCI_Elo value strong", "UCI_Elo needs a number from 1000 to 2700"},
      {"setoption name UCI_Elo value 1000", nullptr},
      {"setoption name uci_elo value 2700", nullptr},
      {"setoption name UCI_LimitStrength value maybe", "UCI_LimitStrength is true or false"},
      {"setoption name UCI_LimitStrength value true", nullptr},
      {"setoption name UCI_LimitStrength value False", nullptr},
  };
  for (const Case& c : cases) {
    const size_t from = engine->output().size();
    ASSERT_TRUE(engine->send(c.line));
    // "isready" marks the end of the answer: an option taken silently adds exactly "readyok\n" to
    // the output, so no fixed delay is needed to prove silence.
    ASSERT_TRUE(engine->send("isready"));
    ASSERT_TRUE(shows(*engine, "readyok\n"));
    const std::string answer = engine->output().substr(from);
    if (c.answer)
      EXPECT_NE(answer.find(std::string("info string ") + c.answer), std::string::npos)
          << c.line << ": " << answer;
    else
      EXPECT_EQ(answer, "readyok\n") << c.line;
  }
  finish(*engine);
}

TEST(LevelUci, EveryClockGetsLegalMovesAtEveryLevel) {
  auto engine = uci_engine();
  // Without the book the moves have to come from searches, which is where level and clock matter.
  ASSERT_TRUE(engine->send("setoption name OwnBook value false"));
  ASSERT_TRUE(engine->send("setoption name UCI_LimitStrength value true"));
  const char* const levels[] = {"1000", "1500", "2100", "2700"};
  // Short clocks of every kind, one after the other; a search that ends
  // only on the client's word gets it.
  const std::vector<std::string> clocks[] = {
      {"go wtime 2000 btime 2000 winc 20 binc 20"},
      {"go wtime 150 btime 150"},
      {"go movetime 30"},
      {"go depth 3"},
      {"go nodes 400"},
      {"go wtime 3000 btime 3000 movestogo 2"},
      {"go wtime 60 btime 5000 winc 10 binc 10"},
      {"go movetime 1"},
      {"go infinite", "stop"},
      {"go ponder wtime 1000 btime 1000", "ponderhit"},
  };
  constexpr int kinds = int(std::size(clocks));
  std::string game = "position startpos moves";
  int plies = 0;
  for (int turn = 0; turn < 60; turn++) {
    // The level changes every two plies, so White and Black each move once at it. Turns 0, 10, 20
    // and 30 share the first clock and give levels 0, 1, 2 and 3; after 40 turns every clock has
    // met every level, if the game lasts that long.
    const std::string elo = levels[(turn / 2) % 4];
    ASSERT_TRUE(engine->send("setoption name UCI_Elo value " + elo));
    ASSERT_TRUE(engine->send(game));
    const size_t from = engine->output().size();
    for (const std::string& line : clocks[turn % kinds]) ASSERT_TRUE(engine->send(line));
    const std::string move = best_move(*engine, from);
    ASSERT_FALSE(move.empty()) << engine->output().substr(from);
    if (move == "0000") break;  // the game is over
    game += " " + move;
    plies++;
    // The engine's own parser takes the move as legal.
    const size_t checked = engine->output().size();
    // The position is sent again with the new move at its end, and "readyok" shows that the line
    // has been dealt with before the output is searched for a complaint.
    ASSERT_TRUE(engine->send(game));
    ASSERT_TRUE(engine->send("isready"));
    ASSERT_TRUE(shows(*engine, "readyok\n"));
    ASSERT_EQ(engine->output().find("illegal move", checked), std::string::npos)
        << elo << " " << clocks[turn % kinds][0] << ": " << game;
  }
  // Ten plies mean that each of the ten clocks has produced at least one move.
  EXPECT_GE(plies, 10) << game;
  finish(*engine);
}

// The deepest iteration reported, and the nodes reported with the last
// line, of the output after from.
struct Reported {
  int depth = 0;
  long long nodes = 0;
};
Reported reported(const std::string& out, size_t from) {
  Reported r;
  // The step of one past each match keeps the search from finding the same line for ever.
  for (size_t at = from; (at = out.find("info depth ", at)) != std::string::npos; at++) {
    std::istringstream in(out.substr(at, out.find('\n', at) - at));
    for (std::string word; in >> word;) {
      if (word == "depth") {
        int depth = 0;
        in >> depth;
        // Only the exact word counts, so "seldepth" would not be mistaken for the depth.
        r.depth = std::max(r.depth, depth);
      }
      // Each line overwrites the count, which leaves the last one; a line without nodes keeps the
      // earlier value.
      if (word == "nodes") in >> r.nodes;
    }
  }
  return r;
}

constexpr char kPosition[] =
    "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8";

TEST(LevelUci, ALevelKeepsToItsDepth) {
  // At 1300 the level's depth is 1 + 300 / 125 = 3 plies.
  auto engine = uci_engine();
  for (const char* line : {"setoption name UCI_LimitStrength value true",
                           "setoption name UCI_Elo value 1300", kPosition})
    ASSERT_TRUE(engine->send(line));
  const size_t from = engine->output().size();
  // Depth 20 is far beyond the level's 3, so it is the level that must end the search.
  ASSERT_TRUE(engine->send("go depth 20"));
  const std::string move = best_move(*engine, from);
  ASSERT_FALSE(move.empty());
  EXPECT_LE(reported(engine->output(), from).depth, 3) << engine->output().substr(from);
  // Without any info line the depth would be 0 and pass the upper bound unnoticed.
  EXPECT_GE(reported(engine->output(), from).depth, 1) << engine->output().substr(from);
  finish(*engine);
}

TEST(LevelUci, OffSearchesNodeForNodeAsWithoutALevel) {
  // No option at all is the reference; then a rating set while the limit stays off, and a limit
  // switched on and off again.
  std::vector<std::string> setups[] = {
      {},
      {"setoption name UCI_Elo value 1200"},
      {"setoption name UCI_LimitStrength value true", "setoption name UCI_Elo value 1500",
       "setoption name UCI_LimitStrength value false"},
  };
  std::string first_move;
  Reported first;
  for (const std::vector<std::string>& setup : setups) {
    // A new engine for each setup keeps anything remembered from an earlier search out of the node
    // count.
    auto engine = uci_engine();
    for (const std::string& line : setup) ASSERT_TRUE(engine->send(line));
    ASSERT_TRUE(engine->send(kPosition));
    const size_t from = engine->output().size();
    ASSERT_TRUE(engine->send("go depth 7"));
    const std::string move = best_move(*engine, from);
    const Reported r = reported(engine->output(), from);
    EXPECT_EQ(r.depth, 7);
    if (first_move.empty()) {
      first_move = move;
      first = r;
    } else {
      EXPECT_EQ(move, first_move) << setup.size();
      // Equal node counts are a much stricter test than equal moves, which two different searches
      // can easily share. The printed size, 1 or 3, tells which setup failed.
      EXPECT_EQ(r.nodes, first.nodes) << setup.size();
    }
    finish(*engine);
  }
}

// Runs a front end's session on the given lines in a fresh directory.
std::string run_session(const std::string& lines) {
  RunSetup setup;
  setup.make_dirs = {"log"};
  // The last of the lines must end with a line feed, or "quit" would be joined to it.
  setup.input = lines + "quit\n";
  setup.timeout_seconds = 60;
  RunResult result;
  run_vorlan(setup, result);
  // The error text follows all of the normal output, whatever the order in which the two were
  // written.
  return result.output + result.errors;
}

TEST(LevelXboard, OptionsAreOfferedAndTaken) {
  // 900 and 2 are refused with a usage line each; after the valid values, "go" must still bring a
  // move.
  const std::string out = run_session(
      "xboard\nprotover 2\noption UCI_Elo=900\noption UCI_LimitStrength=2\n"
      "option UCI_LimitStrength=1\noption UCI_Elo=1100\nnew\nst 1\ngo\n");
  EXPECT_EQ(find_in_order(out, {"feature option=\"UCI_LimitStrength -check 0\"\n",
                                "feature option=\"UCI_Elo -spin 2700 1000 2700\"\n",
                                "feature done=1\n", "usage:  option UCI_Elo=<1000-2700>\n",
                                "usage:  option UCI_LimitStrength=0|1\n", "move "}),
            "")
      << out;
}

TEST(LevelConsole, TheEloCommand) {
  // A bare "elo" reports the level, so each setting shows its line twice, once as the answer and
  // once as the report. The three refused values give three usage lines.
  const std::string out =
      run_session("elo\nelo 1500\nelo\nelo 999\nelo strong\nelo 2701\nelo off\nelo\nhelp elo\n");
  EXPECT_EQ(find_in_order(out, {"level full strength.\n", "level elo 1500.\n", "level elo 1500.\n",
                                "usage:  elo <1000-2700>|off\n", "usage:  elo <1000-2700>|off\n",
                                "usage:  elo <1000-2700>|off\n", "level full strength.\n",
                                "level full strength.\n", "elo [<n>|off]\n"}),
            "")
      << out;
}

}  // namespace
