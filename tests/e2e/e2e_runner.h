// Runs the vorlan binary for end-to-end tests. Every run gets a fresh
// temporary working directory that starts with the files of its setup and is
// removed afterwards.
//
// Batch runs (run_vorlan): the whole standard input comes from a string; the
// run ends when the engine exits, or when an alarm ends it after
// timeout_seconds. The result holds both outputs, the exit status and the
// working directory with the files the engine left.
//
// Live runs (LiveEngine): the engine runs while the test talks to it through
// pipes, one line at a time:
//
//   LiveEngine engine(setup);
//   ASSERT_TRUE(engine.started()) << engine.start_error();
//   WaitResult prompt = engine.wait_for("White(1): ");
//   ASSERT_TRUE(prompt.found()) << prompt.describe();
//   engine.send("quit");
//   ExitResult end = engine.wait_exit();
//   EXPECT_TRUE(end.exited_with(0)) << end.describe();
//
// wait_for reads standard output until the fragment appears after the text
// that the previous successful wait consumed, the engine's output ends, or the
// time runs out; a wait that fails consumes nothing. Standard error is
// collected alongside. signal() sends a signal, close_input() closes the
// engine's standard input, wait_exit() reaps the engine and kills it when it
// does not exit in time. The destructor kills an engine that still runs.
// Every call that waits has a deadline: none of them blocks for longer.
// The first LiveEngine makes the test program ignore SIGPIPE, so that writing
// to an engine that has ended fails instead of ending the tests.
//
// A run that cannot be started (no temporary directory, pipe, process or
// program) is reported as a test failure; a batch result then has status -1
// and the reason in errors, and a LiveEngine is not started().
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

// What the working directory and the command line start with.
struct WorkSetup {
  std::vector<std::string> args;       // command-line words
  std::string files_dir;               // copied into the working directory first
  std::vector<std::string> make_dirs;  // directories created first (such as "log")
  std::vector<std::pair<std::string, std::string>> files;  // name, contents
};

struct RunSetup : WorkSetup {
  std::string input;  // standard input, fed whole
  int timeout_seconds = 60;
};

struct RunResult {
  std::string output;  // standard output
  std::string errors;  // standard error, or why the run could not start
  int status = -1;     // exit status, -1 when it did not exit normally
  std::string dir;     // the working directory, kept until the result dies
  ~RunResult();
  RunResult() = default;
  RunResult(const RunResult&) = delete;
  RunResult& operator=(const RunResult&) = delete;
};

// Runs the binary; the working directory starts with the given files.
void run_vorlan(const RunSetup& setup, RunResult& result);

// Reads a whole file of the working directory ("" when it is missing).
std::string read_work_file(const RunResult& result, const std::string& name);

// Checks that every fragment occurs in text, each after the previous one;
// returns an empty string on success, else a description of the first miss.
std::string find_in_order(const std::string& text, const std::vector<std::string>& fragments);

// A generous limit for a live engine's answers; reaching it means the engine
// hangs or never prints what the test expects.
inline constexpr std::chrono::milliseconds kLiveTimeout = std::chrono::seconds(20);

struct WaitResult {
  enum Outcome { kFound, kTimedOut, kEnded };
  Outcome outcome = kEnded;  // kEnded: standard output ended (the engine exited)
  std::string fragment;      // what was waited for
  std::chrono::milliseconds timeout{0};
  std::string output;   // all standard output read so far
  std::string errors;   // all standard error read so far
  std::string problem;  // set when the engine never started or could not be read
  bool found() const { return outcome == kFound; }
  std::string describe() const;
};

struct ExitResult {
  enum Outcome { kExited, kSignaled, kTimedOut, kNotRunning };
  Outcome outcome = kNotRunning;         // kTimedOut: it did not exit in time and was killed
  int code = -1;                         // exit status (kExited) or signal number (kSignaled)
  std::string problem;                   // why there is no status (kNotRunning)
  std::chrono::milliseconds timeout{0};  // how long wait_exit waited (kTimedOut)
  bool exited_with(int status) const { return outcome == kExited && code == status; }
  bool ended_by(int signal_number) const { return outcome == kSignaled && code == signal_number; }
  std::string describe() const;
};

class LiveEngine {
 public:
  explicit LiveEngine(const WorkSetup& setup);
  ~LiveEngine();
  LiveEngine(const LiveEngine&) = delete;
  LiveEngine& operator=(const LiveEngine&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  const std::string& start_error() const { return start_error_; }

  // Writes line and a line feed to the engine's standard input. False when
  // the input is closed, the engine no longer reads it, or the line could not
  // be written within the timeout.
  bool send(const std::string& line, std::chrono::milliseconds timeout = kLiveTimeout);

  WaitResult wait_for(const std::string& fragment,
                      std::chrono::milliseconds timeout = kLiveTimeout);

  // Sends signal_number to the engine; false when it no longer runs.
  bool signal(int signal_number);

  void close_input();

  // Waits for the engine to end; when the timeout passes first, kills it.
  ExitResult wait_exit(std::chrono::milliseconds timeout = kLiveTimeout);

  const std::string& output() const { return output_; }
  const std::string& errors() const { return errors_; }
  const std::string& dir() const { return dir_; }

 private:
  void pump(std::chrono::steady_clock::time_point deadline, bool want_write);
  bool reap(bool block);

  pid_t pid_ = -1;
  bool reaped_ = false;
  ExitResult exit_;
  int input_fd_ = -1;   // the engine's standard input, write end
  int output_fd_ = -1;  // its standard output, read end
  int errors_fd_ = -1;  // its standard error, read end
  std::string output_;
  std::string errors_;
  size_t consumed_ = 0;  // output before this offset was matched by an earlier wait
  std::string dir_;
  std::string start_error_;
  std::string failure_;  // why the output could no longer be read
};

// A working directory with the log directory the engine writes to.
WorkSetup plain_setup();

// Waits for fragment in a live engine's output; a failure says whether the
// wait timed out or the output ended, with the output so far.
testing::AssertionResult shows(LiveEngine& engine, const std::string& fragment,
                               std::chrono::milliseconds timeout = kLiveTimeout);
