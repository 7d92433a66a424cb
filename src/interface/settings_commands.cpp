// Commands that change settings or show information.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "book/book_files.h"
#include "core/position.h"
#include "egtb/epd_kit.h"
#include "eval/draw_score.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"
#include "eval/passed_pawns.h"
#include "eval/pawn_hash.h"
#include "eval/pawns.h"
#include "eval/pieces.h"
#include "game/game_record.h"
#include "game/game_state.h"
#include "game/ponder.h"
#include "game/resign_draw.h"
#include "interface/command_handlers.h"
#include "interface/input.h"
#include "interface/output.h"
#include "interface/usage.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/report.h"
#include "search/search_state.h"
#include "search/time_control.h"

namespace {

// A decimal argument, bounded to the range of int.
int int_argument(const char* text) {
  return static_cast<int>(std::clamp<long>(std::strtol(text, nullptr, 10), INT_MIN, INT_MAX));
}

}  // namespace

int cmd_wp() { return usage_or_not_available("usage:  wp <n>\n"); }

int cmd_alarm() { return usage_or_not_available("usage:  alarm on|off\n"); }

int cmd_ansi() { return usage_or_not_available("usage:  ansi on|off\n"); }

int cmd_clock() { return not_available(); }

// The board; the piece and pawn tables are not available yet.
int cmd_display() {
  if (nargs > 1) return not_available();
  display_board(stdout, display_position);
  return CMD_DONE;
}

// The same as sd, with its own usage line.
int cmd_depth() {
  if (nargs < 2) return print_usage("usage:  depth <n>\n");
  return cmd_sd();
}

int cmd_drawscore() {
  if (nargs < 2) return print_usage("usage:  drawscore <n>\n");
  default_draw_score = int_argument(args[1]);
  console_print(0, "draw score set to %7.3f pawns.\n", default_draw_score / 1000.0);
  return CMD_DONE;
}

// A table size: the leading decimal number, times 1024 when the text holds
// a K or k and times 1048576 when it holds an M or m. Saturates instead of
// overflowing.
static long long table_size_argument(const char* text) {
  long long size = std::strtoll(text, nullptr, 10);
  auto scale = [&size](long long factor) {
    if (size > LLONG_MAX / factor)
      size = LLONG_MAX;
    else if (size < LLONG_MIN / factor)
      size = LLONG_MIN;
    else
      size *= factor;
  };
  if (std::strpbrk(text, "Kk")) scale(1024);
  if (std::strpbrk(text, "Mm")) scale(1048576);
  return size;
}

// With a size the transposition table is resized; the size is printed in
// either case.
int cmd_hash() {
  if (nargs > 1)
    set_hash_size(table_size_argument(args[1]));
  else
    report_hash_size();
  return CMD_DONE;
}

// With a size the pawn hash table is resized; the size is printed in either
// case.
int cmd_hashp() {
  if (nargs > 1)
    set_pawn_hash_size(table_size_argument(args[1]));
  else
    report_pawn_hash_size();
  return CMD_DONE;
}

int cmd_info() { return not_available(); }

int cmd_learn() { return usage_or_not_available("usage:  learn <types>\n"); }

int cmd_level() { return usage_or_not_available("usage:  level <nmoves> <stime> <inc>\n"); }

int cmd_mode() { return usage_or_not_available("usage:  mode normal|tournament\n"); }

int cmd_noise() {
  if (nargs < 2) return print_usage("usage:  noise <n>\n");
  noise_level = int_argument(args[1]);
  console_print(0, "noise level set to %d.\n", noise_level);
  return CMD_DONE;
}

int cmd_operator() { return usage_or_not_available("usage:  operator <minutes>\n"); }

int cmd_otime() {
  if (nargs < 2) return print_usage("usage:  otime <time(unit=.01 secs))>\n");
  opponent_clock = std::max(0, int_argument(args[1]));
  if (log_file) fprintf(log_file, "time remaining: %s (opponent).\n", time_text(opponent_clock));
  return CMD_DONE;
}

// bookpath, logpath and tbpath: only before a log file is open, that is on
// the command line. The word is matched by what it contains.
int cmd_paths() {
  if (log_file) {
    console_print(0, "ERROR -- this must be used on command line only\n");
    return CMD_DONE;
  }
  tokenize(command_line, DELIM_PATH);
  if (nargs < 2) return print_usage("usage:  bookpath|logpath|tbpath <path>\n");
  if (strstr(args[0], "bookpath"))
    book_path = args[1];
  else if (strstr(args[0], "logpath"))
    log_path = args[1];
  else if (strstr(args[0], "tbpath"))
    tb_path = args[1];
  return CMD_DONE;
}

// On, off, or the move the opponent is expected to play.
int cmd_ponder() {
  if (nargs < 2) return print_usage("usage:  ponder off|on|<move>\n");
  if (strcmp(args[1], "on") == 0) {
    ponder_on = 1;
    console_print(0, "pondering enabled.\n");
  } else if (strcmp(args[1], "off") == 0) {
    ponder_on = 0;
    console_print(0, "pondering disabled.\n");
  } else {
    ponder_move = input_move(args[1], 0, game::wtm, 0, 0);
  }
  return CMD_DONE;
}

int cmd_post() {
  post = strcmp(args[0], "post") == 0;
  return CMD_DONE;
}

// The threshold is kept as a signed 8-bit number of pawns.
int cmd_resign() {
  if (nargs < 2) return print_usage("usage:  resign <value>\n");
  resign_threshold = static_cast<int8_t>(int_argument(args[1]));
  if (resign_threshold == 0)
    console_print(1, "resignations disabled.\n");
  else
    console_print(1, "resignation threshold set to %d pawns.\n", resign_threshold);
  return CMD_DONE;
}

int cmd_search() { return usage_or_not_available("usage:  search <move>\n"); }

int cmd_settc() { return usage_or_not_available("usage:  settc <moves> <ctime> <otime>\n"); }

// The evaluation of the game position term by term, from White's side; the
// piece evaluation is what the total holds beyond the terms printed before.
int cmd_score() {
  const Position& p = position;
  const int wtm = game::wtm;
  root_wtm = wtm ^ 1;
  pre_evaluate(wtm);
  position_status[1] = position_status[0];
  const int total = evaluate(1, 1, -99999, 99999);

  const int m = p.material_evaluation;
  auto trade_weight = [](int pieces) { return pieces == 0 || (pieces >= 4 && pieces <= 19); };
  int trade = 0;
  if (m >= 2000 && trade_weight(p.black_pieces))
    trade = 40 * (3 * p.black_pawns - p.black_pieces) + 800;
  else if (m <= -2000 && trade_weight(p.white_pieces))
    trade = 40 * (p.white_pieces - 3 * p.white_pawns) - 800;
  const int development = opening ? evaluate_development(1) : 0;
  int pawns = 0, passed = 0, race = 0, outside = 0;
  if (p.w_pawn | p.b_pawn) {
    pawns = evaluate_pawns();
    if (w_passed_files || b_passed_files) {
      passed = evaluate_passed_pawns();
      if ((p.white_pieces == 0 && b_passed_files) || (p.black_pieces == 0 && w_passed_files))
        race = evaluate_pawn_race(wtm);
      outside = evaluate_outside_passed();
    }
  }
  const int pieces = total - m - trade - development - pawns - passed - race - outside;

  console_print(1, "note: scores are for the white side\n");
  console_print(1, "material evaluation.................%s\n", score_text(m));
  console_print(1, "trade bonus/penalty.................%s\n", score_text(trade));
  console_print(1, "development.........................%s\n", score_text(development));
  console_print(1, "pawn evaluation.....................%s\n", score_text(pawns));
  console_print(1, "passed pawn evaluation..............%s\n", score_text(passed));
  console_print(1, "passed pawn race evaluation.........%s\n", score_text(race));
  console_print(1, "outside passed pawn evaluation......%s\n", score_text(outside));
  console_print(1, "piece evaluation....................%s\n", score_text(pieces));
  console_print(1, "total evaluation....................%s\n", score_text(total));
  return CMD_DONE;
}

int cmd_sd() {
  if (nargs < 2) return print_usage("usage:  sd <depth>\n");
  search_depth =
      static_cast<int>(std::clamp<long>(std::strtol(args[1], nullptr, 10), INT_MIN, INT_MAX));
  console_print(0, "search depth set to %d.\n", search_depth);
  return CMD_DONE;
}

// The time in seconds is bounded so that it fits in hundredths of a second.
int cmd_st() {
  if (nargs < 2) return print_usage("usage:  st <time>\n");
  const long seconds =
      std::clamp<long>(std::strtol(args[1], nullptr, 10), INT_MIN / 100, INT_MAX / 100);
  search_time_limit = static_cast<int>(seconds) * 100;
  console_print(0, "search time set to %d.\n", static_cast<int>(seconds));
  return CMD_DONE;
}

// With a number from a chess server or a front end: the engine's clock in
// hundredths of a second.
int cmd_time() {
  if ((xboard_mode || ics_mode) && nargs > 1 && isdigit(static_cast<unsigned char>(args[1][0]))) {
    engine_clock = std::max(0, int_argument(args[1]));
    if (log_file) fprintf(log_file, "time remaining: %s (vorlan).\n", time_text(engine_clock));
    return CMD_DONE;
  }
  return usage_or_not_available("usage:  time cpu|elapsed|<controls>\n");
}

int cmd_timeleft() { return usage_or_not_available("usage:  timeleft <wtime> <btime>\n"); }

int cmd_trace() {
  printf("Sorry, but I can't display traces when compiled with -DFAST\n");
  fflush(stdout);
  return CMD_DONE;
}

int cmd_usage() { return usage_or_not_available("usage:  usage <percentage>\n"); }

int cmd_verbose() {
  if (nargs < 2) return print_usage("usage:  verbose <level>\n");
  verbosity = int_argument(args[1]);
  console_print(0, "verbosity set to %d.\n", verbosity);
  return CMD_DONE;
}
