// The test-suite runner on EPD records: what it takes from a record before
// its operations, and the records it cannot search.
#include "tools/test_suite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/position.h"
#include "support/clean_state.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class TestSuite : public CleanState {
 protected:
  // Runs a suite of the given text and returns what was printed.
  std::string run(const std::string& text) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vorlan_suite_" + std::to_string(getpid()) + ".epd"))
                                 .string();
    std::ofstream(path, std::ios::binary) << text;
    CaptureStdout();
    EXPECT_TRUE(run_test_suite(path.c_str(), 0));
    const std::string printed = GetCapturedStdout();
    std::filesystem::remove(path);
    return printed;
  }
};

// The halfmove clock of a FEN's counters is the position's fifty-move count;
// the move number after it is no operation. These records have no
// operation to search by, so the position is set up and left as it is.
TEST_F(TestSuite, CountersOfTheRecordAreTaken) {
  struct Case {
    const char* record;
    int rule_50_moves;
  };
  const Case cases[] = {
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 37 50 id \"x\";", 37},
      {"\xEF\xBB\xBF"
       "6k1/5ppp/8/8/8/8/5PPP/3R2K1 b - - 12 1 c0 \"comment\";",
       12},
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1", 0},
      // Beyond the hundred plies that make a draw nothing counts more.
      {"6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 250 90;", 100},
  };
  for (const Case& c : cases) {
    position.position_status[0].rule_50_moves = 77;
    const std::string printed = run(std::string(c.record) + "\n");
    EXPECT_EQ(position.board[D1], ROOK) << c.record;
    EXPECT_EQ(int(position.position_status[0].rule_50_moves), c.rule_50_moves) << c.record;
    EXPECT_NE(printed.find("----------------------> no bm or am operation, not searched.\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("invalid positions skipped.........         1\n"), std::string::npos);
    EXPECT_EQ(printed.find("total positions searched"), std::string::npos);
  }
}

}  // namespace
