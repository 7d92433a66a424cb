// Tests of command-file input on descriptors: opening, reading, closing and
// file identity.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/input_stream.h"

namespace fs = std::filesystem;

namespace {

class InputStreamTest : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/vorlan_stream_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string make_file(const std::string& name, const std::string& contents) {
    const std::string path = (dir / name).string();
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    std::fputs(contents.c_str(), file);
    // Closing flushes the text, so a descriptor opened on the returned path sees all of it.
    std::fclose(file);
    return path;
  }
  fs::path dir;
};

TEST_F(InputStreamTest, ReadsAFileToItsEnd) {
  const int fd = open_input_stream(make_file("commands", "sd 5\nquit\n").c_str());
  ASSERT_GE(fd, 0);
  char buffer[64];
  // The limit of 4 splits the 10 bytes into 4 and 6; the second read goes on where the first
  // stopped, and 0 then marks the end. Nothing relies on a terminator: the strings are built from
  // the counts.
  ASSERT_EQ(read_input_stream(fd, buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "sd 5");
  ASSERT_EQ(read_input_stream(fd, buffer, sizeof buffer), 6);
  EXPECT_EQ(std::string(buffer, 6), "\nquit\n");
  EXPECT_EQ(read_input_stream(fd, buffer, sizeof buffer), 0);
  close_input_stream(fd);
}

TEST_F(InputStreamTest, MissingFilesAndDirectoriesAreRefused) {
  EXPECT_EQ(open_input_stream((dir / "missing").c_str()), -1);
  // The system lets a directory be opened for reading and fails only at the read, so the refusal
  // has to come from the opening itself.
  EXPECT_EQ(open_input_stream(dir.c_str()), -1);
}

TEST_F(InputStreamTest, UnreadableDescriptorReportsAnError) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  char buffer[8];
  EXPECT_EQ(read_input_stream(ends[1], buffer, sizeof buffer), -1);  // the write end
  close(ends[0]);
  close(ends[1]);
  EXPECT_EQ(read_input_stream(ends[0], buffer, sizeof buffer), -1);  // closed
}

TEST_F(InputStreamTest, NonBlockingDescriptorWaitsForInput) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  // Adding to the flags already set keeps the others unchanged.
  ASSERT_EQ(fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK), 0);
  // A child writes after the parent has started to read; the read must wait
  // for it instead of reporting the empty pipe as an error.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    usleep(50000);
    // _exit leaves the child without running the exit handlers and stream flushes inherited from
    // the test program.
    _exit(write(ends[1], "e4\n", 3) == 3 ? 0 : 1);
  }
  // While the parent held a write end, the second read would wait for ever; with it closed, the
  // child's exit ends the stream and the read gives 0.
  close(ends[1]);
  char buffer[8];
  EXPECT_EQ(read_input_stream(ends[0], buffer, sizeof buffer), 3);
  EXPECT_EQ(read_input_stream(ends[0], buffer, sizeof buffer), 0);
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
}

TEST_F(InputStreamTest, IdentityTellsFilesApartWhateverTheirNames) {
  // The two files have equal contents, so only the identity can tell them apart; the first is also
  // reached through a "." component and a symbolic link.
  const std::string path = make_file("a.rc", "x\n");
  make_file("b.rc", "x\n");
  fs::create_symlink(path, dir / "link.rc");
  const int a = open_input_stream(path.c_str());
  const int again = open_input_stream((dir / "." / "a.rc").c_str());
  const int link = open_input_stream((dir / "link.rc").c_str());
  const int b = open_input_stream((dir / "b.rc").c_str());
  ASSERT_TRUE(a >= 0 && again >= 0 && link >= 0 && b >= 0);
  FileIdentity id_a, id_again, id_link, id_b;
  ASSERT_TRUE(file_identity(a, &id_a));
  ASSERT_TRUE(file_identity(again, &id_again));
  ASSERT_TRUE(file_identity(link, &id_link));
  ASSERT_TRUE(file_identity(b, &id_b));
  EXPECT_EQ(id_a, id_again);
  EXPECT_EQ(id_a, id_link);
  EXPECT_FALSE(id_a == id_b);
  for (int fd : {a, again, link, b}) close_input_stream(fd);

  // Starts from a known value to show that a failed call leaves its output untouched.
  FileIdentity unchanged = id_b;
  EXPECT_FALSE(file_identity(a, &unchanged));  // closed by now
  EXPECT_EQ(unchanged, id_b);
}

}  // namespace
