// The local calendar date from the system clock and time zone.
#include "platform/calendar.h"

#include <time.h>

void local_date(int* year, int* month, int* day) {
  const time_t now = time(nullptr);
  tm local{};
  if (localtime_r(&now, &local) == nullptr) {
    *year = 1970;
    *month = 1;
    *day = 1;
    return;
  }
  *year = local.tm_year + 1900;
  *month = local.tm_mon + 1;
  *day = local.tm_mday;
}
