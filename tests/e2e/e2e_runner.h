// Runs the vorlan binary in a fresh temporary directory with a scripted
// standard input and collects what it printed and the files it left.
#pragma once

#include <string>
#include <vector>

struct RunResult {
  std::string output;  // standard output
  std::string errors;  // standard error
  int status = -1;     // exit status, -1 when it did not exit normally
  std::string dir;     // the working directory, kept until the result dies
  ~RunResult();
  RunResult() = default;
  RunResult(const RunResult&) = delete;
  RunResult& operator=(const RunResult&) = delete;
};

struct RunSetup {
  std::string input;                   // standard input, fed whole
  std::vector<std::string> args;       // command-line words
  std::string files_dir;               // copied into the working directory first
  std::vector<std::string> make_dirs;  // directories created first (default "log")
  std::vector<std::pair<std::string, std::string>> files;  // name, contents
  int timeout_seconds = 60;
};

// Runs the binary; the working directory starts with the given files.
void run_vorlan(const RunSetup& setup, RunResult& result);

// Reads a whole file of the working directory ("" when it is missing).
std::string read_work_file(const RunResult& result, const std::string& name);

// Checks that every fragment occurs in text, each after the previous one;
// returns an empty string on success, else a description of the first miss.
std::string find_in_order(const std::string& text, const std::vector<std::string>& fragments);
