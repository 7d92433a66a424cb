// Labels that mix game results with searches: the mixture by hand, and
// tiny runs on positions whose verdict is plain, read back line by line.
#include "label.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/clean_state.h"

namespace {

TEST(MixedLabel, ByHand) {
  // 1 / (1 + e^-0.6) = 0.645656...
  EXPECT_NEAR(mixed_label(1.0, 1000, 0.0006, 0.5), 0.5 + 0.5 * 0.645656, 1e-6);
  EXPECT_NEAR(mixed_label(0.0, -1000, 0.0006, 0.0), 1 - 0.645656, 1e-6);
  EXPECT_DOUBLE_EQ(mixed_label(0.5, 0, 0.0006, 0.25), 0.5);
  // The result alone, the search alone.
  EXPECT_DOUBLE_EQ(mixed_label(0.0, 30000, 0.0006, 1.0), 0.0);
  EXPECT_NEAR(mixed_label(0.0, 30000, 0.0006, 0.0), 1.0, 1e-7);
}

class Label : public CleanState {
 protected:
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vorlan-label-" + std::to_string(getpid()));
  void SetUp() override {
    CleanState::SetUp();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    CleanState::TearDown();
  }
  std::string path(const char* name) const { return (dir / name).string(); }

  int run(const std::string& in, const std::string& out, const char* lambda, const char* threads) {
    const char* args[] = {"label", "-data",   in.c_str(), "-o",       out.c_str(), "-nodes",
                          "3000",  "-lambda", lambda,     "-threads", threads,     nullptr};
    return label_main(11, const_cast<char**>(args));
  }

  static std::vector<std::string> lines_of(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
};

TEST_F(Label, PlainVerdictsOutweighTheResultAsLambdaSays) {
  struct Case {
    const char* fen;
    const char* result;
    double low, high;  // the label with lambda 0.5
  };
  const Case cases[] = {
      // White a queen up, the game lost all the same: half of the result,
      // nearly all of the search.
      {"4k3/8/8/8/8/8/8/3QK3 w - - 0 50", "0.0", 0.49, 0.5},
      // The same with Black to move and a queen up, the game won by White.
      {"3qk3/8/8/8/8/8/8/4K3 b - - 0 50", "1.0", 0.5, 0.51},
      // Bare kings drawn: a score of 0.
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 60", "0.5", 0.5, 0.5},
      // The start, a draw: the search sees little for either side.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "0.5", 0.44, 0.56},
  };
  std::string text;
  for (const Case& c : cases) text += std::string(c.fen) + ";" + c.result + "\n";
  text += "not a position;1.0\n";
  std::ofstream(path("in.txt")) << text;

  ASSERT_EQ(run(path("in.txt"), path("half.txt"), "0.5", "2"), 0);
  const std::vector<std::string> half = lines_of(path("half.txt"));
  ASSERT_EQ(half.size(), std::size(cases));  // the bad line is left out
  for (size_t i = 0; i < half.size(); i++) {
    const Case& c = cases[i];
    const size_t semicolon = half[i].find(';');
    ASSERT_NE(semicolon, std::string::npos) << half[i];
    EXPECT_EQ(half[i].substr(0, semicolon), c.fen);
    const std::string label = half[i].substr(semicolon + 1);
    EXPECT_EQ(label.size(), 6u) << label;  // "D.DDDD"
    const double value = std::atof(label.c_str());
    EXPECT_GE(value, c.low) << c.fen;
    EXPECT_LE(value, c.high) << c.fen;
  }

  // With lambda 1 the labels are the results; the thread count changes nothing.
  ASSERT_EQ(run(path("in.txt"), path("results.txt"), "1", "3"), 0);
  const std::vector<std::string> results = lines_of(path("results.txt"));
  ASSERT_EQ(results.size(), std::size(cases));
  for (size_t i = 0; i < results.size(); i++)
    EXPECT_EQ(results[i], std::string(cases[i].fen) + ";" + cases[i].result + "000");
  ASSERT_EQ(run(path("in.txt"), path("one.txt"), "0.5", "1"), 0);
  EXPECT_EQ(lines_of(path("one.txt")), half);
}

TEST_F(Label, RefusesBadOptionsAndMissingFiles) {
  const char* const cases[][3] = {
      {"label", "-lambda", "1.5"},
      {"label", "-nodes", "0"},
      {"label", "-k", "x"},
      {"label", "-threads", nullptr},
  };
  for (const auto& c : cases) {
    const std::string in = path("in.txt"), out = path("out.txt");
    const int argc = c[2] ? 7 : 6;
    const char* args[] = {c[0], "-data", in.c_str(), "-o", out.c_str(), c[1], c[2], nullptr};
    EXPECT_EQ(label_main(argc, const_cast<char**>(args)), 2) << c[1];
  }
  const std::string out = path("out.txt");
  EXPECT_EQ(run(path("absent.txt"), out, "0.5", "1"), 1);
  const char* no_output[] = {"label", "-data", "x.txt", nullptr};
  EXPECT_EQ(label_main(3, const_cast<char**>(no_output)), 2);
}

}  // namespace
