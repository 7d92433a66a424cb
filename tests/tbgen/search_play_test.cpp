// The search with generated tablebases: it announces the tablebase's mate
// and plays it out against the longest defence without leaving the won
// positions, and a four-man file lets it find a mate sooner.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/position.h"
#include "eval/evaluate.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "support/clean_state.h"
#include "support/position_setup.h"
#include "tbgen_test_support.h"

namespace {

// The raw tablebase score of the game position with side wtm to move.
bool raw_of_position(int wtm, int* raw) {
  static const int codes[8] = {TB_EMPTY, TB_PAWN,   TB_KNIGHT, TB_KING,
                               TB_EMPTY, TB_BISHOP, TB_ROOK,   TB_QUEEN};
  int board[64];
  for (int s = 0; s < 64; s++) {
    const int p = position.board[s];
    const int code = codes[p < 0 ? -p : p];
    board[s] = code == TB_EMPTY ? TB_EMPTY : code + (p < 0 ? 6 : 0);
  }
  return tablebase_raw_lookup(board, wtm ? 0 : 1, raw);
}

// Mate in n for the side to move of a raw score, 0 when it does not win.
int mate_in(int raw) { return raw > 0 ? (32768 - raw) / 2 : 0; }

class TablebasePlay : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    verbosity = 0;
    time_control.search_time_limit = 100000;
    tbgen_test::generated("KPK");  // every three-man class
    tb_path = tbgen_test::generated("KQKR");
  }

  // The value of a search of the game position to depth, from a cleared
  // state, and in *nodes the nodes it took.
  int search(int wtm, int depth, uint64_t* nodes) {
    reset_evaluation_for_new_position(evaluation);
    clear_hash_tables(transposition_table);
    clear_search_memory(game_search);
    search_settings.search_depth = depth;
    game_search.last_mate_score = 0;
    const int value = iterate(game_search, wtm, SEARCH_MOVE);
    *nodes = game_search.nodes_searched;
    return value;
  }
};

TEST_F(TablebasePlay, AnnouncesAndPlaysTheTablebaseMate) {
  for (const char* fen : {"8/8/8/4k3/8/8/8/KQ6 w - - 0 1", "8/8/8/3k4/8/8/8/R3K3 w - - 0 1",
                          "8/8/8/8/3k4/8/1r6/6K1 b - - 0 1", "1k6/8/2K5/8/8/8/2r5/7Q w - - 0 1"}) {
    int wtm = test_position::setup_fen(fen);
    const int winner = wtm;
    int raw;
    ASSERT_TRUE(raw_of_position(wtm, &raw)) << fen;
    const int n = mate_in(raw);
    ASSERT_GE(n, 5) << fen;
    uint64_t nodes;
    EXPECT_EQ(search(wtm, 3, &nodes), MATE - 2 * n) << fen;

    int moves_played = 0;
    for (;;) {
      ASSERT_LE(moves_played, n) << fen;
      clear_hash_tables(transposition_table);
      search_settings.search_depth = 3;
      iterate(game_search, wtm, SEARCH_MOVE);
      const Move best = game_search.pv[1].moves[1];
      make_move_root(position, best, wtm);
      moves_played++;
      wtm = 1 - wtm;
      const std::vector<Move> replies = test_position::legal_moves(0, wtm);
      if (replies.empty()) {
        EXPECT_TRUE(king_in_check(position, wtm)) << fen << ": stalemate";
        break;
      }
      // Still won: the defender to move is mated in a few moves.
      ASSERT_TRUE(raw_of_position(wtm, &raw)) << fen;
      ASSERT_LT(raw, 0) << fen << " after " << moves_played << " moves";
      // The defence that lasts longest.
      Move defence = replies[0];
      int longest = -1;
      for (Move m : replies) {
        make_move(position, 0, m, wtm);
        int child;
        ASSERT_TRUE(raw_of_position(1 - wtm, &child)) << fen;
        unmake_move(position, 0, m, wtm);
        if (mate_in(child) > longest) {
          longest = mate_in(child);
          defence = m;
        }
      }
      make_move_root(position, defence, wtm);
      wtm = 1 - wtm;
      ASSERT_EQ(wtm, winner);
    }
    EXPECT_EQ(moves_played, n) << fen;
  }
}

// White mates in 5 (1.Qg8+ Re8 2.Qg7, Stockfish's "go mate 5"; its depth
// 30 search sees only a mate in 6). With the three-man files alone the
// search finds the mate in 6 that wins the rook first; with the KQKR file
// it finds the mate in 5 at once, in fewer nodes.
TEST_F(TablebasePlay, AFourManFileFindsTheMateSooner) {
  const std::string three_men = tb_path + "/three";
  std::filesystem::create_directory(three_men);
  for (const char* name : {"KK", "KPK", "KNK", "KBK", "KRK", "KQK"})
    for (const char* suffix : {".tbw", ".tbb"}) {
      const std::string file = std::string(name) + suffix;
      std::filesystem::create_symlink(tb_path + "/" + file, three_men + "/" + file);
    }
  std::filesystem::copy_file(tb_path + "/checksums", three_men + "/checksums");
  const int wtm = test_position::setup_fen("3k4/8/3K4/8/8/8/4r3/6Q1 w - - 0 1");
  uint64_t with_file, without_file;
  EXPECT_EQ(search(wtm, 10, &with_file), MATE - 2 * 5);
  const std::string four_men = tb_path;
  tb_path = three_men;
  close_tablebases();
  EXPECT_EQ(search(wtm, 10, &without_file), MATE - 2 * 6);
  tb_path = four_men;
  std::filesystem::remove_all(three_men);
  EXPECT_LT(with_file, without_file);
}

}  // namespace
