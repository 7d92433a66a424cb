// The weaker level: its limits by Elo as its rules state them, the draw
// among the lines within the margin, the bounds of the setting, and the
// game's search under a level: within its depth and nodes, playing one of
// its lines within the margin, never leaving a queen en prise at a high
// level, and node for node the search it was with the level off.
#include "search/strength.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "moves/notation.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/root_lines.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "support/clean_state.h"
#include "support/position_setup.h"

namespace {

TEST(SkillLimits, FollowTheirRules) {
  // depth max(1, 1 + floor((s - 1000) / 125)), nodes 256 * 2^((s - 1000) /
  // 100), lines 6 - floor((s - 1000) / 400), margin 2400 * 2^(-(s - 1000) /
  // 300), by hand.
  struct Case {
    int skill;
    int depth;
    uint64_t nodes;
    int lines, margin;
  } cases[] = {
      {400, 1, 4, 8, 9600},
      {700, 1, 32, 7, 4800},
      {1000, 1, 256, 6, 2400},
      {1125, 2, 608, 6, 1797},
      {1300, 3, 2048, 6, 1200},
      {1600, 5, 16384, 5, 600},
      {1800, 7, 65536, 4, 377},
      {2200, 10, 1048576, 3, 150},
      {2700, 14, 33554432, 2, 47},
      // Outside the range: its ends.
      {100, 1, 4, 8, 9600},
      {4000, 14, 33554432, 2, 47},
  };
  for (const Case& c : cases) {
    const LevelLimits limits = skill_limits(c.skill);
    EXPECT_EQ(limits.depth, c.depth) << c.skill;
    EXPECT_EQ(limits.nodes, c.nodes) << c.skill;
    EXPECT_EQ(limits.lines, c.lines) << c.skill;
    EXPECT_EQ(limits.margin, c.margin) << c.skill;
  }
}

TEST(SkillLimits, GrowWithTheSkillAndTheMarginShrinks) {
  for (int skill = LEVEL_MIN_SKILL; skill < LEVEL_MAX_SKILL; skill++) {
    const LevelLimits low = skill_limits(skill), high = skill_limits(skill + 1);
    EXPECT_LE(low.depth, high.depth) << skill;
    EXPECT_LE(low.nodes, high.nodes) << skill;
    EXPECT_GE(low.lines, high.lines) << skill;
    EXPECT_GE(low.margin, high.margin) << skill;
    // From 1800 on, no line four tenths of a pawn below the best is playable.
    if (skill >= 1800) {
      EXPECT_LT(low.margin, 400) << skill;
    }
  }
}

TEST(LevelSkill, RunsStraightBetweenTheMeasuredPoints) {
  // The measured points (Elo, skill): (1515, 1400), (1907, 1800), (1980,
  // 2200), (2227, 2700); 1000 lies on the line of the first two at 1050.
  struct Case {
    int elo, skill;
  } cases[] = {
      {1000, 1050},
      {1257, 1224},
      {1515, 1400},
      {1711, 1600},
      {1907, 1800},
      {1980, 2200},
      {2250, 2700},
      {2700, 2700},
      // Beyond the range: its ends.
      {600, 1050},
      {3200, 2700},
  };
  for (const Case& c : cases) EXPECT_EQ(level_skill(c.elo), c.skill) << c.elo;
}

TEST(LevelSkill, RisesWithTheEloAndCoversTheRange) {
  int before = level_skill(LEVEL_MIN_ELO);
  EXPECT_GE(before, LEVEL_MIN_SKILL);
  for (int elo = LEVEL_MIN_ELO + 1; elo <= LEVEL_MAX_ELO; elo++) {
    const int skill = level_skill(elo);
    EXPECT_GE(skill, before) << elo;
    before = skill;
  }
  EXPECT_LE(before, LEVEL_MAX_SKILL);
}

TEST(PickLevelLine, DrawsByWeightInsideTheMargin) {
  struct Case {
    std::vector<int> values;
    int margin;
    uint64_t random;
    int line;
  } cases[] = {
      // Weights 300 and 200 (the third is out): 0..299 the first, 300..499
      // the second, and the draw is taken modulo 500.
      {{0, -100, -500}, 300, 0, 0},
      {{0, -100, -500}, 300, 299, 0},
      {{0, -100, -500}, 300, 300, 1},
      {{0, -100, -500}, 300, 499, 1},
      {{0, -100, -500}, 300, 500, 0},
      {{0, -100, -500}, 300, 1300, 1},
      // A line exactly the margin below the best weighs nothing.
      {{50, -250}, 300, 299, 0},
      // Equal lines share alike.
      {{10, 10, 10}, 100, 150, 1},
      {{10, 10, 10}, 100, 250, 2},
      // Everything far below: the best.
      {{4000, -5000, -9000}, 2400, 123456789, 0},
      // One line.
      {{-7}, 47, 99, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pick_level_line(c.values.data(), int(c.values.size()), c.margin, c.random), c.line)
        << c.values[0] << " margin " << c.margin << " random " << c.random;
}

TEST(StrengthSetting, TakesOnlyTheRange) {
  struct Case {
    long long elo;
    bool taken;
  } cases[] = {{999, false},  {1000, true}, {1650, true},      {2700, true},
               {2701, false}, {-5, false},  {1LL << 40, false}};
  reset_strength();
  for (const Case& c : cases) {
    const int before = strength_setting.elo;
    EXPECT_EQ(set_strength_elo(c.elo), c.taken) << c.elo;
    EXPECT_EQ(strength_setting.elo, c.taken ? int(c.elo) : before) << c.elo;
  }
  // The Elo alone does not limit anything.
  EXPECT_EQ(strength_setting.limited, 0);
  set_strength_limited(true);
  EXPECT_EQ(strength_setting.limited, 1);
  reset_strength();
  EXPECT_EQ(strength_setting.limited, 0);
  EXPECT_EQ(strength_setting.elo, LEVEL_MAX_ELO);
}

class LevelSearch : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    verbosity = 0;
    time_control.search_time_limit = 100000;  // the level or the depth ends every search here
  }
  // Searches fen afresh to depth plies (0: no limit but the level's);
  // returns the side to move.
  int search(const char* fen, int depth) {
    const int wtm = test_position::setup_fen_at_ply_1(fen);
    clear_hash_tables(transposition_table);
    clear_search_memory(game_search);
    search_settings.search_depth = depth;
    iterate(game_search, wtm, SEARCH_MOVE);
    return wtm;
  }
};

// A middle game with many captures and checks about.
constexpr char kMiddleGame[] =
    "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8";

bool legal(Move move, int wtm) {
  Move moves[MAX_MOVES_PER_POSITION];
  const int n = legal_moves(position, wtm, moves, MAX_MOVES_PER_POSITION);
  return std::any_of(moves, moves + n,
                     [&](Move m) { return move_identity(m) == move_identity(move); });
}

TEST_F(LevelSearch, KeepsToTheLevelsDepthAndNodes) {
  struct Case {
    int elo;
  } cases[] = {{1000}, {1300}, {1600}, {1800}};
  for (const Case& c : cases) {
    const LevelLimits limits = level_limits(c.elo);
    ASSERT_TRUE(set_strength_elo(c.elo));
    set_strength_limited(true);
    const int wtm = search(kMiddleGame, 0);
    EXPECT_LE(game_search.completed_depth, limits.depth) << c.elo;
    EXPECT_GE(game_search.completed_depth, 1) << c.elo;
    // The first iteration always ends; after it the limit is checked every
    // 32nd of it.
    if (game_search.completed_depth > 1) {
      EXPECT_LE(game_search.nodes_searched, limits.nodes + limits.nodes / 32 + 1) << c.elo;
    }
    EXPECT_TRUE(legal(game_search.pv[1].moves[1], wtm)) << c.elo;
    EXPECT_EQ(game_search.node_limit, 0u) << c.elo;
  }
}

TEST_F(LevelSearch, TheNodeLimitEndsASearchTheDepthWouldNot) {
  // At 1300 the level's nodes run out before its depth in this position:
  // the same search of six lines to that depth without the level needs
  // more of them.
  const LevelLimits limits = level_limits(1300);
  const uint64_t most = limits.nodes + limits.nodes / 32 + 1;
  ASSERT_TRUE(set_multi_pv(6));
  search(kMiddleGame, limits.depth);
  ASSERT_EQ(game_search.completed_depth, limits.depth);
  ASSERT_GT(game_search.nodes_searched, most);
  ASSERT_TRUE(set_multi_pv(1));
  ASSERT_TRUE(set_strength_elo(1300));
  set_strength_limited(true);
  search(kMiddleGame, 0);
  EXPECT_LT(game_search.completed_depth, limits.depth);
  EXPECT_LE(game_search.nodes_searched, most);
}

TEST_F(LevelSearch, PlaysALineWithinTheMargin) {
  for (int elo : {1000, 1400, 2000}) {
    ASSERT_TRUE(set_strength_elo(elo));
    set_strength_limited(true);
    for (int round = 0; round < 4; round++) {
      const int wtm = search(kMiddleGame, 0);
      const Move played = game_search.pv[1].moves[1];
      ASSERT_TRUE(legal(played, wtm)) << elo;
      ASSERT_GE(game_search.line_count, 2) << elo;
      const int best = game_search.lines[0].value;
      bool listed = false;
      for (int k = 0; k < game_search.line_count; k++)
        if (move_identity(game_search.lines[k].line.moves[1]) == move_identity(played)) {
          listed = true;
          if (k > 0) {
            EXPECT_LT(best - game_search.lines[k].value, level_limits(elo).margin);
          }
        }
      EXPECT_TRUE(listed) << elo;
    }
  }
}

TEST_F(LevelSearch, AHighLevelNeverLeavesItsQueenToAPawn) {
  // The pawn on e5 attacks the queen on d4; whatever else White plays
  // loses her.
  constexpr char kQueenAttacked[] = "rnbqkbnr/pppp1ppp/8/4p3/3Q4/8/PPP1PPPP/RNB1KBNR w KQkq - 0 3";
  ASSERT_TRUE(set_strength_elo(1800));
  set_strength_limited(true);
  for (int round = 0; round < 12; round++) {
    search(kQueenAttacked, 0);
    EXPECT_EQ(moving_piece(game_search.pv[1].moves[1]), QUEEN) << round;
  }
}

TEST_F(LevelSearch, OffIsTheSearchWithoutALevel) {
  for (Style style : {Style::modern, Style::classic}) {
    search_style = game_search.style = style;
    reset_strength();
    search(kMiddleGame, 6);
    const uint64_t nodes = game_search.nodes_searched;
    const Move move = game_search.pv[1].moves[1];
    const int value = game_search.last_search_value;
    // An Elo set, the limit turned on and off again.
    ASSERT_TRUE(set_strength_elo(1200));
    set_strength_limited(true);
    set_strength_limited(false);
    search(kMiddleGame, 6);
    EXPECT_EQ(game_search.nodes_searched, nodes) << style_name(style);
    EXPECT_EQ(game_search.pv[1].moves[1], move) << style_name(style);
    EXPECT_EQ(game_search.last_search_value, value) << style_name(style);
    EXPECT_EQ(game_search.line_count, 0) << style_name(style);
  }
}

}  // namespace
