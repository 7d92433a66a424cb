// Tests of the input reader and the tokenizer. Standard input is replaced by
// a pipe that the test writes to; command files are temporary files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "interface/input.h"
#include "interface/output.h"

void PrintTo(InputFileOpen result, std::ostream* out) {
  static const char* const names[] = {"opened", "missing", "being_read", "own_output", "too_deep"};
  *out << names[static_cast<int>(result)];
}

namespace {

class InputTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_input();
    ASSERT_EQ(pipe(ends), 0);
    set_input_fd_for_testing(ends[0]);
  }
  void TearDown() override {
    reset_input();
    for (int fd : ends)
      if (fd >= 0) close(fd);
    for (const auto& path : files) std::filesystem::remove(path);
  }
  void send(const std::string& text) {
    ASSERT_EQ(write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  void end_input() {
    close(ends[1]);
    ends[1] = -1;
  }
  std::string make_file(const std::string& contents) {
    char path[] = "/tmp/vorlan_input_XXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, contents.data(), contents.size()), static_cast<ssize_t>(contents.size()));
    close(fd);
    files.push_back(path);
    return path;
  }
  // Reads one line; the buffer starts dirty to show that it is emptied.
  int read_line(int wait) {
    std::strcpy(line, "stale");
    return read_input_line(wait, line);
  }

  int ends[2] = {-1, -1};  // read end (standard input), write end
  char line[LINE_SIZE];
  std::vector<std::string> files;
};

TEST_F(InputTest, TwoLinesInOneReadComeOutOneAtATime) {
  send("new\ne4\n");
  end_input();  // any further read would report the end of the stream
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "new");
  ASSERT_EQ(read_line(1), 1);  // from what is pending, no read
  EXPECT_STREQ(line, "e4");
  EXPECT_EQ(read_line(1), -1);
  EXPECT_STREQ(line, "");
}

TEST_F(InputTest, SecondLineWithoutWaitNeedsNoInput) {
  send("one\ntwo\n");
  ASSERT_EQ(read_line(1), 1);
  EXPECT_EQ(check_input(), 1);  // a complete line is pending, the pipe is empty
  ASSERT_EQ(read_line(0), 1);
  EXPECT_STREQ(line, "two");
  EXPECT_EQ(check_input(), 0);
  EXPECT_EQ(read_line(0), 0);  // nothing waiting: returns at once
  EXPECT_STREQ(line, "");
}

TEST_F(InputTest, FragmentWaitsForItsLineFeed) {
  send("sco");
  EXPECT_EQ(read_line(0), 0);
  EXPECT_STREQ(line, "");
  EXPECT_STREQ(pending_input, "sco");
  send("re\n");
  ASSERT_EQ(read_line(0), 1);
  EXPECT_STREQ(line, "score");
  EXPECT_STREQ(pending_input, "");
}

TEST_F(InputTest, CarriageReturnEndingALineIsRemoved) {
  send("e4\r\nd4\r");
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "e4");
  EXPECT_EQ(read_line(0), 0);  // "d4\r" is still a fragment
  send("\n");
  ASSERT_EQ(read_line(0), 1);
  EXPECT_STREQ(line, "d4");
  send("a\rb\n");  // a carriage return inside a line stays
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "a\rb");
}

TEST_F(InputTest, EmptyLinesAndEndOfStandardInput) {
  send("\n\nquit");
  end_input();
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "");
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "");
  EXPECT_EQ(read_line(1), -1);  // "quit" has no line feed and the input ended
  EXPECT_EQ(read_line(0), -1);  // polling reports the end too
  EXPECT_EQ(check_input(), 1);  // the end of the stream counts as waiting input
}

TEST_F(InputTest, CommandFileThenStandardInput) {
  send("from-stdin\n");
  const std::string path = make_file("sd 5\nst 1\nfrag");
  ASSERT_EQ(open_input_file(path.c_str()), InputFileOpen::opened);
  EXPECT_EQ(input_from_file(), 1);
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "sd 5");
  EXPECT_EQ(check_input(), 1);
  ASSERT_EQ(read_line(0), 1);
  EXPECT_STREQ(line, "st 1");
  // The file ends inside a line: input is back on standard input, the
  // fragment stays pending and is completed by what standard input sends.
  EXPECT_EQ(read_line(1), -1);
  EXPECT_EQ(input_from_file(), 0);
  EXPECT_STREQ(pending_input, "frag");
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "fragfrom-stdin");
}

// The start-up file's last line is taken whole even without a line feed;
// a file without such a fragment leaves nothing to take.
TEST_F(InputTest, FinalFragmentOfAFileTakenAsALine) {
  send("e4\n");
  const std::string path = make_file("white\nblack\r");
  ASSERT_EQ(open_input_file(path.c_str()), InputFileOpen::opened);
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "white");
  EXPECT_EQ(read_line(1), -1);
  std::strcpy(line, "stale");
  ASSERT_TRUE(take_final_fragment(line));
  EXPECT_STREQ(line, "black");
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "e4");

  const std::string whole = make_file("white\n");
  ASSERT_EQ(open_input_file(whole.c_str()), InputFileOpen::opened);
  ASSERT_EQ(read_line(1), 1);
  EXPECT_EQ(read_line(1), -1);
  EXPECT_FALSE(take_final_fragment(line));
  EXPECT_STREQ(line, "");
}

TEST_F(InputTest, OpeningAFileReplacesTheCurrentOne) {
  const std::string first = make_file("first-1\nfirst-2\n");
  const std::string second = make_file("second-1\n");
  ASSERT_EQ(open_input_file(first.c_str()), InputFileOpen::opened);
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "first-1");
  clear_pending_input();  // "first-2" was read with the first line
  ASSERT_EQ(open_input_file(second.c_str()), InputFileOpen::opened);
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "second-1");
  EXPECT_EQ(read_line(1), -1);
  EXPECT_EQ(input_from_file(), 0);
}

// Files opened one from another form a chain until standard input is current
// again; a file that is already in it would be read for ever.
TEST_F(InputTest, CommandFileAlreadyBeingReadIsRefused) {
  end_input();
  const std::string a = make_file("input a\n");
  const std::string b = make_file("input a\nafter\n");
  ASSERT_EQ(open_input_file(a.c_str()), InputFileOpen::opened);
  EXPECT_EQ(open_input_file(a.c_str()), InputFileOpen::being_read);  // reads itself
  const std::string other_name = "/tmp/./" + a.substr(5);
  EXPECT_EQ(open_input_file(other_name.c_str()), InputFileOpen::being_read);
  ASSERT_EQ(open_input_file(b.c_str()), InputFileOpen::opened);      // a is closed
  EXPECT_EQ(open_input_file(a.c_str()), InputFileOpen::being_read);  // b reads a again
  // The refusal left b current, unread.
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "input a");
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "after");
  EXPECT_EQ(read_line(1), -1);
  // Standard input was current again: the chain starts afresh.
  ASSERT_EQ(open_input_file(a.c_str()), InputFileOpen::opened);
  close_input_file();
  ASSERT_EQ(open_input_file(a.c_str()), InputFileOpen::opened);
}

TEST_F(InputTest, ChainOfCommandFilesIsBounded) {
  end_input();
  std::vector<std::string> chain;
  for (int i = 0; i < 17; i++) chain.push_back(make_file("next " + std::to_string(i) + "\n"));
  for (int i = 0; i < 16; i++)
    ASSERT_EQ(open_input_file(chain[i].c_str()), InputFileOpen::opened) << i;
  EXPECT_EQ(open_input_file(chain[16].c_str()), InputFileOpen::too_deep);
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "next 15");
  EXPECT_EQ(read_line(1), -1);
  EXPECT_EQ(open_input_file(chain[16].c_str()), InputFileOpen::opened);
}

// Reading the file that the program writes to would never reach its end.
TEST_F(InputTest, ProgramsOwnOutputIsRefused) {
  const std::string output = make_file("e4\n");
  const std::string log = make_file("e4\n");
  const std::string plain = make_file("e4\n");

  fflush(stdout);
  const int saved_stdout = dup(1);
  const int redirected = open(output.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(redirected, 0);
  dup2(redirected, 1);
  close(redirected);
  const InputFileOpen to_stdout = open_input_file(output.c_str());
  dup2(saved_stdout, 1);
  close(saved_stdout);
  EXPECT_EQ(to_stdout, InputFileOpen::own_output);

  log_file = fopen(log.c_str(), "a");
  ASSERT_NE(log_file, nullptr);
  const InputFileOpen to_log = open_input_file(log.c_str());
  const InputFileOpen elsewhere = open_input_file(plain.c_str());
  fclose(log_file);
  log_file = nullptr;
  EXPECT_EQ(to_log, InputFileOpen::own_output);
  EXPECT_EQ(elsewhere, InputFileOpen::opened);
}

// A file that ends inside an over-long line: the rest of that line ends with
// the file, and standard input is read whole.
TEST_F(InputTest, CutLineAtTheEndOfAFileLeavesStandardInputAlone) {
  const std::string path = make_file(std::string(600, 'x'));
  ASSERT_EQ(open_input_file(path.c_str()), InputFileOpen::opened);
  ASSERT_EQ(read_line(1), 1);
  EXPECT_EQ(std::string(line), std::string(LINE_SIZE - 1, 'x'));
  EXPECT_EQ(read_line(1), -1);
  send("typed\nnext\n");
  end_input();
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "typed");
}

// An over-long line on standard input whose rest is still unread when a
// command file opens: the rest is dropped from standard input, not from the
// file.
TEST_F(InputTest, CutLineOnStandardInputLeavesTheFileAlone) {
  // The first read takes LINE_SIZE bytes: the rest of the long line waits.
  send(std::string(600, 'y') + "\nafter\n");
  end_input();
  ASSERT_EQ(read_line(1), 1);
  EXPECT_EQ(std::string(line), std::string(LINE_SIZE - 1, 'y'));
  const std::string path = make_file("f1\nf2\nfrag");
  ASSERT_EQ(open_input_file(path.c_str()), InputFileOpen::opened);
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "f1");
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "f2");
  EXPECT_EQ(read_line(1), -1);
  // The file's fragment is completed by the line after the cut one.
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "fragafter");
}

// Standard input read ahead of a command file comes back whole after the
// file's end, even when the file leaves a fragment that fills much of the
// buffer; it is handed out without another read of standard input.
TEST_F(InputTest, StandardInputReadAheadOfAFileIsKept) {
  std::vector<std::string> typed;
  std::string text = "input\n";
  for (int i = 0; text.size() < LINE_SIZE - 20; i++) {
    typed.push_back("line " + std::to_string(i));
    text += typed.back() + "\n";
  }
  send(text);
  ASSERT_EQ(read_line(1), 1);  // reads all of it
  EXPECT_STREQ(line, "input");
  const std::string fragment(300, 'f');
  const std::string path = make_file("sd 5\n" + fragment);
  ASSERT_EQ(open_input_file(path.c_str()), InputFileOpen::opened);
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "sd 5");
  EXPECT_EQ(read_line(1), -1);

  EXPECT_EQ(check_input(), 1);  // the pipe is empty; the kept input waits
  ASSERT_EQ(read_line(0), 1);
  EXPECT_EQ(std::string(line), fragment + typed[0]);
  for (size_t i = 1; i < typed.size(); i++) {
    ASSERT_EQ(read_line(0), 1) << i;
    EXPECT_EQ(std::string(line), typed[i]);
  }
  EXPECT_EQ(check_input(), 0);
  EXPECT_EQ(read_line(0), 0);
  send("later\n");
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "later");
}

// Kept standard input is pending input like any other.
TEST_F(InputTest, ClearPendingInputDropsKeptStandardInput) {
  send("input\none\ntwo\n");
  ASSERT_EQ(read_line(1), 1);
  const std::string path = make_file("");
  ASSERT_EQ(open_input_file(path.c_str()), InputFileOpen::opened);
  clear_pending_input();  // while the file is current: standard input stays
  EXPECT_EQ(read_line(1), -1);
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "one");
  clear_pending_input();
  EXPECT_EQ(check_input(), 0);
  EXPECT_EQ(read_line(0), 0);
}

TEST_F(InputTest, UnopenableFilesChangeNothing) {
  EXPECT_EQ(open_input_file("/nonexistent/vorlan/commands"), InputFileOpen::missing);
  EXPECT_EQ(open_input_file("/tmp"), InputFileOpen::missing);  // a directory
  EXPECT_EQ(input_from_file(), 0);
  send("still-stdin\n");
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "still-stdin");
}

TEST_F(InputTest, ClearPendingInputDiscardsEverything) {
  send("one\ntwo\n");
  ASSERT_EQ(read_line(1), 1);
  clear_pending_input();
  EXPECT_EQ(check_input(), 0);
  EXPECT_EQ(read_line(0), 0);
}

TEST_F(InputTest, PlainModeDoesNotPollAPipe) {
  poll_non_terminal_input = false;
  send("e4\n");
  EXPECT_EQ(check_input(), 0);
  EXPECT_EQ(read_line(0), 0);
  EXPECT_EQ(read_line(1), 1);  // waiting reads still work
  EXPECT_STREQ(line, "e4");
}

TEST_F(InputTest, OverlongLineIsCutAndTheNextLineIsIntact) {
  send(std::string(10000, 'x') + "\nnext\n");
  ASSERT_EQ(read_line(1), 1);
  EXPECT_EQ(std::string(line), std::string(LINE_SIZE - 1, 'x'));
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "next");
}

TEST_F(InputTest, OverlongLineArrivingSlowlyIsHandedOutWithoutBlocking) {
  send(std::string(300, 'a'));
  EXPECT_EQ(read_line(0), 0);
  send(std::string(300, 'b'));
  ASSERT_EQ(read_line(0), 1);  // the buffer is full: the cut line comes out
  EXPECT_EQ(std::string(line), std::string(300, 'a') + std::string(LINE_SIZE - 1 - 300, 'b'));
  EXPECT_EQ(read_line(0), 0);  // the rest of the long line is dropped
  send("bbbb\nafter\n");
  ASSERT_EQ(read_line(0), 1);
  EXPECT_STREQ(line, "after");
}

TEST_F(InputTest, LinesAtTheBufferLimit) {
  const std::string longest(LINE_SIZE - 1, 'k');
  send(longest + "\n" + std::string(LINE_SIZE - 2, 'c') + "\r\n" + "end\n");
  ASSERT_EQ(read_line(1), 1);
  EXPECT_EQ(std::string(line), longest);
  ASSERT_EQ(read_line(1), 1);
  EXPECT_EQ(std::string(line), std::string(LINE_SIZE - 2, 'c'));
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "end");
}

TEST_F(InputTest, BinaryBytesDoNotCorruptTheNextLine) {
  send(std::string("\x01\xff\x7f\0zz\0\n", 8) + "after\n");
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "\x01\xff\x7f zz ");  // NUL bytes read as blanks
  EXPECT_EQ(tokenize(line, DELIM_MOVE), 2);
  ASSERT_EQ(read_line(1), 1);
  EXPECT_STREQ(line, "after");
}

TEST_F(InputTest, UnreadableStreamEndsTheProgram) {
  set_input_fd_for_testing(ends[1]);  // the write end cannot be read
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the message goes to standard output
        read_line(1);
      },
      testing::ExitedWithCode(1), "ERROR!  input I/O stream is unreadable, exiting.");
}

// Tokenizer cases: line, delimiters, expected tokens.
struct TokenCase {
  const char* line;
  const char* delimiters;
  std::vector<std::string> tokens;
};

void PrintTo(const TokenCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class TokenizeTest : public testing::TestWithParam<TokenCase> {
 protected:
  void SetUp() override { reset_input(); }
};

TEST_P(TokenizeTest, CutsIntoTokens) {
  const TokenCase& c = GetParam();
  for (auto& slot : args) std::strcpy(slot, "stale");
  ASSERT_EQ(tokenize(c.line, c.delimiters), static_cast<int>(c.tokens.size()));
  EXPECT_EQ(nargs, static_cast<int>(c.tokens.size()));
  for (size_t i = 0; i < c.tokens.size(); i++) EXPECT_EQ(args[i], c.tokens[i]) << i;
  for (size_t i = c.tokens.size(); i < 16; i++) EXPECT_STREQ(args[i], "") << i;
}

INSTANTIATE_TEST_SUITE_P(
    Delimiters, TokenizeTest,
    testing::Values(
        TokenCase{"", DELIM_MOVE, {}}, TokenCase{" \t;; \t ;", DELIM_MOVE, {}},
        TokenCase{"level 40 5 0", DELIM_COMMAND, {"level", "40", "5", "0"}},
        TokenCase{"  e4;e5\tNf3  ", DELIM_MOVE, {"e4", "e5", "Nf3"}},
        TokenCase{"setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
                  DELIM_SETBOARD,
                  {"setboard", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR", "b", "KQkq", "e3"}},
        TokenCase{"setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3",
                  DELIM_COMMAND,
                  {"setboard", "rnbqkbnr", "pppppppp", "8", "8", "4P3", "8", "PPPP1PPP", "RNBQKBNR",
                   "b", "KQkq", "e3"}},
        TokenCase{"bookpath=/tmp/my books;x", DELIM_PATH, {"bookpath", "/tmp/my", "books;x"}},
        TokenCase{"hash=16m", DELIM_COMMAND, {"hash", "16m"}},
        TokenCase{"8/8/8 w - -;bm Kb1;\nid x",
                  DELIM_LOAD,
                  {"8/8/8", "w", "-", "-", "bm", "Kb1", "id", "x"}},
        TokenCase{"1. e4 e5\r", DELIM_READ, {"1.", "e4", "e5"}},
        TokenCase{"rnbqkbnr/pp w\tKQ;x", DELIM_TEST, {"rnbqkbnr/pp", "w\tKQ", "x"}}));

TEST(Tokenize, AtMost32Tokens) {
  for (int count : {32, 33, 40}) {
    std::string text;
    for (int i = 0; i < count; i++) {
      text += 't';
      text += std::to_string(i);
      text += ' ';
    }
    ASSERT_EQ(tokenize(text.c_str(), DELIM_MOVE), 32) << count;
    EXPECT_STREQ(args[0], "t0");
    EXPECT_STREQ(args[31], "t31");
  }
}

TEST(Tokenize, LongTokensAndLinesAreCut) {
  const std::string token(200, 'q');
  ASSERT_EQ(tokenize(("a " + token + " b").c_str(), DELIM_MOVE), 3);
  EXPECT_EQ(std::string(args[1]), std::string(TOKEN_SIZE - 1, 'q'));
  EXPECT_STREQ(args[2], "b");

  // Only the first LINE_SIZE - 1 characters of a line are looked at.
  const std::string text = std::string(LINE_SIZE - 3, ' ') + "ab cd";
  ASSERT_EQ(tokenize(text.c_str(), DELIM_MOVE), 1);
  EXPECT_STREQ(args[0], "ab");
}

TEST(Tokenize, SameLineTwiceAndOwnSlots) {
  char text[] = "setboard 8/8 w";
  EXPECT_EQ(tokenize(text, DELIM_COMMAND), 4);
  EXPECT_STREQ(text, "setboard 8/8 w");  // the line is not changed
  EXPECT_EQ(tokenize(text, DELIM_SETBOARD), 3);
  EXPECT_STREQ(args[1], "8/8");

  char slots[TOKEN_SLOTS][TOKEN_SIZE];
  EXPECT_EQ(parse_tokens("x=y", slots, DELIM_COMMAND), 2);
  EXPECT_STREQ(slots[1], "y");
  EXPECT_STREQ(args[1], "8/8");  // other slots untouched

  std::strcpy(args[1], "e4 e5");  // a slot may be tokenized into the slots
  EXPECT_EQ(tokenize(args[1], DELIM_MOVE), 2);
  EXPECT_STREQ(args[0], "e4");
  EXPECT_STREQ(args[1], "e5");
}

}  // namespace
