// Texts of scores and times. The buffers are sized for every value the
// routines can be given.
#include "core/text.h"

#include <cstdio>

#include "core/types.h"

namespace {

// Turns scores and times into C strings and splits a line into words. Both score routines let
// score_kind choose the case and the mate count, then print that case in their own format, so a
// change of its limits reaches both. The text routines return thread_local buffers, so threads do
// not overwrite each other's text.
constexpr int MATE_LIMIT = MATE - 100;  // beyond this a score encodes a mate
constexpr int INFINITE_SCORE = MATE + 1;

// The cases shared by the long and the short score texts.
enum class ScoreKind { pawns, plus_infinite, minus_infinite, mate_next, mated, mate_in, mated_in };

// The case of v; for mate_in and mated_in also the number of moves to the mate.
ScoreKind score_kind(int v, int* moves) {
  // Widened before negating, since the lowest int has no positive counterpart in an int.
  const long long magnitude = v < 0 ? -static_cast<long long>(v) : v;
  *moves = static_cast<int>((MATE - magnitude) / 2);
  // At the limit itself, 262044, the count is 100 / 2 = 50, so a mate count fits two digits and
  // the long text keeps its 8 characters.
  if (magnitude < MATE_LIMIT) return ScoreKind::pawns;
  if (magnitude >= INFINITE_SCORE)
    return v > 0 ? ScoreKind::plus_infinite : ScoreKind::minus_infinite;
  // Tested before the sign alone decides: 262142 would otherwise read Mat01, while 262140 goes on
  // to 4 / 2 = 2, Mat02.
  if (v == MATE - 2) return ScoreKind::mate_next;
  if (v == -(MATE - 1)) return ScoreKind::mated;
  return v > 0 ? ScoreKind::mate_in : ScoreKind::mated_in;
}

}  // namespace

const char* score_text(int v) {
  static thread_local char buffer[32];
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
  static thread_local char buffer[32];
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

const char* time_text(long long t) {
  static thread_local char buffer[32];
  // 6000 hundredths make a minute: 12345 gives "  2:03", the rest cut off, and 5999 gives "
  // 59.99". A negative t takes the second form, so the remainder is never negative.
  if (t > 5999)
    snprintf(buffer, sizeof buffer, "%3lld:%02lld", t / 6000, t / 100 % 60);
  else
    snprintf(buffer, sizeof buffer, "%6.2f", t / 100.0);
  return buffer;
}

const char* time_text_short(unsigned t) {
  static thread_local char buffer[32];
  if (t > 5999)
    snprintf(buffer, sizeof buffer, "%u:%02u", t / 6000, t / 100 % 60);
  else
    snprintf(buffer, sizeof buffer, "%.2f", t / 100.0);
  return buffer;
}

std::vector<std::string> split_words(const std::string& text, const char* delimiters) {
  std::vector<std::string> words;
  size_t at = 0;
  // Skips a whole run of delimiters, so leading, doubled or trailing ones give no empty word.
  while ((at = text.find_first_not_of(delimiters, at)) != std::string::npos) {
    const size_t end = text.find_first_of(delimiters, at);
    words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    // After a word that reaches the end of text this is npos, and the next search ends the loop.
    at = end;
  }
  return words;
}
