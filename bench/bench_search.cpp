// Speed of the search: nodes per second and the time to reach depths 8, 10
// and 12 on a fixed set of positions (the same set every run), each searched
// from empty tables.
//
// usage: bench_search [--depth N ...]   (default depths 8 10 12)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/position.h"
#include "core/tables.h"
#include "eval/eval_state.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "support/position_setup.h"

namespace {

const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2r2rk1/pp3ppp/2n1pn2/q2p4/3P4/P1N1PN2/1PQ2PPP/2R2RK1 b - - 0 15",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/5pk1/6p1/8/8/1P6/P4K2/8 w - - 0 1",
};

// The steady clock cannot be set back, so a correction of the system time never gives a negative
// or stretched interval.
double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> depths;
  std::string command;
  for (int i = 0; i < argc; i++) command += std::string(i ? " " : "") + argv[i];
  // Each --depth adds the one number that follows it, so several depths take several --depth
  // words; other words are passed over.
  for (int i = 1; i < argc; i++)
    if (std::strcmp(argv[i], "--depth") == 0 && i + 1 < argc)
      depths.push_back(std::atoi(argv[++i]));
  if (depths.empty()) depths = {8, 10, 12};
  initialize_tables();
  verbosity = 0;
  // Set high so that the depth, not the clock, decides when a search ends.
  time_control.search_time_limit = 1000000;
  std::printf("command: %s\n", command.c_str());
  for (int depth : depths) {
    double total_seconds = 0;
    uint64_t total_nodes = 0;
    std::printf("depth %d:\n", depth);
    for (const char* fen : kPositions) {
      const int wtm = test_position::setup_fen_at_ply_1(fen);
      // The evaluation's remembered results, the hash tables, the search memory and the last mate
      // score would otherwise carry over from the search before, and the times would depend on the
      // order of positions and depths.
      reset_evaluation_for_new_position(evaluation);
      clear_hash_tables(transposition_table);
      clear_search_memory(game_search);
      game_search.last_mate_score = 0;
      search_settings.search_depth = depth;
      // Started after the clearing, whose cost is thereby left out.
      const auto start = std::chrono::steady_clock::now();
      iterate(game_search, wtm, SEARCH_MOVE);
      const double seconds = seconds_since(start);
      total_seconds += seconds;
      // Taken straight after iterate, as the count of this search alone.
      total_nodes += game_search.nodes_searched;
      std::printf("  %8.2f s %12llu nodes %9.0f nps   %s\n", seconds,
                  static_cast<unsigned long long>(game_search.nodes_searched),
                  seconds > 0 ? game_search.nodes_searched / seconds : 0.0, fen);
    }
    // Total nodes over total time, so slow positions weigh more than in a mean of the rates
    // printed above; a total of zero seconds prints 0 instead of dividing by it.
    std::printf("  total %.2f s, %llu nodes, %.0f nodes per second\n", total_seconds,
                static_cast<unsigned long long>(total_nodes),
                total_seconds > 0 ? total_nodes / total_seconds : 0.0);
  }
  return 0;
}
