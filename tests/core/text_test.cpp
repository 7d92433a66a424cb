// Tests of the score and time texts: exact texts of every case.
#include "core/text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Scores are in thousandths, so 1500 reads 1.500. The long text is padded on the left to eight
// columns; the short one has no padding and puts a plus sign before zero and positive numbers, but
// not before a mate.
struct ScoreCase {
  int value;
  const char* text;
  const char* short_text;
};

TEST(ScoreText, AllCases) {
  // 262043 is still a number, 262044 already a mate. Numbered mates show half the distance to
  // 262144, rounded down: 262140 gives 4 / 2 = 02, -262141 gives 3 / 2 = 01.
  const ScoreCase cases[] = {
      {1500, "   1.500", "+1.500"},     {-250, "  -0.250", "-0.250"},
      {0, "   0.000", "+0.000"},        {-1, "  -0.001", "-0.001"},
      {262043, " 262.043", "+262.043"}, {-262043, "-262.043", "-262.043"},
      {262145, " +infnty", "+infnty"},  {-262145, " -infnty", "-infnty"},
      {INT_MAX, " +infnty", "+infnty"}, {INT_MIN, " -infnty", "-infnty"},
      {262142, "    Mate", "Mate"},    // mate on the next move
      {-262143, "   -Mate", "-Mate"},  // checkmated
      {262140, "   Mat02", "Mat02"},   // mate at ply 4
      {262044, "   Mat50", "Mat50"},   // the first mate score
      {262144, "   Mat00", "Mat00"},    {-262141, "  -Mat01", "-Mat01"},
      {-262142, "  -Mat01", "-Mat01"},  {-262044, "  -Mat50", "-Mat50"},
  };
  for (const ScoreCase& c : cases) {
    EXPECT_STREQ(score_text(c.value), c.text) << c.value;
    EXPECT_STREQ(score_text_short(c.value), c.short_text) << c.value;
  }
}

TEST(ScoreText, BuffersAreSeparate) {
  // Both pointers are taken before either comparison, so a shared buffer would show the second
  // score in both.
  const char* long_text = score_text(1000);
  const char* short_text = score_text_short(-2000);
  EXPECT_STREQ(long_text, "   1.000");
  EXPECT_STREQ(short_text, "-2.000");
}

struct TimeCase {
  unsigned t;
  const char* text;
  const char* short_text;
};

TEST(TimeText, BothForms) {
  // From 6000 hundredths on, the form is minutes and seconds with the fraction dropped: 123456 is
  // 1234 whole seconds, 20:34. Minutes do not carry into hours.
  const TimeCase cases[] = {
      {0, "  0.00", "0.00"},       {50, "  0.50", "0.50"},
      {5999, " 59.99", "59.99"},   {6000, "  1:00", "1:00"},
      {123456, " 20:34", "20:34"}, {180000, " 30:00", "30:00"},
      {366000, " 61:00", "61:00"}, {UINT_MAX, "715827:52", "715827:52"},
  };
  for (const TimeCase& c : cases) {
    EXPECT_STREQ(time_text(c.t), c.text) << c.t;
    EXPECT_STREQ(time_text_short(c.t), c.short_text) << c.t;
  }
}

// A time deficit (the clock's surplus below zero) reads as negative seconds
// in the seconds form, however large.
TEST(TimeText, DeficitsReadAsNegativeSeconds) {
  const struct {
    long long t;
    const char* text;
  } cases[] = {{-1, " -0.01"}, {-500, " -5.00"}, {-10000, "-100.00"}, {-366000, "-3660.00"}};
  for (const auto& c : cases) EXPECT_STREQ(time_text(c.t), c.text) << c.t;
}

}  // namespace
