// The test-suite runner.
#include "tools/test_suite.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "book/book_files.h"
#include "core/display.h"
#include "core/fen.h"
#include "core/position.h"
#include "core/text.h"
#include "eval/draw_score.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/search_state.h"
#include "tools/analyze.h"

namespace {

// The most fgets takes from one line, its newline included; the buffer adds one byte for the
// terminating null.
constexpr int SUITE_LINE_SIZE = 512;

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
// fclose.
struct FileCloser {
  void operator()(FILE* file) const { fclose(file); }
};

// Sums over the searched positions. Refused ones count in invalid alone and so stay out of the
// percentages and averages.
struct Totals {
  int right = 0;
  int wrong = 0;
  unsigned long long nodes = 0;
  long long time = 0;
  long long depth = 0;
  int invalid = 0;
};

// The box is 70 wide: "! " takes 2, the text is padded to 67 and the closing "!" takes 1. "EPD
// position" counts 4 + 9 = 13, so 54 blanks follow. A word is started only while length is at most
// 65; a long last word can still push the right edge out.
void print_title(const std::vector<std::string>& words) {
  const std::string rule(70, '=');
  console_print(0, "%s\n", rule.c_str());
  console_print(0, "! ");
  int length = 0;
  for (const std::string& word : words) {
    if (length > 65) break;
    console_print(0, "%s ", word.c_str());
    length += static_cast<int>(word.size()) + 1;
  }
  for (; length < 67; length++) console_print(0, " ");
  console_print(0, "!\n");
  console_print(0, "%s\n", rule.c_str());
}

// The side to move; nothing when setboard refuses the position (it says
// why).
std::optional<int> set_up(const std::vector<std::string>& words) {
  std::vector<const char*> pointers;
  for (const std::string& word : words) pointers.push_back(word.c_str());
  return setboard(static_cast<int>(pointers.size()), pointers.data(), 0);
}

// A position setboard refused is not searched: the search would otherwise
// run on the position before it.
void skip_invalid(Totals& totals) {
  console_print(0, "----------------------> position is invalid, not searched.\n");
  totals.invalid++;
}

// A position that has nothing to judge the search by is not searched either.
void skip_unusable(Totals& totals, const char* why) {
  console_print(0, "----------------------> %s, not searched.\n", why);
  totals.invalid++;
}

// The solution moves, each with its mark; then the search and the verdict.
// A position none of whose solution moves is legal is not searched.
void solve(const std::vector<std::string>& moves, int wtm, Totals& totals) {
  search_settings.test_solution_count = 0;
  search_settings.test_avoid = 0;
  console_print(0, "solution ");
  for (std::string move : moves) {
    if (!move.empty() && (move.back() == '?' || move.back() == '!')) {
      search_settings.test_avoid = move.back() == '?';
      move.pop_back();
    }
    const Move m = input_move(position, move.c_str(), 0, wtm, 0, 0);
    if (!m) {
      display_board(stdout, position);
      continue;
    }
    if (search_settings.test_solution_count >= TEST_SOLUTIONS) continue;
    search_settings.test_solutions[search_settings.test_solution_count++] = m;
    console_print(0, "%d. %s%s", search_settings.test_solution_count,
                  output_move(position, m, 0, wtm), search_settings.test_avoid ? "? " : "  ");
  }
  console_print(0, "\n");
  if (search_settings.test_solution_count == 0) {
    skip_unusable(totals, "no solution move is legal");
    return;
  }

  clear_hash_tables(transposition_table);
  evaluation.lazy_margin_1 = evaluation.lazy_margin_2 = 1000;
  position.position_status[1] = position.position_status[0];
  clear_ponder_variation(game_search);
  modes.thinking = 1;
  iterate(game_search, wtm, SEARCH_MOVE);
  modes.thinking = 0;

  const Move best = game_search.pv[1].moves[1];
  bool listed = false;
  for (int i = 0; i < search_settings.test_solution_count; i++)
    listed |= search_settings.test_solutions[i] == best;
  const bool correct =
      game_search.pv[1].last_ply > 0 && (search_settings.test_avoid ? !listed : listed);
  console_print(0, correct ? "----------------------> solution correct.\n"
                           : "----------------------> solution incorrect.\n");
  (correct ? totals.right : totals.wrong)++;
  totals.nodes += game_search.nodes_searched;
  totals.time += game_search.search_end_time - game_search.search_begin_time;
  totals.depth += game_search.iteration_depth;
}

bool is_number(const std::string& word) {
  return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

// One EPD line: placement, side, castling, en passant, optionally the
// halfmove clock and the move number of a FEN, then operations separated by
// semicolons.
void run_epd_line(const std::string& line, Totals& totals) {
  std::vector<std::string> head;
  size_t at = 0;
  auto next_word = [&]() {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) return std::string();
    const size_t end = line.find_first_of(" \t", at);
    std::string word = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end;
    return word;
  };
  while (head.size() < 4 && at != std::string::npos) {
    std::string word = next_word();
    if (word.empty()) break;
    head.push_back(word);
  }
  // The counters of a FEN: the halfmove clock goes to setboard with the
  // position, the move number is passed over.
  std::vector<std::string> position_words = head;
  for (int counter = 0; counter < 2 && at != std::string::npos; counter++) {
    const size_t before = at;
    const std::string word = next_word();
    if (!is_number(word)) {
      at = before;
      break;
    }
    if (counter == 0) position_words.push_back(word);
  }

  const std::string rest = at == std::string::npos ? "" : line.substr(at);
  std::vector<std::string> best, avoid, title;
  for (const std::string& operation : split_words(rest, ";")) {
    std::vector<std::string> words = split_words(operation, " \t");
    if (words.empty()) continue;
    const std::string code = words[0];
    words.erase(words.begin());
    if (code == "bm") best = words;
    if (code == "am") avoid = words;
    if (code == "id") {
      std::string name = operation.substr(operation.find("id") + 2);
      name.erase(0, name.find_first_not_of(" \t\""));
      name.erase(name.find_last_not_of(" \t\"") + 1);
      title = split_words(name, " \t");
    }
  }
  if (title.empty()) title = {"EPD", "position"};
  print_title(title);
  if (head.size() < 2) {
    skip_unusable(totals, "no side to move in the record");
    return;
  }
  const std::optional<int> wtm = set_up(position_words);
  if (!wtm) {
    skip_invalid(totals);
    return;
  }
  // The best moves decide when there are any; the avoid moves otherwise.
  std::vector<std::string> answers = best;
  if (answers.empty())
    for (const std::string& move : avoid) answers.push_back(move + "?");
  if (answers.empty()) {
    skip_unusable(totals, "no bm or am operation");
    return;
  }
  solve(answers, *wtm, totals);
}

}  // namespace

bool run_test_suite(const char* path, int exit_count) {
  std::unique_ptr<FILE, FileCloser> file(fopen(path, "r"));
  if (!file) {
    printf("file %s does not exist.\n", path);
    fflush(stdout);
    return false;
  }
  const int saved_plain = evaluation.plain_draw_score;
  evaluation.plain_draw_score = 1;
  search_settings.hash_clearing_suppressed = 1;
  close_book_files();
  if (exit_count > 0) search_settings.test_exit_count = exit_count;

  Totals totals;
  // The side to move of the last setboard line, nothing when it was
  // refused; before the first one the game's.
  std::optional<int> side = tool_hooks().wtm ? *tool_hooks().wtm : 1;
  char buffer[SUITE_LINE_SIZE + 1];
  bool first_line = true;
  while (fgets(buffer, sizeof buffer, file.get())) {
    std::string line(buffer);
    // A byte-order mark before the first line is no part of it.
    if (first_line && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    first_line = false;
    // A longer line is cut; the rest of it is passed over.
    if (line.find('\n') == std::string::npos) {
      int c;
      while ((c = fgetc(file.get())) != EOF && c != '\n') {
      }
    }
    line = line.substr(0, line.find_first_of("\r\n"));
    const std::vector<std::string> words = split_words(line, " ;");
    if (words.empty()) continue;
    const std::string& first = words[0];
    if (first == "end") break;
    if (first == "title") {
      print_title({words.begin() + 1, words.end()});
    } else if (first == "setboard") {
      side = set_up({words.begin() + 1, words.end()});
    } else if (first == "solution") {
      if (side)
        solve({words.begin() + 1, words.end()}, *side, totals);
      else
        skip_invalid(totals);
    } else if (first.find('/') != std::string::npos) {
      run_epd_line(line, totals);
    }
  }

  const int positions = totals.right + totals.wrong;
  if (positions > 0) {
    console_print(0, "\n\n\n");
    console_print(0, "test results summary:\n\n");
    console_print(0, "total positions searched..........%10d\n", positions);
    console_print(0, "number right......................%10d\n", totals.right);
    console_print(0, "number wrong......................%10d\n", totals.wrong);
    console_print(0, "percentage right..................%10d\n", totals.right * 100 / positions);
    console_print(0, "percentage wrong..................%10d\n", totals.wrong * 100 / positions);
    console_print(0, "total nodes searched..............%10llu\n", totals.nodes);
    console_print(0, "average search depth..............%10.1f\n",
                  static_cast<double>(totals.depth) / positions);
    // With no time measured the rate is the node count itself, as if the
    // searches had taken one second.
    const long long rate = totals.time > 0
                               ? static_cast<long long>(totals.nodes / totals.time * 100)
                               : static_cast<long long>(totals.nodes);
    console_print(0, "nodes per second..................%10lld\n", rate);
  }
  if (totals.invalid > 0)
    console_print(0, "invalid positions skipped.........%10d\n", totals.invalid);
  search_settings.test_exit_count = 99;
  search_settings.test_solution_count = 0;
  search_settings.test_avoid = 0;
  search_settings.hash_clearing_suppressed = 0;
  evaluation.plain_draw_score = saved_plain;
  return true;
}
