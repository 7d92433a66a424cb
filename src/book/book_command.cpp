// The "book" and "books" commands: switching the files off and on, the
// selection settings, and book creation.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "book/book_create.h"
#include "book/book_files.h"
#include "book/book_probe.h"
#include "platform/console.h"

namespace {

const char* const random_messages[9] = {
    "play best book line after search.\n",
    "choose from moves with best winning percentage\n",
    "choose from moves that are played most frequently.\n",
    ("choose from moves that are played most frequently,\n"
     "but factor in win/loss ratio to follow winning lines.\n"),
    "choose from moves that have the best learned result.\n",
    "choose from all moves, favoring those with better learned results.\n",
    "use both learned results and frequency of play together.\n",
    "choose from moves that produce the best static evaluation.\n",
    "choose from book moves completely randomly.\n",
};

void usage(const char* text) {
  fputs(text, stdout);
  fflush(stdout);
}

void close_handle(FILE*& file) {
  if (file) fclose(file);
  file = nullptr;
}

}  // namespace

void book_command(const char* file_name, char (*words)[128], int n) {
  const char* sub = n > 0 ? words[0] : "";
  if (!strcmp(sub, "create")) {
    if (n < 3) return usage("usage:  book|books create filename maxply\n");
    const bool start_book = !strcmp(file_name, "books.bin");
    create_book(file_name, words[1], atoi(words[2]));
    forget_book_damage_reports();
    // A new start book takes the place of the open one; the main book is
    // opened again from the book directory.
    if (start_book && book_file) {
      close_handle(books_file);
      books_file = book_file;
      book_file = nullptr;
      book_file = fopen((book_path + "/book.bin").c_str(), "rb+");
      book_file_path = book_path + "/book.bin";
    }
    // The new book is in the current directory: "book on" opens it there.
    std::error_code ec;
    const std::string built = std::filesystem::absolute(file_name, ec).string();
    (start_book ? books_file_path : book_file_path) = ec ? file_name : built;
  } else if (!strcmp(sub, "off")) {
    close_handle(book_file);
    close_handle(books_file);
    console_print(0, "book file disabled.\n");
  } else if (!strcmp(sub, "on")) {
    // The books where they were opened or built; not the current directory,
    // which need not be the book directory.
    if (!book_file) {
      close_handle(books_file);
      if (reopen_book_files()) console_print(0, "book file enabled.\n");
    }
  } else if (!strcmp(sub, "mask")) {
    if (n < 3) return usage("usage:  book mask accept|reject value\n");
    if (!strcmp(words[1], "accept")) {
      book_settings.book_accept_mask = parse_book_mask(words[2]);
      book_settings.book_reject_mask &= ~book_settings.book_accept_mask;
    } else if (!strcmp(words[1], "reject")) {
      book_settings.book_reject_mask = parse_book_mask(words[2]);
      book_settings.book_accept_mask &= ~book_settings.book_reject_mask;
    }
  } else if (!strcmp(sub, "random")) {
    if (n < 2) return usage("usage:  book random <n>\n");
    const int k = atoi(words[1]);
    if (k >= 0 && k <= 8) {
      book_settings.book_random = k;
      console_print(0, "%s", random_messages[k]);
    } else {
      console_print(0, "valid options are 0-6.\n");
    }
  } else if (!strcmp(sub, "width")) {
    if (n < 2) return usage("usage:  book width <n>\n");
    book_settings.book_width = atoi(words[1]);
    printf("choose from %d best moves.\n", book_settings.book_width);
    fflush(stdout);
  } else {
    usage("usage:  book edit/create/off [filename]\n");
  }
}
