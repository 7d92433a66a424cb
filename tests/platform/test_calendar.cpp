// Tests of the local calendar date against the system's date command.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/calendar.h"

namespace {

TEST(LocalDate, MatchesTheSystemDate) {
  int year = 0, month = 0, day = 0;
  local_date(&year, &month, &day);
  EXPECT_GE(year, 2024);
  EXPECT_GE(month, 1);
  EXPECT_LE(month, 12);
  EXPECT_GE(day, 1);
  EXPECT_LE(day, 31);

  FILE* date = popen("date +%Y%m%d", "r");
  ASSERT_NE(date, nullptr);
  int expected = 0;
  const int fields = fscanf(date, "%d", &expected);
  pclose(date);
  if (fields != 1) GTEST_SKIP() << "date command not available";
  int year2 = 0, month2 = 0, day2 = 0;
  local_date(&year2, &month2, &day2);
  // Either reading may fall on each side of midnight.
  const int first = year * 10000 + month * 100 + day;
  const int second = year2 * 10000 + month2 * 100 + day2;
  EXPECT_TRUE(expected == first || expected == second) << expected;
}

}  // namespace
