// Running the vorlan binary for end-to-end tests, in batch and live runs.
#include "e2e_runner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

RunResult::~RunResult() {
  if (!dir.empty()) {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
}

namespace {

bool write_file(const fs::path& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
  out.close();
  return !out.fail();
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string system_error(const char* what) { return std::string(what) + ": " + strerror(errno); }

// Creates the temporary working directory with the files of the setup. On
// failure returns false with the reason; dir is set as soon as it exists, so
// that its owner removes it.
bool prepare_work_dir(const WorkSetup& setup, std::string& dir, std::string& error) {
  char pattern[] = "/tmp/vorlan-e2e-XXXXXX";
  if (!mkdtemp(pattern)) {
    error = system_error("mkdtemp");
    return false;
  }
  dir = pattern;
  const fs::path work = dir;
  std::error_code failure;
  if (!setup.files_dir.empty() && fs::is_directory(setup.files_dir)) {
    fs::copy(setup.files_dir, work, fs::copy_options::recursive, failure);
    if (failure) {
      error = "copying " + setup.files_dir + ": " + failure.message();
      return false;
    }
  }
  for (const std::string& d : setup.make_dirs) {
    fs::create_directories(work / d, failure);
    if (failure) {
      error = "creating " + d + ": " + failure.message();
      return false;
    }
  }
  for (const auto& [name, contents] : setup.files) {
    if (!write_file(work / name, contents)) {
      error = "writing " + name + " failed";
      return false;
    }
  }
  return true;
}

// What a child reports through its status pipe when it cannot run the binary.
struct ChildFailure {
  int step;  // index into kChildSteps
  int error;
};
constexpr const char* kChildSteps[] = {"chdir", "dup2", "execv"};

[[noreturn]] void child_fails(int report, int step) {
  const ChildFailure failure{step, errno};
  ssize_t ignored = write(report, &failure, sizeof failure);
  (void)ignored;
  _exit(127);
}

// Puts fd on target in the child, with close-on-exec cleared.
bool place_fd(int fd, int target) { return dup2(fd, target) == target; }

// Starts the binary in dir with the given standard streams and, when
// alarm_seconds > 0, an alarm that ends it after so many seconds. Returns the
// child's id, or -1 with the reason in error. The descriptors stay open in
// the caller.
pid_t spawn(const std::string& dir, const std::vector<std::string>& args, int in, int out, int err,
            int alarm_seconds, std::string& error) {
  // Everything the child needs is prepared before the fork.
  std::string binary = VORLAN_BINARY;
  std::vector<std::string> words = args;
  std::vector<char*> argv;
  argv.push_back(binary.data());
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    error = system_error("pipe");
    return -1;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    error = system_error("fork");
    close(report[0]);
    close(report[1]);
    return -1;
  }
  if (pid == 0) {
    // The test program may ignore or block signals; the engine starts with
    // the defaults, as it would from a shell.
    for (int s : {SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGPIPE, SIGALRM}) ::signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (chdir(dir.c_str()) != 0) child_fails(report[1], 0);
    // Copies above the standard descriptors first, so that placing one
    // cannot overwrite another; the copies close on exec.
    const int sources[3] = {fcntl(in, F_DUPFD_CLOEXEC, 3), fcntl(out, F_DUPFD_CLOEXEC, 3),
                            fcntl(err, F_DUPFD_CLOEXEC, 3)};
    for (int target = 0; target < 3; target++)
      if (sources[target] < 0 || !place_fd(sources[target], target)) child_fails(report[1], 1);
    if (alarm_seconds > 0) alarm(alarm_seconds);
    execv(binary.c_str(), argv.data());
    child_fails(report[1], 2);
  }
  close(report[1]);
  ChildFailure failure{};
  size_t got = 0;
  while (got < sizeof failure) {
    const ssize_t n =
        read(report[0], reinterpret_cast<char*>(&failure) + got, sizeof failure - got);
    if (n > 0) {
      got += size_t(n);
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(report[0]);
  if (got == 0) return pid;  // the report pipe closed on a successful exec
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const bool known = got == sizeof failure && failure.step >= 0 && failure.step < 3;
  error = known
              ? std::string(kChildSteps[failure.step]) + " in the child: " + strerror(failure.error)
              : "the child failed before it could run " + binary;
  return -1;
}

std::string seconds_text(std::chrono::milliseconds time) {
  char text[32];
  snprintf(text, sizeof text, "%g s", time.count() / 1000.0);
  return text;
}

std::string so_far(const std::string& output, const std::string& errors) {
  std::string text = "; output so far:\n" + output;
  if (!errors.empty()) text += "\nstandard error so far:\n" + errors;
  return text;
}

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

void close_fd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Appends what fd has to text; closes fd at the end of the stream or on an
// error other than having nothing to read now, which goes to failure.
void drain(int& fd, std::string& text, std::string& failure) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, size_t(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) failure = system_error("read");
      if (n == 0 || !failure.empty()) close_fd(fd);
      return;
    }
  }
}

// A fragment as the messages show it, with line feeds and tabs visible.
std::string visible(const std::string& text) {
  std::string shown;
  for (const char c : text) {
    if (c == '\n')
      shown += "\\n";
    else if (c == '\t')
      shown += "\\t";
    else
      shown += c;
  }
  return shown;
}

}  // namespace

void run_vorlan(const RunSetup& setup, RunResult& result) {
  std::string error;
  int in = -1, out = -1, err = -1;
  pid_t pid = -1;
  if (prepare_work_dir(setup, result.dir, error)) {
    const fs::path work = result.dir;
    if (!write_file(work / ".stdin", setup.input)) {
      error = "writing .stdin failed";
    } else {
      in = open((work / ".stdin").c_str(), O_RDONLY | O_CLOEXEC);
      out = open((work / ".stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      err = open((work / ".stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
      if (in < 0 || out < 0 || err < 0)
        error = system_error("opening the standard streams");
      else
        pid = spawn(result.dir, setup.args, in, out, err, setup.timeout_seconds, error);
    }
  }
  close_fd(in);
  close_fd(out);
  close_fd(err);
  if (pid < 0) {
    result.status = -1;
    result.errors = "the engine could not be started: " + error;
    ADD_FAILURE() << result.errors;
    return;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.output = read_file(fs::path(result.dir) / ".stdout");
  result.errors = read_file(fs::path(result.dir) / ".stderr");
  // The messages of a failed test then say how the run ended.
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
    result.errors += "\n[timed out after " + std::to_string(setup.timeout_seconds) + " s]\n";
  else if (WIFSIGNALED(status))
    result.errors += "\n[ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
                     strsignal(WTERMSIG(status)) + ")]\n";
}

std::string read_work_file(const RunResult& result, const std::string& name) {
  if (result.dir.empty()) return "";
  return read_file(fs::path(result.dir) / name);
}

std::string find_in_order(const std::string& text, const std::vector<std::string>& fragments) {
  size_t at = 0;
  for (const std::string& fragment : fragments) {
    const size_t found = text.find(fragment, at);
    if (found == std::string::npos) {
      const bool anywhere = text.find(fragment) != std::string::npos;
      return "missing" + std::string(anywhere ? " (out of order)" : "") + ": [" + fragment + "]";
    }
    at = found + fragment.size();
  }
  return "";
}

std::string WaitResult::describe() const {
  std::string what = "[";
  what += visible(fragment);
  what += "]";
  if (!problem.empty()) return problem + "; waiting for " + what + so_far(output, errors);
  switch (outcome) {
    case kFound:
      return "found " + what;
    case kTimedOut:
      return "timed out after " + seconds_text(timeout) + " waiting for " + what +
             so_far(output, errors);
    case kEnded:
      break;
  }
  return "the engine's output ended before " + what + so_far(output, errors);
}

std::string ExitResult::describe() const {
  switch (outcome) {
    case kExited:
      return "exited with status " + std::to_string(code);
    case kSignaled:
      return "ended by signal " + std::to_string(code) + " (" + strsignal(code) + ")";
    case kTimedOut:
      return "did not exit within " + seconds_text(timeout) + "; killed";
    case kNotRunning:
      break;
  }
  return "no exit status: " + problem;
}

LiveEngine::LiveEngine(const WorkSetup& setup) {
  // A write to an engine that has gone must fail with EPIPE rather than end
  // the test program; children get the default action back.
  ::signal(SIGPIPE, SIG_IGN);

  std::string error;
  int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
  if (prepare_work_dir(setup, dir_, error)) {
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
      error = system_error("pipe");
    else
      pid_ = spawn(dir_, setup.args, in[0], out[1], err[1], 0, error);
  }
  close_fd(in[0]);
  close_fd(out[1]);
  close_fd(err[1]);
  input_fd_ = in[1];
  output_fd_ = out[0];
  errors_fd_ = err[0];
  if (pid_ < 0) {
    close_fd(input_fd_);
    close_fd(output_fd_);
    close_fd(errors_fd_);
    start_error_ = "the engine could not be started: " + error;
    exit_.problem = start_error_;
    ADD_FAILURE() << start_error_;
    return;
  }
  set_nonblocking(input_fd_);
  set_nonblocking(output_fd_);
  set_nonblocking(errors_fd_);
}

LiveEngine::~LiveEngine() {
  close_fd(input_fd_);
  if (started() && !reaped_) {
    kill(pid_, SIGKILL);
    reap(true);
  }
  close_fd(output_fd_);
  close_fd(errors_fd_);
  if (!dir_.empty()) {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }
}

// Waits until an output has something to read or ends (or, with want_write,
// until the input can take more), reading what there is, but not past the
// deadline.
void LiveEngine::pump(Clock::time_point deadline, bool want_write) {
  pollfd fds[3];
  int count = 0;
  if (output_fd_ >= 0) fds[count++] = {output_fd_, POLLIN, 0};
  if (errors_fd_ >= 0) fds[count++] = {errors_fd_, POLLIN, 0};
  if (want_write && input_fd_ >= 0) fds[count++] = {input_fd_, POLLOUT, 0};
  const auto left = deadline - Clock::now();
  // Rounded up, so that the last poll does not spin just short of the deadline.
  const int wait_ms = left <= Clock::duration::zero()
                          ? 0
                          : int(std::chrono::ceil<std::chrono::milliseconds>(left).count());
  const int ready = poll(fds, nfds_t(count), wait_ms);
  if (ready < 0 && errno != EINTR) {
    // Nothing more can be read; the waits end instead of spinning.
    failure_ = system_error("poll");
    close_fd(output_fd_);
    close_fd(errors_fd_);
  }
  if (ready <= 0) return;
  for (int i = 0; i < count; i++) {
    if (fds[i].revents == 0) continue;
    if (fds[i].fd == output_fd_) drain(output_fd_, output_, failure_);
    if (fds[i].fd == errors_fd_) drain(errors_fd_, errors_, failure_);
  }
}

bool LiveEngine::send(const std::string& line, std::chrono::milliseconds timeout) {
  if (input_fd_ < 0) return false;
  const Clock::time_point deadline = Clock::now() + timeout;
  const std::string data = line + "\n";
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(input_fd_, data.data() + done, data.size() - done);
    if (n > 0) {
      done += size_t(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The pipe is full: keep reading the engine's output meanwhile, since
      // it may be waiting for room there before it reads again.
      if (Clock::now() >= deadline) return false;
      pump(deadline, true);
    } else {
      return false;
    }
  }
  return true;
}

WaitResult LiveEngine::wait_for(const std::string& fragment, std::chrono::milliseconds timeout) {
  WaitResult result;
  result.fragment = fragment;
  result.timeout = timeout;
  const Clock::time_point deadline = Clock::now() + timeout;
  // After the deadline, what the last read brought is still searched.
  bool last_look = false;
  for (;;) {
    const size_t at = output_.find(fragment, consumed_);
    if (at != std::string::npos) {
      consumed_ = at + fragment.size();
      result.outcome = WaitResult::kFound;
      break;
    }
    if (output_fd_ < 0) {
      result.outcome = WaitResult::kEnded;
      result.problem = started() ? failure_ : start_error_;
      break;
    }
    if (last_look) {
      result.outcome = WaitResult::kTimedOut;
      break;
    }
    pump(deadline, false);
    last_look = Clock::now() >= deadline;
  }
  result.output = output_;
  result.errors = errors_;
  return result;
}

bool LiveEngine::signal(int signal_number) {
  return started() && !reaped_ && kill(pid_, signal_number) == 0;
}

void LiveEngine::close_input() { close_fd(input_fd_); }

// Collects the exit status if the engine has ended (waiting for it when
// block is set); returns whether it has.
bool LiveEngine::reap(bool block) {
  if (reaped_) return true;
  int status = 0;
  pid_t got;
  while ((got = waitpid(pid_, &status, block ? 0 : WNOHANG)) < 0 && errno == EINTR) {
  }
  if (got == 0) return false;
  reaped_ = true;
  if (got < 0) {
    exit_ = {ExitResult::kNotRunning, -1, system_error("waitpid")};
  } else if (WIFEXITED(status)) {
    exit_ = {ExitResult::kExited, WEXITSTATUS(status), ""};
  } else if (WIFSIGNALED(status)) {
    exit_ = {ExitResult::kSignaled, WTERMSIG(status), ""};
  } else {
    exit_ = {ExitResult::kNotRunning, -1, "unexpected wait status " + std::to_string(status)};
  }
  return true;
}

ExitResult LiveEngine::wait_exit(std::chrono::milliseconds timeout) {
  if (!started()) return exit_;
  const Clock::time_point deadline = Clock::now() + timeout;
  // Output is read meanwhile, so that an engine flushing its last lines
  // into a full pipe can finish.
  while (!reap(false)) {
    if (Clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      reap(true);
      exit_ = {ExitResult::kTimedOut, -1, "", timeout};
      return exit_;
    }
    pump(std::min(deadline, Clock::now() + std::chrono::milliseconds(10)), false);
  }
  return exit_;
}

WorkSetup plain_setup() {
  WorkSetup setup;
  setup.make_dirs = {"log"};
  return setup;
}

testing::AssertionResult shows(LiveEngine& engine, const std::string& fragment,
                               std::chrono::milliseconds timeout) {
  const WaitResult wait = engine.wait_for(fragment, timeout);
  if (wait.found()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << wait.describe();
}
