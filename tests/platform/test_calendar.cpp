// Tests of the local calendar date against the C library's local time for
// the same instant.
#include <gtest/gtest.h>
#include <time.h>

#include <cstdlib>
#include <string>

#include "platform/calendar.h"

namespace {

// The local date of t as yyyymmdd.
int library_date(time_t t) {
  tm local{};
  EXPECT_NE(localtime_r(&t, &local), nullptr);
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int date_now() {
  int year = 0, month = 0, day = 0;
  local_date(&year, &month, &day);
  EXPECT_TRUE(month >= 1 && month <= 12) << month;
  EXPECT_TRUE(day >= 1 && day <= 31) << day;
  return year * 10000 + month * 100 + day;
}

// The date read between two instants is the local date of one of them (a
// midnight may fall between the readings).
void expect_date_of_now() {
  const time_t before = time(nullptr);
  const int date = date_now();
  const time_t after = time(nullptr);
  EXPECT_TRUE(date == library_date(before) || date == library_date(after))
      << date << " " << library_date(before) << " " << library_date(after);
}

TEST(LocalDate, IsTheLocalDateOfNow) { expect_date_of_now(); }

// Two zones 26 hours apart never share a date: the date must follow the zone.
TEST(LocalDate, FollowsTheTimeZone) {
  const char* saved = std::getenv("TZ");
  const std::string saved_zone = saved ? saved : "";
  int dates[2];
  const char* zones[2] = {"WEST12", "EAST-14"};
  for (int i = 0; i < 2; i++) {
    setenv("TZ", zones[i], 1);
    tzset();
    expect_date_of_now();
    dates[i] = date_now();
  }
  if (saved)
    setenv("TZ", saved_zone.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
  EXPECT_NE(dates[0], dates[1]);
}

}  // namespace
