// The option reader of the tuner's commands.
#include "options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

// Matches name and value pairs against a table of entries, each of which parses its value and
// stores it through a captured reference. Reading stops at the first bad pair, but values stored
// before it stay. The referenced targets must outlive the table, and the last entry wins if two
// share a name.
bool read_options(int argc, char** argv, const std::vector<CommandOption>& options) {
  for (int i = 1; i < argc; i++) {
    const char* name = argv[i];
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    const CommandOption* option = nullptr;
    for (const CommandOption& o : options)
      if (!std::strcmp(name, o.name)) option = &o;
    if (!option || !option->read(value)) return false;
  }
  return true;
}

CommandOption text_option(const char* name, std::string& target) {
  return {name, [&target](const char* value) {
            target = value;
            return true;
          }};
}

CommandOption text_list_option(const char* name, std::vector<std::string>& target) {
  return {name, [&target](const char* value) {
            target.push_back(value);
            return true;
          }};
}

CommandOption real_option(const char* name, double low, double high, double& target) {
  return {name, [low, high, &target](const char* value) {
            return parse_real(value, low, high, &target);
          }};
}

bool parse_number(const char* text, long long low, long long high, long long* value) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  // Empty text and trailing characters are both refused, so "12x" fails although strtoll reads 12.
  if (!*text || *end || v < low || v > high) return false;
  *value = v;
  return true;
}

bool parse_real(const char* text, double low, double high, double* value) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // Written as a negated range test so that NaN, which fails every comparison, is refused too.
  if (!*text || *end || !(v >= low && v <= high)) return false;
  *value = v;
  return true;
}

int refuse_options(const char* usage) {
  std::fputs(usage, stderr);
  return 2;
}

int worker_threads() {
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count is unknown; that gives 1 as well.
  return cores > 1 ? int(cores) - 1 : 1;
}
