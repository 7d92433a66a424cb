// Helpers of the learning files' text records: reading a file whole, walking
// its lines and words, the three header lines and their tag values.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// A learning file to import is read whole before anything is written, so
// that importing the file that learning appends to, or clearing it, neither
// loops nor loses records. Larger files are refused.
constexpr size_t LEARNING_FILE_LIMIT = size_t(256) << 20;

// Reads the file into text; false when it cannot be opened or is too large.
bool read_learning_file(const char* name, std::string& text, bool* too_large);

// Walks a text line by line or word by word.
class TextCursor {
 public:
  explicit TextCursor(const std::string& text) : text_(text) {}
  // The next line without its line feed (and carriage return); false at the end.
  bool line(std::string& out);
  // The next word (cut at blanks, tabs, carriage returns and line feeds); false at the end.
  bool word(std::string& out);
  // Skips white space; true when nothing but white space is left.
  bool at_end();
  size_t offset() const { return at_; }
  void move_to(size_t offset) { at_ = offset < text_.size() ? offset : text_.size(); }
  const std::string& text() const { return text_; }

 private:
  const std::string& text_;
  size_t at_ = 0;
};

// The text between the first two double quotes of a tag line, when the line
// has a "[" and two double quotes.
bool tag_value(const std::string& line, std::string& value);

// The header lines of a record: the program on the side it played, the
// opponent on the other, and today's date.
std::string learning_header(int engine_white, const char* version, const char* opponent);

// Takes a header line: a White or Black value that does not name the program
// becomes the opponent's name (cut to its buffer); *engine_side becomes the
// side whose value names it.
void read_learning_header_line(const std::string& line, char* opponent, int opponent_size,
                               int* engine_side);
