// Several lines of analysis: the lines of a search in both styles come best
// first with their own first moves and values, each a legal line from the
// root; a position with fewer moves than lines asked for gives a line per
// move; how many lines each kind of search shows; the root list's order for
// the next iteration.
#include "search/root_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/position.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/time_control.h"
#include "support/clean_state.h"
#include "support/test_position.h"

using namespace test_position;

namespace {

class RootLines : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    verbosity = 0;
    time_control.search_time_limit = 100000;  // the depth limit ends every search here
  }

  // Searches fen in style to depth plies with lines lines; returns the side
  // to move.
  int search(const char* fen, Style style, int depth, int lines) {
    search_style = game_search.style = style;
    const int wtm = setup_fen_at_ply_1(fen);
    clear_hash_tables(transposition_table);
    clear_search_memory(game_search);
    search_settings.search_depth = depth;
    EXPECT_TRUE(set_multi_pv(lines));
    iterate(game_search, wtm, SEARCH_MOVE);
    return wtm;
  }
};

const Style kStyles[] = {Style::modern, Style::classic};

bool same_move(Move a, Move b) { return move_identity(a) == move_identity(b); }

// Whether every move of line is legal in turn from the game position, by the
// generator of legal moves.
bool legal_line(const PvLine& line, int wtm) {
  Position p = position;
  int side = wtm;
  for (int ply = 1; ply <= line.last_ply; ply++) {
    Move moves[MAX_MOVES_PER_POSITION];
    const int n = legal_moves(p, side, moves, MAX_MOVES_PER_POSITION);
    if (std::none_of(moves, moves + n, [&](Move m) { return same_move(m, line.moves[ply]); }))
      return false;
    make_move_root(p, line.moves[ply], side);
    side ^= 1;
  }
  return line.last_ply >= 1;
}

// White mates with Rd8, or wins the queen with Nxh5; anything else leaves
// the queen on the board (and most moves let Qxd1 mate).
constexpr char kMateQueenRest[] = "6k1/5ppp/8/7q/5N2/r7/1P3PPP/3R2K1 w - - 0 1";

TEST_F(RootLines, ThreeLinesComeBestFirstInBothStyles) {
  const Move mate = make_move_word(D1, D8, ROOK);
  const Move queen = make_move_word(F4, H5, KNIGHT, QUEEN);
  for (Style style : kStyles) {
    SCOPED_TRACE(style_name(style));
    const int wtm = search(kMateQueenRest, style, 4, 3);
    ASSERT_EQ(game_search.line_count, 3);
    const RootLine* lines = game_search.lines;
    EXPECT_TRUE(same_move(lines[0].line.moves[1], mate)) << move_text(lines[0].line.moves[1]);
    EXPECT_EQ(lines[0].value, MATE - 2);
    EXPECT_TRUE(same_move(lines[1].line.moves[1], queen)) << move_text(lines[1].line.moves[1]);
    // A queen up against a rook, or more.
    EXPECT_GT(lines[1].value, 3000);
    // The queen stays: at best a rook for the knight's side, never a mate.
    EXPECT_LT(lines[2].value, 2000);
    EXPECT_GT(lines[2].value, -MATE_BOUND);
    EXPECT_FALSE(same_move(lines[2].line.moves[1], mate));
    EXPECT_FALSE(same_move(lines[2].line.moves[1], queen));
    for (int k = 0; k < 3; k++) EXPECT_TRUE(legal_line(lines[k].line, wtm)) << "line " << k + 1;
    // The move played is the first line's.
    EXPECT_TRUE(same_move(game_search.pv[1].moves[1], mate));
  }
}

TEST_F(RootLines, MoreLinesThanMovesGiveALinePerMove) {
  // The white king has three moves: a2, b1 and b2.
  constexpr char kKings[] = "7k/8/8/8/8/8/8/K7 w - - 0 1";
  for (Style style : kStyles) {
    SCOPED_TRACE(style_name(style));
    const int wtm = search(kKings, style, 5, 10);
    ASSERT_EQ(game_search.line_count, 3);
    std::set<std::string> first_moves;
    for (int k = 0; k < 3; k++) {
      EXPECT_TRUE(legal_line(game_search.lines[k].line, wtm)) << "line " << k + 1;
      first_moves.insert(move_text(game_search.lines[k].line.moves[1]));
    }
    EXPECT_EQ(first_moves.size(), 3u);
    for (int k = 1; k < 3; k++)
      EXPECT_LE(game_search.lines[k].value, game_search.lines[k - 1].value);
  }
}

TEST_F(RootLines, HowManyLinesEachSearchShows) {
  const Move nf3 = make_move_word(G1, F3, KNIGHT);
  struct Case {
    const char* what;
    int setting;
    SearchType type;
    int only_move;  // the root selector's only-move setting
    int booking, puzzling;
    int expected;
  };
  const Case cases[] = {
      {"the setting", 3, SEARCH_MOVE, 0, 0, 0, 3},
      {"no more than the root moves", MAX_LINES, SEARCH_MOVE, 0, 0, 0, 20},
      {"one only move", 3, SEARCH_MOVE, int(nf3), 0, 0, 1},
      {"all but one move", 25, SEARCH_MOVE, -int(nf3), 0, 0, 19},
      {"an annotation", 3, SEARCH_ANNOTATION, 0, 0, 0, 1},
      {"a move to ponder on", 3, SEARCH_PONDER_MOVE, 0, 0, 0, 1},
      {"the book's search", 3, SEARCH_MOVE, 0, 1, 0, 1},
      {"the prediction search", 3, SEARCH_MOVE, 0, 0, 1, 1},
  };
  const int wtm = setup_fen_at_ply_1("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  Move moves[MAX_MOVES_PER_POSITION];
  const int n = legal_moves(position, wtm, moves, MAX_MOVES_PER_POSITION);
  std::copy(moves, moves + n, game_search.move_list);
  game_search.move_list_end[1] = game_search.move_list + n;
  for (const Case& c : cases) {
    ASSERT_TRUE(set_multi_pv(c.setting));
    search_settings.search_only_move = c.only_move;
    modes.booking = c.booking;
    modes.puzzling = c.puzzling;
    EXPECT_EQ(lines_to_show(game_search, c.type), c.expected) << c.what;
  }
  modes.booking = modes.puzzling = 0;
  for (long long wrong : {0LL, -1LL, MAX_LINES + 1LL}) EXPECT_FALSE(set_multi_pv(wrong)) << wrong;
  EXPECT_EQ(search_settings.multi_pv, 3);
}

TEST_F(RootLines, TheLinesMovesLeadTheRootListWithTheirNodeCounts) {
  const Move e4 = make_move_word(E2, E4, PAWN), d4 = make_move_word(D2, D4, PAWN),
             c4 = make_move_word(C2, C4, PAWN), nf3 = make_move_word(G1, F3, KNIGHT),
             b3 = make_move_word(B2, B3, PAWN);
  const Move list[] = {e4, d4, c4, nf3, b3};
  std::copy(std::begin(list), std::end(list), game_search.move_list);
  game_search.move_list_end[1] = game_search.move_list + 5;
  for (int i = 0; i < 5; i++) game_search.root_move_nodes[i] = 100 * (i + 1);
  game_search.lines[0].line.moves[1] = nf3;
  game_search.lines[1].line.moves[1] = d4;
  game_search.lines[2].line.moves[1] = nf3;  // not twice
  game_search.line_count = 3;

  EXPECT_EQ(lines_to_front(game_search), 2);
  const std::vector<Move> order(game_search.move_list, game_search.move_list + 5);
  EXPECT_EQ(order, (std::vector<Move>{nf3, d4, e4, c4, b3}));
  const std::vector<uint64_t> nodes(game_search.root_move_nodes, game_search.root_move_nodes + 5);
  EXPECT_EQ(nodes, (std::vector<uint64_t>{400, 200, 100, 300, 500}));
}

}  // namespace
