// The designed interior and quiescence search on small positions whose
// values and node counts follow from the designed rules by hand: the
// one-reply extension, the quiescence search's filter and its king capture,
// and the move internal iterative deepening hands to the node.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/position.h"
#include "eval/evaluate.h"
#include "moves/make_move.h"
#include "platform/console.h"
#include "search/classic/quiesce.h"
#include "search/classic/search.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search_setup.h"
#include "support/clean_state.h"
#include "support/test_position.h"

using namespace test_position;

namespace {

class ClassicSearch : public CleanState {
 protected:
  // The position of fen ready for a search from ply 1; returns the side to
  // move.
  int set_up(const char* fen) { return position_for_search(fen, Style::classic); }
};

int count_of(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) n++;
  return n;
}

}  // namespace

// White, checked by the knight, has Kg1 only; then Rd1 mates (f1 and the
// rook's file are covered, f2 is guarded by the pawn, h1 by the knight).
// The only reply gets three quarters of a ply: at 75 sixtieths its child
// keeps one ply and sees the mate at ply 3; at 74 the child drops into the
// quiescence search, which finds no capture and stands pat a rook and a
// knight down.
TEST_F(ClassicSearch, TheOnlyReplyIsSearchedThreeQuartersOfAPlyDeeper) {
  struct Case {
    int depth;
    bool sees_mate;
  } cases[] = {{75, true}, {74, false}};
  for (const Case& k : cases) {
    const int wtm = set_up("k2r4/8/8/8/8/4p3/5nPP/7K w - - 0 1");
    ASSERT_EQ(wtm, 1);
    ASSERT_EQ(legal_moves(1, wtm).size(), 1u);
    SearchContext& c = game_search;
    const int v = classic::search_node(c, -MATE, MATE, wtm, k.depth, 1, 1);
    EXPECT_EQ(c.one_reply_extensions, 1) << k.depth;
    if (k.sees_mate)
      EXPECT_EQ(v, 3 - MATE) << k.depth;
    else
      EXPECT_GT(v, -MATE_BOUND) << k.depth;
  }
}

// The quiescence search at ply 1 with White to move: which captures it
// tries shows in the nodes it counts (one for the node, one per child; no
// child here has a capture of its own).
TEST_F(ClassicSearch, QuiescenceTriesOnlyTheCapturesThatCanMatter) {
  struct Case {
    const char* label;
    const char* fen;
    int alpha, beta;
    uint64_t nodes;
  } cases[] = {
      // exd5 gains a pawn (1000); the material is level, so the capture is
      // dropped once alpha is more than 1000 + 500 above it.
      {"pawn capture at the margin", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", 1500, 2500, 2},
      {"pawn capture past the margin", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", 1501, 2501, 1},
      // Qxe5 takes an undefended pawn, or one that dxe5 wins the queen for.
      {"queen takes a free pawn", "4k3/8/8/4p3/8/8/7Q/4K3 w - - 0 1", -MATE, MATE, 2},
      {"queen takes a defended pawn", "4k3/8/3p4/4p3/8/8/7Q/4K3 w - - 0 1", -MATE, MATE, 1},
  };
  for (const Case& k : cases) {
    const int wtm = set_up(k.fen);
    SearchContext& c = game_search;
    const PvLine before = c.pv[1];
    const int stand_pat = evaluate(position, evaluation, 1, wtm, -MATE, MATE);
    const int v = classic::quiesce(c, k.alpha, k.beta, wtm, 1);
    EXPECT_EQ(c.nodes_searched, k.nodes) << k.label;
    // Standing pat below alpha with no capture tried, the node fails low
    // with alpha itself and leaves pv[1] alone.
    if (stand_pat < k.alpha && k.nodes == 1) {
      EXPECT_EQ(v, k.alpha) << k.label;
      EXPECT_EQ(c.pv[1].last_ply, before.last_ply) << k.label;
    }
  }
}

// Black's bishop leaves the pin and exposes its king: White's quiescence
// search answers with the king capture's beta at once, without searching a
// capture.
TEST_F(ClassicSearch, QuiescenceAnswersAnExposedKingWithBeta) {
  const int wtm = set_up("4k3/4b3/8/8/8/8/8/4RK2 b - - 0 1");
  ASSERT_EQ(wtm, 0);
  SearchContext& c = game_search;
  const Move bishop_out = make_move_word(E7, D6, BISHOP);
  c.current_move[1] = bishop_out;
  make_move(position, 1, bishop_out, wtm);
  c.move_list_end[1] = c.move_list_end[0];
  EXPECT_EQ(classic::quiesce(c, -50000, 50000, 1, 2), 50000);
  EXPECT_EQ(c.nodes_searched, 1u);
  unmake_move(position, 1, bishop_out, wtm);
}

// A shallow search that fails low is searched again with the window opened
// below; when that one fails high at its first move, it has written no line,
// and pv[ply] still holds a line another node at this ply left there. The
// node must take the move that cut, never that line's move. Here the table
// makes the first shallow search fail low, the queen capture (a back-rank
// mate) cuts the second, and pv[1] holds a knight move from an empty square.
TEST_F(ClassicSearch, AShallowSearchThatFailsHighGivesTheMoveThatCut) {
  const int wtm = set_up("3q2k1/5ppp/8/8/8/8/5PPP/3Q2K1 w - - 0 1");
  SearchContext& c = game_search;
  const int alpha = -1000, beta = 1000, depth = 4 * PLY;
  // An upper bound far below alpha, deep enough for the shallow search (two
  // plies less) but not for the node itself, and without a move.
  store_hash(c, 1, depth - 2 * PLY, wtm, alpha - 5000, alpha - 5000);
  const Move stale = make_move_word(B1, C3, KNIGHT);
  c.pv[1].moves[1] = stale;
  c.pv[1].last_ply = 4;
  c.root_alpha = alpha;
  c.root_beta = beta;
  c.iteration_depth = 4;

  testing::internal::CaptureStdout();
  const int v = classic::search_node(c, alpha, beta, wtm, depth, 1, 1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_GE(v, beta);
  EXPECT_EQ(count_of(out, "bad move from hash table"), 0) << out;
  const Move given = c.hash_move[1];
  const std::vector<Move> legal = legal_moves(1, wtm);
  EXPECT_NE(move_identity(given), move_identity(stale));
  EXPECT_TRUE(given == 0 || std::count(legal.begin(), legal.end(), given) == 1) << given;
}
