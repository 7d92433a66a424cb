// The float network's evaluation, gradient and Adam step, and its export.
#include "train_net.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The accumulators of both perspectives: b1 plus the W1 rows of the inputs.
void accumulate(const FloatNet& net, const NetInputs& in, float* us, float* them) {
  // us and them each need room for h floats, and in.side must hold inputs below NET_INPUTS.
  const int h = net.hidden;
  const float* w1 = net.weights.data();
  const float* b1 = w1 + net_b1(h);
  for (int j = 0; j < h; j++) us[j] = them[j] = b1[j];
  for (int k = 0; k < in.count; k++) {
    // W1 holds the h weights of one input side by side: at width 256, input 436 starts at 436 *
    // 256 = 111616. Both perspectives use the same W1 and b1.
    const float* row_us = w1 + size_t(in.side[0][k]) * h;
    const float* row_them = w1 + size_t(in.side[1][k]) * h;
    for (int j = 0; j < h; j++) us[j] += row_us[j];
    for (int j = 0; j < h; j++) them[j] += row_them[j];
  }
}

float clipped(float x) { return std::clamp(x, 0.0f, 1.0f); }

// out from the accumulators of both perspectives.
float output_of(const FloatNet& net, const float* us, const float* them) {
  const int h = net.hidden;
  const float* w2 = net.weights.data() + net_w2(h);
  float sum_us = 0, sum_them = 0;
  for (int j = 0; j < h; j++) {
    const float c = clipped(us[j]);
    // The activation is the square of the clipped value: 0.5 counts as 0.25, and 1.3 as 1.
    sum_us += c * c * w2[j];
  }
  for (int j = 0; j < h; j++) {
    const float c = clipped(them[j]);
    // The other side's accumulator has its own half of W2, which lets the net tell whose move it
    // is.
    sum_them += c * c * w2[h + j];
  }
  return sum_us + sum_them + net.weights[net_b2(h)];
}

double sigmoid(double x) { return 1 / (1 + std::exp(-x)); }

void put_u32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; i++) p[i] = uint8_t(v >> (8 * i));
}

}  // namespace

FloatNet initial_net(int hidden, uint64_t seed) {
  FloatNet net;
  net.hidden = hidden;
  net.weights.assign(net_size(hidden), 0.0f);
  uint64_t state = seed;
  auto uniform = [&state] {  // in [-1, 1)
    // The shift leaves 53 bits, which a double holds exactly; dividing by 2^52 gives 0 to just
    // under 2.
    return float(double(splitmix64(state) >> 11) / 4503599627370496.0 - 1.0);
  };
  // About 30 inputs are active: accumulators start within a few tenths of 0,
  // half of the neurons on.
  for (size_t i = 0; i < net_b1(hidden); i++) net.weights[i] = 0.1f * uniform();
  // Draws on from where W1 stopped, so swapping the two loops would change the net that a seed
  // gives. b1 and b2 stay at zero.
  for (size_t i = net_w2(hidden); i < net_b2(hidden); i++) net.weights[i] = 0.1f * uniform();
  return net;
}

float net_output(const FloatNet& net, const NetInputs& in) {
  // A fixed buffer on the stack, so net.hidden must not exceed nnue::MAX_HIDDEN.
  float acc[2 * nnue::MAX_HIDDEN];
  accumulate(net, in, acc, acc + net.hidden);
  return output_of(net, acc, acc + net.hidden);
}

float sample_target(const PositionSample& s, const LossSettings& loss) {
  // Maps -1, 0, 1 to 0, 0.5, 1. With lambda 0.5 and K 1750, a won game at score 1750 gives 0.5 * 1
  // + 0.5 * 0.731 = about 0.866.
  const double result01 = (s.result + 1) * 0.5;
  return float(loss.lambda * result01 + (1 - loss.lambda) * sigmoid(s.score / loss.sigmoid_scale));
}

double sample_loss(const FloatNet& net, const PositionSample& s, const LossSettings& loss) {
  const double p = sigmoid(net_output(net, s.inputs) * loss.eval_scale / loss.sigmoid_scale);
  const double d = p - sample_target(s, loss);
  return d * d;
}

double add_gradient(const FloatNet& net, const PositionSample& s, const LossSettings& loss,
                    float weight, std::vector<float>& grad, GradientScratch& scratch) {
  const int h = net.hidden;
  // Both arrays are overwritten in full below, so what the last position left needs no clearing,
  // and after the first call at a width the resize costs nothing.
  scratch.acc.resize(2 * size_t(h));
  scratch.delta.resize(2 * size_t(h));
  float* acc = scratch.acc.data();
  float* delta = scratch.delta.data();
  accumulate(net, s.inputs, acc, acc + h);
  // The factor between out and the sigmoid's argument, which the chain rule brings into g. At
  // slope 1, out 0 and target 1: p = 0.5, d = -0.5, so g = 2 * -0.5 * 0.25 = -0.25 before the
  // weight.
  const double slope = loss.eval_scale / loss.sigmoid_scale;
  const double p = sigmoid(output_of(net, acc, acc + h) * slope);
  const double d = p - sample_target(s, loss);
  // d loss / d out.
  const float g = float(2 * d * p * (1 - p) * slope) * weight;

  const float* w2 = net.weights.data() + net_w2(h);
  float* g_w2 = grad.data() + net_w2(h);
  grad[net_b2(h)] += g;
  // One loop serves both perspectives because acc and W2 are laid out alike, the side to move's
  // half first.
  for (int j = 0; j < 2 * h; j++) {
    const float x = acc[j];
    const float c = clipped(x);
    g_w2[j] += g * c * c;
    // The slope of c * c * w2 is 2 * c * w2 strictly between 0 and 1 and zero outside. A saturated
    // neuron thus still trains its W2 weight but passes nothing back to W1 and b1.
    delta[j] = x > 0 && x < 1 ? 2 * g * c * w2[j] : 0.0f;
  }
  float* g_b1 = grad.data() + net_b1(h);
  // b1 is shared by both perspectives, so its gradient is the sum of the two deltas.
  for (int j = 0; j < h; j++) g_b1[j] += delta[j] + delta[h + j];
  // An active input counts as 1, so its row's gradient is the delta itself, and the rows of
  // inactive inputs need no work.
  for (int k = 0; k < s.inputs.count; k++) {
    float* row_us = grad.data() + size_t(s.inputs.side[0][k]) * h;
    float* row_them = grad.data() + size_t(s.inputs.side[1][k]) * h;
    for (int j = 0; j < h; j++) row_us[j] += delta[j];
    for (int j = 0; j < h; j++) row_them[j] += delta[h + j];
  }
  // The loss is returned without weight, which scales the gradient alone.
  return d * d;
}

// Touches weights and moments inside [begin, end) and nothing else, so calls on separate ranges
// can share out one step if they get the same step number. adam.steps is not advanced here.
void adam_update(FloatNet& net, AdamMoments& adam, const float* grad, double lr, uint64_t step,
                 size_t begin, size_t end) {
  const float beta1 = 0.9f, beta2 = 0.999f;
  // The first moment's bias correction is folded into the rate. At step 1 it is 10 * lr, which
  // cancels the 0.1 in m, and the second correction of 1000 cancels the 0.001 in v, so a weight
  // moves by about lr. Step 0 would divide by zero.
  const float rate = float(lr / (1 - std::pow(double(beta1), double(step))));
  const float second_correction = float(1 / (1 - std::pow(double(beta2), double(step))));
  float* w = net.weights.data();
  float* m = adam.first.data();
  float* v = adam.second.data();
  auto step_range = [&](size_t low, size_t high, float bound) {
    // Cuts the caller's range to one layer; where they do not meet the loop does not run.
    for (size_t i = std::max(low, begin); i < std::min(high, end); i++) {
      m[i] = beta1 * m[i] + (1 - beta1) * grad[i];
      v[i] = beta2 * v[i] + (1 - beta2) * grad[i] * grad[i];
      const float moved = w[i] - rate * m[i] / (std::sqrt(v[i] * second_correction) + 1e-8f);
      w[i] = std::clamp(moved, -bound, bound);
    }
  };
  const int h = net.hidden;
  // b1 lies before net_w2, so it shares W1's bound.
  step_range(0, net_w2(h), NET_W1_BOUND);
  step_range(net_w2(h), net_b2(h), NET_W2_BOUND);
  step_range(net_b2(h), net_size(h), NET_B2_BOUND);
}

bool export_net_bytes(const FloatNet& net, int eval_scale, std::vector<uint8_t>& bytes,
                      std::string* why) {
  const int h = net.hidden;
  if (h < nnue::MIN_HIDDEN || h > nnue::MAX_HIDDEN || h % 16 != 0 ||
      net.weights.size() != net_size(h)) {
    *why = "the hidden width " + std::to_string(h) + " is not a multiple of 16 from 16 to 512";
    return false;
  }
  if (eval_scale <= 0) {
    *why = "the evaluation scale is not positive";
    return false;
  }
  // A 64-byte header, two bytes for each weight before b2 and four for b2. Header bytes not set
  // below stay zero.
  bytes.assign(64 + 2 * net_b2(h) + 4, 0);
  std::memcpy(bytes.data(), nnue::MAGIC, 8);
  put_u32(&bytes[8], nnue::VERSION);
  put_u32(&bytes[12], NET_INPUTS);
  put_u32(&bytes[16], uint32_t(h));
  put_u32(&bytes[20], NET_QA);
  put_u32(&bytes[24], NET_QB);
  put_u32(&bytes[28], uint32_t(eval_scale));
  uint8_t* out = bytes.data() + 64;
  for (size_t i = 0; i < net_b2(h); i++) {
    const bool first_layer = i < net_w2(h);
    // W1 and b1 are scaled by QA, W2 by QB.
    const long q = std::lround(double(net.weights[i]) * (first_layer ? NET_QA : NET_QB));
    const long bound = first_layer ? nnue::W1_LIMIT : nnue::W2_LIMIT;
    // The same limits that adam_update clamps to, here in integer units. A refusal leaves bytes
    // half filled.
    if (q < -bound || q > bound) {
      *why = "weight " + std::to_string(i) + " rounds to " + std::to_string(q) +
             ", beyond the bound " + std::to_string(bound);
      return false;
    }
    // Low byte first in two's complement: -2 becomes 254, 255.
    out[2 * i] = uint8_t(q & 255);
    out[2 * i + 1] = uint8_t((q >> 8) & 255);
  }
  const double b2 = std::round(double(net.weights[net_b2(h)]) * NET_QA * NET_QB);
  // Written as a negated comparison so that a NaN is refused as well.
  if (!(std::fabs(b2) <= 2147483647.0)) {
    *why = "the output bias does not fit 32 bits";
    return false;
  }
  put_u32(out + 2 * net_b2(h), uint32_t(int32_t(b2)));
  // Sums what follows the header, so it has to come after the last weight is written.
  put_u32(&bytes[32], nnue::fnv1a(bytes.data() + 64, bytes.size() - 64));
  return true;
}
