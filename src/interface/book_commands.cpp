// Commands of the opening book and of learning.
#include <cstring>

#include "book/book_create.h"
#include "book/book_files.h"
#include "book/book_probe.h"
#include "book/position_learning.h"
#include "interface/command_handlers.h"
#include "interface/input.h"
#include "interface/usage.h"
#include "platform/console.h"

namespace {

// The words after the command word, cut again at blanks, tabs and ";" only.
int run_book_command(const char* file_name) {
  const int n = tokenize(command_line, DELIM_MOVE);
  // Skips args[0], the command word, so three tokens pass on a count of 2. The test on n keeps the
  // count at 0 rather than -1 when the line holds no tokens.
  book_command(file_name, args + 1, n > 0 ? n - 1 : 0);
  return CMD_DONE;
}

}  // namespace

int cmd_book() { return run_book_command("book.bin"); }

int cmd_books() { return run_book_command("books.bin"); }

// Splits the line again with its own delimiter set before counting, then shifts the words down by
// one so that the file name becomes words[0]: three tokens give a count of 2.
int cmd_import() {
  tokenize(command_line, DELIM_SETBOARD);
  if (nargs < 2) return print_usage("usage:  import <filename> [clear]\n");
  const char* words[TOKEN_SLOTS];
  for (int i = 1; i < nargs; i++) words[i - 1] = args[i];
  import_learning(words, nargs - 1);
  return CMD_DONE;
}

// Works on the tokens execute_command has already cut. Each "show book" flips the setting, and the
// message gives the new state.
int cmd_show() {
  if (nargs < 2) return print_usage("usage:  show book\n");
  if (!strcmp(args[1], "book")) {
    book_settings.show_book_statistics = !book_settings.show_book_statistics;
    console_print(0, "%s",
                  book_settings.show_book_statistics ? "show book statistics\n"
                                                     : "don't show book statistics\n");
  }
  return CMD_DONE;
}
