// Commands that change settings or show information.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "book/book_files.h"
#include "core/fen.h"
#include "core/position.h"
#include "egtb/epd_kit.h"
#include "eval/draw_score.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"
#include "eval/passed_pawns.h"
#include "eval/pawn_hash.h"
#include "eval/pawns.h"
#include "eval/pieces.h"
#include "interface/command_handlers.h"
#include "interface/commands.h"
#include "interface/eval_net.h"
#include "interface/front_end.h"
#include "interface/game_record.h"
#include "interface/game_state.h"
#include "interface/input.h"
#include "interface/output.h"
#include "interface/server_report.h"
#include "interface/settings.h"
#include "interface/usage.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/next_move.h"
#include "search/root_lines.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/threads.h"
#include "search/time_control.h"

namespace {

// A decimal argument, bounded to the range of int.
int int_argument(const char* text) {
  return static_cast<int>(std::clamp<long>(std::strtol(text, nullptr, 10), INT_MIN, INT_MAX));
}

}  // namespace

namespace {

// A time of a time control: minutes, or minutes:seconds as chess servers and
// front ends send it ("0:30" is half a minute). In hundredths of a second,
// bounded so that no sum of clocks overflows.
int control_time(const char* text) {
  constexpr long max_minutes = 100000;
  char* end = nullptr;
  long minutes = std::clamp<long>(std::strtol(text, &end, 10), 0, max_minutes);
  long seconds = 0;
  if (*end == ':') seconds = std::clamp<long>(std::strtol(end + 1, nullptr, 10), 0, 59);
  return static_cast<int>(minutes * 6000 + seconds * 100);
}

// An increment in seconds, whole or decimal ("0.05"), in hundredths.
int increment_time(const char* text) {
  const double seconds = std::clamp(std::strtod(text, nullptr), 0.0, 3600.0);
  return static_cast<int>(seconds * 100 + 0.5);
}

// A control time as the control lines show it: whole minutes as a number,
// otherwise minutes:seconds.
const char* minutes_text(int t) {
  static char buffer[32];
  if (t % 6000 == 0)
    snprintf(buffer, sizeof buffer, "%d", t / 6000);
  else
    snprintf(buffer, sizeof buffer, "%d:%02d", t / 6000, t / 100 % 60);
  return buffer;
}

void print_increment() {
  if (time_control.tc_increment == 0) return;
  if (time_control.tc_increment % 100 == 0)
    console_print(0, "increment %d seconds.\n", time_control.tc_increment / 100);
  else
    console_print(0, "increment %.2f seconds.\n", time_control.tc_increment / 100.0);
}

// The time control as "time" and "level" announce it; a front end that
// sets it expects no answer.
void print_time_control() {
  if (front_end_only()) return;
  if (time_control.tc_sudden_death == 1) {
    console_print(0, " game/%s minutes primary time control\n", minutes_text(time_control.tc_time));
  } else {
    console_print(0, "%d moves/%s minutes primary time control\n", time_control.tc_moves,
                  minutes_text(time_control.tc_time));
    if (time_control.tc_sudden_death == 0)
      console_print(0, "%d moves/%s minutes secondary time control\n",
                    time_control.tc_secondary_moves, minutes_text(time_control.tc_secondary_time));
    else
      console_print(0, "game/%s minutes secondary time control\n",
                    minutes_text(time_control.tc_secondary_time));
  }
  print_increment();
}

// A number of moves of a time control: at least one.
bool moves_argument(const char* text, int* moves) {
  const long n = std::strtol(text, nullptr, 10);
  if (n < 1 || n > 100000) return false;
  *moves = static_cast<int>(n);
  return true;
}

// A clock set from a time text (minutes, or hours:minutes).
int clock_argument(const char* text) { return parse_time_text(text) * 6000; }

}  // namespace

// The weak-pawn test of the pawn evaluation for a white and a black pawn on
// the square, with the pawns of the game position.
int cmd_wp() {
  if (nargs < 2) return print_usage("usage:  wp <n>\n");
  char* end = nullptr;
  const long square = std::strtol(args[1], &end, 10);
  if (end == args[1] || *end || square < 0 || square > 63) return print_usage("usage:  wp <n>\n");
  // A pawn stands on ranks 2 to 7 only; the tests look a rank or two ahead
  // and behind it.
  if (square < 8 || square > 55) return print_usage(PAWN_RANK_REFUSAL);
  printf("white weak pawn eval=%d\n", backward_pawn(position, square, 1));
  printf("black weak pawn eval=%d\n", backward_pawn(position, square, 0));
  fflush(stdout);
  return CMD_DONE;
}

int cmd_alarm() {
  if (nargs > 1 && strcmp(args[1], "on") == 0)
    alarm_character = 7;
  else if (nargs > 1 && strcmp(args[1], "off") == 0)
    alarm_character = 0;
  else
    print_usage("usage:  alarm on|off\n");
  return CMD_DONE;
}

int cmd_ansi() {
  if (nargs > 1 && strcmp(args[1], "on") == 0)
    ansi = 1;
  else if (nargs > 1 && strcmp(args[1], "off") == 0)
    ansi = 0;
  else if (nargs < 2)
    print_usage("usage:  ansi on|off\n");
  return CMD_DONE;
}

// Optionally sets both clocks from time texts, then shows them.
int cmd_clock() {
  if (nargs > 1) time_control.engine_clock = clock_argument(args[1]);
  if (nargs > 2) time_control.opponent_clock = clock_argument(args[2]);
  console_print(0, "time remaining %s (Vorlan)", clock_text(time_control.engine_clock));
  console_print(0, "  %s (opponent).\n", clock_text(time_control.opponent_clock));
  console_print(0, "%d moves to next time control (Vorlan)\n", time_control.tc_moves_to_go);
  return CMD_DONE;
}

// The board; with an argument the square tables of the pieces it names, and
// for pawns the weak-pawn files.
int cmd_display() {
  if (nargs < 2) {
    display_board(stdout, display_position);
    return CMD_DONE;
  }
  const size_t length = strlen(args[1]);
  auto named = [length](const char* piece) { return strncmp(piece, args[1], length) == 0; };
  prepare_evaluation(game_search, game::wtm);
  if (named("pawn")) {
    print_square_tables(evaluation.pawn_pst_w, evaluation.pawn_pst_b);
    position.position_status[1] = position.position_status[0];
    // The weak files come from the hand-written pawn terms, net or not.
    nnue::AccumulatorStack* const net_sums = evaluation.accumulators;
    evaluation.accumulators = nullptr;
    evaluate(position, evaluation, 1, 1, -99999, 99999);
    evaluation.accumulators = net_sums;
    printf(" -----------------weak-----------------");
    printf("      -----------------weak-----------------\n");
    const int masks[2] = {evaluation.w_weak_files, evaluation.b_weak_files};
    for (int i = 0; i < 2; i++) {
      for (int bit = 128; bit >= 1; bit >>= 1) printf("%4d ", (masks[i] & bit) ? 1 : 0);
      printf(i == 0 ? "    " : "\n");
    }
  }
  const struct {
    const char* name;
    int piece;
  } pieces[] = {
      {"knight", KNIGHT}, {"bishop", BISHOP}, {"rook", ROOK}, {"queen", QUEEN}, {"king", KING}};
  for (const auto& piece : pieces) {
    if (!named(piece.name)) continue;
    // Both colours read the same table by square.
    const int* table = piece_square_table(piece.piece);
    print_square_tables(table, table);
  }
  fflush(stdout);
  return CMD_DONE;
}

// The same as sd, with its own usage line.
int cmd_depth() {
  if (nargs < 2) return print_usage("usage:  depth <n>\n");
  return cmd_sd();
}

int cmd_drawscore() {
  if (nargs < 2) return print_usage("usage:  drawscore <n>\n");
  evaluation.default_draw_score = int_argument(args[1]);
  console_print(0, "draw score set to %7.3f pawns.\n", evaluation.default_draw_score / 1000.0);
  return CMD_DONE;
}

// A table size: the leading decimal number, times 1024 when the text holds
// a K or k, times 1048576 when it holds an M or m and times 1073741824 when
// it holds a G or g. Saturates instead of overflowing.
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
  if (std::strpbrk(text, "Gg")) scale(1073741824);
  return size;
}

// With a size the transposition table is resized (a size beyond the machine
// is refused); the size is printed in either case.
int cmd_hash() {
  if (nargs > 1 && table_size_allowed(table_size_argument(args[1])))
    set_hash_size(transposition_table, table_size_argument(args[1]));
  else
    report_hash_size(transposition_table);
  return CMD_DONE;
}

// With a size the pawn hash table is resized (a size beyond the machine is
// refused); the size is printed in either case.
int cmd_hashp() {
  if (nargs > 1 && table_size_allowed(table_size_argument(args[1])))
    set_pawn_hash_size(table_size_argument(args[1]));
  else
    report_pawn_hash_size();
  return CMD_DONE;
}

// "style" alone prints the style; with a name it chooses it.
int cmd_style() {
  if (nargs > 1 && !set_style(args[1])) return print_usage("usage:  style [modern|classic]\n");
  console_print(0, "style %s.\n", style_name(search_style));
  return CMD_DONE;
}

// "cores" alone prints the threads a search uses; with a count it sets them
// (the word a front end sends for its cores setting).
int cmd_cores() {
  if (nargs > 1) {
    char* end = nullptr;
    const long n = std::strtol(args[1], &end, 10);
    if (end == args[1] || *end || !set_search_threads(int(std::clamp<long>(n, 0, 1000))))
      return print_usage("usage:  cores <n>\n");
  }
  // A front end sends its setting and expects no answer.
  if (!front_end.xboard_mode) console_print(0, "search threads %d.\n", search_settings.threads);
  return CMD_DONE;
}

// "multipv" alone prints the number of best lines a search shows; with a
// number it sets them.
int cmd_multipv() {
  if (nargs > 1) {
    char* end = nullptr;
    const long long n = std::strtoll(args[1], &end, 10);
    if (end == args[1] || *end || !set_multi_pv(n)) return print_usage("usage:  multipv <n>\n");
  }
  if (!front_end.xboard_mode) console_print(0, "lines shown %d.\n", search_settings.multi_pv);
  return CMD_DONE;
}

// "evalfile" alone names the net in use; with a path or <default> it puts
// that net in use.
int cmd_evalfile() {
  tokenize(command_line, DELIM_PATH);
  if (nargs < 2) {
    console_print(0, "%s\n", eval_net_description().c_str());
    return CMD_DONE;
  }
  console_print(0, "%s\n", choose_eval_net(args[1]).c_str());
  return CMD_DONE;
}

int cmd_info() {
  console_print(0, "Vorlan version %s\n", version);
  report_hash_size(transposition_table);
  report_pawn_hash_size();
  if (time_control.tc_sudden_death == 0) {
    console_print(0, "%d moves/%d minutes %d seconds primary time control\n", time_control.tc_moves,
                  time_control.tc_time / 6000, time_control.tc_time / 100 % 60);
    console_print(0, "%d moves/%d minutes %d seconds secondary time control\n",
                  time_control.tc_secondary_moves, time_control.tc_secondary_time / 6000,
                  time_control.tc_secondary_time / 100 % 60);
  } else if (time_control.tc_sudden_death == 1) {
    console_print(0, " game/%d minutes primary time control\n", time_control.tc_time / 6000);
  } else {
    console_print(0, "%d moves/%d minutes primary time control\n", time_control.tc_moves,
                  time_control.tc_time / 6000);
    console_print(0, "game/%d minutes secondary time control\n",
                  time_control.tc_secondary_time / 6000);
  }
  if (time_control.tc_increment)
    console_print(0, "increment %d seconds.\n", time_control.tc_increment / 100);
  return CMD_DONE;
}

int cmd_learn() {
  if (nargs < 2) return print_usage("usage:  learn <types>\n");
  book_settings.learning = int_argument(args[1]);
  console_print(
      0, (book_settings.learning & 1) ? "book learning enabled\n" : "book learning disabled\n");
  console_print(0, (book_settings.learning & 2) ? "position learning enabled\n"
                                                : "position learning disabled\n");
  return CMD_DONE;
}

// The chess-server form: moves (0 = the whole game), base time as minutes or
// minutes:seconds, increment in seconds (decimals allowed).
int cmd_level() {
  const long nmoves = nargs > 3 ? std::strtol(args[1], nullptr, 10) : -1;
  if (nmoves < 0 || nmoves > 100000) return print_usage("usage:  level <nmoves> <stime> <inc>\n");
  time_control.tc_time = control_time(args[2]);
  time_control.tc_increment = increment_time(args[3]);
  time_control.engine_clock = time_control.opponent_clock = time_control.tc_time;
  if (time_control.tc_time > 30000 || time_control.tc_increment > 300) reports.whisper_level = 0;
  if (nmoves == 0) {
    time_control.tc_sudden_death = 1;
    time_control.tc_moves = 1000;
  } else {
    time_control.tc_sudden_death = 0;
    time_control.tc_moves = static_cast<int>(nmoves);
  }
  time_control.tc_moves_to_go = time_control.tc_secondary_moves = time_control.tc_moves;
  time_control.tc_secondary_time = time_control.tc_time;
  print_time_control();
  return CMD_DONE;
}

int cmd_mode() {
  if (nargs > 1) {
    if (strcmp(args[1], "tournament") == 0) {
      time_control.tournament_mode = evaluation.plain_draw_score = 1;
      printf("use 'settc' command if a game is restarted after vorlan\n");
      printf("has been terminated for any reason.\n");
    } else if (strcmp(args[1], "normal") == 0) {
      time_control.tournament_mode = evaluation.plain_draw_score = 0;
    } else {
      printf("usage:  mode normal|tournament\n");
      time_control.tournament_mode = 0;
    }
  }
  printf(time_control.tournament_mode ? "tournament mode.\n" : "normal mode.\n");
  fflush(stdout);
  return CMD_DONE;
}

int cmd_noise() {
  if (nargs < 2) return print_usage("usage:  noise <n>\n");
  search_settings.noise_level = int_argument(args[1]);
  console_print(0, "noise level set to %d.\n", search_settings.noise_level);
  return CMD_DONE;
}

int cmd_operator() {
  if (nargs < 2) return print_usage("usage:  operator <minutes>\n");
  time_control.operator_time = clock_argument(args[1]);
  console_print(0, "reserving %s for operator's overhead\n", time_text(time_control.operator_time));
  return CMD_DONE;
}

int cmd_otime() {
  if (nargs < 2) return print_usage("usage:  otime <time(unit=.01 secs))>\n");
  time_control.opponent_clock = std::max(0, int_argument(args[1]));
  if (log_file)
    fprintf(log_file, "time remaining: %s (opponent).\n", time_text(time_control.opponent_clock));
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
    ponder_move = input_move(position, args[1], 0, game::wtm, 0, 0);
  }
  return CMD_DONE;
}

int cmd_post() {
  reports.post = strcmp(args[0], "post") == 0;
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

// Restricts the next searches to one move, of the side to move or else of
// the other side.
int cmd_search() {
  if (nargs < 2) return print_usage("usage:  search <move>\n");
  Move move = input_move(position, args[1], 0, game::wtm, 0, 0);
  if (!move) move = input_move(position, args[1], 0, game::wtm ^ 1, 0, 0);
  if (!move) printf("illegal move\n");
  search_settings.search_only_move = static_cast<int>(move);
  fflush(stdout);
  return CMD_DONE;
}

// Moves to the next control (at least one) and both clocks from time texts.
int cmd_settc() {
  int moves = 0;
  if (nargs < 4 || !moves_argument(args[1], &moves))
    return print_usage("usage:  settc <moves> <ctime> <otime>\n");
  time_control.tc_moves_to_go = moves;
  time_control.engine_clock = clock_argument(args[2]);
  time_control.opponent_clock = clock_argument(args[3]);
  console_print(0, "time remaining: %s (vorlan).\n", time_text(time_control.engine_clock));
  console_print(0, "time remaining: %s (opponent).\n", time_text(time_control.opponent_clock));
  console_print(0, "%d moves to next time control (Vorlan)\n", time_control.tc_moves_to_go);
  return CMD_DONE;
}

// The evaluation of the game position term by term, from White's side; the
// piece evaluation is what the total holds beyond the terms printed before.
int cmd_score() {
  const int wtm = game::wtm;
  evaluation.root_wtm = wtm ^ 1;
  prepare_evaluation(game_search, wtm);
  position.position_status[1] = position.position_status[0];
  EvalTrace t;
  const int total = evaluate_traced(position, evaluation, 1, t);
  if (t.by_net) {
    console_print(1, "note: scores are for the white side\n");
    console_print(1, "net evaluation......................%s\n", score_text(total));
    console_print(1, "total evaluation....................%s\n", score_text(total));
    return CMD_DONE;
  }
  const int m = t.material, trade = t.trade, development = t.development, pawns = t.pawns;
  const int passed = t.passed, race = t.race, outside = t.outside;
  // The pieces line is the rest: pieces, king safety, trapped bishops and
  // the end-game adjustments.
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
  search_settings.search_depth =
      static_cast<int>(std::clamp<long>(std::strtol(args[1], nullptr, 10), INT_MIN, INT_MAX));
  if (!front_end_only())
    console_print(0, "search depth set to %d.\n", search_settings.search_depth);
  return CMD_DONE;
}

// The time in seconds, with a fraction if wanted, is held in hundredths of a
// second and bounded so that it fits; a time other than zero stays at least
// one hundredth, as 0 means no limit.
int cmd_st() {
  constexpr long long MAX_SEARCH_TIME = INT_MAX / 100 * 100;
  if (nargs < 2) return print_usage("usage:  st <time>\n");
  double seconds = std::strtod(args[1], nullptr);
  if (std::isnan(seconds)) seconds = 0;
  seconds = std::clamp(seconds, -1e9, 1e9);
  long long hundredths =
      std::clamp<long long>(std::llround(seconds * 100), -MAX_SEARCH_TIME, MAX_SEARCH_TIME);
  if (hundredths == 0 && seconds != 0) hundredths = seconds > 0 ? 1 : -1;
  time_control.search_time_limit = static_cast<int>(hundredths);
  if (front_end_only()) return CMD_DONE;
  // The seconds as set, without trailing zeros: "5", "0.2", "1.25".
  char text[32];
  snprintf(text, sizeof text, "%.2f", static_cast<double>(hundredths) / 100);
  char* end = text + strlen(text);
  while (end[-1] == '0') *--end = '\0';
  if (end[-1] == '.') *--end = '\0';
  console_print(0, "search time set to %s.\n", text);
  return CMD_DONE;
}

// With a number from a chess server or a front end: the engine's clock in
// hundredths of a second.
int cmd_time() {
  if ((front_end.xboard_mode || front_end.ics_mode) && nargs > 1 &&
      isdigit(static_cast<unsigned char>(args[1][0]))) {
    time_control.engine_clock = std::max(0, int_argument(args[1]));
    if (log_file)
      fprintf(log_file, "time remaining: %s (vorlan).\n", time_text(time_control.engine_clock));
    return CMD_DONE;
  }
  if (nargs == 2) {
    if (strcmp(args[1], "cpu") == 0) {
      time_control.use_elapsed_time = 0;
      console_print(0, "using cpu time\n");
    } else if (strcmp(args[1], "elapsed") == 0) {
      time_control.use_elapsed_time = 1;
      console_print(0, "using elapsed time\n");
    } else {
      print_usage("usage:  time cpu|elapsed|<controls>\n");
    }
    return CMD_DONE;
  }
  // Time controls: moves/minutes[/moves/minutes[/increment]], "sd" for the
  // moves of a control that lasts the rest of the game. The interpreter has
  // cut the line at the slashes. A count of moves below one is refused.
  int moves = 1000, secondary_moves = 1000;
  const bool sd1 = nargs > 1 && strcmp(args[1], "sd") == 0;
  const bool sd2 = nargs > 3 && strcmp(args[3], "sd") == 0;
  if ((!sd1 && nargs > 2 && !moves_argument(args[1], &moves)) ||
      (!sd2 && nargs > 4 && !moves_argument(args[3], &secondary_moves)))
    return print_usage("usage:  time cpu|elapsed|<controls>\n");
  time_control.tc_moves = time_control.tc_secondary_moves = 60;
  time_control.tc_time = time_control.tc_secondary_time = 180000;
  time_control.tc_increment = 0;
  time_control.tc_sudden_death = 0;
  if (sd1) {
    time_control.tc_sudden_death = 1;
    time_control.tc_moves = 1000;
  } else if (nargs > 2) {
    time_control.tc_moves = moves;
  }
  if (nargs > 2) time_control.tc_time = control_time(args[2]);
  time_control.tc_secondary_moves = time_control.tc_moves;
  time_control.tc_secondary_time = time_control.tc_time;
  if (sd2) {
    time_control.tc_sudden_death = 2;
    time_control.tc_secondary_moves = 1000;
  } else if (nargs > 4) {
    time_control.tc_secondary_moves = secondary_moves;
  }
  if (nargs > 4) time_control.tc_secondary_time = control_time(args[4]);
  if (nargs > 5) time_control.tc_increment = increment_time(args[5]);
  time_control.engine_clock = time_control.opponent_clock = time_control.tc_time;
  time_control.tc_moves_to_go = time_control.tc_moves;
  print_time_control();
  return CMD_DONE;
}

// Both clocks in hundredths of a second; the engine's is that of the colour
// it played last.
int cmd_timeleft() {
  if (nargs < 3) return print_usage("usage:  timeleft <wtime> <btime>\n");
  const int white = std::max(0, int_argument(args[1]));
  const int black = std::max(0, int_argument(args[2]));
  time_control.engine_clock = evaluation.root_wtm ? white : black;
  time_control.opponent_clock = evaluation.root_wtm ? black : white;
  if (log_file) {
    fprintf(log_file, "time remaining: %s (vorlan).\n", time_text(time_control.engine_clock));
    fprintf(log_file, "time remaining: %s (opponent).\n", time_text(time_control.opponent_clock));
  }
  return CMD_DONE;
}

int cmd_trace() {
  printf("Sorry, but I can't display traces when compiled with -DFAST\n");
  fflush(stdout);
  return CMD_DONE;
}

int cmd_usage() {
  if (nargs < 2) return print_usage("usage:  usage <percentage>\n");
  time_control.time_usage_adjust = std::clamp(int_argument(args[1]), -50, 50);
  console_print(0, "time usage up front set to %d percent increase/(-)decrease.\n",
                time_control.time_usage_adjust);
  return CMD_DONE;
}

int cmd_verbose() {
  if (nargs < 2) return print_usage("usage:  verbose <level>\n");
  verbosity = int_argument(args[1]);
  console_print(0, "verbosity set to %d.\n", verbosity);
  return CMD_DONE;
}
