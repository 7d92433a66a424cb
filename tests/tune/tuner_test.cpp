// The tuner's pure parts against values worked out independently: the scale
// fit on labels from a known logistic, the descent on a linear problem with
// known weights, the weight file's text, and the data lines.
#include "tuner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "eval/eval_params.h"
#include "fit.h"
#include "support/clean_state.h"
#include "support/test_random.h"
#include "tune_files.h"

namespace {

// Written out here rather than taken from fit.h, so labels built with it check the code under test
// against a separate formula.
double logistic(double k, double v) { return 1.0 / (1.0 + std::exp(-k * v)); }

// Uniform in [0, 1).
double uniform(TestRandom& r) { return double(r.next() >> 11) / 9007199254740992.0; }

}  // namespace

TEST(Fit, ExpectedResultAndErrorByHand) {
  // At 1000 the exponential is exp(-ln 3) = 1/3, which gives 1 / (1 + 1/3) = 0.75, and the
  // symmetric -1000 gives 0.25.
  const double k = std::log(3.0) / 1000;  // one pawn up: 3 to 1
  EXPECT_DOUBLE_EQ(expected_result(k, 0), 0.5);
  EXPECT_NEAR(expected_result(k, 1000), 0.75, 1e-12);
  EXPECT_NEAR(expected_result(k, -1000), 0.25, 1e-12);
  // (1 - 0.5)^2 and (0 - 0.75)^2.
  EXPECT_NEAR(mean_squared_error({0, 1000}, {1, 0}, k), (0.25 + 0.5625) / 2, 1e-12);
}

TEST(Fit, ScaleOfAKnownLogistic) {
  struct Case {
    double k;
    bool drawn_results;  // 0/1 results drawn with the logistic's odds
    double tolerance;    // relative
  };
  // Undrawn labels are the probabilities themselves, so the fit has to land within 1%. Drawn
  // labels are only 0 or 1 and carry sampling noise, which is why those rows allow 8%.
  const Case cases[] = {
      {0.0004, false, 0.01}, {0.002, false, 0.01}, {0.00005, false, 0.01},
      {0.0004, true, 0.08},  {0.0015, true, 0.08},
  };
  for (const Case& c : cases) {
    // A seed derived from k keeps a failure reproducible. The two 0.0004 cases share a seed, but
    // the drawn one takes a second number per position, so their evals differ after the first.
    TestRandom r(0x5eed + uint64_t(c.k * 1e7));
    std::vector<float> evals, results;
    for (int i = 0; i < 40000; i++) {
      const double v = std::round(-4000 + 8000 * uniform(r));
      const double p = logistic(c.k, v);
      evals.push_back(float(v));
      // A uniform number falls below p with probability p, so the mean of the drawn results at one
      // eval approaches the logistic there.
      results.push_back(c.drawn_results ? (uniform(r) < p ? 1.0f : 0.0f) : float(p));
    }
    const double k = fit_scale(evals, results, 3);
    // The bound is relative to the true scale: for 0.0004 with tolerance 0.08 the fit may be off
    // by 0.000032.
    EXPECT_NEAR(k, c.k, c.k * c.tolerance) << "k " << c.k << " drawn " << c.drawn_results;
  }
}

TEST(Fit, ModelEvaluatesItsRowsAroundItsPoint) {
  LinearModel m;
  m.at = {10, 20, 30};
  // Row 0: 100 + 2 (w0 - 10); row 1: -50 + 0.5 (w1 - 20) - 1 (w2 - 30); row 2: 7.
  m.base = {100, -50, 7};
  // Each term is a weight index and its coefficient; the terms of all rows lie in one list, one
  // row after the other.
  m.terms = {{0, 2.0f}, {1, 0.5f}, {2, -1.0f}};
  // Row r owns the terms from start[r] up to start[r + 1], so there is one entry more than rows.
  // The equal last pair, 3 and 3, gives row 2 no terms, and its eval stays at the base for any
  // weights.
  m.start = {0, 1, 3, 3};
  m.results = {1, 0, 0.5};
  // The weights differ from the point by 3, 4 and -5: row 0 is 100 + 2 * 3 = 106, and row 1 is -50
  // + 0.5 * 4 + 5 = -43.
  const std::vector<float> evals = model_evals(m, {13, 24, 25}, 2);
  ASSERT_EQ(evals.size(), 3u);
  EXPECT_FLOAT_EQ(evals[0], 106);
  EXPECT_FLOAT_EQ(evals[1], -43);
  EXPECT_FLOAT_EQ(evals[2], 7);
}

TEST(Fit, DescentRecoversTheWeightsOfALinearProblem) {
  // Five weights: 0-3 free, 4 frozen (the labels use its start value), and
  // a sixth no position depends on.
  const std::vector<int> at = {100, 0, -50, 500, 77, 40};
  // The last two entries equal their start values, because neither weight can be learned here: one
  // is frozen and the other appears in no term.
  const std::vector<double> truth = {300, -120, 50, 900, 77, 40};
  const double k = 0.0008;
  TestRandom r(0xdeca1);
  LinearModel m;
  m.at = at;
  for (int p = 0; p < 3000; p++) {
    double base = 0, value = 0;
    for (int i = 0; i < 5; i++) {
      const int c = int(r.next() % 7) - 3;  // -3..3, zero one time in seven
      if (c == 0) continue;
      m.terms.push_back({uint16_t(i), float(c)});
      // The base is the eval at the start weights, while the label comes from the true ones, so
      // the descent has to close exactly the gap between the two.
      base += c * at[i];
      value += c * truth[i];
    }
    // Only the end of each row is pushed, after its terms. The beginning of row 0 is the leading 0
    // that the hand-built model above spells out, so a fresh LinearModel has to hold it already.
    m.start.push_back(uint32_t(m.terms.size()));
    m.base.push_back(float(base));
    m.results.push_back(float(logistic(k, value)));
  }
  const std::vector<uint8_t> frozen = {0, 0, 0, 0, 1, 0};
  // The descent works on doubles and updates w in place, starting from the integer point the model
  // was built around.
  std::vector<double> w(at.begin(), at.end());
  DescentSettings settings;
  settings.k = k;
  settings.rate = 4;
  settings.iterations = 1500;
  settings.threads = 3;
  // 1500 iterations with a report every 500 give the three reports asserted below.
  settings.report_every = 500;
  AdamState adam;
  std::vector<double> reported;
  descend(m, settings, frozen, w, adam, [&](int, double e) { reported.push_back(e); });
  // The tolerance is absolute and small beside the distance covered: weight 3 has to travel 400
  // and weight 0 200.
  for (int i = 0; i < 6; i++) EXPECT_NEAR(w[i], truth[i], 2.0) << "weight " << i;
  // Compared exactly, since a frozen weight must not move at all; the same goes for weight 5,
  // which has no gradient.
  EXPECT_EQ(w[4], 77);
  EXPECT_EQ(w[5], 40);
  ASSERT_EQ(reported.size(), 3u);
  // Only the first and last reports are compared, so a small rise in between would not fail the
  // test.
  EXPECT_GT(reported[0], reported[2]);
  // The labels come from a linear eval without noise, so the error can fall almost to zero.
  EXPECT_LT(model_error(m, w, k), 1e-6);
}

// One weight, one coefficient a position: the penalised optimum is where
// the error's slope and the penalty's cancel, found here by bisection.
TEST(Fit, RidgePenaltyStopsWhereTheSlopesCancel) {
  const double k = 0.001, truth = 400, prior = 0;
  LinearModel m;
  m.at = {0};
  for (int p = 0; p < 200; p++) {
    const double base = -1000 + 10 * p;
    m.base.push_back(float(base));
    m.terms.push_back({0, 1.0f});
    m.start.push_back(uint32_t(m.terms.size()));
    m.results.push_back(float(logistic(k, base + truth)));
  }
  auto slope = [&](double w, double l2) {
    double g = 0;
    for (int p = 0; p < 200; p++) {
      const double s = logistic(k, m.base[p] + w);
      g += -2 * (m.results[p] - s) * s * (1 - s) * k;
    }
    return g / 200 + 2 * l2 * (w - prior);
  };
  auto optimum = [&](double l2) {
    double low = prior, high = truth;  // slope < 0 at the prior, >= 0 at the truth
    for (int i = 0; i < 100; i++) (slope((low + high) / 2, l2) < 0 ? low : high) = (low + high) / 2;
    return (low + high) / 2;
  };
  struct Case {
    double l2;
    double near;  // where the weight should end
  };
  const Case cases[] = {{0, truth}, {1e-7, optimum(1e-7)}, {1e-6, optimum(1e-6)}, {1e-2, prior}};
  // The middle cases stop well away from both ends.
  ASSERT_GT(cases[1].near, 50);
  ASSERT_LT(cases[1].near, 350);
  ASSERT_LT(cases[2].near, cases[1].near - 20);
  for (const Case& c : cases) {
    DescentSettings settings;
    settings.k = k;
    settings.rate = 1;
    settings.iterations = 3000;
    settings.l2 = c.l2;
    settings.prior = {prior};
    std::vector<double> w = {0};
    AdamState adam;
    descend(m, settings, {0}, w, adam);
    EXPECT_NEAR(w[0], c.near, 2.0) << "l2 " << c.l2;
  }
}

// Two weights tied, each the only weight of a third of the positions, with
// different true values: they end equal, where the slopes of their two
// thirds cancel (found by bisection); a third weight, free, reaches its own
// value.
TEST(Fit, TiedWeightsMoveAsOne) {
  const double k = 0.001;
  const double truth[3] = {300, 100, 50};
  LinearModel m;
  m.at = {0, 0, 0};
  for (int p = 0; p < 300; p++) {
    const int weight = p % 3;
    const double base = -1000 + 7 * p;
    m.base.push_back(float(base));
    m.terms.push_back({uint16_t(weight), 1.0f});
    m.start.push_back(uint32_t(m.terms.size()));
    m.results.push_back(float(logistic(k, base + truth[weight])));
  }
  auto slope = [&](double u) {  // d error / d u with weights 0 and 1 at u
    double g = 0;
    for (int p = 0; p < 300; p++) {
      if (p % 3 == 2) continue;
      const double s = logistic(k, m.base[p] + u);
      g += -2 * (m.results[p] - s) * s * (1 - s) * k;
    }
    return g;
  };
  double low = truth[1], high = truth[0];
  for (int i = 0; i < 100; i++) (slope((low + high) / 2) < 0 ? low : high) = (low + high) / 2;
  const double shared = (low + high) / 2;
  ASSERT_GT(shared, 150);
  ASSERT_LT(shared, 250);

  DescentSettings settings;
  settings.k = k;
  settings.rate = 1;
  settings.iterations = 3000;
  settings.threads = 2;
  settings.tied = {1, 0, 2};
  std::vector<double> w = {0, 0, 0};
  AdamState adam;
  descend(m, settings, {0, 0, 0}, w, adam);
  EXPECT_EQ(w[0], w[1]);
  EXPECT_NEAR(w[0], shared, 2.0);
  EXPECT_NEAR(w[2], truth[2], 2.0);
}

TEST(WeightFile, FormatThenParseRoundTrips) {
  TestRandom r(0xf11e);
  std::vector<int> values;
  // The values run from -5000 to 5000, so signs and differing widths pass through the text.
  for (int i = 0; i < EVAL_PARAM_COUNT; i++) values.push_back(int(r.next() % 10001) - 5000);
  const std::string text = format_weight_file({"written by a test", "from 3 positions"}, values);
  // rfind with position 0 can match only at the start, which makes this a prefix test. The header
  // lines are passed without slashes; the format adds them.
  EXPECT_EQ(text.rfind("// written by a test\n// from 3 positions\n", 0), 0u);
  std::vector<int> parsed;
  std::vector<std::string> names;
  ASSERT_TRUE(parse_weight_file(text, parsed, names));
  EXPECT_EQ(parsed, values);
  // Asserted rather than expected, because the loop below indexes names by field.
  ASSERT_EQ(int(names.size()), eval_param_field_count);
  for (int f = 0; f < eval_param_field_count; f++) EXPECT_EQ(names[f], eval_param_fields[f].name);
}

TEST(WeightFile, TheCheckedInFilesAreWhatTheFormatWrites) {
  const struct {
    const char* file;
    const EvalParams& record;
  } cases[] = {{"tuned_params.inc", modern_eval_params},
               {"classic_params.inc", classic_eval_params}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::ifstream in(std::string(VORLAN_TEST_DATA) + "/../../src/eval/" + c.file);
    ASSERT_TRUE(in);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    // The compiled record is the file's values.
    const int* values = eval_param_values(c.record);
    const std::vector<int> compiled(values, values + EVAL_PARAM_COUNT);
    std::vector<int> parsed;
    std::vector<std::string> names;
    ASSERT_TRUE(parse_weight_file(text, parsed, names));
    EXPECT_EQ(parsed, compiled);
    // Its body, after the header comment, is the format's text.
    size_t body = 0;
    while (text.compare(body, 2, "//") == 0) body = text.find('\n', body) + 1;
    EXPECT_EQ(text.substr(body), format_weight_file({}, compiled));
  }
}

// The initializer has the shape of the record: a scalar member is a value,
// an array a brace pair, the pawn file weights (three rows of eight) a pair
// of pairs; compilers warn of an initializer without them.
TEST(WeightFile, EachArrayIsBraced) {
  std::vector<int> values(EVAL_PARAM_COUNT, -7);
  const std::string text = format_weight_file({"a header"}, values);
  std::string shape;  // the text without comments and blanks, each value "n"
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    line = line.substr(0, line.find("//"));
    for (size_t i = 0; i < line.size(); i++) {
      if (line.compare(i, 2, "-7") == 0) {
        shape += 'n';
        i++;
      } else if (line[i] != ' ') {
        shape += line[i];
      }
    }
  }
  // A brace pair around n values.
  auto braced = [](int n) {
    std::string s = "{";
    for (int i = 0; i < n; i++) s += i ? ",n" : "n";
    s += "}";
    return s;
  };
  // Written out from the members of EvalParams in eval_params.h.
  std::string expected;
  for (int n : {5, 5, 64, 64, 64, 64, 64, 64, 64, 64, 64, 64}) expected += braced(n) += ",";
  expected += "{";
  expected += braced(8) += ",";
  expected += braced(8) += ",";
  expected += braced(8) += "},n,";
  expected += braced(9) += ",";
  EXPECT_EQ(shape.substr(0, expected.size()), expected);
  std::string whole;
  for (int f = 0; f < eval_param_field_count; f++) {
    const EvalParamField& field = eval_param_fields[f];
    if (field.count == 1) {
      whole += "n,";
    } else if (field.row == 0) {
      whole += braced(field.count) += ",";
    } else {
      whole += "{";
      for (int r = 0; r < field.count / field.row; r++) {
        if (r) whole += ",";
        whole += braced(field.row);
      }
      whole += "},";
    }
  }
  EXPECT_EQ(shape, whole);
}

TEST(WeightFile, TextOtherThanNumbersIsRefused) {
  std::vector<int> values;
  std::vector<std::string> names;
  EXPECT_FALSE(parse_weight_file("  // a\n  1, 2x, 3,\n", values, names));
  EXPECT_FALSE(parse_weight_file("  1, -, 3,\n", values, names));
  EXPECT_FALSE(parse_weight_file("  {1, 2},\n  3}, 4,\n", values, names));
  EXPECT_FALSE(parse_weight_file("  {{1, 2},\n  3,\n", values, names));
  ASSERT_TRUE(parse_weight_file("  {{1, 2}, {3}},\n", values, names));
  EXPECT_EQ(values, (std::vector<int>{1, 2, 3}));
  ASSERT_TRUE(parse_weight_file("// Two words\n  // a\n  1, -2,\n  3,  // b\n", values, names));
  EXPECT_EQ(values, (std::vector<int>{1, -2, 3}));
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

TEST(WeightNames, IndexesAndMembers) {
  struct Case {
    int index;
    const char* name;
  };
  // material 5 + 5, then ten tables of 64, pawn_file_weight 24, ...
  const Case cases[] = {{0, "material_mg[0]"},      {9, "material_eg[4]"},
                        {37, "knight_pst_mg[27]"},  {650, "pawn_file_weight[0]"},
                        {674, "pawn_storm_weight"}, {710, "bishop_pair"},
                        {730, "king_safety_weight"}};
  for (const Case& c : cases) EXPECT_EQ(weight_name(c.index), c.name);
  int first = 0, count = 0;
  ASSERT_TRUE(find_member("isolated_penalty", first, count));
  // The member after pawn_storm_weight at 674, so its nine values take indexes 675 to 683.
  EXPECT_EQ(first, 675);
  EXPECT_EQ(count, 9);
  // A prefix is no match, although bishop_pair exists.
  EXPECT_FALSE(find_member("bishop", first, count));
}

TEST(DataLines, SplitsFenAndResultOrLabel) {
  struct Case {
    const char* line;
    bool good;
    float result;
    size_t fields;
  };
  const Case cases[] = {
      {"8/8/8/8/8/8/8/K1k5 w - - 0 1;1.0", true, 1.0f, 6},
      {"8/8/8/8/8/8/8/K1k5 b - - 3 40; 0.5\r", true, 0.5f, 6},
      {"8/8/8/8/8/8/8/K1k5 w;0.0", true, 0.0f, 2},
      {"8/8/8/8/8/8/8/K1k5 w - - 0 1 1.0", false, 0, 0},
      {"8/8/8/8/8/8/8/K1k5 w - - 0 1;1", false, 0, 0},
      {"8/8/8/8/8/8/8/K1k5 w - - 0 1;1-0", false, 0, 0},
      {";0.5", false, 0, 0},
      // Labels between the results.
      {"8/8/8/8/8/8/8/K1k5 w - - 0 1;0.6250", true, 0.625f, 6},
      {"8/8/8/8/8/8/8/K1k5 w - - 0 1;1.0000", true, 1.0f, 6},
      {"8/8/8/8/8/8/8/K1k5 w - - 0 1;1.0001", false, 0, 0},
      {"8/8/8/8/8/8/8/K1k5 w - - 0 1;0.", false, 0, 0},
      {"8/8/8/8/8/8/8/K1k5 w - - 0 1;.5", false, 0, 0},
      {"8/8/8/8/8/8/8/K1k5 w - - 0 1;-0.5", false, 0, 0},
      {"8/8/8/8/8/8/8/K1k5 w - - 0 1;0.5e1", false, 0, 0},
      {"8/8/8/8/8/8/8/K1k5 w - - 0 1;2.5", false, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> fields;
    float result = -1;
    EXPECT_EQ(split_data_line(c.line, fields, result), c.good) << c.line;
    if (!c.good) continue;
    EXPECT_EQ(result, c.result) << c.line;
    EXPECT_EQ(fields.size(), c.fields) << c.line;
  }
}

class LoadPositions : public CleanState {};

TEST_F(LoadPositions, KeepsGoodLinesAndCountsBadOnes) {
  const std::string text =
      "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1;0.5\n"
      "\n"
      "no semicolon here\n"
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1;2.0\n"  // bad result
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPP/RNBQKBNR w KQkq - 0 1;1.0\n"   // short rank
      "8/8/8/8/8/8/8/8 w - - 0 1;1.0\n"                                 // no kings
      "4k3/8/8/8/8/8/8/R3K3 w Q - 7 33;1.0\n";
  std::istringstream in(text);
  std::vector<TuningPosition> positions;
  LoadCounts counts;
  // With -1 there is no cap and the whole stream is read.
  load_positions(in, positions, -1, counts);
  // Of the seven lines two are good and four bad; the empty line counts as neither.
  EXPECT_EQ(counts.good, 2);
  EXPECT_EQ(counts.bad, 4);
  ASSERT_EQ(positions.size(), 2u);
  const TuningPosition& first = positions[0];
  EXPECT_EQ(first.wtm, 0);
  EXPECT_EQ(first.full_move, 1);
  EXPECT_EQ(first.result, 0.5f);
  // Squares count from a1 = 0 along the ranks, so e4 is 3 * 8 + 4 = 28. Black men are negative.
  EXPECT_EQ(first.board[4], KING);    // e1
  EXPECT_EQ(first.board[28], PAWN);   // e4
  EXPECT_EQ(first.board[60], -KING);  // e8
  // Both castling rights give 3. The second record has only the queen's side and gives 2, so that
  // is the higher bit.
  EXPECT_EQ(first.status.w_castle, 3);
  const TuningPosition& second = positions[1];
  EXPECT_EQ(second.wtm, 1);
  EXPECT_EQ(second.full_move, 33);
  EXPECT_EQ(second.result, 1.0f);
  EXPECT_EQ(second.status.w_castle, 2);
  EXPECT_EQ(second.status.b_castle, 0);
  EXPECT_EQ(second.status.rule_50_moves, 7);
  EXPECT_EQ(second.board[0], ROOK);  // a1

  // A position rebuilt from the record is the one set up.
  Position own = {};
  // The global position still holds the last line loaded, which is the second record, so it serves
  // as the reference for the rebuilt one.
  rebuild_position(second, own);
  EXPECT_EQ(own.hash_key, position.hash_key);
  EXPECT_EQ(own.w_occupied, position.w_occupied);
  EXPECT_EQ(own.material_evaluation, position.material_evaluation);
  EXPECT_EQ(own.TotalPieces, 3);
}

TEST_F(LoadPositions, StopsAtTheCap) {
  std::string text;
  // The same line five times: repeated positions are kept, and the good count stops at the cap
  // along with the list.
  for (int i = 0; i < 5; i++) text += "4k3/8/8/8/8/8/8/4K3 w - - 0 1;0.5\n";
  std::istringstream in(text);
  std::vector<TuningPosition> positions;
  LoadCounts counts;
  load_positions(in, positions, 3, counts);
  EXPECT_EQ(positions.size(), 3u);
  EXPECT_EQ(counts.good, 3);
}

namespace {

// A tuner run on a few positions, in a directory of its own.
class TuneRun {
 public:
  TuneRun()
      : dir_(std::filesystem::temp_directory_path() / ("vorlan-tune-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(dir_);
    data = (dir_ / "positions.txt").string();
    out = (dir_ / "weights.inc").string();
    std::ofstream f(data);
    // Knights with most of the material on the board, so that the
    // middle-game weight counts.
    f << "r1bqkb1r/pppppppp/8/3n4/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1;1.0\n"
         "r1bqkb1r/pppppppp/8/3n4/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1;0.5\n"
         "r1bqkb1r/pppppppp/3n4/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 1;0.0\n"
         "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1;0.5\n";
  }
  ~TuneRun() { std::filesystem::remove_all(dir_); }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // tune -data DATA -threads 1 -out OUT, then the options given.
  int run(const std::vector<std::string>& options) {
    std::vector<std::string> words = {"tune", "-data", data, "-threads", "1", "-out", out};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> args;
    for (std::string& w : words) args.push_back(w.data());
    args.push_back(nullptr);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = tune_main(int(args.size()) - 1, args.data());
    output = testing::internal::GetCapturedStdout();
    errors = testing::internal::GetCapturedStderr();
    return status;
  }

  std::string written() const {
    std::ifstream in(out);
    std::stringstream whole;
    whole << in.rdbuf();
    return whole.str();
  }

  std::string data, out, output, errors;

 private:
  std::filesystem::path dir_;
};

// Every member's name but one, for -freeze, and the count of their weights.
std::string all_members_but(const std::string& kept, int& held) {
  std::string freeze;
  held = 0;
  for (int f = 0; f < eval_param_field_count; f++) {
    if (eval_param_fields[f].name == kept) continue;
    if (!freeze.empty()) freeze += ',';
    freeze += eval_param_fields[f].name;
    held += eval_param_fields[f].count;
  }
  return freeze;
}

}  // namespace

// A whole run on a few positions with every member but one held: only that
// member may change, and the file says how many weights were held.
TEST_F(LoadPositions, FrozenMembersKeepTheirValuesAndTheFileSaysSo) {
  TuneRun tune;
  int held = 0;
  const std::string freeze = all_members_but("knight_mobility_mg", held);
  ASSERT_EQ(tune.run({"-iterations", "20", "-report", "10", "-freeze", freeze}), 0);
  const std::string text = tune.written();
  EXPECT_NE(text.find("// " + std::to_string(held) + " of " + std::to_string(EVAL_PARAM_COUNT) +
                      " weights held by -freeze.\n"),
            std::string::npos);
  std::vector<int> values;
  std::vector<std::string> names;
  ASSERT_TRUE(parse_weight_file(text, values, names));
  const int* modern = eval_param_values(modern_eval_params);
  int free_weight = 0, count = 0;
  ASSERT_TRUE(find_member("knight_mobility_mg", free_weight, count));
  ASSERT_EQ(int(values.size()), EVAL_PARAM_COUNT);
  for (int i = 0; i < EVAL_PARAM_COUNT; i++)
    if (i != free_weight) {
      EXPECT_EQ(values[i], modern[i]) << weight_name(i);
    }
}

// A strong penalty towards a prior file pulls the free weight to the
// prior's value, whatever the four positions say.
TEST_F(LoadPositions, RidgePenaltyPullsToThePriorFile) {
  TuneRun tune;
  const int* modern = eval_param_values(modern_eval_params);
  std::vector<int> prior(modern, modern + EVAL_PARAM_COUNT);
  int free_weight = 0, count = 0;
  ASSERT_TRUE(find_member("knight_mobility_mg", free_weight, count));
  prior[free_weight] += 300;
  const std::string prior_file = tune.path("prior.inc");
  std::ofstream(prior_file) << format_weight_file({"a prior"}, prior);
  int held = 0;
  const std::string freeze = all_members_but("knight_mobility_mg", held);
  ASSERT_EQ(tune.run({"-iterations", "1000", "-rate", "1", "-freeze", freeze, "-prior", prior_file,
                      "-l2", "1"}),
            0);
  const std::string text = tune.written();
  std::vector<int> values;
  std::vector<std::string> names;
  ASSERT_TRUE(parse_weight_file(text, values, names));
  ASSERT_EQ(int(values.size()), EVAL_PARAM_COUNT);
  EXPECT_NEAR(values[free_weight], prior[free_weight], 1);
  EXPECT_NE(text.find("// Ridge penalty l2 = 1 towards " + prior_file + ".\n"), std::string::npos);
}

// A mirrored table comes out the same on files a-h, b-g, c-f and d-e of
// every rank. Squares no position has a knight on (nor on their mirror)
// keep the mean of the tree's two values; the file says what was mirrored.
TEST_F(LoadPositions, MirroredTablesComeOutTheSameOnBothWings) {
  TuneRun tune;
  int held = 0;
  const std::string freeze = all_members_but("knight_pst_mg", held);
  ASSERT_EQ(tune.run({"-iterations", "20", "-freeze", freeze, "-mirror", "knight_pst_mg"}), 0)
      << tune.errors;
  const std::string text = tune.written();
  EXPECT_NE(text.find("// Files mirrored in knight_pst_mg.\n"), std::string::npos);
  std::vector<int> values;
  std::vector<std::string> names;
  ASSERT_TRUE(parse_weight_file(text, values, names));
  ASSERT_EQ(int(values.size()), EVAL_PARAM_COUNT);
  const int* modern = eval_param_values(modern_eval_params);
  int first = 0, count = 0;
  ASSERT_TRUE(find_member("knight_pst_mg", first, count));
  int asymmetric = 0;
  for (int square = 0; square < 64; square++) {
    const int i = first + square, j = first + (square ^ 7);
    EXPECT_EQ(values[i], values[j]) << "square " << square;
    if (modern[i] != modern[j]) asymmetric++;
  }
  EXPECT_GT(asymmetric, 0);  // else the test shows nothing
  // The fixture's knights stand on b1 and g1, Black's on b8, g8, d5 and d6
  // (b1, g1, d4 and d3 as the table sees them): none on a4 or h4.
  const int a4 = first + 24, h4 = first + 31;
  EXPECT_EQ(values[a4], int(std::lround((modern[a4] + modern[h4]) / 2.0)));
  for (int i = 0; i < EVAL_PARAM_COUNT; i++)
    if (i < first || i >= first + 64) {
      EXPECT_EQ(values[i], modern[i]) << weight_name(i);
    }
}

// Held-out positions choose between penalties: a huge one keeps the start
// weights, so the choice can only be as good as those on the held-out ones.
TEST_F(LoadPositions, HeldOutPositionsChooseThePenalty) {
  TuneRun tune;
  ASSERT_EQ(tune.run({"-iterations", "30", "-rate", "0.2", "-holdout", "1", "-l2", "0,1e6"}), 0)
      << tune.errors;
  const std::string& out = tune.output;
  EXPECT_NE(out.find("the last 1 positions held out\n"), std::string::npos);
  EXPECT_NE(out.find("l2 0: held-out error "), std::string::npos);
  EXPECT_NE(out.find("l2 1e+06: held-out error "), std::string::npos);
  double start = -1, kept = -1;
  const size_t at_start = out.find("held-out error ");
  const size_t chosen = out.find(" kept: held-out error ");
  ASSERT_NE(at_start, std::string::npos);
  ASSERT_NE(chosen, std::string::npos);
  ASSERT_EQ(std::sscanf(out.c_str() + at_start, "held-out error %lf at the start", &start), 1);
  ASSERT_EQ(std::sscanf(out.c_str() + chosen, " kept: held-out error %lf", &kept), 1);
  EXPECT_LE(kept, start + 1e-9);
}

TEST_F(LoadPositions, RefusesPenaltiesItCannotChooseBetweenAndTablesItCannotMirror) {
  struct Case {
    std::vector<std::string> options;
    int status;
    const char* error;  // expected in the error output; "" for the usage
  };
  const Case cases[] = {
      {{"-l2", "0,1e-9"}, 2, "usage: vorlan-tune tune"},
      {{"-l2", "0,1e-9", "-holdout", "2", "-relinearise", "5"}, 2, "usage: vorlan-tune tune"},
      {{"-l2", "-1"}, 2, "usage: vorlan-tune tune"},
      {{"-l2", "1e-9,,0"}, 2, "usage: vorlan-tune tune"},
      {{"-holdout", "4"}, 1, "vorlan-tune: -holdout 4 leaves no position to fit\n"},
      {{"-prior", "/nonexistent/prior.inc"},
       1,
       "vorlan-tune: /nonexistent/prior.inc is not a weight file of "},
      {{"-mirror", "knight_mobility_mg"},
       2,
       "vorlan-tune: knight_mobility_mg is not a table of 64 squares\n"},
      {{"-mirror", "knight_pst_mg,no_such_table"},
       2,
       "vorlan-tune: no weight is called no_such_table\n"},
      {{"-freeze", "no_such_member"}, 2, "vorlan-tune: no weight is called no_such_member\n"},
  };
  for (const Case& c : cases) {
    TuneRun tune;
    std::vector<std::string> options = {"-iterations", "1"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(tune.run(options), c.status) << c.options[0];
    EXPECT_NE(tune.errors.find(c.error), std::string::npos) << c.options[0] << ": " << tune.errors;
  }
}

namespace {

TEST(TuneOptions, UnknownOptionsAndBadNumbersGiveTheUsage) {
  // Each line alone after a valid command; every one is refused before any
  // position is read.
  const std::vector<std::vector<std::string>> cases = {
      {"-colour", "white"}, {"-iterations", "x"},  {"-iterations", "1000001"},
      {"-threads", "0"},    {"-delta", "0"},       {"-report", "-1"},
      {"-rate", "0"},       {"-k", "-0.5"},        {"-max", "0"},
      {"-holdout", "-1"},   {"-iterations", "5."}, {"-iterations"},
  };
  for (const std::vector<std::string>& c : cases) {
    TuneRun tune;
    EXPECT_EQ(tune.run(c), 2) << c[0];
    EXPECT_EQ(tune.errors.rfind("usage: vorlan-tune tune -data FILE", 0), 0u)
        << c[0] << ": " << tune.errors;
  }
}

}  // namespace
