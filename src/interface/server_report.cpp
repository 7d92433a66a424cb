// The server and front-end lines of the search's reports: the kibitz,
// whisper and tell lines of a chess server and the thinking line of a
// graphical front end, on standard output.
#include "interface/server_report.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/text.h"
#include "interface/front_end.h"
#include "platform/startup_values.h"
#include "search/search_state.h"

ReportSettings reports;

namespace {

const StartupValues startup_values(reports);

// Server reports of variations and iterations are left out below this many
// nodes.
constexpr uint64_t SMALL_SEARCH_NODES = 5001;

// The score of a thinking line in hundredths of a pawn; a front end reads a
// mate in N moves as 100000 + N and being mated in N as -100000 - N.
int post_score(int value) {
  if (!front_end.xboard_mode || (value <= MATE_BOUND && value >= -MATE_BOUND)) return value / 10;
  const int magnitude = value < 0 ? -value : value;
  const int moves = magnitude > MATE ? 0 : (MATE - magnitude) / 2;
  return value > 0 ? 100000 + moves : -100000 - moves;
}

// The thinking line of a front end: the moves of text without the marks of
// the console (" <HT>", " <EGTB>", "!!"), and mark after the last move when
// it is not 0 ('!' a fail high, '?' a fail low).
void print_post_line(int depth, int value, int time, uint64_t nodes, const char* text, char mark) {
  char moves[PV_TEXT_SIZE + 2];
  snprintf(moves, PV_TEXT_SIZE, "%s", text);
  size_t length = strlen(moves);
  for (const char* end : {" <HT>", " <EGTB>", "!!"}) {
    const size_t n = strlen(end);
    if (length >= n && strcmp(moves + length - n, end) == 0) moves[length -= n] = '\0';
  }
  if (mark && length) {
    moves[length] = mark;
    moves[length + 1] = '\0';
  }
  printf("\t%2d  %5d %7d %6llu %s\n", depth, post_score(value), time,
         static_cast<unsigned long long>(nodes), moves);
}

// One server line, with the "*" that marks it on a chess server.
__attribute__((format(printf, 2, 3))) void server_line(int ics, const char* format, ...) {
  if (ics) fputs("*", stdout);
  va_list args;
  va_start(args, format);
  vprintf(format, args);
  va_end(args);
}

}  // namespace

void show_report_line(int kind, int depth, int time, int value, uint64_t nodes, int extra,
                      const char* text) {
  const int ics = front_end.ics_mode;
  if (!text) text = "";

  // Whispers go to the channel as tells when one is set.
  char p[CHANNEL_TITLE_SIZE + 32];
  const int title_length = static_cast<int>(strnlen(reports.channel_title, CHANNEL_TITLE_SIZE));
  if (!reports.channel)
    snprintf(p, sizeof p, "whisper");
  else if (title_length)
    snprintf(p, sizeof p, "tell %d (%.*s) ", reports.channel, title_length, reports.channel_title);
  else
    snprintf(p, sizeof p, "tell %d", reports.channel);

  const bool small = nodes < SMALL_SEARCH_NODES;
  const char* score = score_text_short(value);
  const char* time_string = time_text_short(static_cast<unsigned>(time));

  switch (kind) {
    case 1:
      if (reports.kibitz_level > 0 && value > 0)
        server_line(ics, "kibitz mate in %d moves.\n\n", value);
      else if (reports.whisper_level > 0 && value > 0)
        server_line(ics, "%s mate in %d moves.\n\n", p, value);
      if (reports.kibitz_level > 0 && value < 0)
        server_line(ics, "%s mated in %d moves.\n\n", p, -value);
      break;
    case 2:
    case 3:
      if (kind == 2) {
        const uint64_t rate = time > 0 ? nodes * 100 / static_cast<uint64_t>(time) : nodes;
        const int nps_shown = static_cast<int>(std::min<uint64_t>(rate, INT_MAX));
        if (reports.kibitz_level >= 2)
          server_line(ics, "kibitz d%d; %s; nps %d; time %s; cpu %d%%; p:%d\n", depth, score,
                      nps_shown, time_string, extra, game_search.predicted);
        else if (reports.whisper_level >= 2)
          server_line(ics, "%s d%d; %s; nps %d; time %s; cpu %d%%; p:%d\n", p, depth, score,
                      nps_shown, time_string, extra, game_search.predicted);
      }
      if (reports.kibitz_level >= 3 && !small)
        server_line(ics, "kibitz pv:%s\n", text);
      else if (reports.whisper_level >= 3 && !small)
        server_line(ics, "%s pv:%s\n", p, text);
      break;
    case 4:
      if (reports.kibitz_level >= 4)
        server_line(ics, "kibitz %s\n", text);
      else if (reports.whisper_level >= 4)
        server_line(ics, "%s %s\n", p, text);
      break;
    case 5:
      if (reports.kibitz_level >= 5 && !small)
        server_line(ics, "kibitz d%d-> %s %s %s\n", depth, time_string, score, text);
      else if (reports.whisper_level >= 5 && !small)
        server_line(ics, "%s d%d-> %s %s %s\n", p, depth, time_string, score, text);
      break;
    case 6:
      if (reports.kibitz_level >= 6 && !small) {
        if (extra)
          server_line(ics, "kibitz d%d+ %s >(%s) %s <re-searching>\n", depth, time_string, score,
                      text);
        else
          server_line(ics, "kibitz d%d+ %s %s %s\n", depth, time_string, score, text);
      } else if (reports.whisper_level >= 6 && !small) {
        if (extra)
          server_line(ics, "%s d%d+ %s >(%s) %s <re-searching>\n", p, depth, time_string, score,
                      text);
        else
          server_line(ics, "%s d%d+ %s %s %s\n", p, depth, time_string, score, text);
      }
      break;
    default:
      break;
  }

  if (reports.post) {
    if (front_end_only()) {
      // A front end reads moves alone: only the lines of the search, without
      // the console's marks.
      if (kind == 5 || kind == 6) print_post_line(depth, value, time, nodes, text, extra ? '!' : 0);
    } else {
      // A book line loses its leading "book moves" words.
      const char* shown = text;
      if (strstr(text, "book")) shown += std::min<size_t>(10, strlen(text));
      printf("\t%2d  %5d %7d %6llu %s\n", depth, post_score(value), time,
             static_cast<unsigned long long>(nodes), shown);
    }
  }
  fflush(stdout);
}

void show_fail_low(int depth, int time, int value, uint64_t nodes, const char* move_text) {
  if (!reports.post || !front_end_only()) return;
  print_post_line(depth, value, time, nodes, move_text, '?');
  fflush(stdout);
}

void reset_server_report() { startup_values.restore(); }
