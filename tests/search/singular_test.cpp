// The singular test of the modern search: when a node tests its table move,
// the window and depth of the test, what the test's value says, and the
// search of a node without its table move.
#include "search/modern/singular.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/position.h"
#include "eval/eval_state.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/modern/params.h"
#include "search/modern/search.h"
#include "search/search_state.h"
#include "search/style.h"
#include "support/clean_state.h"
#include "support/position_setup.h"

using namespace test_position;

namespace {

// The hand computations below take these parameters.
TEST(Singular, ParametersOfTheHandComputations) {
  EXPECT_EQ(modern::params.singular_min_depth, 7 * PLY);
  EXPECT_EQ(modern::params.singular_entry_plies, 3);
  EXPECT_EQ(modern::params.singular_margin, 15);
  EXPECT_EQ(modern::params.singular_double_margin, 150);
  EXPECT_EQ(modern::params.singular_double_limit, 6);
}

TEST(Singular, TestsOnlyDeepNodesWithALowerBoundNearTheirDepth) {
  struct Case {
    int depth, type, entry_depth, value;
    bool applies;
  };
  const Case cases[] = {
      {7 * PLY, HASH_LOWER, 4 * PLY, 100, true},       // the shallowest node and entry
      {7 * PLY - 1, HASH_LOWER, 7 * PLY, 100, false},  // a sixtieth too shallow
      {7 * PLY, HASH_LOWER, 4 * PLY - 1, 100, false},  // entry more than 3 plies shallower
      {12 * PLY, HASH_EXACT, 15 * PLY, -300, true},    // an exact value, a deeper entry
      {12 * PLY, HASH_UPPER, 12 * PLY, 100, false},    // an upper bound says nothing
      {12 * PLY, HASH_WORTHLESS, 12 * PLY, 0, false},  // a move without a value
      {12 * PLY, HASH_LOWER, 12 * PLY, MATE_BOUND - 1, true},
      {12 * PLY, HASH_LOWER, 12 * PLY, MATE_BOUND, false},   // a mate score
      {12 * PLY, HASH_EXACT, 12 * PLY, -MATE_BOUND, false},  // being mated
  };
  for (const Case& c : cases)
    EXPECT_EQ(modern::singular_test_applies(c.depth, c.type, c.entry_depth, c.value), c.applies)
        << c.depth << " " << c.type << " " << c.entry_depth << " " << c.value;
}

// 15 thousandths of a pawn a ply below the table value, at half the depth.
TEST(Singular, WindowAndDepthOfTheTest) {
  EXPECT_EQ(modern::singular_beta(100, 7 * PLY), -5);   // 100 - 7 * 15
  EXPECT_EQ(modern::singular_beta(0, 10 * PLY), -150);  // 10 plies
  EXPECT_EQ(modern::singular_beta(500, 450), 388);      // 7.5 plies: 112.5, truncated
  EXPECT_EQ(modern::singular_beta(-2000, 20 * PLY), -2300);
  EXPECT_EQ(modern::singular_depth(7 * PLY), 210);
  EXPECT_EQ(modern::singular_depth(451), 225);
}

TEST(Singular, VerdictOfTheTestsValue) {
  struct Case {
    int v, s_beta, entry_value, beta;
    bool pv_node;
    int double_extensions;
    int plies;
    bool cut;
  };
  const Case cases[] = {
      // Below the window: a ply; 150 further below two, off the
      // principal variation and within six on the line.
      {99, 100, 205, 300, false, 0, 1, false},
      {-50, 100, 205, 300, false, 0, 1, false},
      {-51, 100, 205, 300, false, 0, 2, false},
      {-51, 100, 205, 300, true, 0, 1, false},
      {-51, 100, 205, 300, false, 5, 2, false},
      {-51, 100, 205, 300, false, 6, 1, false},
      // The other moves beat beta: the node is cut, unless by a mate score
      // that the reduced search cannot prove.
      {300, 100, 205, 300, false, 0, 0, true},
      {MATE_BOUND - 1, 100, 205, 300, true, 0, 0, true},
      {MATE_BOUND, 100, 205, 300, false, 0, -1, false},
      // Within the margin of the table value: as deep as the other moves.
      {100, 100, 205, 300, false, 0, 0, false},
      {204, 100, 205, 300, false, 0, 0, false},
      // Another move reaches the table value, or the table value beats
      // beta without the other moves doing so: a ply less.
      {205, 100, 205, 300, false, 0, -1, false},
      {260, 250, 355, 300, false, 0, -1, false},
  };
  for (const Case& c : cases) {
    const modern::SingularVerdict verdict = modern::singular_verdict(
        c.v, c.s_beta, c.entry_value, c.beta, c.pv_node, c.double_extensions);
    EXPECT_EQ(verdict.plies, c.plies) << c.v << " " << c.s_beta << " " << c.double_extensions;
    EXPECT_EQ(verdict.cut, c.cut) << c.v << " " << c.s_beta << " " << c.beta;
  }
}

class ExcludedMoveTest : public CleanState {
 protected:
  // The position at ply 1 of the game's search in the modern style, with
  // empty tables; returns the side to move.
  static int set_up(const char* fen) {
    search_style = game_search.style = Style::modern;
    verbosity = 1;
    const int wtm = setup_fen_at_ply_1(fen);
    prepare_evaluation(game_search, wtm);
    clear_hash_tables(game_search.transposition_table);
    game_search.move_list_end[1] = game_search.move_list_end[0];
    return wtm;
  }
  // The node's two slots.
  static std::vector<uint64_t> slots_of(int wtm) {
    TranspositionTable& t = game_search.transposition_table;
    const HashEntry d = depth_preferred_entry(t, wtm, position.hash_key);
    const HashEntry a = always_replace_entry(t, wtm, position.hash_key);
    return {d.word1, d.word2, a.word1, a.word2};
  }
};

// The test's search is of the node that holds the entry: it neither cuts by
// the entry nor writes over it, where a search of the node does both.
TEST_F(ExcludedMoveTest, TheTestNeitherReadsNorWritesItsNodesEntry) {
  const int wtm = set_up("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  SearchContext& c = game_search;
  const Move bishop = make_move_word(F1, B5, BISHOP);
  // A lower bound of a deep search, far above the window.
  c.current_move[1] = bishop;
  store_lower_bound(c, 1, 8 * PLY, wtm, 5000);
  const std::vector<uint64_t> before = slots_of(wtm);

  c.excluded_move[1] = bishop;
  const int excluded = modern::search_node(c, -20, -19, wtm, 4 * PLY, 1, false);
  c.excluded_move[1] = 0;
  EXPECT_LT(excluded, 5000);
  EXPECT_EQ(slots_of(wtm), before);

  // The node itself is cut by its entry.
  EXPECT_EQ(modern::search_node(c, -20, -19, wtm, 4 * PLY, 1, false), 5000);
}

// Without its only legal move a node has no move to search: the test reads
// that as every other move failing low, never as a stalemate (a draw
// above this window) or a mate.
TEST_F(ExcludedMoveTest, TheOnlyMoveLeftOutFailsLow) {
  // White: Ka1 (a2, b1, b2 covered by the rooks) and the pawn c4.
  const int wtm = set_up("1r5k/8/8/8/2P5/8/7r/K7 w - - 0 1");
  const std::vector<Move> legal = legal_moves(1, wtm);
  ASSERT_EQ(legal.size(), 1u);
  SearchContext& c = game_search;
  c.excluded_move[1] = legal[0];
  EXPECT_EQ(modern::search_node(c, -3000, -2999, wtm, 4 * PLY, 1, false), -3000);
  c.excluded_move[1] = 0;
}

}  // namespace
