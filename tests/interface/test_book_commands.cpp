// The "book", "books" and "show book" commands: their messages, usage lines
// and the settings they change.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "book/book_files.h"
#include "book/book_probe.h"
#include "book/book_test_support.h"
#include "interface/commands.h"
#include "platform/console.h"
#include "support/clean_state.h"

namespace {

using book_test::ScratchDirectory;
using book_test::write_text;

// The tests send whole command lines to the interpreter, compare the printed text exactly, and
// then read the global book settings or the open book files. The helper also requires the result
// CMD_DONE, so a line that is not taken as a command fails even when it prints what was expected.
// Settings last from one line to the next within a test, and several expected values depend on the
// lines before them. Cases in those tests can't be reordered freely.
class BookCommands : public CleanState {
 protected:
  static std::string run(const char* line) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(execute_command_text(line), CMD_DONE) << line;
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(BookCommands, UsageLines) {
  struct Case {
    const char* line;
    const char* output;
  };
  // All rows but the last lack an argument or have a word that is not accepted. "Off" with a
  // capital gets the usage line, while "book off" in a later test is carried out. The last row has
  // all its arguments, so it gets past the usage check and fails on the absent file.
  const Case cases[] = {
      {"book", "usage:  book edit/create/off [filename]\n"},
      {"book edit", "usage:  book edit/create/off [filename]\n"},
      {"books Off", "usage:  book edit/create/off [filename]\n"},
      {"book create games.pgn", "usage:  book|books create filename maxply\n"},
      {"books create", "usage:  book|books create filename maxply\n"},
      {"book mask accept", "usage:  book mask accept|reject value\n"},
      {"book random", "usage:  book random <n>\n"},
      {"book width", "usage:  book width <n>\n"},
      {"show", "usage:  show book\n"},
      {"book create missing.pgn 20", "file missing.pgn does not exist.\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.line), c.output) << c.line;
}

TEST_F(BookCommands, RandomModes) {
  verbosity = 0;
  struct Case {
    const char* line;
    const char* output;
    int mode;
  };
  // The order of the rows matters at the end: the last two values are refused and must leave the
  // mode at 8, which the row before them set.
  const Case cases[] = {
      {"book random 0", "play best book line after search.\n", 0},
      {"book random 1", "choose from moves with best winning percentage\n", 1},
      {"book random 2", "choose from moves that are played most frequently.\n", 2},
      {"book random 3",
       "choose from moves that are played most frequently,\n"
       "but factor in win/loss ratio to follow winning lines.\n",
       3},
      {"book random 4", "choose from moves that have the best learned result.\n", 4},
      {"book random 5", "choose from all moves, favoring those with better learned results.\n", 5},
      {"book random 6", "use both learned results and frequency of play together.\n", 6},
      {"book random 7", "choose from moves that produce the best static evaluation.\n", 7},
      {"book random 8", "choose from book moves completely randomly.\n", 8},
      {"book random 9", "valid options are 0-6.\n", 8},
      {"books random -1", "valid options are 0-6.\n", 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.line), c.output) << c.line;
    EXPECT_EQ(book_settings.book_random, c.mode) << c.line;
  }
}

TEST_F(BookCommands, MasksAndWidth) {
  // At the start the two masks are complements: reject holds the two lowest bits, accept all the
  // others.
  EXPECT_EQ(book_settings.book_accept_mask, ~3);
  EXPECT_EQ(book_settings.book_reject_mask, 3);
  EXPECT_EQ(run("book mask accept !"), "");
  // Setting one mask takes its bits out of the other and leaves the rest. Accept becomes 8, which
  // shares no bit with reject (3), so reject stays. Reject then becomes 10 (8 + 2), which takes
  // the 8 out of accept and leaves 0. Accept 20 (16 + 4) has no bit in common with 10, so reject
  // stays again.
  EXPECT_EQ(book_settings.book_accept_mask, 8);
  EXPECT_EQ(book_settings.book_reject_mask, 3);
  EXPECT_EQ(run("book mask reject ?!"), "");
  EXPECT_EQ(book_settings.book_reject_mask, 10);
  EXPECT_EQ(book_settings.book_accept_mask, 0);
  EXPECT_EQ(run("book mask accept !!="), "");
  EXPECT_EQ(book_settings.book_accept_mask, 20);
  EXPECT_EQ(book_settings.book_reject_mask, 10);
  EXPECT_EQ(run("book mask reject *"), "");
  // With all bits set in reject, nothing can remain in accept, so its 20 becomes 0.
  EXPECT_EQ(book_settings.book_reject_mask, -1);
  EXPECT_EQ(book_settings.book_accept_mask, 0);
  // A word other than accept or reject is passed over in silence, and both masks keep their
  // values.
  EXPECT_EQ(run("book mask other !"), "");
  EXPECT_EQ(book_settings.book_reject_mask, -1);
  EXPECT_EQ(run("book width 3"), "choose from 3 best moves.\n");
  EXPECT_EQ(book_settings.book_width, 3);
}

// The first bytes of an open file.
std::string head_of(FILE* file) {
  // The array starts as zeros and at most 15 bytes are read, so the text is always terminated. A
  // file text longer than 15 characters would be cut and could not compare equal.
  char text[16] = {};
  // Reading starts at the beginning wherever earlier reads left the stream.
  rewind(file);
  EXPECT_GT(fread(text, 1, sizeof text - 1, file), 0u);
  return text;
}

// "on" opens the books again where they were opened (book_path at start-up,
// not the current directory, which need not be the book directory); when
// they are gone it says so instead of "enabled".
TEST_F(BookCommands, OffAndOnAndShowBook) {
  verbosity = 0;
  ScratchDirectory scratch;
  std::filesystem::create_directory("lbook");
  book_path = (scratch.path() / "lbook").string();
  write_text("lbook/book.bin", "the main book");
  write_text("lbook/books.bin", "the start book");
  // A decoy: if "book on" opened book.bin from the current directory, the check of the first bytes
  // would find this text.
  write_text("book.bin", "not the book");
  testing::internal::CaptureStdout();
  open_book_files(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("unable to open book file"),
            std::string::npos);
  EXPECT_EQ(run("book off"), "book file disabled.\n");
  EXPECT_EQ(book_file, nullptr);
  EXPECT_EQ(books_file, nullptr);
  EXPECT_EQ(run("book on"), "book file enabled.\n");
  // These must stop the test, since head_of would otherwise be given a null file.
  ASSERT_NE(book_file, nullptr);
  ASSERT_NE(books_file, nullptr);
  EXPECT_EQ(head_of(book_file), "the main book");
  EXPECT_EQ(head_of(books_file), "the start book");
  // The files are closed before their directory is removed, so the next "book on" has to open them
  // afresh and can't succeed on streams that are still open.
  run("book off");
  std::filesystem::remove_all("lbook");
  EXPECT_EQ(run("book on"), "unable to open book file [" + book_path +
                                "/book.bin].\nunable to open book file [" + book_path +
                                "/books.bin].\n");
  EXPECT_EQ(book_file, nullptr);

  // The same line switches the statistics on and then off, so each run depends on the state the
  // last one left.
  EXPECT_EQ(run("show book"), "show book statistics\n");
  EXPECT_EQ(book_settings.show_book_statistics, 1);
  EXPECT_EQ(run("show book"), "don't show book statistics\n");
  EXPECT_EQ(book_settings.show_book_statistics, 0);
  EXPECT_EQ(run("show other"), "");
}

}  // namespace
