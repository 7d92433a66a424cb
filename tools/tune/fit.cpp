// The logistic, the fit of its scale and the Adam descent on the linear
// model of the evaluation.
#include "fit.h"

#include <algorithm>
#include <cmath>
#include <thread>

// Fits evaluation weights to game results: a logistic turns an evaluation into an expected result,
// fit_scale finds its steepness k, and descend moves the weights to lower the mean squared error.
// All sums over positions go through run_in_parallel, which cuts [0, n) into adjoining ranges,
// runs the first on the calling thread and returns when all are done. For n = 10 and 3 threads the
// ranges are 0-3, 3-6 and 6-10, ends excluded. It uses at most n threads but at least one, so work
// is called even for n = 0, with an empty range.
void run_in_parallel(int n, int threads, const std::function<void(int, int, int)>& work) {
  threads = std::max(1, std::min(threads, n));
  std::vector<std::thread> helpers;
  for (int t = 1; t < threads; t++)
    helpers.emplace_back(work, int(int64_t(n) * t / threads), int(int64_t(n) * (t + 1) / threads),
                         t);
  work(0, int(int64_t(n) / threads), 0);
  for (std::thread& helper : helpers) helper.join();
}

// Gives 0.5 at v = 0 and about 0.73 at k * v = 1; for positive k it rises with v.
double expected_result(double k, double v) { return 1.0 / (1.0 + std::exp(-k * v)); }

namespace {

// Sums f(i) over [0, n) on threads threads.
template <typename F>
double parallel_sum(int n, int threads, F f) {
  // The same clamp as in run_in_parallel, so sums has a slot for each thread number t.
  threads = std::max(1, std::min(threads, n));
  std::vector<double> sums(threads, 0.0);
  run_in_parallel(n, threads, [&](int begin, int end, int t) {
    // Summed in a local variable and stored once, so the threads do not keep writing to
    // neighbouring slots of one cache line.
    double sum = 0;
    for (int i = begin; i < end; i++) sum += f(i);
    sums[t] = sum;
  });
  double total = 0;
  for (double s : sums) total += s;
  return total;
}

}  // namespace

double mean_squared_error(const std::vector<float>& evals, const std::vector<float>& results,
                          double k, int threads) {
  const int n = int(evals.size());
  if (n == 0) return 0;
  return parallel_sum(n, threads,
                      [&](int i) {
                        const double d = results[i] - expected_result(k, evals[i]);
                        return d * d;
                      }) /
         n;
}

// Returns the k between lowest and highest with the least error. The search runs over log k, so
// equal steps are equal ratios; lowest must be above 0. A grid of 61 points finds the right valley
// first, because golden sections alone could settle in a wrong one.
double fit_scale(const std::vector<float>& evals, const std::vector<float>& results, int threads,
                 double lowest, double highest) {
  auto error = [&](double log_k) {
    return mean_squared_error(evals, results, std::exp(log_k), threads);
  };
  const double a = std::log(lowest), b = std::log(highest);
  constexpr int kGrid = 60;
  int best = 0;
  double best_error = error(a);
  for (int g = 1; g <= kGrid; g++) {
    const double e = error(a + (b - a) * g / kGrid);
    if (e < best_error) best_error = e, best = g;
  }
  // The error is unimodal near its minimum: narrow the bracket of the best
  // grid point by golden sections.
  double lo = a + (b - a) * std::max(0, best - 1) / kGrid;
  double hi = a + (b - a) * std::min(kGrid, best + 1) / kGrid;
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  double x1 = hi - ratio * (hi - lo), x2 = lo + ratio * (hi - lo);
  double e1 = error(x1), e2 = error(x2);
  for (int step = 0; step < 60; step++) {
    if (e1 < e2) {
      // The ratio r satisfies r * r = 1 - r, so the inner point that survives already lies where
      // the shorter bracket needs it, and each step costs one new error. From 0 to 1 the points
      // are 0.382 and 0.618; cut to 0.618, the old 0.382 is the new x2.
      hi = x2, x2 = x1, e2 = e1;
      x1 = hi - ratio * (hi - lo), e1 = error(x1);
    } else {
      lo = x1, x1 = x2, e1 = e2;
      x2 = lo + ratio * (hi - lo), e2 = error(x2);
    }
  }
  return std::exp((lo + hi) / 2);
}

namespace {

// w - m.at, the offsets the model's rows multiply.
std::vector<double> offsets(const LinearModel& m, const std::vector<double>& w) {
  std::vector<double> d(w.size());
  for (size_t i = 0; i < w.size(); i++) d[i] = w[i] - m.at[i];
  return d;
}

// Position p owns the terms from start[p] up to start[p + 1]. With all offsets 0 the result is
// base[p]; a base of 30 and one coefficient 2 at offset 1.5 give 33.
inline double row_eval(const LinearModel& m, const std::vector<double>& d, int p) {
  double v = m.base[p];
  for (uint32_t t = m.start[p]; t < m.start[p + 1]; t++)
    v += m.terms[t].coefficient * d[m.terms[t].index];
  return v;
}

}  // namespace

std::vector<float> model_evals(const LinearModel& m, const std::vector<double>& w, int threads) {
  const std::vector<double> d = offsets(m, w);
  std::vector<float> evals(m.base.size());
  run_in_parallel(model_size(m), threads, [&](int begin, int end, int) {
    for (int p = begin; p < end; p++) evals[p] = float(row_eval(m, d, p));
  });
  return evals;
}

double model_error(const LinearModel& m, const std::vector<double>& w, double k, int threads) {
  const int n = model_size(m);
  if (n == 0) return 0;
  const std::vector<double> d = offsets(m, w);
  return parallel_sum(n, threads,
                      [&](int p) {
                        const double e = m.results[p] - expected_result(k, row_eval(m, d, p));
                        return e * e;
                      }) /
         n;
}

// Runs Adam over all positions in each iteration and changes w in place. The moments and the step
// count live in adam, so a later call with the same state continues the descent.
void descend(const LinearModel& m, const DescentSettings& settings,
             const std::vector<uint8_t>& frozen, std::vector<double>& w, AdamState& adam,
             const std::function<void(int, double)>& report) {
  const int n = model_size(m), count = int(w.size());
  if (n == 0) return;
  // Clamped as run_in_parallel does it, so each gradient buffer is refilled in every iteration and
  // none adds stale values to the sum.
  const int threads = std::max(1, std::min(settings.threads, n));
  adam.first.resize(count, 0.0);
  adam.second.resize(count, 0.0);
  constexpr double kBeta1 = 0.9, kBeta2 = 0.999, kEpsilon = 1e-12;
  const double k = settings.k;
  std::vector<std::vector<double>> gradients(threads, std::vector<double>(count));
  std::vector<double> slope(count);
  for (int iteration = 1; iteration <= settings.iterations; iteration++) {
    const std::vector<double> d = offsets(m, w);
    std::vector<double> errors(threads, 0.0);
    run_in_parallel(n, threads, [&](int begin, int end, int t) {
      std::vector<double>& g = gradients[t];
      std::fill(g.begin(), g.end(), 0.0);
      double error = 0;
      for (int p = begin; p < end; p++) {
        const double s = expected_result(k, row_eval(m, d, p));
        const double e = m.results[p] - s;
        error += e * e;
        // d(e^2)/dv = -2 e s (1 - s) k.
        const double dv = -2 * e * s * (1 - s) * k;
        for (uint32_t i = m.start[p]; i < m.start[p + 1]; i++)
          g[m.terms[i].index] += dv * m.terms[i].coefficient;
      }
      errors[t] = error;
    });
    adam.steps++;
    const double correction1 = 1 - std::pow(kBeta1, adam.steps);
    const double correction2 = 1 - std::pow(kBeta2, adam.steps);
    for (int i = 0; i < count; i++) {
      double g = 0;
      for (int t = 0; t < threads; t++) g += gradients[t][i];
      g /= n;
      // The derivative of l2 * (w - prior)^2, which pulls a weight back towards its prior. The
      // reported error leaves this penalty out.
      if (settings.l2 > 0 && !settings.prior.empty())
        g += 2 * settings.l2 * (w[i] - settings.prior[i]);
      slope[i] = g;
    }
    for (int i = 0; i < count; i++) {
      // A weight tied to itself is free. Tied partners both use the sum of their slopes, and slope
      // is complete before any weight moves, so both see the same gradient. Freezing one holds
      // both.
      const int j = settings.tied.empty() ? i : settings.tied[i];
      if (frozen[i] || frozen[j]) continue;
      const double g = j == i ? slope[i] : slope[i] + slope[j];
      adam.first[i] = kBeta1 * adam.first[i] + (1 - kBeta1) * g;
      adam.second[i] = kBeta2 * adam.second[i] + (1 - kBeta2) * g * g;
      // The corrections undo the start from zero moments. At step 1 they turn 0.1 * g back into g
      // and 0.001 * g * g into g * g, so the weight moves by about the full rate, whatever the
      // size of g.
      const double step =
          (adam.first[i] / correction1) / (std::sqrt(adam.second[i] / correction2) + kEpsilon);
      w[i] -= settings.rate * step;
    }
    if (report && settings.report_every > 0 && iteration % settings.report_every == 0) {
      double error = 0;
      for (double e : errors) error += e;
      report(iteration, error / n);  // the error before this iteration's step
    }
  }
}
