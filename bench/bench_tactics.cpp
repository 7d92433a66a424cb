// The tactics suite (tests/data/tactics.epd, 91 positions from
// world-championship games with one clearly best move): for each position
// the time to search it to a fixed depth, whether the best move was found,
// and the totals.
//
// usage: bench_tactics [--depth N] [--file tests/data/tactics.epd]   (default depth 8)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <string>

#include "core/position.h"
#include "core/tables.h"
#include "eval/eval_state.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "support/position_setup.h"

namespace {

// Check and mate signs are dropped from the end, so that Qxf7+, Qxf7# and Qxf7 compare equal. An
// empty string stays empty.
std::string without_marks(std::string move) {
  while (!move.empty() && (move.back() == '+' || move.back() == '#')) move.pop_back();
  return move;
}

}  // namespace

int main(int argc, char** argv) {
  int depth = 8;
  std::string file = "tests/data/tactics.epd";
  std::string command;
  for (int i = 0; i < argc; i++) command += std::string(i ? " " : "") + argv[i];
  // Stopping one word early guarantees that argv[++i] exists; a last option without a value is
  // ignored.
  for (int i = 1; i + 1 < argc; i++) {
    if (std::strcmp(argv[i], "--depth") == 0)
      depth = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--file") == 0)
      file = argv[++i];
  }
  initialize_tables();
  verbosity = 0;
  time_control.search_time_limit = 1000000;
  std::printf("command: %s\n", command.c_str());
  std::ifstream in(file);
  if (!in) {
    std::printf("cannot read %s (run from the project's top directory or give --file)\n",
                file.c_str());
    return 1;
  }
  // Group 1 is the first four FEN fields, group 2 all text up to the semicolon after bm, group 3
  // the quoted id.
  const std::regex line_form(R"re(^(\S+ \S+ \S+ \S+) bm ([^;]+); id "([^"]+)")re");
  int count = 0, solved = 0;
  double total = 0;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    // Lines of another form are skipped and do not enter the count.
    if (!std::regex_search(line, m, line_form)) continue;
    // The matched fields hold no move counters, so 0 and 1 are appended to complete the six FEN
    // fields.
    const int wtm = test_position::setup_fen_at_ply_1(m[1].str() + " 0 1");
    // What the last search left behind is cleared, so that no position is helped by an earlier
    // one.
    reset_evaluation_for_new_position(evaluation);
    clear_hash_tables(transposition_table);
    clear_search_memory(game_search);
    game_search.last_mate_score = 0;
    search_settings.search_depth = depth;
    const auto start = std::chrono::steady_clock::now();
    iterate(game_search, wtm, SEARCH_MOVE);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A last_ply of 0 means there is no line to take a move from; the word none then equals no
    // best move and counts as unsolved.
    const std::string played = game_search.pv[1].last_ply
                                   ? output_move(position, game_search.pv[1].moves[1], 0, wtm)
                                   : "none";
    const bool right = without_marks(played) == without_marks(m[2]);
    count++;
    solved += right;
    total += seconds;
    std::printf("  %-8s %7.2f s  %-8s %-8s %s\n", m[3].str().c_str(), seconds, m[2].str().c_str(),
                played.c_str(), right ? "solved" : "");
  }
  std::printf("depth %d: %d of %d solved in %.2f s\n", depth, solved, count, total);
  // The exit status is 0 however many were solved; only an unreadable file gives 1.
  return 0;
}
