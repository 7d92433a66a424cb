// vorlan-tune tune: loads positions with game results, fits the logistic's
// scale, linearises the modern evaluation in its weights, fits the weights
// by descent and writes them as tuned_params.inc.
#include "tuner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "core/fen.h"
#include "core/tables.h"
#include "eval/eval_params.h"
#include "eval/evaluate.h"
#include "options.h"
#include "platform/console.h"
#include "tune_files.h"

// Reads until the file ends or positions reaches max_positions. The limit is tested before
// std::getline and counts what positions already holds, so several files loaded into one vector
// share it: with a limit of 100 and 80 held, at most 20 more are taken. A FEN is set up in the
// global position and the compact record is copied out of it, so this must not run in two threads
// at once.
void load_positions(std::istream& in, std::vector<TuningPosition>& positions, int64_t max_positions,
                    LoadCounts& counts) {
  std::string line;
  std::vector<std::string> fields;
  while ((max_positions < 0 || int64_t(positions.size()) < max_positions) &&
         std::getline(in, line)) {
    // Lines of blanks, tabs or a lone carriage return count neither as good nor as bad.
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    TuningPosition p = {};
    int full_move = 1;
    // An optional keeps a refused FEN apart from a side to move of 0: the test below asks whether
    // a value came back, not whether it is nonzero.
    std::optional<int> wtm;
    // The order of the tests matters: fields is looked at once the line has split, and a FEN is
    // set up only from at least two fields.
    if (!split_data_line(line, fields, p.result) || fields.size() < 2 ||
        !(wtm = set_up_standard_fen(fields, &full_move))) {
      counts.bad++;
      continue;
    }
    std::memcpy(p.board, position.board, sizeof p.board);
    p.status = position.position_status[0];
    p.wtm = uint8_t(*wtm);
    p.full_move = uint16_t(full_move);
    positions.push_back(p);
    counts.good++;
  }
}

// The board and the status go in first, and derive_position then sets up the rest of pos, which
// still holds what the previous data position left there.
void rebuild_position(const TuningPosition& p, Position& pos) {
  std::memcpy(pos.board, p.board, sizeof p.board);
  pos.position_status[0] = p.status;
  derive_position(pos, pos.position_status[0]);
}

namespace {

// What one thread evaluates with: its own position, record and weights.
struct Evaluator {
  // Starts as a copy of the global position, which the worker threads only read here; each then
  // overwrites its own copy through rebuild_position.
  std::unique_ptr<Position> pos = std::make_unique<Position>(position);
  EvalParams params;
  Evaluation e;

  // e.params points into this same object, so a change to params shows in the next evaluate call.
  // It also means an Evaluator must stay where it was built: a copy would still point at the
  // weights of the first one.
  explicit Evaluator(const std::vector<int>& weights) {
    std::copy(weights.begin(), weights.end(), eval_param_values(params));
    e.modern = 1;
    e.params = &params;
  }
  // Evaluates whatever pos holds, so rebuild_position must have been called for p before; from p
  // itself come only the side to move and the move number.
  int evaluate(const TuningPosition& p) { return evaluate_for_tuning(*pos, e, p.wtm, p.full_move); }
};

}  // namespace

// Each worker builds one Evaluator for its whole range and writes only the entries of that range.
// evals has its full size beforehand, so no lock is needed and the result is in the order of
// positions.
std::vector<float> evaluate_positions(const std::vector<TuningPosition>& positions,
                                      const std::vector<int>& weights, int threads) {
  std::vector<float> evals(positions.size());
  run_in_parallel(int(positions.size()), threads, [&](int begin, int end, int) {
    Evaluator ev(weights);
    for (int i = begin; i < end; i++) {
      rebuild_position(positions[i], *ev.pos);
      evals[i] = float(ev.evaluate(positions[i]));
    }
  });
  return evals;
}

// Every position is evaluated once at weights and twice more for each weight not skipped, which
// makes this the costly step. The workers collect their terms in slices of their own, joined
// afterwards into one sparse model whose terms for position i lie between start[i] and start[i +
// 1].
LinearModel linearise(const std::vector<TuningPosition>& positions, const std::vector<int>& weights,
                      const std::vector<uint8_t>& skip, int delta, int threads) {
  const int n = int(positions.size());
  // No more threads than positions, but at least one even when there are none: 8 threads for 3
  // positions become 3.
  threads = std::max(1, std::min(threads, n));
  struct Slice {
    std::vector<float> base;
    std::vector<uint32_t> length;
    std::vector<SparseTerm> terms;
  };
  std::vector<Slice> slices(threads);
  run_in_parallel(n, threads, [&](int begin, int end, int t) {
    Evaluator ev(weights);
    // Points at the weights the Evaluator uses, so writing w[j] changes the next evaluation.
    int* w = eval_param_values(ev.params);
    Slice& slice = slices[t];
    for (int i = begin; i < end; i++) {
      const TuningPosition& p = positions[i];
      rebuild_position(p, *ev.pos);
      slice.base.push_back(float(ev.evaluate(p)));
      // Remembers where this position's terms begin; the growth since then is its length.
      const size_t before = slice.terms.size();
      for (int j = 0; j < EVAL_PARAM_COUNT; j++) {
        if (skip[j]) continue;
        w[j] = weights[j] + delta;
        const int up = ev.evaluate(p);
        w[j] = weights[j] - delta;
        const int down = ev.evaluate(p);
        // The weight must be back at its value before the next j, or the later differences would
        // be taken around another point.
        w[j] = weights[j];
        // A weight that makes no difference gets no term, which keeps the model sparse. With delta
        // 8, an up of 120 and a down of 88 give 32 / 16 = 2 units of evaluation per unit of
        // weight. The index is stored in 16 bits, so EVAL_PARAM_COUNT must not exceed 65536.
        if (up != down) slice.terms.push_back({uint16_t(j), float(up - down) / float(2 * delta)});
      }
      slice.length.push_back(uint32_t(slice.terms.size() - before));
    }
  });
  LinearModel m;
  m.at = weights;
  m.base.reserve(n);
  m.start.reserve(n + 1);
  m.results.reserve(n);
  size_t total = 0;
  for (const Slice& s : slices) total += s.terms.size();
  m.terms.reserve(total);
  // The slices are joined in thread order, which has to be the order of the positions, since base,
  // start and results are matched by index alone.
  for (Slice& s : slices) {
    m.base.insert(m.base.end(), s.base.begin(), s.base.end());
    // Turns lengths into running offsets: after an offset of 0, lengths 3, 0 and 2 give 3, 3 and
    // 5. back() needs start to hold its first offset already.
    for (uint32_t length : s.length) m.start.push_back(m.start.back() + length);
    m.terms.insert(m.terms.end(), s.terms.begin(), s.terms.end());
    // Releases the slice once it is copied, so that the joined model and all the slices are not
    // held together to the end.
    s = Slice();
  }
  for (const TuningPosition& p : positions) m.results.push_back(p.result);
  return m;
}

namespace {

// The defaults of the tune command. Several are repeated as text in kUsage, so a change here needs
// the same change there.
struct TuneOptions {
  std::vector<std::string> data;
  int64_t max_positions = -1;
  int threads = worker_threads();
  int iterations = 200;
  double rate = 2;
  int relinearise = 0;
  int report_every = 10;
  int delta = 8;
  double k = 0;  // 0: fitted
  std::vector<std::string> freeze;
  std::vector<std::string> mirror;
  // A single penalty of 0 means one descent without a pull to the prior.
  std::vector<double> l2 = {0};
  std::string prior;  // empty: the start weights
  int64_t holdout = 0;
  std::string out = "src/eval/tuned_params.inc";
};

const char kUsage[] =
    "usage: vorlan-tune tune -data FILE [-data FILE...] [options]\n"
    "  each data line is FEN;RESULT, RESULT White's 1.0, 0.5 or 0.0\n"
    "  -max N           use at most N positions\n"
    "  -threads N       threads (default: cores - 1)\n"
    "  -iterations N    descent iterations (default 200)\n"
    "  -rate R          Adam's step size, in weight units (default 2)\n"
    "  -relinearise M   linearise again every M iterations (default: never)\n"
    "  -report N        print the error every N iterations (default 10)\n"
    "  -delta D         the weight change of the linearisation (default 8)\n"
    "  -k K             the logistic's scale instead of fitting it\n"
    "  -freeze NAME,... members that keep their values\n"
    "  -mirror NAME,... square tables whose files a-h, b-g, c-f and d-e share one\n"
    "                   value a rank (started from the mean of the two)\n"
    "  -l2 L,...        ridge penalty L sum (w - prior)^2 (default 0); with several\n"
    "                   values and -holdout, the one best on the held-out positions\n"
    "  -prior FILE      the weight file the penalty pulls to (default: the start)\n"
    "  -holdout N       the last N positions are not fitted, only measured\n"
    "  -out FILE        the weight file (default src/eval/tuned_params.inc)\n";

// Names separated by commas, the empty ones left out, added to names.
CommandOption name_list_option(const char* name, std::vector<std::string>& names) {
  // The option holds a reference to names, which must outlive it. A repeated option adds to the
  // list, and "a,,b" gives a and b.
  return {name, [&names](const char* value) {
            std::istringstream list(value);
            std::string member;
            while (std::getline(list, member, ','))
              if (!member.empty()) names.push_back(member);
            return true;
          }};
}

// Penalties separated by commas, each 0 or more; they replace the default.
CommandOption penalty_list_option(const char* name, std::vector<double>& penalties) {
  return {name, [&penalties](const char* value) {
            // Cleared first, so a repeated option replaces the earlier list. An empty value yields
            // no item and is refused by the last line.
            penalties.clear();
            std::istringstream list(value);
            std::string item;
            while (std::getline(list, item, ',')) {
              double d = 0;
              if (!parse_real(item.c_str(), 0, HUGE_VAL, &d)) return false;
              penalties.push_back(d);
            }
            return !penalties.empty();
          }};
}

// False (the usage to print) on an unknown option or a bad value.
bool read_tune_options(int argc, char** argv, TuneOptions& o) {
  // Any positive number.
  const double positive = std::numeric_limits<double>::denorm_min();
  // The lower bound of -k is the smallest positive double, so 0 cannot be given and o.k == 0 later
  // means that the scale is to be fitted.
  if (!read_options(
          argc, argv,
          {text_list_option("-data", o.data), integer_option("-max", 1, INT64_MAX, o.max_positions),
           integer_option("-holdout", 0, INT64_MAX, o.holdout), text_option("-prior", o.prior),
           penalty_list_option("-l2", o.l2), integer_option("-threads", 1, 1000000, o.threads),
           integer_option("-iterations", 0, 1000000, o.iterations),
           integer_option("-relinearise", 0, 1000000, o.relinearise),
           integer_option("-report", 0, 1000000, o.report_every),
           integer_option("-delta", 1, 1000000, o.delta),
           real_option("-rate", positive, HUGE_VAL, o.rate),
           real_option("-k", positive, HUGE_VAL, o.k), name_list_option("-freeze", o.freeze),
           name_list_option("-mirror", o.mirror), text_option("-out", o.out)}))
    return false;
  // Several penalties are told apart by the held-out positions, from one
  // linearisation.
  if (o.l2.size() > 1 && (o.holdout == 0 || o.relinearise > 0)) return false;
  return !o.data.empty();
}

// The weights of a weight file, EVAL_PARAM_COUNT of them; false otherwise.
bool read_weight_file(const std::string& path, std::vector<int>& values) {
  std::ifstream in(path);
  if (!in) return false;
  std::stringstream whole;
  whole << in.rdbuf();
  std::vector<std::string> names;
  // The member names are read and dropped: the values are matched to weights by position, so the
  // file must follow the member order of EvalParams.
  return parse_weight_file(whole.str(), values, names) && int(values.size()) == EVAL_PARAM_COUNT;
}

// The steady clock does not jump when the system time is set.
double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::vector<int> rounded(const std::vector<double>& w) {
  std::vector<int> r(w.size());
  // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  for (size_t i = 0; i < w.size(); i++) r[i] = int(std::lround(w[i]));
  return r;
}

// Divides by the number of positions, so there must be at least one; tune_main has checked that.
// As an example of the rate, 2 s for 500,000 positions is printed as 4.0 s per million.
LinearModel timed_linearise(const std::vector<TuningPosition>& positions,
                            const std::vector<int>& weights, const std::vector<uint8_t>& skip,
                            const TuneOptions& o) {
  const auto start = std::chrono::steady_clock::now();
  LinearModel m = linearise(positions, weights, skip, o.delta, o.threads);
  const double seconds = seconds_since(start);
  std::printf(
      "linearised %d positions in %.2f s with %d threads (%.1f s per million), %.1f terms"
      " a position\n",
      model_size(m), seconds, o.threads, seconds * 1e6 / model_size(m),
      double(m.terms.size()) / model_size(m));
  std::fflush(stdout);
  return m;
}

bool write_text(const std::string& path, const std::string& text) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "w"), std::fclose);
  if (!file) return false;
  if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) return false;
  // Buffered text may fail to reach the disk only on closing, so the result of fclose counts too.
  // release() takes the file from the pointer first, or it would be closed a second time.
  return std::fclose(file.release()) == 0;
}

void print_largest_changes(const std::vector<int>& before, const std::vector<int>& after) {
  std::vector<int> changed;
  for (int i = 0; i < int(before.size()); i++)
    if (before[i] != after[i]) changed.push_back(i);
  // A stable sort leaves changes of equal size in the order of their index.
  std::stable_sort(changed.begin(), changed.end(), [&](int a, int b) {
    return std::abs(after[a] - before[a]) > std::abs(after[b] - before[b]);
  });
  std::printf("%d weights changed%s\n", int(changed.size()),
              changed.empty() ? "" : "; the largest changes:");
  for (int i = 0; i < int(changed.size()) && i < 20; i++)
    std::printf("  %-32s %6d -> %6d\n", weight_name(changed[i]).c_str(), before[changed[i]],
                after[changed[i]]);
}

// find_member, saying so when no weight has that name.
bool find_named_member(const std::string& name, int& first, int& count) {
  if (find_member(name, first, count)) return true;
  std::fprintf(stderr, "vorlan-tune: no weight is called %s\n", name.c_str());
  return false;
}

}  // namespace

// Checks options and member names before the slow work, then loads, linearises, fits k, descends
// once a penalty and writes the file. Returns 2 for a bad member name, 1 when data or a file
// fails, and 0 on success.
int tune_main(int argc, char** argv) {
  TuneOptions o;
  if (!read_tune_options(argc, argv, o)) return refuse_options(kUsage);
  std::vector<uint8_t> frozen(EVAL_PARAM_COUNT, 0);
  for (const std::string& member : o.freeze) {
    int first = 0, count = 0;
    if (!find_named_member(member, first, count)) return 2;
    std::fill(frozen.begin() + first, frozen.begin() + first + count, 1);
  }
  // Each square of a mirrored table is tied to the square of its rank on
  // the mirrored file.
  std::vector<int> tied(EVAL_PARAM_COUNT);
  // A weight tied to itself is free of any partner.
  for (int i = 0; i < EVAL_PARAM_COUNT; i++) tied[i] = i;
  for (const std::string& member : o.mirror) {
    int first = 0, count = 0;
    if (!find_named_member(member, first, count)) return 2;
    if (count != 64) {
      std::fprintf(stderr, "vorlan-tune: %s is not a table of 64 squares\n", member.c_str());
      return 2;
    }
    // Flipping the low three bits mirrors the file and keeps the rank: square 0 pairs with 7, and
    // 12 with 11. The tie runs both ways, which the averaging and freezing below rely on.
    for (int square = 0; square < 64; square++) tied[first + square] = first + (square ^ 7);
  }
  initialize_tables();
  verbosity = 0;  // the set-up and the evaluation's phase messages

  std::vector<TuningPosition> positions;
  LoadCounts counts;
  for (const std::string& path : o.data) {
    std::ifstream in(path);
    if (!in) {
      std::fprintf(stderr, "vorlan-tune: cannot read %s\n", path.c_str());
      return 1;
    }
    load_positions(in, positions, o.max_positions, counts);
  }
  std::printf("%lld positions loaded", (long long)positions.size());
  if (counts.bad) std::printf(", %lld lines skipped that do not parse", (long long)counts.bad);
  std::printf("\n");
  // Beyond this point the divisions by the number of positions are sound.
  if (positions.empty()) {
    std::fprintf(stderr, "vorlan-tune: no positions\n");
    return 1;
  }

  std::vector<TuningPosition> held;
  if (o.holdout > 0) {
    if (o.holdout >= int64_t(positions.size())) {
      std::fprintf(stderr, "vorlan-tune: -holdout %lld leaves no position to fit\n",
                   (long long)o.holdout);
      return 1;
    }
    // The tail is copied before it is cut off. -max has already been applied: 1000 positions
    // loaded with -holdout 200 leave the first 800 to fit.
    held.assign(positions.end() - o.holdout, positions.end());
    positions.resize(positions.size() - size_t(o.holdout));
    std::printf("the last %lld positions held out\n", (long long)held.size());
  }

  const int* modern = eval_param_values(modern_eval_params);
  const std::vector<int> start_weights(modern, modern + EVAL_PARAM_COUNT);
  // Without -prior the penalty pulls to the start weights as they are, before mirrored pairs are
  // averaged.
  std::vector<int> prior_weights = start_weights;
  if (!o.prior.empty() && !read_weight_file(o.prior, prior_weights)) {
    std::fprintf(stderr, "vorlan-tune: %s is not a weight file of %d weights\n", o.prior.c_str(),
                 EVAL_PARAM_COUNT);
    return 1;
  }
  // The descent starts from the start weights with each tied pair at its
  // mean, and the model is linearised there.
  std::vector<int> fit_start = start_weights;
  for (int i = 0; i < EVAL_PARAM_COUNT; i++)
    if (tied[i] != i && !frozen[i])
      fit_start[i] = int(std::lround((start_weights[i] + start_weights[tied[i]]) / 2.0));
  LinearModel m = timed_linearise(positions, fit_start, frozen, o);
  std::vector<uint8_t> used(EVAL_PARAM_COUNT, 0);
  for (const SparseTerm& t : m.terms) used[t.index] = 1;
  int unused = 0, free_count = 0;
  // Counted before the loop below freezes more, so it covers the choice of -freeze alone.
  const int64_t chosen = std::count(frozen.begin(), frozen.end(), 1);
  for (int i = 0; i < EVAL_PARAM_COUNT; i++) {
    // A weight without terms stays free while its mirrored partner has some, as the two must move
    // together. Later linearisations skip what is frozen here.
    if (!frozen[i] && !used[i] && !used[tied[i]]) frozen[i] = 1, unused++;
    if (!frozen[i]) free_count++;
  }
  std::printf("%lld weights frozen by -freeze, %d more as no position depends on them; %d to fit\n",
              (long long)chosen, unused, free_count);

  // k is settled once and kept for the whole run, so that errors before and after the descent can
  // be compared.
  const double k = o.k > 0 ? o.k : fit_scale(m.base, m.results, o.threads);
  // m.base already holds the evaluations at fit_start, so no position is evaluated again. With k =
  // 0.002, an evaluation of 500 predicts 1 / (1 + exp(-1)), about 0.73, which is compared with the
  // result.
  const double start_error = mean_squared_error(m.base, m.results, k, o.threads);
  std::printf("k = %.8f (1 / (1 + exp(-k v)), v in thousandths of a pawn): error %.6f\n", k,
              start_error);
  if (o.k == 0 && (k < 1.01e-6 || k > 0.099))
    std::printf(
        "k lies at an end of the range searched: the results hardly follow the evaluation\n");

  std::vector<float> held_results;
  for (const TuningPosition& p : held) held_results.push_back(p.result);
  // Uses the real evaluation with whole weights, not the linear model, so it also shows what
  // rounding and linearising cost.
  auto held_error = [&](const std::vector<int>& weights) {
    return mean_squared_error(evaluate_positions(held, weights, o.threads), held_results, k,
                              o.threads);
  };
  const double start_held = held.empty() ? 0 : held_error(start_weights);
  if (!held.empty()) std::printf("held-out error %.6f at the start\n", start_held);

  DescentSettings settings;
  settings.k = k;
  settings.rate = o.rate;
  settings.threads = o.threads;
  settings.report_every = o.report_every;
  settings.prior.assign(prior_weights.begin(), prior_weights.end());
  settings.tied = tied;
  // One descent a penalty, each from the start weights; the best on the
  // held-out positions is kept.
  std::vector<double> w, best_w;
  double best_l2 = 0, best_held = 0;
  double descent_seconds = 0;
  for (const double l2 : o.l2) {
    settings.l2 = l2;
    w.assign(fit_start.begin(), fit_start.end());
    // New for each penalty, so no descent inherits the step history of the one before, but kept
    // across the blocks of one descent.
    AdamState adam;
    int done = 0;
    if (o.l2.size() > 1) std::printf("l2 %g\n", l2);
    while (done < o.iterations) {
      int block = o.iterations - done;
      // With 200 iterations and -relinearise 75 the blocks are 75, 75 and 50.
      if (o.relinearise > 0) block = std::min(block, o.relinearise);
      settings.iterations = block;
      // Added to the iteration number that descend reports within a block, so the printed numbers
      // run on.
      const int offset = done;
      const auto start = std::chrono::steady_clock::now();
      descend(m, settings, frozen, w, adam, [&](int iteration, double error) {
        std::printf("iteration %5d  error %.6f\n", offset + iteration, error);
        std::fflush(stdout);
      });
      descent_seconds += seconds_since(start);
      done += block;
      if (done < o.iterations) {
        // The evaluation takes whole weights, so the model is renewed around the rounded ones,
        // while w keeps its fractions for the next block. Afterwards m.base holds real
        // evaluations, hence the true error. This never happens between penalties, since
        // read_tune_options refuses several penalties together with -relinearise; they share the
        // first model.
        m = timed_linearise(positions, rounded(w), frozen, o);
        std::printf("true error after %d iterations %.6f\n", done,
                    mean_squared_error(m.base, m.results, k, o.threads));
      }
    }
    const double e = held.empty() ? 0 : held_error(rounded(w));
    if (!held.empty()) std::printf("l2 %g: held-out error %.6f\n", l2, e);
    // The first descent is taken whatever its error, which also covers a run without held-out
    // positions. Later ones must be strictly better: of 0.0712, 0.0705 and 0.0705 the second is
    // kept.
    if (best_w.empty() || e < best_held) best_w = w, best_l2 = l2, best_held = e;
    std::fflush(stdout);
  }
  const int descents = int(o.l2.size());
  // Also keeps the division from a count of 0. With several penalties the total covers them all:
  // 200 iterations and 3 penalties are 600.
  if (o.iterations > 0)
    std::printf("%d iterations in %.2f s (%.3f s an iteration per million positions)\n",
                o.iterations * descents, descent_seconds,
                descent_seconds / (o.iterations * descents) * 1e6 / double(positions.size()));

  const std::vector<int> final_weights = rounded(best_w);
  const std::vector<double> final_as_double(final_weights.begin(), final_weights.end());
  // The three errors separate the losses: from the first to the second is the cost of rounding,
  // from the second to the third that of the linear model against the real evaluation.
  const double model_final = model_error(m, best_w, k, o.threads);
  const double model_rounded = model_error(m, final_as_double, k, o.threads);
  const double true_error = mean_squared_error(
      evaluate_positions(positions, final_weights, o.threads), m.results, k, o.threads);
  std::printf("error of the linear model %.6f, rounded %.6f; true error %.6f (from %.6f)\n",
              model_final, model_rounded, true_error, start_error);
  if (!held.empty())
    std::printf("l2 %g kept: held-out error %.6f (from %.6f)\n", best_l2, best_held, start_held);

  char summary[160];
  std::snprintf(summary, sizeof summary, "vorlan-tune from %lld positions: error %.6f, k = %.8f.",
                (long long)positions.size(), true_error, k);
  std::vector<std::string> header = {
      "The modern evaluation weights, in the order of EvalParams, written by", summary};
  if (chosen > 0)
    header.push_back(std::to_string(chosen) + " of " + std::to_string(EVAL_PARAM_COUNT) +
                     " weights held by -freeze.");
  if (!o.mirror.empty()) {
    std::string tables;
    for (const std::string& member : o.mirror) tables += (tables.empty() ? "" : ", ") + member;
    header.push_back("Files mirrored in " + tables + ".");
  }
  if (best_l2 > 0) {
    char ridge[160];
    // A long path is cut to fit the buffer, which shortens only this comment line of the file.
    std::snprintf(ridge, sizeof ridge, "Ridge penalty l2 = %g towards %s.", best_l2,
                  o.prior.empty() ? "the start weights" : o.prior.c_str());
    header.push_back(ridge);
  }
  if (!write_text(o.out, format_weight_file(header, final_weights))) {
    std::fprintf(stderr, "vorlan-tune: cannot write %s\n", o.out.c_str());
    return 1;
  }
  std::printf("weights written to %s\n", o.out.c_str());
  // Compared with the weights before the averaging of mirrored pairs, so a change made by -mirror
  // alone is listed too.
  print_largest_changes(start_weights, final_weights);
  return 0;
}
