// vorlan-tune label: searches each position of a data file with a node
// limit and writes it again with a label that mixes the game's result with
// the search's score. The game results of self-play at a few thousand
// nodes a move are noisy; a deeper search of the position itself is not,
// though it sees only as far as its own evaluation.
#include "label.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/fen.h"
#include "core/tables.h"
#include "eval/eval_state.h"
#include "options.h"
#include "platform/console.h"
#include "platform/file_handle.h"
#include "searcher.h"
#include "tuner.h"

namespace {

// Searches every position of the input with a node limit and writes it back with a label blended
// from its game result and the search score. label_main runs it in stages: it loads all positions,
// opens the output, builds one engine a thread, lets the workers search, then writes. The workers
// share the position list, two atomic counters and the score array, while each keeps an engine to
// itself. Writing waits until all have been joined, which is how the output keeps the input's
// order.
const char kUsage[] =
    "usage: vorlan-tune label -data FILE -o FILE [options]\n"
    "  -data FILE   positions as \"FEN;RESULT\" lines\n"
    "  -o FILE      writes them as \"FEN;LABEL\" lines, in the same order\n"
    "  -nodes N     nodes of each search (default 20000)\n"
    "  -lambda L    weight of the game's result in the label, 0 to 1 (default 0.5)\n"
    "  -k K         the logistic's scale for the search's score (default 0.0006)\n"
    "  -threads N   searches at once (default: the cores but one)\n"
    "  -max N       at most N positions (default all)\n"
    "Each search starts from fresh tables, so the labels do not depend on the\n"
    "thread count.\n";

// data and out have no default, and parse_options refuses the command while either is empty.
struct Options {
  std::string data, out;
  uint64_t nodes = 20000;
  double lambda = 0.5;
  double k = 0.0006;
  int threads = 1;
  int64_t max_positions = -1;
};

constexpr long long TABLE_BYTES = 2LL << 20;
constexpr long long PAWN_TABLE_BYTES = 256LL << 10;

// The thread default is filled in before the options are read, so that a -threads value overrides
// it.
bool parse_options(int argc, char** argv, Options& o) {
  o.threads = worker_threads();
  return read_options(argc, argv,
                      {text_option("-data", o.data), text_option("-o", o.out),
                       integer_option("-nodes", 1, 1000000000, o.nodes),
                       integer_option("-threads", 1, 1024, o.threads),
                       integer_option("-max", 1, INT64_MAX, o.max_positions),
                       real_option("-lambda", 0, 1, o.lambda), real_option("-k", 1e-7, 1, o.k)}) &&
         !o.data.empty() && !o.out.empty();
}

// Sets e's position up as p, its own first occurrence.
void set_up(Engine& e, const TuningPosition& p) {
  for (PositionStatus& s : e.worker.position.position_status) s = {};
  rebuild_position(p, e.worker.position);
  reset_repetition_lists(e.worker.position);
  // The key comes from the rebuilt position, so this has to follow both the rebuild and the
  // emptying of the lists.
  append_repetition_key(e.worker.position, p.wtm, e.worker.position.hash_key);
}

}  // namespace

// With result 1, score 1000, k 0.0006 and lambda 0.5, the logistic gives 1 / (1 + exp(-0.6)) =
// 0.6457 and the label is 0.5 + 0.3228 = 0.8228.
double mixed_label(double result, int white_score, double k, double lambda) {
  const double searched = 1.0 / (1.0 + std::exp(-k * white_score));
  return lambda * result + (1 - lambda) * searched;
}

int label_main(int argc, char** argv) {
  Options o;
  if (!parse_options(argc, argv, o)) return refuse_options(kUsage);
  initialize_tables();
  verbosity = 0;

  std::ifstream in(o.data);
  if (!in) {
    std::fprintf(stderr, "vorlan-tune label: cannot read %s\n", o.data.c_str());
    return 1;
  }
  std::vector<TuningPosition> positions;
  LoadCounts counts;
  load_positions(in, positions, o.max_positions, counts);
  // Lines that do not load are counted and reported, and the run goes on with the others.
  if (counts.bad)
    std::fprintf(stderr, "vorlan-tune label: %" PRId64 " lines of %s left out\n", counts.bad,
                 o.data.c_str());
  // Opened before the searches, so that an unwritable path ends the command before the long work
  // starts.
  FileHandle out = open_file(o.out.c_str(), "w");
  if (!out) {
    std::fprintf(stderr, "vorlan-tune label: cannot write %s\n", o.out.c_str());
    return 1;
  }

  const Evaluation evaluation_template = evaluation;
  // No more threads than positions, but at least one: 8 threads for 3 positions become 3, and an
  // empty file still gets 1.
  const int threads = int(std::min<int64_t>(o.threads, std::max<size_t>(positions.size(), 1)));
  std::vector<std::unique_ptr<Engine>> engines;
  for (int i = 0; i < threads; i++) {
    engines.push_back(make_engine(TABLE_BYTES, PAWN_TABLE_BYTES));
    if (!engines.back()) {
      std::fprintf(stderr, "vorlan-tune label: out of memory\n");
      return 1;
    }
  }
  std::fprintf(stderr,
               "vorlan-tune label: %zu positions, %d threads, %" PRIu64
               " nodes each, lambda %g, k %g\n",
               positions.size(), threads, o.nodes, o.lambda, o.k);

  // Sized before the threads start and never resized, so each worker can write its own element
  // without a lock.
  std::vector<int> scores(positions.size());
  std::atomic<int64_t> next{0}, done{0};
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; t++) {
    workers.emplace_back([&, t] {
      Engine& e = *engines[size_t(t)];
      for (;;) {
        // The atomic increment gives each index to exactly one worker; an index past the end tells
        // the worker to stop.
        const int64_t i = next.fetch_add(1);
        if (i >= int64_t(positions.size())) return;
        const TuningPosition& p = positions[size_t(i)];
        new_game(e, evaluation_template);
        set_up(e, p);
        const int value = search_move(e, p.wtm, p.full_move, o.nodes, 0);
        // The search's value is from the mover's side and the label needs White's, so 300 with
        // Black to move is stored as -300.
        scores[size_t(i)] = p.wtm ? value : -value;
        done.fetch_add(1);
      }
    });
  }
  // Progress every ten seconds from the main thread.
  auto last = start;
  for (;;) {
    // With no positions the loop ends at once.
    const int64_t n = done.load();
    if (n >= int64_t(positions.size())) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto now = std::chrono::steady_clock::now();
    if (now - last >= std::chrono::seconds(10)) {
      last = now;
      const double s = std::chrono::duration<double>(now - start).count();
      std::fprintf(stderr, "labelled %" PRId64 "/%zu  %.0f positions/s\n", n, positions.size(),
                   s > 0 ? double(n) / s : 0.0);
    }
  }
  // The threads refer to locals of this function and must be finished before scores is read;
  // destroying a thread that is still joinable would end the program.
  for (std::thread& w : workers) w.join();

  Position pos = position;
  for (size_t i = 0; i < positions.size(); i++) {
    const TuningPosition& p = positions[i];
    rebuild_position(p, pos);
    const double label = mixed_label(p.result, scores[i], o.k, o.lambda);
    std::fprintf(out.get(), "%s;%.4f\n", standard_fen(pos, p.wtm, p.full_move).c_str(), label);
  }
  // Buffered text may fail only when it is flushed, on a full disk for instance, so the flush is
  // tested here along with errors from earlier writes.
  if (std::fflush(out.get()) != 0 || std::ferror(out.get())) {
    std::fprintf(stderr, "vorlan-tune label: writing %s failed\n", o.out.c_str());
    return 1;
  }
  return 0;
}
