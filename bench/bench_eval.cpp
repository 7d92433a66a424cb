// Speed of the static evaluation: full evaluations (a window no lazy exit
// can meet) per second over a fixed set of positions, once with the pawn
// results of the previous call reused and once with the pawn structure
// evaluated afresh for every call.
//
// usage: bench_eval [--seconds S]   (default 2 seconds a measurement)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/position.h"
#include "core/tables.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"
#include "eval/pawn_hash.h"
#include "platform/console.h"
#include "support/position_setup.h"

namespace {

// The same positions every run: openings, middle games with castled and
// uncastled kings, endings with passed pawns and races.
const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "2r2rk1/pp3ppp/2n1pn2/q2p4/3P4/P1N1PN2/1PQ2PPP/2R2RK1 b - - 0 15",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/8/4k3/3pP3/3K4/8/8/8 w - - 0 1",
    "8/5pk1/6p1/8/8/1P6/P4K2/8 w - - 0 1",
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "8/8/8/8/8/2k5/8/KBN5 w - - 0 1",
};

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Evaluations per second of one position; cold clears the pawn table and
// the remembered pawn results before every call.
double rate(const char* fen, double budget, bool cold) {
  const int wtm = test_position::setup_fen(fen);
  position.position_status[1] = position.position_status[0];
  evaluation.root_wtm = wtm;
  pre_evaluate(position, evaluation, wtm);
  long calls = 0;
  volatile int sink = 0;
  const auto start = std::chrono::steady_clock::now();
  double elapsed = 0;
  do {
    for (int i = 0; i < 1000; i++) {
      if (cold && pawn_hash.table) {
        // The structure's own entry and the remembered results are dropped.
        pawn_hash.table[uint32_t(position.pawn_hash_key) & uint32_t(pawn_hash.entries - 1)] = {};
        evaluation.pawn_score_key = ~uint32_t(position.pawn_hash_key);
      }
      sink = sink + evaluate(position, evaluation, 1, wtm, -999999, 999999);
    }
    calls += 1000;
    elapsed = seconds_since(start);
  } while (elapsed < budget);
  return calls / elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  double budget = 2.0;
  std::string command;
  for (int i = 0; i < argc; i++) command += std::string(i ? " " : "") + argv[i];
  for (int i = 1; i < argc; i++)
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) budget = std::atof(argv[++i]);
  initialize_tables();
  verbosity = 3;  // no phase or table-clearing messages between the figures
  std::printf("command: %s\n", command.c_str());
  std::printf("evaluations per second (%zu positions, %.1f s each):\n",
              sizeof kPositions / sizeof kPositions[0], budget);
  double warm_total = 0, cold_total = 0;
  for (const char* fen : kPositions) {
    const double warm = rate(fen, budget / 2, false);
    const double cold = rate(fen, budget / 2, true);
    warm_total += warm;
    cold_total += cold;
    std::printf("  %9.0f warm  %9.0f cold   %s\n", warm, cold, fen);
  }
  const double n = sizeof kPositions / sizeof kPositions[0];
  std::printf("mean: %.0f warm, %.0f cold evaluations per second\n", warm_total / n,
              cold_total / n);
  return 0;
}
