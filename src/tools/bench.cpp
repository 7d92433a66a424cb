// The bench positions and their searches.
#include "tools/bench.h"

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "book/book_probe.h"
#include "book/position_learning.h"
#include "core/fen.h"
#include "core/position.h"
#include "core/text.h"
#include "egtb/epd_kit.h"
#include "egtb/probe.h"
#include "eval/draw_score.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"
#include "moves/notation.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/root_moves.h"
#include "search/search_state.h"
#include "search/threads.h"
#include "search/time_control.h"

namespace {

// Openings, middlegames, tactical positions and endgames.
const char* const kBenchPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkb1r/pppppppp/5n2/8/3P4/8/PPP1PPPP/RNBQKBNR w KQkq - 1 2",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "rnbqkb1r/ppp1pppp/5n2/3p4/2PP4/8/PP2PPPP/RNBQKBNR w KQkq - 1 3",
    "r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9",
    "r1bqk2r/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQK2R w KQkq - 0 7",
    "2rq1rk1/pb2bppp/1pn1pn2/2pp4/3P4/1PN1PN2/PB2BPPP/2RQ1RK1 w - - 0 11",
    "r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - - 0 10",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "5r1k/6pp/7N/8/8/1Q6/8/6K1 w - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "r3k2r/1b4bq/8/8/8/8/7B/R3K2R w KQkq - 0 1",
    "r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1",
    "1k6/1b6/8/8/7R/8/8/4K2R b K - 0 1",
    "2K2r2/4P3/8/8/8/8/8/3k4 w - - 0 1",
    "3k4/3p4/8/K1P4r/8/8/8/8 b - - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/8/4k3/8/2p5/8/B2P2K1/8 w - - 0 1",
    "8/p4pk1/6p1/3R4/8/6P1/r4PK1/8 w - - 0 1",
    "2r3k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/5p2/6p1/4k2p/7P/5PK1/6P1/8 w - - 0 1",
    "8/8/p1k5/1p6/1P6/P1K5/8/8 w - - 0 1",
    "8/5pk1/6p1/8/8/6P1/5PK1/8 w - - 0 1",
    "5k2/8/8/8/8/8/8/4KBN1 w - - 0 1",
    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
};

// Splits on any run of white space, giving the separate fields that set_up_standard_fen takes.
std::vector<std::string> fields_of(const char* fen) {
  std::istringstream in(fen);
  std::vector<std::string> fields;
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

// What the bench changes for its searches, given back afterwards.
struct SavedSettings {
  // The initialisers read the live settings, so creating the object is what takes the snapshot. A
  // setting that the bench starts to change needs a member here and a line in the restoring part
  // of run_bench.
  int depth = search_settings.search_depth;
  int time = time_control.search_time_limit;
  int shown = verbosity;
  int plain = evaluation.plain_draw_score;
  int draw = evaluation.default_draw_score;
  int threads = search_settings.threads;
  int computer = evaluation.computer_opponent;
  std::string tablebases = tb_path;
};

}  // namespace

uint64_t run_bench(int depth, int threads) {
  const SavedSettings saved;
  search_settings.search_depth = depth;
  set_search_threads(threads);
  time_control.search_time_limit = 8640000;  // a day: no clock ends a bench search
  // Neither the book nor learned positions nor tablebase files, which differ
  // from one directory to the next, may change the searches.
  register_book_probe(nullptr);
  register_learned_positions_loader(nullptr);
  close_tablebases();
  tb_path = "/nonexistent/vorlan-bench";

  uint64_t total = 0;
  // Microseconds of search: the clock's hundredths are too coarse for a rate.
  long long elapsed = 0;
  int number = 0;
  for (const char* fen : kBenchPositions) {
    number++;
    verbosity = 0;
    // The evaluation's working values, the last pawn result among them, and
    // a draw value of 0 without contempt.
    reset_evaluation();
    evaluation.plain_draw_score = 1;
    game_search.last_pv = {};  // its first move would be sorted first at the root
    int full_move = 1;
    const std::optional<int> side = set_up_standard_fen(fields_of(fen), &full_move);
    if (!side) {
      console_print(0, "bench position %d cannot be set up: %s\n", number, fen);
      continue;
    }
    const int wtm = *side;
    position.position_status[1] = position.position_status[0];
    move_number = full_move;
    game_search.opponent_last_move = 0;
    clear_hash_tables(transposition_table);
    const auto begin = std::chrono::steady_clock::now();
    const int value = iterate(game_search, wtm, SEARCH_MOVE);
    elapsed += std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - begin)
                   .count();
    total += game_search.nodes_searched;
    const Move best = game_search.pv[1].last_ply ? game_search.pv[1].moves[1] : 0;
    verbosity = saved.shown;
    console_print(0, "%2d %12llu nodes  %-7s %s\n", number,
                  static_cast<unsigned long long>(game_search.nodes_searched),
                  best ? output_move(position, best, 0, wtm) : "-", score_text(value));
  }
  const unsigned long long rate =
      elapsed > 0 ? static_cast<unsigned long long>(double(total) * 1e6 / double(elapsed)) : total;
  console_print(0, "bench: %llu nodes, %llu nodes/s\n", static_cast<unsigned long long>(total),
                rate);
  // The last line in the form distributed test clients read.
  console_print(0, "%llu nodes %llu nps\n", static_cast<unsigned long long>(total), rate);

  search_settings.search_depth = saved.depth;
  time_control.search_time_limit = saved.time;
  verbosity = saved.shown;
  evaluation.plain_draw_score = saved.plain;
  evaluation.default_draw_score = saved.draw;
  search_settings.threads = saved.threads;
  // The bench evaluated for a human opponent (the evaluation's reset).
  set_computer_opponent(evaluation, saved.computer);
  tb_path = saved.tablebases;
  close_tablebases();
  register_book_probe(probe_book);
  register_learned_positions_loader(load_learned_positions);
  return total;
}
