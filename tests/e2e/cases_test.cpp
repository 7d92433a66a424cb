// End-to-end cases: each directory under cases/ holds a scripted standard
// input and the fragments of standard output expected from it.
//
//   input      standard input, fed whole
//   expected   one fragment a line, each to be found after the previous one;
//              a fragment ends with its line feed unless the line ends in \c;
//              \t stands for a tab, \n for a line feed inside a fragment,
//              \a for the alarm character (the bell)
//   absent     (optional) fragments that must appear nowhere
//   args       (optional) command-line words, one a line
//   files/     (optional) copied into the working directory first
//   status     (optional) the expected exit status, 0 by default
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e_runner.h"

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const fs::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(slurp(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string unescape(const std::string& line) {
  std::string text;
  bool newline = true;
  for (size_t i = 0; i < line.size(); i++) {
    if (line[i] == '\\' && i + 1 < line.size()) {
      const char next = line[i + 1];
      if (next == 'c' && i + 2 == line.size()) {
        newline = false;
        break;
      }
      if (next == 't' || next == 'n' || next == 'a' || next == '\\') {
        text += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'a' ? '\a' : '\\';
        i++;
        continue;
      }
    }
    text += line[i];
  }
  if (newline) text += '\n';
  return text;
}

std::vector<std::string> case_names() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(VORLAN_E2E_CASES))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Case : public testing::TestWithParam<std::string> {};

TEST_P(Case, OutputMatches) {
  const fs::path dir = fs::path(VORLAN_E2E_CASES) / GetParam();
  RunSetup setup;
  setup.input = slurp(dir / "input");
  if (fs::exists(dir / "args")) setup.args = lines_of(dir / "args");
  if (fs::exists(dir / "files")) setup.files_dir = (dir / "files").string();
  setup.make_dirs = {"log"};
  RunResult result;
  run_vorlan(setup, result);

  const int expected_status = fs::exists(dir / "status") ? std::stoi(slurp(dir / "status")) : 0;
  EXPECT_EQ(result.status, expected_status) << result.output << result.errors;

  std::vector<std::string> fragments;
  for (const std::string& line : lines_of(dir / "expected")) fragments.push_back(unescape(line));
  EXPECT_EQ(find_in_order(result.output, fragments), "") << "output was:\n" << result.output;

  if (fs::exists(dir / "absent")) {
    for (const std::string& line : lines_of(dir / "absent")) {
      const std::string fragment = unescape(line);
      EXPECT_EQ(result.output.find(fragment), std::string::npos)
          << "unexpected [" << fragment << "] in:\n"
          << result.output;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(E2E, Case, testing::ValuesIn(case_names()),
                         [](const testing::TestParamInfo<std::string>& param_info) {
                           std::string name = param_info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
