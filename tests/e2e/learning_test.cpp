// Learning in games: a game lost after the book marks the book move that led
// to it, so the next games avoid it; and learning files survive the engine
// being killed in the middle of its writes.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_runner.h"

namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> black_first_replies(const std::string& output) {
  std::vector<std::string> replies;
  const std::regex reply("Black\\(1\\): ([^ \n]+) \n");
  for (std::sregex_iterator i(output.begin(), output.end(), reply), end; i != end; ++i)
    replies.push_back((*i)[1]);
  return replies;
}

// Two answers to 1. e4, equally often played and won by Black, each
// followed in the book by a move that loses the queen.
const char* const kBookSource =
    "[Site \"x\"]\n[Result \"0-1\"]\n1. e4 e5 2. Nf3 Qh4 0-1\n"
    "[Site \"x\"]\n[Result \"0-1\"]\n1. e4 c5 2. b4 Qa5 0-1\n";

std::string last_black_reply(const std::string& output, int move) {
  const std::regex reply("Black\\(" + std::to_string(move) + "\\): ([^ \n]+) \n");
  std::string last;
  for (std::sregex_iterator i(output.begin(), output.end(), reply), end; i != end; ++i)
    last = (*i)[1];
  return last;
}

TEST(Learning, AGameLostAfterTheBookMakesTheNextGamesAvoidItsBookMove) {
  WorkSetup setup;
  setup.make_dirs = {"log", "lbook"};
  setup.files = {{"start.pgn", kBookSource}};
  LiveEngine engine(setup);
  ASSERT_TRUE(engine.started()) << engine.start_error();
  engine.send("verbose 0");
  // The designed search: the learned value weighs the score by the depth
  // of the line, which the modern search's pruning makes vary from build
  // to build.
  engine.send("style classic");
  engine.send("book create start.pgn 60");
  engine.send("verbose 9");
  engine.send("sd 5");
  engine.send("e4");
  WaitResult wait = engine.wait_for("Black(1): ");
  ASSERT_TRUE(wait.found()) << wait.describe();
  wait = engine.wait_for("White(2): ");
  ASSERT_TRUE(wait.found()) << wait.describe();
  const std::string lost = last_black_reply(wait.output, 1);
  ASSERT_TRUE(lost == "e5" || lost == "c5") << wait.output;
  // The book answers with the queen move, which White takes: out of book.
  engine.send(lost == "e5" ? "Nf3" : "b4");
  ASSERT_TRUE(engine.wait_for("White(3): ").found());
  engine.send(lost == "e5" ? "Nxh4" : "bxa5");
  ASSERT_TRUE(engine.wait_for("White(4): ").found());
  // One more engine move, after any quiet move that is legal.
  bool moved = false;
  for (const char* quiet : {"h3", "a3", "h4", "a4", "g3"}) {
    engine.send(quiet);
    if (engine.wait_for("Black(4): ", std::chrono::seconds(5)).found()) {
      moved = true;
      break;
    }
  }
  ASSERT_TRUE(moved) << engine.output();
  engine.send("new");
  wait = engine.wait_for("White(1): ");
  ASSERT_TRUE(wait.found()) << wait.describe();
  EXPECT_NE(wait.output.find("Learning analysis ...\n"), std::string::npos) << wait.output;

  // The modes that use learning, and the default one: the learned value
  // marks the move "?", which the book rejects.
  const int games_per_mode = 6;
  for (const char* mode : {"3", "4", "5", "6"})
    for (int i = 0; i < games_per_mode; i++) {
      engine.send(std::string("book random ") + mode);
      engine.send("sd 1");
      engine.send("e4");
      engine.send("new");
    }
  engine.send("quit");
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
  const std::vector<std::string> replies = black_first_replies(engine.output());
  ASSERT_EQ(replies.size(), size_t(1 + 4 * games_per_mode)) << engine.output();
  for (size_t i = 1; i < replies.size(); i++) EXPECT_NE(replies[i], lost) << "game " << i;
  // The book still answers, with the other move alone.
  const std::string other = lost == "e5" ? "c5" : "e5";
  EXPECT_NE(engine.output().find("               book moves {" + other + "}\n"), std::string::npos);
  // book.lrn holds the line from 1. e4 to the capture of the queen, learned
  // by the engine as Black with a negative value.
  const std::string lrn = slurp(engine.dir() + "/lbook/book.lrn");
  EXPECT_NE(lrn.find("[Black \"Vorlan v"), std::string::npos) << lrn;
  EXPECT_NE(lrn.find(lost == "e5" ? " e4 e5 Nf3 Qh4 Nxh4 {-" : " e4 c5 b4 Qa5 bxa5 {-"),
            std::string::npos)
      << lrn;
}

// The header of position.bin is sound and every counted entry is there.
std::string position_bin_problem(const std::string& path) {
  const std::string b = slurp(path);
  if (b.size() < 8) return "shorter than its header";
  auto word = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--) v = v << 8 | uint8_t(b[at + size_t(i)]);
    return int32_t(v);
  };
  const int32_t count = word(0), last = word(4);
  if (count < 0 || count > 65536) return "count " + std::to_string(count);
  if (count < 65536 && last != count - 1) return "last " + std::to_string(last);
  if ((b.size() - 8) / 16 < size_t(count)) return "entries missing";
  return "";
}

// The index and every cluster of book.bin lie inside the file.
std::string book_bin_problem(const std::string& path) {
  const std::string b = slurp(path);
  if (b.size() < 131072) return "shorter than its index";
  auto word = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--) v = v << 8 | uint8_t(b[at + size_t(i)]);
    return int32_t(v);
  };
  for (size_t i = 0; i < 32768; i++) {
    const int32_t offset = word(i * 4);
    if (offset <= 0) continue;
    if (size_t(offset) + 4 > b.size()) return "cluster past the end";
    const int32_t count = word(size_t(offset));
    if (count < 0 || size_t(offset) + 4 + size_t(count) * 24 > b.size()) return "cluster cut";
  }
  return "";
}

// Many learned positions and book lines to import, so that a kill lands in
// the middle of the writes.
std::string many_positions() {
  std::string text = "position\n";
  const char* const boards[] = {"4k////3pP///4K/ w", "rnbqkbnr/pppppppp////4P/PPPP1PPP/RNBQKBNR/ b",
                                "4k/8/8/8/8/8/4P/4K/ b"};
  for (int i = 0; i < 3000; i++)
    text += "[White \"Vorlan v1.0\"]\n[Black \"x\"]\n[Date \"2024.01.01\"]\nsetboard " +
            std::string(boards[i % 3]) + "\n{" + std::to_string(-400 - i) + " 0 240}\n";
  return text;
}

std::string many_book_lines() {
  std::string text;
  for (int i = 0; i < 400; i++)
    text += std::string("[White \"Vorlan v1.0\"]\n[Black \"x\"]\n[Date \"2024.01.01\"]\n") +
            (i % 2 ? " e4 c5 {" : " e4 e5 {") + std::to_string(-100 - i) + " 4 0}\n";
  return text;
}

TEST(Learning, KillingTheEngineWhileItWritesLeavesFilesTheNextStartReads) {
  char name[] = "/tmp/vorlan_learn_XXXXXX";
  ASSERT_NE(mkdtemp(name), nullptr);
  const std::string dir = name;
  {
    std::ofstream(dir + "/pos.lrn") << many_positions();
    std::ofstream(dir + "/book.lrn.in") << many_book_lines();
    std::ofstream(dir + "/start.pgn") << kBookSource;
  }
  WorkSetup setup;
  setup.make_dirs = {"log"};
  setup.args = {"bookpath=" + dir};
  RunSetup build;
  build.make_dirs = {"log"};
  build.files = {{"start.pgn", kBookSource}};
  build.input = "verbose 0\nbook create start.pgn 60\nquit\n";
  RunResult built;
  run_vorlan(build, built);
  ASSERT_EQ(built.status, 0);
  std::filesystem::copy_file(built.dir + "/book.bin", dir + "/book.bin");

  std::mt19937 random(12345);
  for (int round = 0; round < 12; round++) {
    LiveEngine engine(setup);
    ASSERT_TRUE(engine.started()) << engine.start_error();
    ASSERT_TRUE(engine.wait_for("White(1): ").found());
    engine.send("verbose 0");
    engine.send("import " + dir + "/pos.lrn");
    engine.send("import " + dir + "/book.lrn.in");
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 300));
    engine.signal(SIGKILL);
    const ExitResult end = engine.wait_exit();
    EXPECT_TRUE(end.ended_by(SIGKILL) || end.exited_with(0)) << end.describe();
    EXPECT_EQ(position_bin_problem(dir + "/position.bin"), "") << "round " << round;
    EXPECT_EQ(book_bin_problem(dir + "/book.bin"), "") << "round " << round;
  }

  EXPECT_GT(slurp(dir + "/position.bin").size(), 8u) << "no import was under way";

  // The next start opens both files and answers from the book.
  LiveEngine engine(setup);
  ASSERT_TRUE(engine.started()) << engine.start_error();
  engine.send("sd 1");
  engine.send("e4");
  const WaitResult answer = engine.wait_for("Black(1): ");
  EXPECT_TRUE(answer.found()) << answer.describe();
  EXPECT_EQ(answer.output.find("damaged"), std::string::npos) << answer.output;
  EXPECT_EQ(answer.output.find("/book.bin]"), std::string::npos) << answer.output;
  EXPECT_EQ(answer.output.find("/position.bin]"), std::string::npos) << answer.output;
  EXPECT_NE(answer.output.find("book moves {"), std::string::npos) << answer.output;
  engine.send("quit");
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

}  // namespace
