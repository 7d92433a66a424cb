// The bench: each style's node signature is pinned (the classic one is the
// designed search's and never changes; the modern one changes only with a
// search or evaluation that won its match), it is the same from the command
// line and from the console after a game, with a start-up file that changes
// the tables, and its total is the sum of its positions' counts.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "e2e_runner.h"

namespace {

// The signature of the last "bench:" line of output, or -1 without one.
long long signature(const std::string& output) {
  const std::regex total("bench: ([0-9]+) nodes, [0-9]+ nodes/s\n");
  long long found = -1;
  for (std::sregex_iterator i(output.begin(), output.end(), total), end; i != end; ++i)
    found = std::stoll((*i)[1]);
  return found;
}

// The sum of the node counts of the position lines.
long long sum_of_positions(const std::string& output) {
  const std::regex line("\n *[0-9]+ +([0-9]+) nodes  ");
  long long sum = 0;
  for (std::sregex_iterator i(output.begin(), output.end(), line), end; i != end; ++i)
    sum += std::stoll((*i)[1]);
  return sum;
}

TEST(Bench, TheSignatureDependsOnNothingButTheProgram) {
  RunResult command_line;
  RunSetup plain;
  plain.make_dirs = {"log"};
  plain.args = {"bench", "5"};
  run_vorlan(plain, command_line);
  ASSERT_EQ(command_line.status, 0) << command_line.errors;
  const long long n = signature(command_line.output);
  ASSERT_GT(n, 0) << command_line.output;
  EXPECT_EQ(sum_of_positions(command_line.output), n) << command_line.output;
  // The last line gives the count and the rate again in the form that
  // distributed test clients read.
  const std::regex last("\n([0-9]+) nodes ([0-9]+) nps\n$");
  std::smatch tail;
  ASSERT_TRUE(std::regex_search(command_line.output, tail, last)) << command_line.output;
  EXPECT_EQ(std::stoll(tail[1]), n);
  const std::regex rate("bench: [0-9]+ nodes, ([0-9]+) nodes/s\n");
  std::smatch rate_line;
  ASSERT_TRUE(std::regex_search(command_line.output, rate_line, rate));
  EXPECT_EQ(tail[2], rate_line[1]);
  // The program ends after the bench: the start-up file is not read.
  EXPECT_EQ(command_line.output.find("White(1)"), std::string::npos) << command_line.output;

  // From the console after a game has filled the tables and the history,
  // with a start-up file that resizes the tables first.
  RunResult console;
  RunSetup played;
  played.make_dirs = {"log"};
  played.files = {{"vorlan.rc", "hashp 64K\n"}};
  played.input = "sd 6\ne4\nd4\nbench 5\nbench 5\nquit\n";
  run_vorlan(played, console);
  ASSERT_EQ(console.status, 0) << console.errors;
  const std::regex totals("bench: ([0-9]+) nodes");
  std::smatch first;
  ASSERT_TRUE(std::regex_search(console.output, first, totals)) << console.output;
  EXPECT_EQ(std::stoll(first[1]), n) << console.output;
  EXPECT_EQ(signature(console.output), n) << console.output;
}

// The full bench of each style from a fresh start.
TEST(Bench, EachStyleKeepsItsSignature) {
  struct Case {
    const char* style;
    const char* input;
    long long nodes;
  };
  const Case cases[] = {
      {"modern", "bench\nquit\n", 321917},
      {"classic", "style classic\nbench\nquit\n", 7405213},
  };
  for (const Case& c : cases) {
    RunResult result;
    RunSetup setup;
    setup.make_dirs = {"log"};
    setup.input = c.input;
    run_vorlan(setup, result);
    ASSERT_EQ(result.status, 0) << c.style << "\n" << result.errors;
    EXPECT_EQ(signature(result.output), c.nodes) << c.style << "\n" << result.output;
  }
}

}  // namespace
