// The search-limit commands: sd, depth and st.
#include <gtest/gtest.h>

#include <string>

#include "interface/commands.h"
#include "platform/console.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/time_control.h"
#include "support/clean_state.h"

namespace {

// The run helper checks that the interpreter consumed the line as a command and returns what it
// printed. Each test then compares that text and reads the global settings the command has
// changed.
class SearchCommands : public CleanState {
 protected:
  static std::string run(const char* line) {
    testing::internal::CaptureStdout();
    // This check does not end the function on failure, so GetCapturedStdout below is still reached
    // and closes the capture. A capture left open would make the next CaptureStdout abort the
    // program.
    EXPECT_EQ(execute_command_text(line), CMD_DONE) << line;
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(SearchCommands, DepthLimit) {
  struct Case {
    const char* line;
    const char* printed;
    int depth;
  };
  const Case cases[] = {
      {"sd 8", "search depth set to 8.\n", 8},
      {"depth 12", "search depth set to 12.\n", 12},
      {"sd 0", "search depth set to 0.\n", 0},
      // Leading digits count; text that is no number reads as 0.
      {"sd 5x", "search depth set to 5.\n", 5},
      {"depth abc", "search depth set to 0.\n", 0},
      {"sd", "usage:  sd <depth>\n", 3},
      {"depth", "usage:  depth <n>\n", 3},
  };
  for (const Case& c : cases) {
    // Preset before each row, so no row inherits the depth of the one before. No valid row expects
    // 3, so finding 3 after a bare "sd" shows that the usage path wrote nothing.
    search_settings.search_depth = 3;
    EXPECT_EQ(run(c.line), c.printed) << c.line;
    EXPECT_EQ(search_settings.search_depth, c.depth) << c.line;
  }
}

TEST_F(SearchCommands, DepthIsTakenOnlyAsTheWholeWord) {
  search_settings.search_depth = 3;
  // The capture is done by hand because run expects CMD_DONE, while a shortened word must come
  // back as CMD_NOT_COMMAND with nothing printed.
  testing::internal::CaptureStdout();
  EXPECT_EQ(execute_command_text("dept 9"), CMD_NOT_COMMAND);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(search_settings.search_depth, 3);
}

TEST_F(SearchCommands, SearchTime) {
  struct Case {
    const char* line;
    const char* printed;
    // In hundredths of a second, while the text shows seconds. "st 0.001" is a tenth of a
    // hundredth; it is raised to 1, and the message gives that stored value as 0.01, not the typed
    // one.
    int limit;
  };
  const Case cases[] = {
      {"st 10", "search time set to 10.\n", 1000},  // 10 s = 1000 hundredths
      {"st 0", "search time set to 0.\n", 0},
      {"st 3s", "search time set to 3.\n", 300},
      {"st", "usage:  st <time>\n", 700},
      // Fractions of a second, in hundredths; a limit above zero never
      // becomes "no limit".
      {"st 0.2", "search time set to 0.2.\n", 20},
      {"st 1.25", "search time set to 1.25.\n", 125},
      {"st 2.50", "search time set to 2.5.\n", 250},
      {"st .05", "search time set to 0.05.\n", 5},
      {"st 0.001", "search time set to 0.01.\n", 1},
  };
  for (const Case& c : cases) {
    // 700 is no valid row's result, so it marks the bare "st" as having left the limit alone.
    time_control.search_time_limit = 700;
    EXPECT_EQ(run(c.line), c.printed) << c.line;
    EXPECT_EQ(time_control.search_time_limit, c.limit) << c.line;
  }
}

TEST_F(SearchCommands, AHugeSearchTimeStaysInRange) {
  // 2147483647 / 100 = 21474836 seconds at most.
  EXPECT_EQ(run("st 99999999999"), "search time set to 21474836.\n");
  // 21474836 * 100, which is 47 below the largest int; one second more would overflow the stored
  // hundredths.
  EXPECT_EQ(time_control.search_time_limit, 2147483600);
}

TEST_F(SearchCommands, TheMessagesShowAtEveryVerbosity) {
  verbosity = 0;
  EXPECT_EQ(run("sd 4"), "search depth set to 4.\n");
  EXPECT_EQ(run("st 2"), "search time set to 2.\n");
}

}  // namespace

namespace {

// The playing style and the search threads: the word alone shows the
// setting, a valid argument sets it, anything else gives the usage line and
// changes nothing.
TEST_F(SearchCommands, StyleAndCores) {
  struct Case {
    const char* line;
    const char* printed;
    Style style;
    int threads;
  };
  // The order of the rows matters: "cores 0", "cores 65" and "cores 2x" expect 4 threads because
  // "cores 4" ran before them, and "style fast" expects modern because the row above it set that.
  const Case cases[] = {
      {"style", "style modern.\n", Style::modern, 1},
      {"style classic", "style classic.\n", Style::classic, 1},
      {"style modern", "style modern.\n", Style::modern, 1},
      {"style fast", "usage:  style [modern|classic]\n", Style::modern, 1},
      {"cores", "search threads 1.\n", Style::modern, 1},
      {"cores 4", "search threads 4.\n", Style::modern, 4},
      {"cores 0", "usage:  cores <n>\n", Style::modern, 4},
      {"cores 65", "usage:  cores <n>\n", Style::modern, 4},
      {"cores 2x", "usage:  cores <n>\n", Style::modern, 4},
      {"cores 1", "search threads 1.\n", Style::modern, 1},
  };
  // Nothing is reset between rows, unlike in the depth and time tests, so a refused argument is
  // checked against the setting left by earlier rows.
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.line), c.printed) << c.line;
    EXPECT_EQ(search_style, c.style) << c.line;
    EXPECT_EQ(search_settings.threads, c.threads) << c.line;
  }
}

}  // namespace
