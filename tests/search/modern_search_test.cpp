// The modern selective search: its reduction table, the root window and
// mate rule of each style, mate-distance pruning, the history update, the
// quiescence search's bounds and king captures, the check test that lets
// moves be pruned before they are made, and the move that internal
// iterative deepening hands to the node.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/position.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/modern/history.h"
#include "search/modern/quiesce.h"
#include "search/modern/reductions.h"
#include "search/modern/search.h"
#include "search/search.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/time_control.h"
#include "search_setup.h"
#include "support/clean_state.h"
#include "support/test_position.h"

using namespace test_position;

namespace {

// r = 0.75 + ln(d) ln(m) / 2.25 plies, in sixtieths, truncated.
TEST(ModernSearch, ReductionTableFollowsTheLogFormula) {
  struct Case {
    int depth, moves, sixtieths;
  };
  const Case cases[] = {
      {1, 5, 45},     // ln 1 = 0: the base alone, 0.75 * 60
      {5, 1, 45},     // the first move: the base alone
      {3, 3, 77},     // 0.75 + 1.0986^2 / 2.25 = 1.2864 plies
      {8, 8, 160},    // 0.75 + 2.0794^2 / 2.25 = 2.6718 plies
      {10, 20, 228},  // 0.75 + 2.3026 * 2.9957 / 2.25 = 3.8158 plies
      {0, 10, 0},     // no depth, no reduction
  };
  for (const Case& c : cases) {
    EXPECT_EQ(modern::late_move_reduction(c.depth, c.moves), c.sixtieths)
        << c.depth << " " << c.moves;
    EXPECT_EQ(modern::reductions.plies[c.depth][c.moves], c.sixtieths) << c.depth << " " << c.moves;
  }
}

// The designed driver opens a failing root window at once and ends the
// search at the first mate; the modern one widens in steps and confirms a
// mate deeper.
TEST(ModernSearch, EachStyleHasItsRootWindowAndMateRule) {
  EXPECT_EQ(params_of(Style::classic).aspiration_step, 0);
  EXPECT_EQ(params_of(Style::classic).aspiration_window, 300);
  EXPECT_LT(params_of(Style::classic).mate_confirm_plies, -MAXPLY);
  EXPECT_GT(params_of(Style::modern).aspiration_step, 0);
  EXPECT_GT(params_of(Style::modern).mate_confirm_plies, 0);
}

// At ply p a score lies between p - MATE (mated here) and MATE - p - 1
// (mating at the next ply).
TEST(ModernSearch, MateDistanceCutsWindowsOutsideTheReachableScores) {
  struct Case {
    int ply, alpha, beta;
    bool cut;
    int value;
  };
  const Case cases[] = {
      {3, -1000, 1000, false, 0},
      {3, -MATE, 3 - MATE, true, 3 - MATE},         // beta at being mated here: fails high
      {3, -MATE, 2 - MATE, true, 3 - MATE},         // beta below it
      {3, -MATE, 4 - MATE, false, 0},               // one ply of room above
      {3, MATE - 4, MATE, true, MATE - 4},          // alpha at mating next ply: fails low
      {3, MATE - 5, MATE, false, 0},                // a mate at ply 4 still beats alpha
      {10, MATE - 11, MATE - 10, true, MATE - 11},  // deeper: mating at ply 11 at best
      {10, 8 - MATE, 10 - MATE, true, 10 - MATE},   // mated at ply 10 at worst
  };
  for (const Case& c : cases) {
    int value = 0;
    EXPECT_EQ(mate_distance_cutoff(c.ply, c.alpha, c.beta, &value), c.cut)
        << c.ply << " " << c.alpha << " " << c.beta;
    if (c.cut) {
      EXPECT_EQ(value, c.value) << c.ply << " " << c.alpha << " " << c.beta;
    }
  }
}

// entry + bonus - entry |bonus| / 16384, in integers.
TEST(ModernSearch, HistoryMovesTowardsItsBound) {
  struct Case {
    int entry, bonus, after;
  };
  const Case cases[] = {
      {0, 1600, 1600},      {8192, 1600, 8992},                            // 8192 + 1600 - 800
      {16384, 1600, 16384}, {-16384, -1600, -16384}, {1000, -1600, -697},  // 1000 - 1600 - 97
  };
  for (const Case& c : cases) {
    int entry = c.entry;
    modern::update_history(entry, c.bonus);
    EXPECT_EQ(entry, c.after) << c.entry << " " << c.bonus;
  }
}

class ModernTablesTest : public CleanState {};

// 32 a ply squared, at most 1600.
TEST_F(ModernTablesTest, TheBonusGrowsWithTheSquareOfTheDepth) {
  const int cases[][2] = {{PLY, 32}, {90, 32}, {3 * PLY, 288}, {7 * PLY, 1568}, {8 * PLY, 1600}};
  for (const auto& c : cases) EXPECT_EQ(modern::history_bonus(c[0]), c[1]) << c[0];
}

TEST_F(ModernTablesTest, ACutRewardsTheMovePunishesTheQuietMovesBeforeItAndSetsTheCounter) {
  const Move cut = make_move_word(G1, F3, KNIGHT);
  const Move tried[] = {make_move_word(B1, C3, KNIGHT), make_move_word(E2, E4, PAWN)};
  const Move previous = make_move_word(E7, E5, PAWN);
  game_search.current_move[2] = previous;
  modern::record_cut_move(game_search, cut, tried, 2, 3, 3 * PLY, 1);
  EXPECT_EQ(game_search.modern_tables.history[1][cut & 0xfff], 288);
  EXPECT_EQ(game_search.modern_tables.history[1][tried[0] & 0xfff], -288);
  EXPECT_EQ(game_search.modern_tables.history[1][tried[1] & 0xfff], -288);
  EXPECT_EQ(game_search.modern_tables.history[0][cut & 0xfff], 0);
  EXPECT_EQ(game_search.modern_tables.counter_move[1][previous & 0xfff], cut);
  // A capture teaches nothing.
  const Move capture = make_move_word(F3, E5, KNIGHT, PAWN);
  modern::record_cut_move(game_search, capture, tried, 2, 3, 3 * PLY, 1);
  EXPECT_EQ(game_search.modern_tables.history[1][tried[0] & 0xfff], -288);
  EXPECT_EQ(game_search.modern_tables.counter_move[1][previous & 0xfff], cut);
}

class QuiescenceTest : public CleanState {};

// Fail-soft above beta (the evaluation itself, nothing searched), fail-hard
// below alpha (alpha itself), and a hanging queen is taken.
TEST_F(QuiescenceTest, BoundsAndWinningCaptures) {
  enum Expect { kStandPat, kAlpha, kQueenWon };
  struct Case {
    const char* label;
    const char* fen;
    int alpha, beta;
    Expect expect;
  };
  const char* quiet = "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1";
  const Case cases[] = {
      {"stand pat above beta", quiet, -MATE + 10, -MATE + 11, kStandPat},
      {"nothing reaches alpha", quiet, MATE_BOUND - 10, MATE_BOUND - 9, kAlpha},
      {"hanging queen", "4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1", -MATE, MATE, kQueenWon},
  };
  for (const Case& k : cases) {
    reset_linked_state();
    search_style = game_search.style = Style::modern;
    const int wtm = setup_fen_at_ply_1(k.fen);
    SearchContext& c = game_search;
    prepare_evaluation(c, wtm);
    c.move_list_end[1] = c.move_list_end[0];
    const int stand_pat = evaluate(position, evaluation, 1, wtm, -MATE, MATE);
    const uint64_t nodes = c.nodes_searched;
    const int v = modern::quiesce(c, k.alpha, k.beta, wtm, 1);
    switch (k.expect) {
      case kStandPat:
        EXPECT_EQ(v, stand_pat) << k.label;
        EXPECT_EQ(c.nodes_searched, nodes + 1) << k.label;
        break;
      case kAlpha:
        EXPECT_EQ(v, k.alpha) << k.label;
        EXPECT_EQ(c.nodes_searched, nodes + 1) << k.label;
        break;
      case kQueenWon:
        // Rxd5 wins a queen for nothing: more than a rook above standing pat.
        EXPECT_GT(v, stand_pat + 5000) << k.label;
        EXPECT_GT(c.nodes_searched, nodes + 1) << k.label;
        break;
    }
  }
}

// The captures are not tested for legality: a move that left its king en
// prise is answered by the king's capture, which ends the node at beta.
TEST_F(QuiescenceTest, AKingLeftEnPriseEndsTheNodeAtBeta) {
  reset_linked_state();
  search_style = game_search.style = Style::modern;
  const int wtm = setup_fen_at_ply_1("k3r3/8/8/8/8/8/4B3/4K3 w - - 0 1");
  SearchContext& c = game_search;
  prepare_evaluation(c, wtm);
  c.move_list_end[1] = c.move_list_end[0];
  // Bd3 uncovers the rook's attack on e1.
  const Move bd3 = make_move_word(E2, D3, BISHOP);
  c.current_move[1] = bd3;
  make_move(position, 1, bd3, wtm);
  // A window above Black's standing pat (a rook for a bishop), so that the
  // captures are looked at.
  const int v = modern::quiesce(c, 40000, 60000, 1 - wtm, 2);
  unmake_move(position, 1, bd3, wtm);
  EXPECT_EQ(v, 60000);
}

int quiescence_position(const char* fen) { return position_for_search(fen, Style::modern); }

// In check the node searches the evasions and has no standing pat: with
// none it is mated here (ply 1), and a capture that mates scores the mate
// one ply on. Out of check a quiet mate is not seen.
TEST_F(QuiescenceTest, EvasionsInCheckFindTheMate) {
  struct Case {
    const char* label;
    const char* fen;
    int value;  // kNone: no mate score
  };
  constexpr int kNone = 0;
  const Case cases[] = {
      {"back rank, no evasion", "3R2k1/5ppp/8/8/8/8/8/6K1 b - - 0 1", 1 - MATE},
      {"the king steps out", "3R2k1/6pp/8/8/8/8/8/6K1 b - - 0 1", kNone},
      {"the checker is taken", "3R2k1/3r1ppp/8/8/8/8/8/6K1 b - - 0 1", kNone},
      {"a capture that mates", "3r2k1/5ppp/8/8/8/8/8/3R2K1 w - - 0 1", MATE - 2},
      {"a quiet mate is not searched", "6k1/5ppp/8/8/8/8/8/3R2K1 w - - 0 1", kNone},
  };
  for (const Case& k : cases) {
    const int wtm = quiescence_position(k.fen);
    const int v = modern::quiesce(game_search, -MATE, MATE, wtm, 1);
    if (k.value == kNone) {
      EXPECT_GT(v, -MATE_BOUND) << k.label;
      EXPECT_LT(v, MATE_BOUND) << k.label;
    } else {
      EXPECT_EQ(v, k.value) << k.label;
    }
  }
}

// A capture that leaves the own king en prise is not searched even when it
// gives check (the child in check would never take the king): the rook on
// e2 is pinned by the bishop, and Rxe8+ would be mate if it were legal.
TEST_F(QuiescenceTest, ACheckThatLeavesTheKingEnPriseIsNotPlayed) {
  const int wtm = quiescence_position("4r1k1/5ppp/8/8/6b1/8/4R3/3K4 w - - 0 1");
  // Rxe8 is the only capture; without it White stands pat.
  const int stand_pat = evaluate(position, evaluation, 1, wtm, -MATE, MATE);
  EXPECT_EQ(modern::quiesce(game_search, -MATE, MATE, wtm, 1), stand_pat);
}

// The table settles a node before it is evaluated: a lower bound above
// beta returns that bound, an upper bound below alpha returns alpha, an
// exact value returns itself; values no evaluation of the position gives.
TEST_F(QuiescenceTest, TheTableSettlesTheNodeWithItsBound) {
  struct Case {
    const char* label;
    int type, stored, alpha, beta, value;
  };
  const Case cases[] = {
      {"lower bound above beta", HASH_LOWER, 23456, 100, 200, 23456},
      {"upper bound below alpha", HASH_UPPER, -23456, 100, 200, 100},
      {"exact inside the window", HASH_EXACT, 150, 100, 200, 150},
      {"exact above beta", HASH_EXACT, 23456, 100, 200, 23456},
  };
  for (const Case& k : cases) {
    const int wtm = quiescence_position("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    SearchContext& c = game_search;
    c.current_move[1] = 0;
    if (k.type == HASH_LOWER)
      store_lower_bound(c, 1, 0, wtm, k.stored);
    else if (k.type == HASH_UPPER)
      store_hash(c, 1, 0, wtm, k.stored, k.stored);
    else {
      c.pv[2].last_ply = 0;
      store_hash(c, 1, 0, wtm, k.stored, k.stored - 1);
    }
    const uint64_t nodes = c.nodes_searched;
    EXPECT_EQ(modern::quiesce(c, k.alpha, k.beta, wtm, 1), k.value) << k.label;
    EXPECT_EQ(c.nodes_searched, nodes + 1) << k.label;
  }
}

// What the node found is stored at depth 0: a standing pat above beta as a
// lower bound without a move, a won queen as an exact value with the
// capture. A main-search probe (a ply or more) never takes either for a
// value.
TEST_F(QuiescenceTest, ResultsAreStoredAtDepthZeroAndNeverSettleADeeperNode) {
  struct Case {
    const char* label;
    const char* fen;
    int alpha, beta, type;
    Move move;
  };
  const Case cases[] = {
      {"stand pat above beta", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", -MATE + 10, -MATE + 11,
       HASH_LOWER, 0},
      {"hanging queen", "4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1", -MATE, MATE, HASH_EXACT,
       make_move_word(D1, D5, ROOK, QUEEN)},
  };
  for (const Case& k : cases) {
    const int wtm = quiescence_position(k.fen);
    SearchContext& c = game_search;
    const int v = modern::quiesce(c, k.alpha, k.beta, wtm, 1);
    HashEntry entry;
    ASSERT_TRUE(find_hash_entry(c.transposition_table, wtm, position.hash_key, &entry)) << k.label;
    EXPECT_EQ(hash_entry_depth(entry), 0) << k.label;
    EXPECT_EQ(hash_entry_type(entry), k.type) << k.label;
    EXPECT_EQ(hash_entry_value(entry), v) << k.label;
    EXPECT_EQ(move_identity(hash_entry_move(entry)), move_identity(k.move)) << k.label;
    // The probe of a node a ply deep (the shallowest either style's main
    // search probes at).
    int alpha = k.alpha, beta = k.beta;
    const HashProbe probe = probe_hash(c, 1, PLY, wtm, &alpha, &beta);
    EXPECT_TRUE(probe == HASH_MISS || probe == HASH_AVOID_NULL) << k.label;
    EXPECT_EQ(alpha, k.alpha) << k.label;
    EXPECT_EQ(beta, k.beta) << k.label;
  }
}

// Futility: a capture is tried only while the victim's value plus the
// margin (a pawn) on top of the standing pat stays above alpha.
TEST_F(QuiescenceTest, FutileCapturesAreNotTried) {
  struct Case {
    int stand_pat, gain, alpha;
    bool tried;
  };
  const Case cases[] = {
      {0, 1000, 1999, true},      // a pawn and the margin: 2000 over 1999
      {0, 1000, 2000, false},     // exactly alpha cannot raise it
      {-4000, 9500, 6499, true},  // a queen: -4000 + 9500 + 1000 = 6500
      {-4000, 9500, 6500, false},
  };
  for (const Case& k : cases)
    EXPECT_EQ(modern::capture_may_raise_alpha(k.stand_pat, k.gain, k.alpha), k.tried)
        << k.stand_pat << " " << k.gain << " " << k.alpha;

  // A pawn hangs, but alpha is three pawns above the standing pat: the
  // node looks at nothing beyond itself.
  const int wtm = quiescence_position("4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1");
  const int stand_pat = evaluate(position, evaluation, 1, wtm, -MATE, MATE);
  const uint64_t nodes = game_search.nodes_searched;
  EXPECT_EQ(modern::quiesce(game_search, stand_pat + 3000, stand_pat + 3001, wtm, 1),
            stand_pat + 3000);
  EXPECT_EQ(game_search.nodes_searched, nodes + 1);
}

class PruningTest : public CleanState {};

// A null-window node of the modern search at ply 1 on fen, off the root's
// window (no internal deepening) and out of check.
int pruning_node(const char* fen, int* stand_pat) {
  const int wtm = quiescence_position(fen);
  SearchContext& c = game_search;
  *stand_pat = evaluate(position, evaluation, 1, wtm, -MATE, MATE);
  c.root_alpha = -MATE;
  c.root_beta = MATE;
  c.iteration_depth = 8;
  c.cut_node[1] = 1;
  return wtm;
}

// Razoring a ply deep: an evaluation 3.5 pawns or more below alpha (2 + 1.5
// a ply squared) lets the quiescence search decide. With nothing to take
// the node fails low after that one search (two nodes); a hanging queen
// lifts the quiescence search above alpha, and the node is searched.
TEST_F(PruningTest, RazoringLetsTheQuiescenceSearchDecide) {
  struct Case {
    const char* label;
    const char* fen;
    bool razored;
  };
  const Case cases[] = {
      {"nothing to take", "4k3/p2q4/8/8/8/8/P7/R3K3 w - - 0 1", true},
      {"a queen to take", "4k3/p7/8/3q4/8/8/P7/3RK3 w - - 0 1", false},
  };
  for (const Case& k : cases) {
    int stand_pat;
    const int wtm = pruning_node(k.fen, &stand_pat);
    SearchContext& c = game_search;
    const int alpha = stand_pat + 3500;
    const uint64_t nodes = c.nodes_searched;
    const int v = modern::search_node(c, alpha, alpha + 1, wtm, PLY, 1, true);
    if (k.razored) {
      EXPECT_EQ(v, alpha) << k.label;
      EXPECT_EQ(c.nodes_searched, nodes + 2) << k.label;
    } else {
      EXPECT_GT(v, alpha) << k.label;
    }
  }
}

// ProbCut from five plies: a capture that wins enough over beta + 2 pawns
// cuts after a search of a ply (five less four), and the node's lower bound
// is stored at two plies (that search and the capture's own ply) with the
// capture, not at the node's five.
TEST_F(PruningTest, ProbCutStoresTheShallowSearchsBoundWithTheCapture) {
  int stand_pat;
  const int wtm = pruning_node("r3k3/pp6/8/3q4/8/8/PP6/3RK3 w - - 0 1", &stand_pat);
  SearchContext& c = game_search;
  const int beta = stand_pat + 1000;
  const int v = modern::search_node(c, beta - 1, beta, wtm, 5 * PLY, 1, true);
  EXPECT_GE(v, beta + 2000);
  HashEntry entry;
  ASSERT_TRUE(find_hash_entry(c.transposition_table, wtm, position.hash_key, &entry));
  EXPECT_EQ(hash_entry_type(entry), HASH_LOWER);
  EXPECT_EQ(hash_entry_depth(entry), 2 * PLY);
  EXPECT_EQ(move_identity(hash_entry_move(entry)),
            move_identity(make_move_word(D1, D5, ROOK, QUEEN)));
}

class CheckTest : public CleanState {};

// A move that checks is never taken for one that surely does not: every
// legal move of the public perft positions, made and tested.
TEST_F(CheckTest, EveryCheckingMoveMayGiveCheck) {
  int checks = 0;
  for (const ReferencePosition& p : reference_positions()) {
    const int wtm = setup_fen_at_ply_1(p.fen);
    for (Move move : legal_moves(1, wtm)) {
      const bool claimed = may_give_check(position, move, wtm);
      make_move(position, 1, move, wtm);
      const bool checks_king = king_in_check(position, 1 - wtm);
      unmake_move(position, 1, move, wtm);
      if (checks_king) {
        checks++;
        EXPECT_TRUE(claimed) << p.fen << " " << move_text(move);
      }
    }
  }
  EXPECT_GT(checks, 0);
}

TEST_F(CheckTest, QuietMovesAwayFromTheKingDoNotCheck) {
  struct Case {
    const char* fen;
    int from, to, piece;
    bool may;
  };
  const Case cases[] = {
      {"4k3/8/8/8/6N1/8/8/4K3 w - - 0 1", G4, F6, KNIGHT, true},   // a knight check
      {"4k3/8/8/8/6N1/8/8/4K3 w - - 0 1", G4, H2, KNIGHT, false},  // off every line
      {"4k3/8/8/8/8/8/R7/4K3 w - - 0 1", A2, A8, ROOK, true},      // along the eighth rank
      {"4k3/8/8/8/8/8/R7/4K3 w - - 0 1", A2, B2, ROOK, false},
      {"4k3/8/8/8/8/8/4N3/4R1K1 w - - 0 1", E2, C3, KNIGHT, true},  // uncovers the rook
      {"k7/8/8/8/8/8/8/4K2R w K - 0 1", E1, G1, KING, true},        // the rook may check
      {"k7/8/8/8/8/8/8/4K2R w K - 0 1", E1, D1, KING, false},
      {"4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", D2, D3, PAWN, false},
      {"8/8/8/8/8/5k2/3P4/4K3 w - - 0 1", D2, D4, PAWN, false},
      {"8/8/8/8/4k3/8/3P4/4K3 w - - 0 1", D2, D3, PAWN, true},  // the pawn attacks e4
  };
  for (const Case& c : cases) {
    const int wtm = setup_fen_at_ply_1(c.fen);
    EXPECT_EQ(may_give_check(position, make_move_word(c.from, c.to, c.piece), wtm), c.may)
        << c.fen << " " << c.from << "-" << c.to;
  }
}

class InternalDeepeningTest : public CleanState {};

int count_of(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) n++;
  return n;
}

// A shallow search that fails low is searched again with the window opened
// below; when that one fails high at its first move, it has written no line,
// and pv[ply] still holds a line another node at this ply left there. The
// node must take the move that cut, never that line's move. Here the table
// makes the first shallow search fail low, the queen capture (a back-rank
// mate) cuts the second, and pv[1] holds a knight move from an empty square.
TEST_F(InternalDeepeningTest, AFailHighGivesTheMoveThatCutNotAnotherNodesLine) {
  reset_linked_state();
  search_style = game_search.style = Style::modern;
  verbosity = 1;
  const int wtm = setup_fen_at_ply_1("3q2k1/5ppp/8/8/8/8/5PPP/3Q2K1 w - - 0 1");
  SearchContext& c = game_search;
  prepare_evaluation(c, wtm);
  clear_hash_tables(c.transposition_table);
  const int alpha = -1000, beta = 1000, depth = 4 * PLY;
  // An upper bound far below alpha, deep enough for the shallow search
  // (two plies less) but not for the node itself, and without a move.
  store_hash(c, 1, depth - 2 * PLY, wtm, alpha - 5000, alpha - 5000);
  const Move stale = make_move_word(B1, C3, KNIGHT);
  c.pv[1].moves[1] = stale;
  c.pv[1].last_ply = 4;
  c.root_alpha = alpha;
  c.root_beta = beta;
  c.iteration_depth = 4;
  c.move_list_end[1] = c.move_list_end[0];

  testing::internal::CaptureStdout();
  const int v = modern::search_node(c, alpha, beta, wtm, depth, 1, true);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_GE(v, beta);
  EXPECT_EQ(count_of(out, "bad move from hash table"), 0) << out;
  const Move given = c.hash_move[1];
  const std::vector<Move> legal = legal_moves(1, wtm);
  EXPECT_NE(move_identity(given), move_identity(stale));
  EXPECT_TRUE(given == 0 || std::count(legal.begin(), legal.end(), given) == 1) << given;
}

// The endgames where the modern search met moves of other positions as its
// hash moves, hundreds of times a search: a fixed-depth search of each now
// meets none.
TEST_F(InternalDeepeningTest, EndgameSearchesMeetNoMoveOfAnotherPosition) {
  struct Case {
    const char* fen;
    int depth;
  };
  const Case cases[] = {
      {"8/5k2/8/8/8/2K5/3P4/8 w - - 0 1", 23},  // king and pawn
      {"8/8/8/4k3/8/8/8/R3K3 w - - 0 1", 18},   // king and rook
  };
  for (const Case& k : cases) {
    reset_linked_state();
    search_style = game_search.style = Style::modern;
    verbosity = 1;
    time_control.search_time_limit = 100000;
    const int wtm = setup_fen_at_ply_1(k.fen);
    reset_evaluation_for_new_position(evaluation);
    clear_hash_tables(transposition_table);
    clear_search_memory(game_search);
    search_settings.search_depth = k.depth;
    testing::internal::CaptureStdout();
    iterate(game_search, wtm, SEARCH_MOVE);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(count_of(out, "bad move from hash table"), 0) << k.fen;
    EXPECT_GE(game_search.completed_depth, k.depth) << k.fen;
  }
}

}  // namespace
