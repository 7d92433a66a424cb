// Speed of the weight fit of vorlan-tune: the linearisation (2 evaluations
// a weight a position) over the openings of data/openings.fen, and one
// descent iteration over a synthetic sparse model of a million positions,
// each on one thread and on several.
//
// usage: bench_tune [--threads N] [--terms T]   (default: cores - 1; 60 terms a position)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "core/tables.h"
#include "eval/eval_params.h"
#include "fit.h"
#include "platform/console.h"
#include "support/test_random.h"
#include "tuner.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Scales the time to a million positions: 2 s for 500 positions gives 4000. The list must not be
// empty, which main makes sure of.
double linearise_seconds_per_million(const std::vector<TuningPosition>& positions, int threads) {
  const int* modern = eval_param_values(modern_eval_params);
  const std::vector<int> weights(modern, modern + EVAL_PARAM_COUNT);
  const std::vector<uint8_t> skip(EVAL_PARAM_COUNT, 0);
  const auto start = std::chrono::steady_clock::now();
  linearise(positions, weights, skip, 8, threads);
  return seconds_since(start) * 1e6 / double(positions.size());
}

// Every call copies its starting weights from m.at and begins with a new AdamState, so the runs on
// one and on several threads start alike. The time of the 5 iterations is averaged.
double iteration_seconds(const LinearModel& m, int threads) {
  DescentSettings settings;
  settings.k = 0.0004;
  settings.iterations = 5;
  settings.threads = threads;
  std::vector<double> w(m.at.begin(), m.at.end());
  const std::vector<uint8_t> frozen(EVAL_PARAM_COUNT, 0);
  AdamState adam;
  const auto start = std::chrono::steady_clock::now();
  descend(m, settings, frozen, w, adam);
  return seconds_since(start) / settings.iterations;
}

}  // namespace

int main(int argc, char** argv) {
  // hardware_concurrency may return 0 when the number is unknown; the maximum turns the resulting
  // -1 into 1.
  int threads = std::max(1, int(std::thread::hardware_concurrency()) - 1);
  int terms = 60;
  // Options are read in pairs, so an unknown one is skipped with its value; a value that is no
  // number counts as 1.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--threads")) threads = std::max(1, std::atoi(argv[i + 1]));
    if (!std::strcmp(argv[i], "--terms")) terms = std::max(1, std::atoi(argv[i + 1]));
  }
  initialize_tables();
  verbosity = 0;

  std::ifstream in(std::string(VORLAN_SOURCE_DIR) + "/data/openings.fen");
  // Each opening is given the result 0.5 before load_positions reads it.
  std::stringstream lines;
  std::string line;
  while (std::getline(in, line)) lines << line << ";0.5\n";
  std::vector<TuningPosition> openings;
  LoadCounts counts;
  load_positions(lines, openings, -1, counts);
  // A file that cannot be opened yields no lines and ends here as well.
  if (openings.empty()) {
    std::fprintf(stderr, "bench_tune: no positions in data/openings.fen\n");
    return 1;
  }
  std::vector<TuningPosition> many;
  // Twenty copies give the threads more work to share; the result is per position, so the copies
  // do not change its scale.
  for (int copy = 0; copy < 20; copy++) many.insert(many.end(), openings.begin(), openings.end());
  std::printf("linearisation, %d weights, s per million positions: %.1f (1 thread), %.1f (%d)\n",
              EVAL_PARAM_COUNT, linearise_seconds_per_million(openings, 1),
              linearise_seconds_per_million(many, threads), threads);

  constexpr int kPositions = 1000000;
  // A fixed seed: the same number of terms gives the same model in every run.
  TestRandom r(0x7e57);
  LinearModel m;
  m.at.assign(EVAL_PARAM_COUNT, 0);
  for (int p = 0; p < kPositions; p++) {
    for (int t = 0; t < terms; t++)
      m.terms.push_back({uint16_t(r.next() % EVAL_PARAM_COUNT), float(int(r.next() % 7) - 3)});
    // Marks where the terms of position p end: with 60 terms 60, 120, 180 and so on.
    m.start.push_back(uint32_t(m.terms.size()));
    m.base.push_back(float(int(r.next() % 2001) - 1000));
    m.results.push_back(float(r.next() % 3) / 2);
  }
  std::printf(
      "descent, one iteration over %d positions of %d terms: %.3f s (1 thread), %.3f s (%d)\n",
      kPositions, terms, iteration_seconds(m, 1), iteration_seconds(m, threads), threads);
  std::printf("command: bench_tune --threads %d --terms %d\n", threads, terms);
  return 0;
}
