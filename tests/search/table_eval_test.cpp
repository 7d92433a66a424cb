// The table's static evaluation in the modern search: the evaluation
// bounded by the table's value, and a node that takes its evaluation and
// bound from its entry.
#include "search/modern/table_eval.h"

#include <gtest/gtest.h>

#include "core/position.h"
#include "eval/eval_state.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/modern/correction.h"
#include "search/modern/search.h"
#include "search/search_state.h"
#include "search/style.h"
#include "support/clean_state.h"
#include "support/position_setup.h"

using namespace test_position;

namespace {

TEST(TableEval, TheBoundReplacesTheEvaluationBeyondIt) {
  struct Case {
    int static_eval, value, type, expected;
  };
  const Case cases[] = {
      {100, 300, HASH_LOWER, 300},      // worth at least 300
      {100, 300, HASH_EXACT, 300},      // worth 300
      {100, 300, HASH_UPPER, 100},      // at most 300 says nothing above 100
      {100, 300, HASH_WORTHLESS, 100},  // no value at all
      {100, -50, HASH_UPPER, -50},      // worth at most -50
      {100, -50, HASH_EXACT, -50},
      {100, -50, HASH_LOWER, 100},  // at least -50 says nothing below 100
      {100, 100, HASH_LOWER, 100},
      {100, 100, HASH_UPPER, 100},
      // A mate score stays out of the evaluation.
      {100, MATE_BOUND, HASH_LOWER, 100},
      {100, -MATE_BOUND, HASH_UPPER, 100},
      {100, MATE_BOUND - 1, HASH_LOWER, MATE_BOUND - 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(modern::table_bounded_eval(c.static_eval, c.value, c.type), c.expected)
        << c.static_eval << " " << c.value << " " << c.type;
}

class TableEvalSearch : public CleanState {
 protected:
  static int set_up(const char* fen) {
    search_style = game_search.style = Style::modern;
    verbosity = 1;
    const int wtm = setup_fen_at_ply_1(fen);
    prepare_evaluation(game_search, wtm);
    clear_hash_tables(game_search.transposition_table);
    game_search.move_list_end[1] = game_search.move_list_end[0];
    return wtm;
  }
};

constexpr const char* kOpening = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";

// A node whose entry holds an evaluation takes it (with the correction)
// instead of evaluating: here one no evaluation of this position gives.
TEST_F(TableEvalSearch, ANodeTakesTheEvaluationOfItsEntry) {
  const int wtm = set_up(kOpening);
  SearchContext& c = game_search;
  // An upper bound too shallow to answer the probe and far above the window.
  store_hash(c, 1, PLY, wtm, 9000, 9000, 4321);
  const int correction = modern::eval_correction(c, wtm);
  modern::search_node(c, -30, -29, wtm, 2 * PLY, 1, true);
  EXPECT_EQ(c.modern_tables.static_eval[1], 4321 + correction);
}

// A lower bound far above beta, too shallow to answer the probe, lifts the
// evaluation above beta by the reverse futility margin: the node is cut at
// the bound, where the position's own evaluation (about even) is not.
TEST_F(TableEvalSearch, ALowerBoundAboveTheEvaluationCutsTheNode) {
  const int wtm = set_up(kOpening);
  SearchContext& c = game_search;
  c.current_move[1] = make_move_word(F1, B5, BISHOP);
  store_lower_bound(c, 1, PLY, wtm, 5000);
  EXPECT_EQ(modern::search_node(c, 0, 1, wtm, 3 * PLY, 1, true), 5000);

  // Without the entry the node searches its moves and finds no such value.
  clear_hash_tables(c.transposition_table);
  EXPECT_LT(modern::search_node(c, 0, 1, wtm, 3 * PLY, 1, true), 2000);
}

}  // namespace
