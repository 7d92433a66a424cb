// The option reader of the tuner's commands: "-name value" pairs, each read
// by its entry, and every kind of refusal.
#include "options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Values {
  std::string text = "none";
  std::vector<std::string> list;
  int whole = -1;
  int64_t big = -1;
  double real = -1;
};

// Reads words (the command's name first) into values with one entry of each
// kind.
bool read(std::vector<std::string> words, Values& v) {
  words.insert(words.begin(), "cmd");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  return read_options(
      int(argv.size()), argv.data(),
      {text_option("-text", v.text), text_list_option("-add", v.list),
       integer_option("-whole", 1, 10, v.whole), integer_option("-big", 0, INT64_MAX, v.big),
       real_option("-real", 0, 1, v.real)});
}

TEST(CommandOptions, ValuesReachTheirTargets) {
  Values v;
  ASSERT_TRUE(read({"-text", "a b", "-add", "x", "-whole", "10", "-add", "y", "-big",
                    "9223372036854775807", "-real", "0.25", "-whole", "1"},
                   v));
  EXPECT_EQ(v.text, "a b");
  EXPECT_EQ(v.list, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(v.whole, 1);  // the last one given
  EXPECT_EQ(v.big, INT64_MAX);
  EXPECT_EQ(v.real, 0.25);
  Values none;
  EXPECT_TRUE(read({}, none));
  EXPECT_EQ(none.text, "none");
}

TEST(CommandOptions, Refusals) {
  const std::vector<std::vector<std::string>> cases = {
      {"-colour", "white"},  // no such option
      {"-whole"},            // no value
      {"-text", "t", "-real"},
      {"-whole", "0"},  // out of range, either side
      {"-whole", "11"},
      {"-whole", "5x"},  // not the whole text
      {"-whole", ""},
      {"-whole", "2.0"},
      {"-big", "-1"},
      {"-real", "1.5"},
      {"-real", "-0.1"},
      {"-real", "nan"},
      {"-real", "0.5p"},
      {"-real", ""},
      {"text", "-text"},  // a value where a name belongs
  };
  for (const std::vector<std::string>& c : cases) {
    Values v;
    EXPECT_FALSE(read(c, v)) << c[0] << " " << (c.size() > 1 ? c[1] : "");
    // A refused value is not stored.
    EXPECT_EQ(v.whole, -1);
    EXPECT_EQ(v.real, -1);
    EXPECT_EQ(v.big, -1);
  }
}

}  // namespace
