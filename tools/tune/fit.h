// The arithmetic of the weight fit, free of the engine: the logistic that
// maps an evaluation to an expected result, the fit of its scale, and the
// descent on the linear model of the evaluation around a set of weights.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Calls work(begin, end, thread) on threads consecutive slices of
// [0, n), each on a thread of its own (the caller's for the first), and
// waits for them.
void run_in_parallel(int n, int threads, const std::function<void(int, int, int)>& work);

// Expected result for White of a White-relative evaluation v (thousandths of
// a pawn): 1 / (1 + exp(-k v)).
double expected_result(double k, double v);

// Mean of (result - expected_result(k, eval))^2 over the positions.
double mean_squared_error(const std::vector<float>& evals, const std::vector<float>& results,
                          double k, int threads = 1);

// The k in [lowest, highest] that minimises mean_squared_error: a scan of
// the range on a logarithmic grid, then a golden-section search around the
// best grid point.
double fit_scale(const std::vector<float>& evals, const std::vector<float>& results,
                 int threads = 1, double lowest = 1e-6, double highest = 1e-1);

// One nonzero coefficient of a position's row: d eval / d weight[index].
struct SparseTerm {
  uint16_t index;
  float coefficient;
};

// The evaluation of every position, linearised around the weights at:
// eval(p, w) ~ base[p] + sum over row p of coefficient * (w[index] - at[index]).
// Row p is terms[start[p] .. start[p + 1]).
struct LinearModel {
  std::vector<int> at;
  std::vector<float> base;
  std::vector<uint32_t> start = {0};
  std::vector<SparseTerm> terms;
  std::vector<float> results;
};

inline int model_size(const LinearModel& m) { return int(m.base.size()); }

// The model's evaluation of every position at weights w.
std::vector<float> model_evals(const LinearModel& m, const std::vector<double>& w, int threads = 1);

// Mean squared error of the model at weights w.
double model_error(const LinearModel& m, const std::vector<double>& w, double k, int threads = 1);

// Adam's state for the weights of a descent, kept across re-linearisations.
struct AdamState {
  std::vector<double> first, second;
  int steps = 0;
};

struct DescentSettings {
  double k = 0;
  double rate = 2;  // the largest step of a weight per iteration, roughly
  int iterations = 100;
  int threads = 1;
  int report_every = 0;  // 0: no reports
  // A ridge penalty l2 * sum of (w - prior)^2, added to the error descended
  // (reports leave it out), so that a weight few positions depend on stays
  // near its prior instead of following their noise. None when prior is
  // empty or l2 is 0.
  double l2 = 0;
  std::vector<double> prior;
  // Weights that move as one: tied[i] is the weight i moves with (i itself
  // for none). A tied pair takes the sum of their slopes, so a pair that
  // starts equal stays equal. Empty: no ties.
  std::vector<int> tied;
};

// Runs settings.iterations steps of Adam on the model's error from weights
// w (updated in place); weights whose frozen entry is nonzero stay, and a
// tied pair moves only when both its weights are free. Calls
// report(iteration, error) every report_every iterations when given, with
// the error at the weights that iteration started from.
void descend(const LinearModel& m, const DescentSettings& settings,
             const std::vector<uint8_t>& frozen, std::vector<double>& w, AdamState& adam,
             const std::function<void(int iteration, double error)>& report = {});
