// The options of the tuner's commands: "-name value" pairs, each read by the
// entry of a table that names it and says where its value goes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CommandOption {
  const char* name;
  // Stores the value; false when it is no value of the option.
  std::function<bool(const char* value)> read;
};

// Reads the pairs of argv[1..argc-1] with the entries of options. False (the
// usage to print) on a name without a value, a name no entry has, or a bad
// value.
bool read_options(int argc, char** argv, const std::vector<CommandOption>& options);

// Entries for the usual kinds: a text, a text added to a list, a whole
// number within low..high and a real number within low..high (both bounds
// included).
CommandOption text_option(const char* name, std::string& target);
CommandOption text_list_option(const char* name, std::vector<std::string>& target);
CommandOption real_option(const char* name, double low, double high, double& target);
template <typename Integer>
CommandOption integer_option(const char* name, long long low, long long high, Integer& target);

// A whole number within low..high, the whole text; false for any other.
bool parse_number(const char* text, long long low, long long high, long long* value);
// A real number within low..high, the whole text; false for any other.
bool parse_real(const char* text, double low, double high, double* value);

// Prints a command's usage on standard error and returns the status of a
// command whose options are refused, 2.
int refuse_options(const char* usage);

// The default thread count: the cores but one.
int worker_threads();

template <typename Integer>
CommandOption integer_option(const char* name, long long low, long long high, Integer& target) {
  return {name, [low, high, &target](const char* value) {
            long long v = 0;
            if (!parse_number(value, low, high, &v)) return false;
            target = Integer(v);
            return true;
          }};
}
