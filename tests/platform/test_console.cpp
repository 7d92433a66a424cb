// The console: console_print with its verbosity level, its copy to the log
// under the registered rule, its flushing, and the fatal exit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/console.h"
#include "support/clean_state.h"

namespace {

// Flushing first sends the stream's buffered text to the file; the rewind then starts the read at
// the first byte. The caller still closes the file.
std::string contents(FILE* file) {
  fflush(file);
  rewind(file);
  std::string text;
  for (int c; (c = fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

// The rule takes no arguments, so a test steers its answer through this variable.
bool copy_allowed = true;
bool copy_rule() { return copy_allowed; }

class Console : public CleanState {
 protected:
  // The rule and the log pointer are global and outlast a test, so both are cleared before a later
  // print can use a closed log.
  void TearDown() override {
    set_log_copy_rule(nullptr);
    log_file = nullptr;
    CleanState::TearDown();
  }
};

struct PrintCase {
  int level;
  int verbosity;
  bool rule_allows;
  bool log_open;
  bool shown;
  bool logged;
};

// Shown up to the verbosity; copied to an open log at every level while the
// rule allows it.
TEST_F(Console, VerbosityAndLogCopy) {
  // For example, level 5 at verbosity 4 is hidden yet logged, while level 4 at verbosity 4 is
  // shown: the bound is inclusive.
  const PrintCase cases[] = {
      {0, 0, true, true, true, true},     {5, 4, true, true, false, true},
      {4, 4, true, true, true, true},     {9, 9, false, true, true, false},
      {1, 9, true, false, true, false},   {10, 9, false, true, false, false},
      {2, 1, false, false, false, false},
  };
  set_log_copy_rule(copy_rule);
  for (const PrintCase& c : cases) {
    FILE* log = c.log_open ? tmpfile() : nullptr;
    log_file = log;
    verbosity = c.verbosity;
    copy_allowed = c.rule_allows;
    testing::internal::CaptureStdout();
    console_print(c.level, "value %d %s\n", 42, "ok");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.shown ? "value 42 ok\n" : "")
        << c.level << "/" << c.verbosity;
    if (log != nullptr) {
      EXPECT_EQ(contents(log), c.logged ? "value 42 ok\n" : "") << c.level << "/" << c.rule_allows;
      fclose(log);
    }
    log_file = nullptr;
  }
}

TEST_F(Console, WithoutARuleEverythingIsCopied) {
  FILE* log = tmpfile();
  ASSERT_NE(log, nullptr);
  log_file = log;
  verbosity = 0;
  testing::internal::CaptureStdout();
  console_print(7, "quiet\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(contents(log), "quiet\n");
  fclose(log);
}

TEST_F(Console, ResetRestoresTheVerbosity) {
  verbosity = 3;
  reset_console();
  EXPECT_EQ(verbosity, 9);
}

TEST_F(Console, ConsolePrintAlwaysFlushes) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // Empties the buffer to the real output, so that the pipe receives this test's bytes only.
  fflush(stdout);
  const int saved_stdout = dup(1);
  dup2(ends[1], 1);
  // Without a newline the 9 characters stay in the buffer, even if stdout is line buffered.
  printf("buffered ");
  verbosity = 0;
  console_print(5, "hidden");  // not shown, but the stream is flushed
  // A write end is still open, so a blocking read would hang if nothing had been flushed.
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  char buffer[64] = {};
  const ssize_t got = read(ends[0], buffer, sizeof buffer - 1);
  // Restored before the checks, so that their failure messages reach the real output.
  dup2(saved_stdout, 1);
  close(saved_stdout);
  close(ends[0]);
  close(ends[1]);
  EXPECT_EQ(got, 9);
  EXPECT_STREQ(buffer, "buffered ");
}

TEST(FatalExit, FlushesAndEndsWithStatusOne) {
  // The block runs in a child process whose stderr is matched, hence stdout is sent there.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        printf("unsaved text");
        fatal_exit();
      },
      testing::ExitedWithCode(1), "unsaved text");
}

}  // namespace
