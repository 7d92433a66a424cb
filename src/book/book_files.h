// The book directory and the learning switches, and the open book and
// learning files in that directory.
#pragma once

#include <cstdio>
#include <string>

// Directory of the book and learning files.
extern std::string book_path;

// Learning switches: bit value 1 book learning, 2 position learning.
extern int learning;

extern FILE* book_file;          // book.bin, read and updated
extern FILE* books_file;         // books.bin, read only
extern FILE* book_lrn_file;      // book.lrn, appended
extern FILE* position_file;      // position.bin, read and updated
extern FILE* position_lrn_file;  // position.lrn, appended

// Opens the book files and, with learning bit value 2, the position
// learning files; a file that cannot be opened is reported and left closed.
void open_book_files(int learning_bits);

void close_book_files();

// Closes the files and puts the settings back to their start-up values.
void reset_book();
