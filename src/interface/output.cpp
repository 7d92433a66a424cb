// Console helpers: the clock text, the time-text parser, the square tables,
// the highlight strings and the delay. The clock text is a static buffer
// sized for every value it can be given.
#include "interface/output.h"

#include <climits>
#include <thread>

#include "interface/settings.h"
#include "platform/clock.h"

const char* clock_text(unsigned t) {
  static char buffer[32];
  snprintf(buffer, sizeof buffer, "%3u:%02u", t / 360000, t / 6000 % 60);
  return buffer;
}

int parse_time_text(const char* text) {
  // Values are held below the limit so that neither they nor the caller's
  // conversion to hundredths of a second can overflow.
  constexpr long long limit = INT_MAX / 6000;
  long long number = 0;
  long long accumulated = 0;
  for (const char* c = text; *c; c++) {
    if (*c >= '0' && *c <= '9') {
      number = 10 * number + (*c - '0');
      if (number > limit) number = limit;
    } else if (*c == ':') {
      accumulated = 60 * accumulated + number;
      if (accumulated > limit) accumulated = limit;
      number = 0;
    } else {
      console_print(0, "illegal character in time, please re-enter\n");
    }
  }
  const long long minutes = number + 60 * accumulated;
  return static_cast<int>(minutes > limit ? limit : minutes);
}

void print_square_tables(const int* white_table, const int* black_table) {
  printf("                 white                      ");
  printf("                 black\n");
  for (int rank = 7; rank >= 0; rank--) {
    for (int file = 0; file < 8; file++) printf("%4d ", white_table[make_square(file, rank)]);
    printf("    ");
    for (int file = 0; file < 8; file++) printf("%4d ", black_table[make_square(file, rank)]);
    printf("\n");
  }
  fflush(stdout);
}

const char* highlight_on() { return ansi ? "\033[7;47;33m" : ""; }

const char* highlight_off() { return ansi ? "\033[1;44;37m" : ""; }

void delay(int milliseconds) {
  const int start = elapsed_centiseconds();
  while (elapsed_centiseconds() - start < milliseconds / 10)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
