// Console output and text helpers. The text routines return static buffers,
// one per routine, sized for every value they can be given.
#include "interface/output.h"

#include <climits>
#include <thread>

#include "interface/settings.h"
#include "platform/clock.h"

namespace {

constexpr int MATE_LIMIT = MATE - 100;  // beyond this a score encodes a mate
constexpr int INFINITE_SCORE = MATE + 1;

// The cases shared by the long and the short score texts.
enum class ScoreKind { pawns, plus_infinite, minus_infinite, mate_next, mated, mate_in, mated_in };

// The case of v; for mate_in and mated_in also the number of moves to the mate.
ScoreKind score_kind(int v, int* moves) {
  const long long magnitude = v < 0 ? -static_cast<long long>(v) : v;
  *moves = static_cast<int>((MATE - magnitude) / 2);
  if (magnitude < MATE_LIMIT) return ScoreKind::pawns;
  if (magnitude >= INFINITE_SCORE)
    return v > 0 ? ScoreKind::plus_infinite : ScoreKind::minus_infinite;
  if (v == MATE - 2) return ScoreKind::mate_next;
  if (v == -(MATE - 1)) return ScoreKind::mated;
  return v > 0 ? ScoreKind::mate_in : ScoreKind::mated_in;
}

}  // namespace

const char* score_text(int v) {
  static char buffer[32];
  int moves;
  switch (score_kind(v, &moves)) {
    case ScoreKind::pawns:
      snprintf(buffer, sizeof buffer, "%8.3f", v / 1000.0);
      break;
    case ScoreKind::plus_infinite:
      snprintf(buffer, sizeof buffer, " +infnty");
      break;
    case ScoreKind::minus_infinite:
      snprintf(buffer, sizeof buffer, " -infnty");
      break;
    case ScoreKind::mate_next:
      snprintf(buffer, sizeof buffer, "    Mate");
      break;
    case ScoreKind::mated:
      snprintf(buffer, sizeof buffer, "   -Mate");
      break;
    case ScoreKind::mate_in:
      snprintf(buffer, sizeof buffer, "   Mat%.2d", moves);
      break;
    case ScoreKind::mated_in:
      snprintf(buffer, sizeof buffer, "  -Mat%.2d", moves);
      break;
  }
  return buffer;
}

const char* score_text_short(int v) {
  static char buffer[32];
  int moves;
  switch (score_kind(v, &moves)) {
    case ScoreKind::pawns:
      snprintf(buffer, sizeof buffer, "%+.3f", v / 1000.0);
      break;
    case ScoreKind::plus_infinite:
      snprintf(buffer, sizeof buffer, "+infnty");
      break;
    case ScoreKind::minus_infinite:
      snprintf(buffer, sizeof buffer, "-infnty");
      break;
    case ScoreKind::mate_next:
      snprintf(buffer, sizeof buffer, "Mate");
      break;
    case ScoreKind::mated:
      snprintf(buffer, sizeof buffer, "-Mate");
      break;
    case ScoreKind::mate_in:
      snprintf(buffer, sizeof buffer, "Mat%.2d", moves);
      break;
    case ScoreKind::mated_in:
      snprintf(buffer, sizeof buffer, "-Mat%.2d", moves);
      break;
  }
  return buffer;
}

const char* time_text(unsigned t) {
  static char buffer[32];
  if (t > 5999)
    snprintf(buffer, sizeof buffer, "%3u:%02u", t / 6000, t / 100 % 60);
  else
    snprintf(buffer, sizeof buffer, "%6.2f", t / 100.0);
  return buffer;
}

const char* time_text_short(unsigned t) {
  static char buffer[32];
  if (t > 5999)
    snprintf(buffer, sizeof buffer, "%u:%02u", t / 6000, t / 100 % 60);
  else
    snprintf(buffer, sizeof buffer, "%.2f", t / 100.0);
  return buffer;
}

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
