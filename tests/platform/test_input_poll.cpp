// Tests of the non-blocking input test on pipes and files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/input_poll.h"

namespace {

class PipeTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(pipe(ends), 0); }
  void TearDown() override {
    for (int fd : ends)
      if (fd >= 0) close(fd);
  }
  void close_writer() {
    close(ends[1]);
    ends[1] = -1;
  }
  int ends[2] = {-1, -1};  // read end, write end
};

TEST_F(PipeTest, ReportsWaitingBytesOnly) {
  EXPECT_EQ(input_waiting(ends[0]), 0);
  ASSERT_EQ(write(ends[1], "e4\n", 3), 3);
  EXPECT_EQ(input_waiting(ends[0]), 1);
  EXPECT_EQ(input_waiting(ends[0]), 1);  // polling consumes nothing
  char buffer[8];
  ASSERT_EQ(read(ends[0], buffer, sizeof buffer), 3);
  EXPECT_EQ(input_waiting(ends[0]), 0);
}

TEST_F(PipeTest, EndOfStreamCountsAsInput) {
  close_writer();
  EXPECT_EQ(input_waiting(ends[0]), 1);
  char buffer[8];
  EXPECT_EQ(read(ends[0], buffer, sizeof buffer), 0);  // the read does not block
}

TEST_F(PipeTest, PipeIsNoTerminal) { EXPECT_EQ(is_terminal(ends[0]), 0); }

TEST(InputWaiting, RegularFileAlwaysReady) {
  FILE* file = tmpfile();
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(input_waiting(fileno(file)), 1);  // empty: a read reports the end
  fputs("quit\n", file);
  fflush(file);
  EXPECT_EQ(input_waiting(fileno(file)), 1);
  fclose(file);
}

TEST(InputWaiting, ClosedDescriptorCountsAsInput) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  close(ends[1]);
  EXPECT_EQ(input_waiting(ends[0]), 1);  // a read then reports the fault
}

}  // namespace
