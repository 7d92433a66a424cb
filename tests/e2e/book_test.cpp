// The opening book in a game at the console and behind a front end: the
// engine builds a book from the shipped start-book source, answers from it
// and varies its choice from game to game.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "e2e_runner.h"

namespace {

std::string start_book_source() {
  std::ifstream in(std::string(VORLAN_E2E_CASES) + "/../../../data/books/start.pgn");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The engine's replies as Black, in order.
std::vector<std::string> black_replies(const std::string& output) {
  std::vector<std::string> replies;
  const std::regex reply("Black\\(1\\): ([^ \n]+)");
  for (std::sregex_iterator i(output.begin(), output.end(), reply), end; i != end; ++i)
    replies.push_back((*i)[1]);
  return replies;
}

TEST(Book, EngineAnswersFromTheBookAndVariesItsChoice) {
  const std::string source = start_book_source();
  ASSERT_FALSE(source.empty());
  RunSetup setup;
  setup.make_dirs = {"log"};
  setup.files = {{"start.pgn", source}};
  setup.input = "verbose 0\nbook create start.pgn 60\nverbose 9\nsd 1\n";
  const int games = 16;
  for (int i = 0; i < games; i++) setup.input += "new\nsd 1\ne4\n";
  setup.input += "quit\n";
  RunResult result;
  run_vorlan(setup, result);
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_NE(result.output.find("book contains 188 unique positions.\n"), std::string::npos)
      << result.output;
  // The start book answers 1. e4 with these moves; g5 is marked "?" and is
  // never played.
  EXPECT_NE(result.output.find("               book moves {"), std::string::npos);
  EXPECT_NE(result.output.find("               book   0.0s "), std::string::npos);
  const std::vector<std::string> replies = black_replies(result.output);
  ASSERT_EQ(int(replies.size()), games) << result.output;
  const std::set<std::string> book = {"e5", "c5", "e6", "c6", "d5"};
  std::set<std::string> seen;
  for (const std::string& r : replies) {
    EXPECT_TRUE(book.count(r)) << r;
    seen.insert(r);
  }
  EXPECT_GE(seen.size(), 2u) << "always " << replies[0];
}

// Behind a front end the book answers as well: the reply comes in
// coordinates and is one of the start book's answers to 1. e4.
TEST(Book, FrontEndGameStartsFromTheBook) {
  WorkSetup setup = plain_setup();
  setup.files = {{"start.pgn", start_book_source()}};
  LiveEngine engine(setup);
  ASSERT_TRUE(engine.started()) << engine.start_error();
  for (const char* line :
       {"verbose 0", "book create start.pgn 60", "xboard", "post", "noise 0", "new", "e2e4"})
    ASSERT_TRUE(engine.send(line));
  ASSERT_TRUE(shows(engine, "1. ... "));
  ASSERT_TRUE(engine.wait_for("\n").found());
  const std::string& out = engine.output();
  const size_t at = out.rfind("1. ... ") + 7;
  const std::string reply = out.substr(at, out.find('\n', at) - at);
  const std::set<std::string> book = {"e7e5", "c7c5", "e7e6", "c7c6", "d7d5"};
  EXPECT_TRUE(book.count(reply)) << reply << "\n" << out;
  // From the book, not from a search: no thinking line of a first iteration.
  EXPECT_EQ(out.find("\t 1  "), std::string::npos) << out;
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
}

// Behind a UCI client the book answers the moves of a game, under a clock
// or a move time, while an analysis (a depth, a node limit, "infinite")
// searches and reports its lines, however many of them come first.
TEST(Book, UciAnalysisSearchesAndTimedMovesComeFromTheBook) {
  WorkSetup setup = plain_setup();
  setup.files = {{"start.pgn", start_book_source()}};
  LiveEngine engine(setup);
  ASSERT_TRUE(engine.started()) << engine.start_error();
  for (const char* line : {"verbose 0", "book create start.pgn 60", "uci"})
    ASSERT_TRUE(engine.send(line));
  ASSERT_TRUE(shows(engine, "uciok\n"));
  ASSERT_TRUE(engine.send("position startpos moves e2e4"));
  // What the engine sends from the "go" on, up to its answer.
  auto answer_to = [&](const char* go, bool stop) {
    const size_t from = engine.output().size();
    EXPECT_TRUE(engine.send(go));
    if (stop) {
      EXPECT_TRUE(shows(engine, "info depth 5 "));
      EXPECT_TRUE(engine.send("stop"));
    }
    EXPECT_TRUE(shows(engine, "bestmove "));
    EXPECT_TRUE(engine.wait_for("\n").found());
    return engine.output().substr(from);
  };
  const std::set<std::string> book = {"e7e5", "c7c5", "e7e6", "c7c6", "d7d5"};
  for (int round = 0; round < 2; round++) {
    for (const char* go : {"go depth 5", "go nodes 20000", "go infinite"}) {
      const std::string answer = answer_to(go, std::string(go) == "go infinite");
      EXPECT_NE(answer.find("info depth 5 "), std::string::npos) << go << "\n" << answer;
      EXPECT_NE(answer.find("bestmove "), std::string::npos) << go << "\n" << answer;
    }
    for (const char* go : {"go wtime 60000 btime 60000", "go movetime 2000"}) {
      const std::string answer = answer_to(go, false);
      EXPECT_EQ(answer.find("info depth"), std::string::npos) << go << "\n" << answer;
      const size_t at = answer.find("bestmove ") + 9;
      EXPECT_TRUE(book.count(answer.substr(at, 4))) << go << "\n" << answer;
    }
  }
  ASSERT_TRUE(engine.send("quit"));
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
}

}  // namespace
