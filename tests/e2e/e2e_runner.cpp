// Running the vorlan binary for end-to-end tests.
#include "e2e_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

RunResult::~RunResult() {
  if (!dir.empty()) {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
}

namespace {

void write_file(const fs::path& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

void run_vorlan(const RunSetup& setup, RunResult& result) {
  char pattern[] = "/tmp/vorlan-e2e-XXXXXX";
  result.dir = mkdtemp(pattern);
  const fs::path work = result.dir;
  if (!setup.files_dir.empty() && fs::is_directory(setup.files_dir))
    fs::copy(setup.files_dir, work, fs::copy_options::recursive);
  for (const std::string& d : setup.make_dirs) fs::create_directories(work / d);
  for (const auto& [name, contents] : setup.files) write_file(work / name, contents);
  write_file(work / ".stdin", setup.input);

  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(result.dir.c_str()) != 0) _exit(126);
    const int in = open(".stdin", O_RDONLY);
    const int out = open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv;
    std::string binary = VORLAN_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> words = setup.args;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    alarm(setup.timeout_seconds);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.output = read_file(work / ".stdout");
  result.errors = read_file(work / ".stderr");
}

std::string read_work_file(const RunResult& result, const std::string& name) {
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
