// The book directory and the learning switches, and the open book and
// learning files in that directory.
#pragma once

#include <cstdio>
#include <string>

// Directory of the book and learning files.
extern std::string book_path;

// The settings of the book and of learning.
struct BookSettings {
  // Learning switches: bit value 1 book learning, 2 position learning.
  int learning = 3;
  // Selection mode 0..8 (how the book moves are weighted), the number of
  // best moves the choice looks at, the flags that make a move playable
  // whatever its results and the flags that exclude it, and the statistics
  // switch.
  int book_random = 3;
  int book_width = 5;
  int book_accept_mask = ~3;
  int book_reject_mask = 3;
  int show_book_statistics = 0;
};
extern BookSettings book_settings;

extern FILE* book_file;          // book.bin, read and updated
extern FILE* books_file;         // books.bin, read only
extern FILE* book_lrn_file;      // book.lrn, appended
extern FILE* position_file;      // position.bin, read and updated
extern FILE* position_lrn_file;  // position.lrn, appended

// Where book.bin and books.bin were last opened or built; "book on" opens
// them there again. Empty: in book_path.
extern std::string book_file_path;
extern std::string books_file_path;

// Opens book.bin and books.bin again where they were last opened or built
// (book_path at first); each that cannot be opened is reported. True when
// book.bin opened.
bool reopen_book_files();

// Opens the book files and, with learning bit value 2, the position
// learning files; a file that cannot be opened is reported and left closed.
void open_book_files(int learning_bits);

void close_book_files();

// Closes the files and puts the settings back to their start-up values.
void reset_book();
