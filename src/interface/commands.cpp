// The command table and its dispatch.
#include "interface/commands.h"

#include <cstdio>
#include <cstring>

#include "interface/command_handlers.h"
#include "interface/front_end.h"
#include "interface/game_state.h"
#include "interface/input.h"

// Turns a line of typed text into a call of one handler, by way of a fixed table that pairs
// command words with functions. A line is split into the shared args and nargs, its first token is
// looked up from the top of the table, and the row found is checked against the search state
// before its handler runs. Handlers take no parameters: they read the same shared tokens, so the
// split has to come before the busy check and the call. The result code tells the caller whether
// the word was unknown, refused during a search, or handed to a handler.
const char* const version = "1.0";

namespace {

// When a row is refused while a search runs.
enum class Busy { never, always, with_argument, outside_xboard, outside_server_and_xboard };

// Several rows may share a handler, as "end" and "quit" do. The handler isn't told which row was
// chosen, so one that serves different words has to work that out from args.
struct CommandRow {
  const char* word;
  // An exact row is passed over for abbreviations: "hi" selects "history", and only "hint" in full
  // reaches cmd_hint.
  bool exact;  // only the whole word matches
  Busy busy;
  int (*handler)();
};

// Table order decides abbreviations: a typed word selects the first row whose
// command word begins with it.
constexpr CommandRow command_table[] = {
    {"wp", false, Busy::never, cmd_wp},
    {"alarm", false, Busy::never, cmd_alarm},
    {"analyze", false, Busy::always, cmd_analyze},
    {"annotate", false, Busy::always, cmd_annotate},
    {"ansi", false, Busy::never, cmd_ansi},
    {"auto232", false, Busy::never, cmd_auto232},
    {"DR", false, Busy::never, cmd_auto232},
    {"beep", false, Busy::never, cmd_xboard_setting},
    {"black", false, Busy::always, cmd_black},
    {"bogus", false, Busy::never, cmd_xboard_setting},
    {"book", true, Busy::never, cmd_book},
    {"books", true, Busy::never, cmd_books},
    {"channel", false, Busy::never, cmd_channel},
    {"clock", false, Busy::never, cmd_clock},
    {"display", false, Busy::with_argument, cmd_display},
    {"delay", true, Busy::never, cmd_delay},
    {"depth", true, Busy::never, cmd_depth},
    {"draw", false, Busy::never, cmd_ignored},
    {"drawscore", false, Busy::never, cmd_drawscore},
    {"easy", false, Busy::never, cmd_easy},
    {"echo", false, Busy::never, cmd_ignored},
    {"title", false, Busy::never, cmd_ignored},
    {"edit", false, Busy::always, cmd_edit},
    {"end", false, Busy::never, cmd_end},
    {"quit", false, Busy::never, cmd_end},
    {"eot", false, Busy::never, cmd_ignored},
    {"exit", false, Busy::never, cmd_exit},
    {"force", false, Busy::outside_xboard, cmd_force},
    {"go", false, Busy::never, cmd_go},
    {"history", false, Busy::never, cmd_history},
    {"hard", false, Busy::never, cmd_hard},
    {"hash", false, Busy::always, cmd_hash},
    {"hashp", false, Busy::always, cmd_hashp},
    {"help", false, Busy::never, cmd_help},
    {"hint", true, Busy::never, cmd_hint},
    {"ics", false, Busy::never, cmd_ics},
    {"import", false, Busy::always, cmd_import},
    {"input", false, Busy::always, cmd_input},
    {"info", false, Busy::never, cmd_info},
    {"kibitz", false, Busy::never, cmd_kibitz},
    {"learn", false, Busy::never, cmd_learn},
    {"level", false, Busy::never, cmd_level},
    {"list", false, Busy::never, cmd_list},
    {"load", false, Busy::always, cmd_load},
    {"log", false, Busy::never, cmd_log},
    {"mode", false, Busy::never, cmd_mode},
    {"move", false, Busy::never, cmd_go},
    {"name", false, Busy::never, cmd_name},
    {"new", false, Busy::never, cmd_new},
    {"AN", false, Busy::never, cmd_new},
    {"noise", false, Busy::never, cmd_noise},
    {"operator", false, Busy::never, cmd_operator},
    {"otime", false, Busy::never, cmd_otime},
    {"logpath", false, Busy::never, cmd_paths},
    {"bookpath", false, Busy::never, cmd_paths},
    {"tbpath", false, Busy::never, cmd_paths},
    {"perf", false, Busy::always, cmd_perf},
    {"perft", false, Busy::always, cmd_perft},
    {"pgn", false, Busy::never, cmd_pgn},
    {"ponder", false, Busy::always, cmd_ponder},
    {"post", true, Busy::never, cmd_post},
    {"nopost", true, Busy::never, cmd_post},
    {"random", false, Busy::never, cmd_xboard_setting},
    {"rating", false, Busy::never, cmd_rating},
    {"remove", true, Busy::always, cmd_remove},
    {"reset", false, Busy::always, cmd_reset},
    {"read", false, Busy::always, cmd_read},
    {"reada", false, Busy::always, cmd_read},
    {"resign", false, Busy::never, cmd_resign},
    {"savegame", false, Busy::never, cmd_savegame},
    {"SR", false, Busy::never, cmd_savegame},
    {"savepos", false, Busy::never, cmd_savepos},
    {"search", false, Busy::always, cmd_search},
    {"settc", false, Busy::always, cmd_settc},
    {"setboard", false, Busy::always, cmd_setboard},
    {"score", false, Busy::always, cmd_score},
    {"sd", false, Busy::never, cmd_sd},
    {"show", false, Busy::never, cmd_show},
    {"SP", false, Busy::never, cmd_go},
    {"st", false, Busy::never, cmd_st},
    {"test", false, Busy::always, cmd_test},
    {"time", false, Busy::outside_server_and_xboard, cmd_time},
    {"timeleft", false, Busy::never, cmd_timeleft},
    {"trace", false, Busy::never, cmd_trace},
    {"undo", true, Busy::always, cmd_undo},
    {"usage", false, Busy::never, cmd_usage},
    {"verbose", false, Busy::never, cmd_verbose},
    {"whisper", false, Busy::never, cmd_whisper},
    {"wild", false, Busy::never, cmd_wild},
    {"white", false, Busy::always, cmd_white},
    {"xboard", false, Busy::never, cmd_xboard},
    {"winboard", false, Busy::never, cmd_xboard},
    {"?", false, Busy::never, cmd_ignored},
    // Words of the second front-end protocol; whole words only, so that no
    // abbreviation above changes meaning.
    {"protover", true, Busy::never, cmd_protover},
    {"ping", true, Busy::never, cmd_ping},
    {"accepted", true, Busy::never, cmd_ignored},
    {"rejected", true, Busy::never, cmd_ignored},
    {"computer", true, Busy::never, cmd_computer},
    {"result", true, Busy::never, cmd_result},
    {"usermove", true, Busy::never, cmd_usermove},
    {"playother", true, Busy::always, cmd_playother},
    {"memory", true, Busy::always, cmd_memory},
    {"pause", true, Busy::never, cmd_pause},
    {"resume", true, Busy::never, cmd_resume},
    {"bk", true, Busy::always, cmd_bk},
    {"option", true, Busy::always, cmd_option},
    {".", true, Busy::never, cmd_ignored},
    // The Universal Chess Interface, for the rest of the run.
    {"uci", false, Busy::always, cmd_uci},
    {"bench", false, Busy::always, cmd_bench},
    {"style", false, Busy::always, cmd_style},
    {"cores", false, Busy::always, cmd_cores},
    {"multipv", false, Busy::always, cmd_multipv},
    {"elo", false, Busy::always, cmd_elo},
    {"evalfile", false, Busy::always, cmd_evalfile},
};

// Applies only while the engine is thinking or pondering; execute_command tests that first. It
// reads nargs, so the current line must already be split.
bool refused_while_busy(Busy busy) {
  switch (busy) {
    case Busy::never:
      return false;
    case Busy::always:
      return true;
    case Busy::with_argument:
      // nargs counts the command word too, so a bare "display" gives 1 and is allowed, while
      // "display" with one argument gives 2 and is refused.
      return nargs > 1;
    case Busy::outside_xboard:
      return !front_end.xboard_mode;
    case Busy::outside_server_and_xboard:
      // Either mode is enough to let the command through; it is refused only when both are off.
      return !front_end.xboard_mode && !front_end.ics_mode;
  }
  // Each listed case returns above, so this is reached only by a value outside the enumeration,
  // which would not be refused.
  return false;
}

// Returns a pointer into the static table, or null when no row fits. Matching is case-sensitive:
// "d" selects "display" but "D" selects "DR". An empty word would match the first row that isn't
// exact, "wp", so callers should pass at least one character.
const CommandRow* find_command(const char* typed) {
  // "ed" is too short to mean the editor and names no later command.
  if (strcmp(typed, "ed") == 0) return nullptr;
  const size_t length = strlen(typed);
  for (const CommandRow& row : command_table) {
    // Comparing over the typed length accepts any beginning of the row's word, but not a longer
    // one: "perft" fails on "perf" at its fifth character and goes on to its own row. The first
    // match wins, so "book" has to stand above "bookpath"; below it, typing "book" in full would
    // select "bookpath".
    if (row.exact ? strcmp(row.word, typed) == 0 : strncmp(row.word, typed, length) == 0)
      return &row;
  }
  return nullptr;
}

}  // namespace

// Gives the full table word for an abbreviation, for example "bookpath" for "bookp", or null if
// nothing matches. It neither runs the command nor checks for a running search. The result points
// to a string constant and must not be freed.
const char* command_word(const char* typed) {
  const CommandRow* row = find_command(typed);
  return row ? row->word : nullptr;
}

// Works on whatever command_line holds and replaces the previous args and nargs.
int execute_command() {
  // A line without tokens counts as done; going on would look up an args[0] that this line didn't
  // set.
  if (tokenize(command_line, DELIM_COMMAND) == 0) return CMD_DONE;
  const CommandRow* row = find_command(args[0]);
  if (!row) return CMD_NOT_COMMAND;
  // The lookup comes first, so an unknown word yields CMD_NOT_COMMAND even during a search, and
  // CMD_BUSY means a known command that was not run.
  if ((modes.thinking || modes.pondering) && refused_while_busy(row->busy)) return CMD_BUSY;
  return row->handler();
}

// The text has to go into command_line because handlers such as cmd_annotate split that buffer
// again with other delimiters. The previous line and its tokens are lost, so a handler calling
// this must first copy any arguments it still needs.
int execute_command_text(const char* text) {
  // Text too long for the buffer is cut off, still with its terminating null. The "%s" keeps
  // percent signs in the text literal. The text must not itself lie in command_line, since
  // snprintf does not allow source and target to overlap.
  snprintf(command_line, sizeof command_line, "%s", text);
  return execute_command();
}
