// Commands for chess servers, graphical front ends and the auto232 link, and
// the opponent's name with the lists of known opponents.
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "book/book_files.h"
#include "book/book_probe.h"
#include "book/opponent_ratings.h"
#include "eval/draw_score.h"
#include "eval/eval_state.h"
#include "eval/pawn_hash.h"
#include "interface/command_handlers.h"
#include "interface/commands.h"
#include "interface/front_end.h"
#include "interface/game_state.h"
#include "interface/input.h"
#include "interface/opponents.h"
#include "interface/server_report.h"
#include "interface/settings.h"
#include "interface/usage.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "platform/memory.h"
#include "platform/printer_port.h"
#include "search/hash.h"
#include "search/root_lines.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/time_control.h"

OpponentList gm_list = {"GM", "GM List:", "GM list", {}, 0};
OpponentList im_list = {"IM", "IM List:", "IM list", {}, 0};
OpponentList computer_list = {"C", "computer list:", "computer list", {}, 0};
OpponentList auto_kibitz_list = {"AK", "auto kibitz list:", "auto kibitz list", {}, 0};
char opponent_name[OPPONENT_TEXT_SIZE] = "";

namespace {

// Handles of the server regulars each list starts with.
const char* const kBuiltInGM[] = {
    "queenstorm", "darkbishop",  "endgamewiz",   "tempoking",   "zugzwangster",
    "sharpline",  "pawnhammer",  "rookroller",   "deepfile",    "knightowl",
    "castlerock", "blitzbaron",  "gambitlord",   "fianchetto",  "opposition",
    "windmill",   "outpostking", "batterychief", "openfileace", "silentsac",
};
const char* const kBuiltInIM[] = {
    "tacticfox",   "pinmaster", "forkfinder",  "skewerjoe",   "backrankbob",
    "hangingpawn", "isolani",   "minorityatk", "stonewaller", "hedgehogfan",
};
const char* const kBuiltInComputers[] = {
    "ironpawn",    "ironknight",    "ironrook",    "ironmind",      "steelpawn",   "steelknight",
    "steelrook",   "steelmind",     "siliconpawn", "siliconknight", "siliconrook", "siliconmind",
    "quartzpawn",  "quartzknight",  "quartzrook",  "quartzmind",    "binarypawn",  "binaryknight",
    "binaryrook",  "binarymind",    "neuralpawn",  "neuralknight",  "neuralrook",  "neuralmind",
    "turbopawn",   "turboknight",   "turborook",   "turbomind",     "cyberpawn",   "cyberknight",
    "cyberrook",   "cybermind",     "protopawn",   "protoknight",   "protorook",   "protomind",
    "logicpawn",   "logicknight",   "logicrook",   "logicmind",     "vectorpawn",  "vectorknight",
    "vectorrook",  "vectormind",    "pixelpawn",   "pixelknight",   "pixelrook",   "pixelmind",
    "quantumpawn", "quantumknight", "quantumrook", "quantummind",   "kilopawn",    "kiloknight",
    "kilorook",    "kilomind",      "megapawn",    "megaknight",    "megarook",    "megamind",
    "gigapawn",    "gigaknight",    "gigarook",    "gigamind",      "nanopawn",    "nanoknight",
    "nanorook",    "nanomind",
};
const char* const kBuiltInAutoKibitz[] = {
    "kibitzfan", "watcherone", "railbird",   "spectator", "benchcoach",
    "chesstv",   "analystx",   "commentbox", "ringside",  "gallerygod",
};

void fill(OpponentList& list, const char* const* names, int count) {
  list.count = 0;
  for (int i = 0; i < count && i < OPPONENT_LIST_SIZE; i++)
    snprintf(list.names[list.count++], OPPONENT_NAME_SIZE, "%s", names[i]);
}

template <int N>
void fill(OpponentList& list, const char* const (&names)[N]) {
  fill(list, names, N);
}

// Copies text into a buffer of size chars, cut to fit.
void copy_cut(char* buffer, size_t size, const char* text) {
  const size_t length = strnlen(text, size - 1);
  memcpy(buffer, text, length);
  buffer[length] = 0;
}

// A front end or a server reads whole lines: the console prompt that the
// line switching to its mode was typed at gets its line feed first.
void end_prompt_line() {
  if (!prompt_shown) return;
  prompt_shown = 0;
  printf("\n");
  fflush(stdout);
}

// The book's manners against a known opponent: its random mode and width.
void adapt_book(int random_mode, int width) {
  book_settings.book_random = random_mode;
  book_settings.book_width = width;
}

}  // namespace

bool list_contains(const OpponentList& list, const char* name) {
  for (int i = 0; i < list.count; i++)
    if (strcmp(list.names[i], name) == 0) return true;
  return false;
}

void reset_opponents() {
  fill(gm_list, kBuiltInGM);
  fill(im_list, kBuiltInIM);
  fill(computer_list, kBuiltInComputers);
  fill(auto_kibitz_list, kBuiltInAutoKibitz);
  opponent_name[0] = 0;
}

namespace {
// The lists hold their built-in names from the start.
const bool lists_filled = (reset_opponents(), true);
}  // namespace

// Toggles the link. An argument names the device to open instead of the
// default printer port.
int cmd_auto232() {
  if (front_end.auto232_link) {
    close_printer_port();
    set_auto232_link(0);
    console_print(0, "auto232 disabled\n");
    return CMD_DONE;
  }
  tokenize(command_line, DELIM_PATH);
  const char* device = nargs > 1 ? args[1] : DEFAULT_PRINTER_PORT;
  if (!open_printer_port(device)) {
    console_print(0, "auto232: unable to open link device [%s].\n", device);
    return CMD_DONE;
  }
  set_auto232_link(1);
  console_print(0, "auto232 enabled\n");
  evaluation.plain_draw_score = 1;
  set_computer_opponent(evaluation, 1);
  time_control.tournament_mode = 1;
  adapt_book(3, 2);
  return CMD_DONE;
}

// beep, bogus, easy, hard and random: accepted in xboard mode, otherwise no
// command at all (the word is then read as a move).
int cmd_xboard_setting() { return front_end.xboard_mode; }

// A channel number (0 keeps the one set) and a title, which may be empty.
int cmd_channel() {
  tokenize(command_line, DELIM_MOVE);
  if (nargs < 2) return print_usage("usage:  channel <n> [title]\n");
  const int number = atoi(args[1]);
  if (number != 0) reports.channel = number;
  copy_cut(reports.channel_title, sizeof reports.channel_title, nargs > 2 ? args[2] : "");
  return CMD_DONE;
}

int cmd_delay() {
  if (nargs < 2) return print_usage("usage:  delay <n>\n");
  auto232_delay = atoi(args[1]);
  console_print(0, "auto232 delay value set to %d ms.\n", auto232_delay);
  return CMD_DONE;
}

// A chess server's interface program: announcements take the server's
// form, only moves and results are printed, and input is polled during a
// search even from a pipe.
int cmd_ics() {
  end_prompt_line();
  front_end.ics_mode = 1;
  verbosity = 0;
  game_control.keep_resign_threshold_for_new_games(0);
  poll_non_terminal_input = true;
  return CMD_DONE;
}

int cmd_kibitz() {
  if (nargs < 2) return print_usage("usage:  kibitz <level>\n");
  reports.kibitz_level = atoi(args[1]);
  return CMD_DONE;
}

int cmd_whisper() {
  if (nargs < 2) return print_usage("usage:  whisper <level>\n");
  reports.whisper_level = atoi(args[1]);
  return CMD_DONE;
}

int cmd_list() {
  OpponentList* const lists[] = {&gm_list, &im_list, &computer_list, &auto_kibitz_list};
  OpponentList* list = nullptr;
  if (nargs > 1)
    for (OpponentList* candidate : lists)
      if (strcmp(args[1], candidate->word) == 0) list = candidate;
  if (!list) return CMD_DONE;
  if (nargs < 3) {
    console_print(0, "%s\n", list->heading);
    for (int i = 0; i < list->count; i++) console_print(0, "%s\n", list->names[i]);
    return CMD_DONE;
  }
  const char* change = args[2];
  char name[OPPONENT_NAME_SIZE];
  copy_cut(name, sizeof name, change[0] ? change + 1 : "");
  if (change[0] == '-') {
    for (int i = 0; i < list->count; i++) {
      if (strcmp(list->names[i], name) != 0) continue;
      for (int j = i; j + 1 < list->count; j++)
        memcpy(list->names[j], list->names[j + 1], OPPONENT_NAME_SIZE);
      list->count--;
      console_print(0, "%s removed from %s.\n", name, list->title);
      break;
    }
  } else if (change[0] == '+') {
    if (list_contains(*list, name)) {
      console_print(0, "Warning: %s is already in %s.\n", name, list->title);
    } else if (list->count >= OPPONENT_LIST_SIZE) {
      console_print(0, "ERROR!  %s list is full at %d entries\n", list->word, OPPONENT_LIST_SIZE);
    } else {
      memcpy(list->names[list->count++], name, OPPONENT_NAME_SIZE);
      console_print(0, "%s added to %s.\n", name, list->title);
    }
  } else if (strcmp(change, "clear") == 0) {
    list->count = 0;
  } else {
    console_print(0, "error, name must be preceeded by +/- flag.\n");
  }
  return CMD_DONE;
}

// The opponent's name; a known one adapts the engine (unless in tournament
// mode), every list that holds it in turn.
int cmd_name() {
  if (nargs < 2) return print_usage("usage:  name <name>\n");
  console_print(0, "Vorlan %s vs %s\n", version, args[1]);
  copy_cut(opponent_name, sizeof opponent_name, args[1]);
  for (char* c = opponent_name; *c; c++)
    *c = static_cast<char>(tolower(static_cast<unsigned char>(*c)));
  if (time_control.tournament_mode) return CMD_DONE;
  if (list_contains(auto_kibitz_list, opponent_name)) reports.kibitz_level = 4;
  if (list_contains(computer_list, opponent_name)) {
    evaluation.plain_draw_score = 1;
    adapt_book(3, 2);
    set_computer_opponent(evaluation, 1);
    console_print(1, "playing a computer!\n");
  }
  if (list_contains(gm_list, opponent_name)) {
    console_print(1, "playing a GM!\n");
    adapt_book(3, 3);
    resign_threshold = 3;
    resign_count = 3;
    draw_count = 6;
    reports.kibitz_level = 0;
  }
  if (list_contains(im_list, opponent_name)) {
    console_print(1, "playing an IM!\n");
    adapt_book(3, 4);
    resign_threshold = 9;
    resign_count = 5;
    draw_count = 8;
    reports.kibitz_level = 0;
  }
  return CMD_DONE;
}

int cmd_rating() {
  if (nargs < 3) return print_usage("usage:  rating <vorlan> <opponent>\n");
  engine_rating = atoi(args[1]);
  opponent_rating = atoi(args[2]);
  if (log_file) {
    fprintf(log_file, "Vorlan's rating: %d.\n", engine_rating);
    fprintf(log_file, "opponent's rating: %d.\n", opponent_rating);
  }
  return CMD_DONE;
}

// A graphical front end, at level 1 or the level given: only moves and
// results are printed, input is polled during a search even from a pipe,
// and the interrupt signal it sends makes a running search move now.
int cmd_xboard() {
  end_prompt_line();
  set_xboard_mode(nargs > 1 ? atoi(args[1]) : 1);
  verbosity = 0;
  game_control.keep_resign_threshold_for_new_games(0);
  ansi = 0;
  poll_non_terminal_input = true;
  game_control.serve_interrupt_signal();
  return CMD_DONE;
}

// The second front-end protocol: the features the engine has, answered to
// "protover"; "ping" answered with "pong" once everything before it is done.
// Every feature says what the engine does: it reads moves as "usermove",
// sets positions from "setboard", serves the analysis window, takes
// "memory", "playother" and "pause", and needs neither "white"/"black" nor
// the interrupt signal. Its options dialog sets the lines of the analysis.
int cmd_protover() {
  reports.protocol_version = nargs > 1 ? std::max(1, atoi(args[1])) : 1;
  printf(
      "feature ping=1 setboard=1 playother=1 san=0 usermove=1 time=1 draw=1 sigint=0 "
      "sigterm=0 reuse=1 analyze=1 colors=0 ics=0 name=1 pause=1 nps=0 debug=0 memory=1 "
      "smp=1 myname=\"Vorlan %s\"\n",
      version);
  printf("feature option=\"MultiPV -spin %d 1 %d\"\n", search_settings.multi_pv, MAX_LINES);
  printf("feature option=\"UCI_LimitStrength -check %d\"\n", strength_setting.limited);
  printf("feature option=\"UCI_Elo -spin %d %d %d\"\n", strength_setting.elo, LEVEL_MIN_ELO,
         LEVEL_MAX_ELO);
  printf("feature done=1\n");
  fflush(stdout);
  return CMD_DONE;
}

namespace {

// Pings that came while the engine searched its own move: their pongs follow
// the move.
constexpr int PENDING_PINGS = 32;
char pending_pings[PENDING_PINGS][TOKEN_SIZE];
int pending_ping_count = 0;

}  // namespace

int cmd_ping() {
  const char* number = nargs > 1 ? args[1] : "";
  if (modes.thinking && pending_ping_count < PENDING_PINGS) {
    snprintf(pending_pings[pending_ping_count++], TOKEN_SIZE, "%s", number);
    return CMD_DONE;
  }
  answer_pending_pings();
  printf("pong %s\n", number);
  fflush(stdout);
  return CMD_DONE;
}

void answer_pending_pings() {
  for (int i = 0; i < pending_ping_count; i++) printf("pong %s\n", pending_pings[i]);
  if (pending_ping_count) fflush(stdout);
  pending_ping_count = 0;
}

// "easy" and "hard": pondering off and on behind a front end; elsewhere no
// command. Turning it off ends a ponder search at once.
int cmd_easy() {
  if (!front_end.xboard_mode) return CMD_NOT_COMMAND;
  ponder_on = 0;
  return modes.pondering ? CMD_STOP : CMD_DONE;
}

int cmd_hard() {
  if (!front_end.xboard_mode) return CMD_NOT_COMMAND;
  ponder_on = 1;
  return CMD_DONE;
}

// The opponent is a program: no contempt for its clock and none of the terms
// meant for human opponents, as for a name in the computer list.
int cmd_computer() {
  evaluation.plain_draw_score = 1;
  if (!evaluation.computer_opponent) {
    set_computer_opponent(evaluation, 1);
    // Values found with the blocked-pawn term of human opponents.
    forget_hash_values(transposition_table);
  }
  return CMD_DONE;
}

// The game has ended: any search stops and no move follows.
int cmd_result() {
  if (!front_end.xboard_mode) return CMD_DONE;
  force_mode = 1;
  engine_paused = 0;
  return CMD_STOP;
}

// "usermove MOVE": the line becomes the move alone, which the caller reads
// as a move.
int cmd_usermove() {
  char move[LINE_SIZE];
  snprintf(move, sizeof move, "%s", nargs > 1 ? args[1] : "");
  snprintf(command_line, LINE_SIZE, "%s", move);
  return CMD_NOT_COMMAND;
}

// The engine plays the side not to move, from the opponent's next move on.
int cmd_playother() {
  force_mode = 0;
  return CMD_DONE;
}

// All tables together in megabytes: seven eighths for the transposition
// table, the rest for the pawn table.
int cmd_memory() {
  if (nargs < 2) return print_usage("usage:  memory <megabytes>\n");
  const long long megabytes = std::strtoll(args[1], nullptr, 10);
  if (megabytes <= 0) return print_usage("usage:  memory <megabytes>\n");
  const long long bytes = megabytes > (1LL << 40) ? (1LL << 60) : megabytes * 1048576;
  if (!table_size_allowed(bytes)) return CMD_DONE;
  set_hash_size(transposition_table, bytes / 8 * 7);
  set_pawn_hash_size(bytes / 8);
  return CMD_DONE;
}

// "pause" stops pondering and any search of the engine's move, which is
// searched again at "resume".
int cmd_pause() {
  if (engine_paused) return CMD_DONE;
  engine_paused = 1;
  resume_with_search = modes.thinking;
  return modes.thinking || modes.pondering ? CMD_STOP : CMD_DONE;
}

int cmd_resume() {
  if (!engine_paused) return CMD_DONE;
  engine_paused = 0;
  const bool search = resume_with_search;
  resume_with_search = 0;
  return search ? CMD_THINK : CMD_DONE;
}

// "bk": the book moves of the game position, each on a line of its own
// after a tab, with the share of the games that played it, then an empty
// line.
int cmd_bk() {
  const std::vector<BookMoveShare> moves = book_moves_of_position(game::wtm);
  if (moves.empty()) printf("\tno book moves\n");
  for (const BookMoveShare& m : moves)
    printf("\t%s %d%%\n", output_move(position, m.move, 0, game::wtm), m.percent);
  printf("\n");
  fflush(stdout);
  return CMD_DONE;
}

// "option NAME=VALUE" from the front end's options dialog: the options
// offered, MultiPV and the level's UCI_LimitStrength and UCI_Elo. Another
// name is no command here, as before they were offered.
int cmd_option() {
  if (nargs < 2) return CMD_NOT_COMMAND;
  char* end = nullptr;
  const long long n = nargs < 3 ? 0 : std::strtoll(args[2], &end, 10);
  const bool number = nargs >= 3 && end != args[2] && !*end;
  if (strcasecmp(args[1], "MultiPV") == 0) {
    if (!number || !set_multi_pv(n)) return print_usage("usage:  option MultiPV=<n>\n");
  } else if (strcasecmp(args[1], "UCI_LimitStrength") == 0) {
    if (!number || (n != 0 && n != 1)) return print_usage("usage:  option UCI_LimitStrength=0|1\n");
    set_strength_limited(n == 1);
  } else if (strcasecmp(args[1], "UCI_Elo") == 0) {
    if (!number || !set_strength_elo(n)) {
      printf("usage:  option UCI_Elo=<%d-%d>\n", LEVEL_MIN_ELO, LEVEL_MAX_ELO);
      fflush(stdout);
    }
  } else {
    return CMD_NOT_COMMAND;
  }
  return CMD_DONE;
}

namespace {

// Whether a word has the shape of a move in coordinates or algebraic
// notation, as against a command word.
bool looks_like_move(const char* word) {
  if (!strncmp(word, "O-O", 3) || !strncmp(word, "0-0", 3) || !strncmp(word, "o-o", 3)) return true;
  if (!strchr("abcdefghKQRBNP", word[0])) return false;
  for (const char* c = word; *c; c++)
    if (*c >= '1' && *c <= '8') return true;
  return false;
}

}  // namespace

void reject_front_end_word(const char* word) {
  if (looks_like_move(word))
    printf("Illegal move: %s\n", word);
  else
    printf("Error (unknown command): %s\n", word);
  fflush(stdout);
}

int cmd_uci() {
  game_control.uci_loop();
  return 0;
}
