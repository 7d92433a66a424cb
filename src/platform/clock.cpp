// Clocks of the platform layer, on the monotonic clock and the process CPU
// clock of the C++ and POSIX libraries.
#include "platform/clock.h"

#include <time.h>

#include <chrono>

namespace {

// Elapsed time counts from process start-up, so that an int of hundredths of
// a second lasts for months of running time whatever the machine's uptime.
const std::chrono::steady_clock::time_point process_start = std::chrono::steady_clock::now();

long long cpu_nanoseconds() {
  timespec now{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now) != 0) return 0;
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

int elapsed_centiseconds() {
  const auto elapsed = std::chrono::steady_clock::now() - process_start;
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() /
                          10);
}

int cpu_centiseconds() { return static_cast<int>(cpu_nanoseconds() / 10000000LL); }

long cpu_milliseconds() { return static_cast<long>(cpu_nanoseconds() / 1000000LL); }
