// Opening and closing the book and learning files.
#include "book/book_files.h"

#include <cstdint>
#include <string>

#include "book/book_learning.h"
#include "book/book_probe.h"
#include "book/position_learning.h"
#include "platform/startup_values.h"

// Holds the open book and learning files with their settings, and opens, reopens and closes them
// as a group. open_book_files sets both book paths and passes through reopen_book_files before it
// opens the learning files; a file that fails to open leaves its pointer null. reset_book closes
// everything first, then restores the start-up values and resets the probing and learning state.
std::string book_path = "./lbook";
std::string book_file_path;
std::string books_file_path;
BookSettings book_settings;

FILE* book_file = nullptr;
FILE* books_file = nullptr;
FILE* book_lrn_file = nullptr;
FILE* position_file = nullptr;
FILE* position_lrn_file = nullptr;

namespace {

// Stands below the variables it takes: statics of one file are initialized in order of
// declaration, so higher up it would get strings not yet constructed.
const StartupValues startup_values(book_path, book_settings, book_file_path, books_file_path);

FILE* open_in_book_directory(const char* name, const char* mode) {
  const std::string path = book_path + "/" + name;
  return fopen(path.c_str(), mode);
}

// The empty position-learning file: two 32-bit words, 0 and -1, little-endian.
bool write_empty_position_file(FILE* file) {
  const uint8_t header[8] = {0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff};
  // The flush makes a failed write show here, not at a later close.
  return fseek(file, 0, SEEK_SET) == 0 && fwrite(header, 1, sizeof header, file) == 8 &&
         fflush(file) == 0;
}

// Takes the pointer by reference and nulls it, so closing twice does nothing the second time.
void close_file(FILE*& file) {
  if (file) fclose(file);
  file = nullptr;
}

}  // namespace

bool reopen_book_files() {
  forget_book_damage_reports();
  const std::string main = book_file_path.empty() ? book_path + "/book.bin" : book_file_path;
  const std::string start = books_file_path.empty() ? book_path + "/books.bin" : books_file_path;
  book_file = fopen(main.c_str(), "rb+");
  if (!book_file) printf("unable to open book file [%s].\n", main.c_str());
  books_file = fopen(start.c_str(), "rb");
  if (!books_file) printf("unable to open book file [%s].\n", start.c_str());
  fflush(stdout);
  return book_file != nullptr;
}

void open_book_files(int learning_bits) {
  const char* dir = book_path.c_str();
  forget_book_damage_reports();
  // Set before the reopen, so paths left by an earlier build or open no longer count.
  book_file_path = book_path + "/book.bin";
  books_file_path = book_path + "/books.bin";
  reopen_book_files();
  book_lrn_file = open_in_book_directory("book.lrn", "a");
  if (!book_lrn_file) printf("unable to open book learning file [%s/book.lrn].\n", dir);

  if (learning_bits & 2) {
    position_file = open_in_book_directory("position.bin", "rb+");
    if (!position_file) {
      // Mode "wb+" empties an existing file, so it is tried only after "rb+" has failed. If the
      // header cannot be written, the file is closed and reported as not opened.
      position_file = open_in_book_directory("position.bin", "wb+");
      if (position_file && !write_empty_position_file(position_file)) close_file(position_file);
      if (!position_file) printf("unable to open position learning file [%s/position.bin].\n", dir);
    }
    // A damaged file is left alone (the import's clear option makes a new one).
    int32_t count = 0, last = 0;
    if (position_file && !read_learned_header(position_file, &count, &last)) {
      printf("position learning file [%s/position.bin] is damaged and is not used.\n", dir);
      close_file(position_file);
    }
    // Append mode creates a missing file, so existence is tested by reading first; only a new file
    // gets the "position" line.
    FILE* existing = open_in_book_directory("position.lrn", "r");
    if (existing) {
      fclose(existing);
      position_lrn_file = open_in_book_directory("position.lrn", "a");
    } else {
      position_lrn_file = open_in_book_directory("position.lrn", "a");
      if (position_lrn_file) fputs("position\n", position_lrn_file);
    }
  }
  fflush(stdout);
}

void close_book_files() {
  close_file(book_file);
  close_file(books_file);
  close_file(book_lrn_file);
  close_file(position_file);
  close_file(position_lrn_file);
}

void reset_book() {
  close_book_files();
  startup_values.restore();
  reset_book_probe();
  reset_book_learning();
  reset_position_learning();
}
