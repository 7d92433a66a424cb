// Reading learning files and their text records.
#include "book/learning_text.h"

#include <cstring>
#include <memory>

#include "platform/calendar.h"

namespace {

// unique_ptr calls this only for a pointer that is not null, so a failed fopen needs no check
// here.
struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// Returns false both for a file that cannot be opened and for one over the limit; too_large tells
// them apart. Binary mode keeps carriage returns, which TextCursor::line strips.
bool read_learning_file(const char* name, std::string& text, bool* too_large) {
  *too_large = false;
  text.clear();
  std::unique_ptr<FILE, FileCloser> file(fopen(name, "rb"));
  if (!file) return false;
  char buffer[65536];
  for (;;) {
    const size_t got = fread(buffer, 1, sizeof buffer, file.get());
    if (got == 0) break;
    // Tested before appending, so text does not outgrow the limit; a file of exactly that size is
    // accepted.
    if (text.size() + got > LEARNING_FILE_LIMIT) {
      *too_large = true;
      text.clear();
      return false;
    }
    text.append(buffer, got);
  }
  return true;
}

// An empty line returns true with empty text; only the end of the text returns false. A last line
// without a newline still counts.
bool TextCursor::line(std::string& out) {
  if (at_ >= text_.size()) return false;
  size_t end = text_.find('\n', at_);
  if (end == std::string::npos) end = text_.size();
  out.assign(text_, at_, end - at_);
  if (!out.empty() && out.back() == '\r') out.pop_back();
  at_ = end < text_.size() ? end + 1 : end;
  return true;
}

// at_end skips the blanks in front, newlines included, so a word may come from a later line.
bool TextCursor::word(std::string& out) {
  if (at_end()) return false;
  const size_t begin = at_;
  while (at_ < text_.size() && !is_blank(text_[at_])) at_++;
  out.assign(text_, begin, at_ - begin);
  return true;
}

// Moves the cursor: calling it before line also swallows empty lines and leading blanks.
bool TextCursor::at_end() {
  while (at_ < text_.size() && is_blank(text_[at_])) at_++;
  return at_ >= text_.size();
}

// The line [Result "1-0"] gives 1-0. On false, value is left untouched.
bool tag_value(const std::string& line, std::string& value) {
  if (line.find('[') == std::string::npos) return false;
  const size_t first = line.find('"');
  if (first == std::string::npos) return false;
  const size_t second = line.find('"', first + 1);
  if (second == std::string::npos) return false;
  value = line.substr(first + 1, second - first - 1);
  return true;
}

// The program name written here is what read_learning_header_line uses to recognise the engine's
// side, so both must change together.
std::string learning_header(int engine_white, const char* version, const char* opponent) {
  char text[512];
  int year = 0, month = 0, day = 0;
  local_date(&year, &month, &day);
  if (engine_white)
    snprintf(text, sizeof text, "[White \"Vorlan v%s\"]\n[Black \"%s\"]\n", version, opponent);
  else
    snprintf(text, sizeof text, "[White \"%s\"]\n[Black \"Vorlan v%s\"]\n", opponent, version);
  std::string header = text;
  snprintf(text, sizeof text, "[Date \"%4d.%02d.%02d\"]\n", year, month, day);
  return header + text;
}

// Only White and Black tags have an effect; on other lines the outputs keep their values. opponent
// may be null if the name is not wanted.
void read_learning_header_line(const std::string& line, char* opponent, int opponent_size,
                               int* engine_side) {
  std::string value;
  if (!tag_value(line, value)) return;
  const bool white = line.find("White") != std::string::npos;
  const bool black = line.find("Black") != std::string::npos;
  if (!white && !black) return;
  if (value.find("Vorlan") == std::string::npos) {
    if (opponent && opponent_size > 0) {
      // strncpy adds no terminator when it cuts a long name, hence the explicit one after it.
      std::strncpy(opponent, value.c_str(), size_t(opponent_size) - 1);
      opponent[opponent_size - 1] = '\0';
    }
  } else {
    // The tag name comes first: "[White" or "[Black".
    const size_t bracket = line.find('[');
    *engine_side = line.compare(bracket + 1, 5, "White") == 0 ? 1 : 0;
  }
}
