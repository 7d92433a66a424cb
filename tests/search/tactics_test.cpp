// Well-known tactical positions, from world-championship games where one
// move is clearly best by an independent engine's analysis (tests/data
// tactics.epd): the search finds that move at a fixed depth of six plies.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/position.h"
#include "eval/eval_state.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/time_control.h"
#include "support/clean_state.h"
#include "support/position_setup.h"

namespace {

struct Problem {
  std::string fen;
  std::string best;
};

std::map<std::string, Problem> read_suite() {
  std::map<std::string, Problem> problems;
  std::ifstream in(std::string(VORLAN_TEST_DATA) + "/tactics.epd");
  const std::regex line_form(R"re(^(\S+ \S+ \S+ \S+) bm ([^;]+); id "([^"]+)")re");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, line_form)) problems[m[3]] = {m[1].str() + " 0 1", m[2]};
  }
  return problems;
}

using Tactics = CleanState;

// The moves the searches find at depth plies (the designed search at six,
// the modern one, which prunes, a little deeper) among these problems.
const std::vector<const char*> kProblems = {"wcc.002", "wcc.004", "wcc.007", "wcc.008", "wcc.010",
                                            "wcc.017", "wcc.018", "wcc.021", "wcc.024", "wcc.026"};

void expect_best_moves(Style style, int depth, const std::vector<const char*>& ids) {
  const std::map<std::string, Problem> suite = read_suite();
  ASSERT_EQ(suite.size(), 91u);
  verbosity = 0;
  time_control.search_time_limit = 100000;
  search_style = game_search.style = style;
  for (const char* id : ids) {
    const Problem& p = suite.at(id);
    const int wtm = test_position::setup_fen_at_ply_1(p.fen);
    reset_evaluation_for_new_position(evaluation);
    clear_hash_tables(transposition_table);
    clear_search_memory(game_search);
    search_settings.search_depth = depth;
    iterate(game_search, wtm, SEARCH_MOVE);
    ASSERT_GE(game_search.pv[1].last_ply, 1) << id;
    std::string played = output_move(position, game_search.pv[1].moves[1], 0, wtm);
    std::string best = p.best;
    // Check marks aside, the texts are the same short algebraic move.
    while (!played.empty() && (played.back() == '+' || played.back() == '#')) played.pop_back();
    while (!best.empty() && (best.back() == '+' || best.back() == '#')) best.pop_back();
    EXPECT_EQ(played, best) << style_name(style) << " " << id << " " << p.fen;
  }
}

TEST_F(Tactics, BestMovesAtDepthSix) { expect_best_moves(Style::classic, 6, kProblems); }

// With the tuned evaluation the knight check of wcc.008 comes only at depth
// 16, and g4 is preferred to g6 in wcc.007 up to depth 18 at least; the
// others it finds (Bxh5 of wcc.021 from depth 13, with the threats of minor
// pieces on minor pieces, of rooks on them and of pawn pushes).
TEST_F(Tactics, ModernBestMovesAtDepthThirteen) {
  std::vector<const char*> ids = kProblems;
  std::erase_if(ids, [](const char* id) {
    return std::string(id) == "wcc.008" || std::string(id) == "wcc.007";
  });
  expect_best_moves(Style::modern, 13, ids);
}

}  // namespace
