// Tests of the console's text helpers: exact clock texts, the time-text
// parser, the square-table printout and the highlight strings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <string>

#include "interface/output.h"
#include "interface/settings.h"
#include "support/clean_state.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

using OutputTest = CleanState;

// Times are in hundredths of a second, so 6000 make one minute.
struct ClockCase {
  unsigned t;
  const char* clock;
};

TEST(ClockText, HoursAndMinutes) {
  // Seconds are cut off, not rounded: 5999 is still 0:00 and 123456 / 6000 = 20.6 gives 0:20.
  // Hours are padded to three columns and may grow: UINT_MAX is 715827 full minutes, or 11930
  // hours and 27 minutes.
  const ClockCase cases[] = {
      {0, "  0:00"},      {50, "  0:00"},     {5999, "  0:00"},   {6000, "  0:01"},
      {123456, "  0:20"}, {180000, "  0:30"}, {366000, "  1:01"}, {UINT_MAX, "11930:27"},
  };
  for (const ClockCase& c : cases) EXPECT_STREQ(clock_text(c.t), c.clock) << c.t;
}

struct ParseCase {
  const char* text;
  int minutes;
  int messages;  // illegal characters reported
};

TEST_F(OutputTest, ParseTimeText) {
  // Each colon multiplies the total so far by 60, so "1:00:00" gives 1, 60, then 3600. An illegal
  // character is reported and skipped without ending the number: "1x:3y0" reads as 1:30, with two
  // messages.
  const ParseCase cases[] = {
      {"45", 45, 0},  {"1:30", 90, 0}, {"1h", 1, 1},      {"", 0, 0},           {"0:05", 5, 0},
      {":30", 30, 0}, {"2:", 120, 0},  {"1x:3y0", 90, 2}, {"1:00:00", 3600, 0},
  };
  const std::string message = "illegal character in time, please re-enter\n";
  for (const ParseCase& c : cases) {
    CaptureStdout();
    const int minutes = parse_time_text(c.text);
    std::string expected;
    for (int i = 0; i < c.messages; i++) expected += message;
    EXPECT_EQ(GetCapturedStdout(), expected) << c.text;
    EXPECT_EQ(minutes, c.minutes) << c.text;
  }
}

TEST(ParseTimeTextLimits, HugeNumbersStaySafe) {
  // Far too many digits: the result still converts to hundredths in an int.
  const int minutes = parse_time_text("99999999999999999999:99999999999999");
  // INT_MAX / 6000 = 357913 minutes, the largest value whose hundredths (2147478000) still fit in
  // an int.
  EXPECT_GT(minutes, 0);
  EXPECT_LE(minutes, INT_MAX / 6000);
}

TEST(PrintSquareTables, RanksFromEightDown) {
  int white[64], black[64];
  // Every square gets its own number, so a swapped rank, file or table shows up. -630 fills the
  // four-character column.
  for (int s = 0; s < 64; s++) {
    white[s] = s;
    black[s] = -s * 10;
  }
  CaptureStdout();
  print_square_tables(white, black);
  const std::string text = GetCapturedStdout();
  const std::string header =
      "                 white                      "
      "                 black\n";
  const std::string rank8 =
      "  56   57   58   59   60   61   62   63     "
      "-560 -570 -580 -590 -600 -610 -620 -630 \n";
  const std::string rank1 =
      "   0    1    2    3    4    5    6    7     "
      "   0  -10  -20  -30  -40  -50  -60  -70 \n";
  // The ranks between the eighth and the first are checked only through the total length.
  ASSERT_EQ(text.size(), header.size() + 8 * rank8.size());
  EXPECT_EQ(text.substr(0, header.size()), header);
  EXPECT_EQ(text.substr(header.size(), rank8.size()), rank8);
  EXPECT_EQ(text.substr(text.size() - rank1.size()), rank1);
}

TEST_F(OutputTest, HighlightStrings) {
  EXPECT_STREQ(highlight_on(), "");
  EXPECT_STREQ(highlight_off(), "");
  ansi = 1;
  EXPECT_STREQ(highlight_on(), "\033[7;47;33m");
  EXPECT_STREQ(highlight_off(), "\033[1;44;37m");
}

TEST(Delay, WaitsAtLeastTheGivenTime) {
  const auto start = std::chrono::steady_clock::now();
  delay(50);
  const auto waited = std::chrono::steady_clock::now() - start;
  // 5 hundredths on a clock read in whole hundredths: at least 40 ms.
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 40);
  // Zero and negative times have to return; how long they take is not measured.
  delay(0);
  delay(-10);
}

}  // namespace
