// Analyze mode.
#include "tools/analyze.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/position.h"
#include "eval/draw_score.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "search/iterate.h"
#include "search/search_state.h"

namespace {

// read_line fills a buffer of LINE_SIZE chars, so this size must not be smaller than that.
constexpr int ANALYZE_LINE_SIZE = 512;

// All pointers are null until register_tool_hooks runs. analyze uses them without a check, so
// registration has to come first.
ToolHooks hooks{};

bool behind_front_end() { return hooks.behind_front_end(); }

const char* side_name(int side) { return side ? "White" : "Black"; }

// A semicolon separates words just as a blank does, so "e4;e5" gives two words. An empty or blank
// line gives an empty list.
std::vector<std::string> split(const char* text) {
  std::vector<std::string> words;
  const std::string line(text);
  size_t at = 0;
  while ((at = line.find_first_not_of(" \t;", at)) != std::string::npos) {
    const size_t end = line.find_first_of(" \t;", at);
    words.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end;
  }
  return words;
}

void prompt(int wtm) {
  if (behind_front_end()) return;
  printf("analyze.%s(%d): ", side_name(wtm), move_number);
  fflush(stdout);
}

// The next line for the mode: the one that stopped the search, or one read
// now; front ends' clock lines are passed over. False at the end of the input.
bool next_line(char* line, int wtm) {
  if (modes.input_pending) {
    snprintf(line, ANALYZE_LINE_SIZE, "%s", hooks.current_line());
    return true;
  }
  for (;;) {
    if (!hooks.read_line(line)) return false;
    // A front end knows what it sent.
    if (!behind_front_end()) console_print(0, "%s\n", line);
    const std::vector<std::string> words = split(line);
    if (words.empty() || words[0].find("timeleft") == std::string::npos) return true;
    prompt(wtm);
  }
}

}  // namespace

void register_tool_hooks(const ToolHooks& h) { hooks = h; }
const ToolHooks& tool_hooks() { return hooks; }

void analyze() {
  int& wtm = *hooks.wtm;
  char line[ANALYZE_LINE_SIZE];
  const int saved_plain = evaluation.plain_draw_score;
  evaluation.plain_draw_score = 1;
  modes.analyze_mode = 1;
  if (!behind_front_end() && verbosity < 5) verbosity = 5;
  if (!hooks.front_end_only()) printf("Analyze Mode: type \"exit\" to terminate.\n");
  fflush(stdout);

  // Behind a front end an analysis that has ended by itself is not run again
  // for a line that leaves the position as it is ("." or "ping" do).
  bool search = true;
  bool finished = false;
  for (;;) {
    if (search) {
      position.position_status[1] = position.position_status[0];
      clear_ponder_variation(game_search);
      modes.input_pending = 0;
      modes.pondering = 1;
      iterate(game_search, wtm, SEARCH_MOVE);
      modes.pondering = 0;
      if (game_search.book_move_played) game_search.moves_out_of_book = 0;
      finished = !modes.input_pending;
    }
    search = true;

    prompt(wtm);
    if (!next_line(line, wtm)) break;
    const std::vector<std::string> words = split(line);
    if (words.empty()) continue;
    if (words[0] == "exit") break;
    // A front end's "usermove MOVE" is the move, whether it stopped the
    // search or came after the search had ended by itself.
    const bool user_move = words[0] == "usermove";
    if (user_move && words.size() < 2) continue;
    const std::string& first = user_move ? words[1] : words[0];

    const Move move = input_move(position, first.c_str(), 0, wtm, 1, 0);
    if (move) {
      hooks.record_move(move, wtm, move_number);
      console_print(behind_front_end() ? 9 : 1, "%s(%d): %s\n", side_name(wtm), move_number,
                    output_move(position, move, 0, wtm));
      make_move_root(position, move, wtm);
      display_position = position;
      game_search.last_mate_score = 0;
      wtm ^= 1;
      if (wtm) move_number++;
      continue;
    }
    const bool keep_analysis = behind_front_end() && finished;
    if (user_move) {
      printf("Illegal move: %s\n", first.c_str());
      fflush(stdout);
      search = !keep_analysis;
      continue;
    }
    if (std::strncmp("back", first.c_str(), first.size()) == 0) {
      const int plies = words.size() > 1 ? std::atoi(words[1].c_str()) : 1;
      // Never back beyond the first move of the game.
      for (int i = 0; i < plies && !(wtm && move_number <= 1); i++) {
        if (wtm) move_number--;
        wtm ^= 1;
      }
      char reset[32];
      snprintf(reset, sizeof reset, "reset %d", move_number);
      hooks.execute(reset);
      display_position = position;
      continue;
    }
    const uint64_t key = position.hash_key;
    const int side = wtm;
    // Lines that change the position or the number of lines shown start the
    // analysis again.
    const bool sets_position = first == "new" || first == "setboard" || first == "undo" ||
                               first == "remove" || first == "edit" || first == "option" ||
                               first == "multipv";
    if (hooks.execute(line) == 0) {
      if (behind_front_end())
        printf("Error (unknown command): %s\n", first.c_str());
      else
        console_print(0, "illegal move.\n");
      fflush(stdout);
    }
    display_position = position;
    search = !(keep_analysis && !sets_position && key == position.hash_key && side == wtm);
  }

  modes.analyze_mode = 0;
  if (!hooks.front_end_only()) printf("analyze complete.\n");
  fflush(stdout);
  evaluation.plain_draw_score = saved_plain;
  modes.pondering = 0;
}
