// Support for the fuzz targets.
#include "fuzz_support.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "core/fen.h"
#include "game/startup.h"
#include "interface/input.h"
#include "platform/console.h"

// The static flag lets the body run once per process, so a target can call this at the top of each
// input at little cost.
void fuzz_start() {
  static bool started = false;
  if (started) return;
  started = true;
  char pattern[] = "/tmp/vorlan-fuzz-XXXXXX";
  // mkdtemp writes the final name into pattern, so it must be a writable array, and chdir must
  // come after it.
  if (!mkdtemp(pattern) || chdir(pattern) != 0) abort();
  if (system("mkdir -p log lbook TB") != 0) abort();
  if (!freopen("/dev/null", "w", stdout)) abort();
  initialize(0);
}

void fuzz_reset() {
  reset_program_state();
  verbosity = 0;
}

std::vector<std::string> fuzz_lines(const uint8_t* data, size_t size, size_t max_lines) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < size && lines.size() < max_lines; i++) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n') {
      lines.push_back(line);
      // Characters past the limit are dropped up to the next newline; they do not start a new
      // line.
      line.clear();
    } else if (line.size() < LINE_SIZE - 1) {
      // A NUL becomes a blank, or c_str() readers would stop there.
      line += c == '\0' ? ' ' : c;
    }
  }
  // Keeps a last line without a newline; "a\n" still gives one line, not two.
  if (!line.empty() && lines.size() < max_lines) lines.push_back(line);
  return lines;
}

std::string fuzz_text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

void fuzz_write_file(const char* name, const uint8_t* data, size_t size) {
  FILE* file = fopen(name, "wb");
  if (!file) abort();
  if (size && fwrite(data, 1, size, file) != size) abort();
  fclose(file);
}

int fuzz_set_up(const char* fen) {
  std::istringstream in(fen);
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    if (word != "-") words.push_back(word);
  std::vector<const char*> pointers;
  // The pointers refer into words, so it must be complete before the first is taken.
  for (const std::string& word : words) pointers.push_back(word.c_str());
  return setboard(static_cast<int>(pointers.size()), pointers.data(), 0).value_or(1);
}
