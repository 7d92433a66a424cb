// The generated three-man tablebases against an independent tablebase
// library and its own files: every placement of every three-man class, with
// either colour holding the extra man and either side to move, read back
// through the engine's probe.
#include <gtest/gtest.h>

#include <string>

#include "support/clean_state.h"
#include "tbgen_test_support.h"

#ifdef VORLAN_GAVIOTA_FILES
#include <gtb-probe.h>
#endif

namespace {

#ifdef VORLAN_GAVIOTA_FILES
// The referee's verdict as our raw score for the side to move: 0 draw,
// 32768 - 2n for a mate in n moves, 2n - 32767 for being mated in n;
// false for a position it calls impossible.
bool referee_raw(int white_king, int black_king, int extra, int extra_type, int extra_colour,
                 int side, int* raw) {
  unsigned w_squares[3], b_squares[3];
  unsigned char w_pieces[3], b_pieces[3];
  int w = 0, b = 0;
  w_squares[w] = unsigned(white_king);
  w_pieces[w++] = tb_KING;
  b_squares[b] = unsigned(black_king);
  b_pieces[b++] = tb_KING;
  if (extra >= 0) {
    // Our types pawn..queen are 0..4; the referee's are 1..5.
    if (extra_colour == 0) {
      w_squares[w] = unsigned(extra);
      w_pieces[w++] = static_cast<unsigned char>(extra_type + 1);
    } else {
      b_squares[b] = unsigned(extra);
      b_pieces[b++] = static_cast<unsigned char>(extra_type + 1);
    }
  }
  w_squares[w] = tb_NOSQUARE;
  w_pieces[w] = tb_NOPIECE;
  b_squares[b] = tb_NOSQUARE;
  b_pieces[b] = tb_NOPIECE;
  unsigned info = 0, plies = 0;
  if (!tb_probe_hard(side == 0 ? tb_WHITE_TO_MOVE : tb_BLACK_TO_MOVE, tb_NOSQUARE, tb_NOCASTLE,
                     w_squares, b_squares, w_pieces, b_pieces, &info, &plies))
    return false;
  if (info == tb_DRAW) {
    *raw = 0;
    return true;
  }
  if (info != tb_WMATE && info != tb_BMATE) return false;
  const bool mover_wins = (info == tb_WMATE) == (side == 0);
  *raw = mover_wins ? 32768 - 2 * int((plies + 1) / 2) : 2 * int(plies / 2) - 32767;
  return true;
}
#endif

class ThreeManReferee : public CleanState {};

TEST_F(ThreeManReferee, EveryPositionAgreesWithTheReferee) {
#ifndef VORLAN_GAVIOTA_FILES
  GTEST_SKIP() << "the referee tablebases are not installed "
                  "(apt-get install gaviotatb libgaviotatb-dev)";
#else
  const char* paths[] = {VORLAN_GAVIOTA_FILES, nullptr};
  tb_init(0, tb_CP4, paths);
  tbcache_init(16 * 1024 * 1024, 10);
  ASSERT_TRUE(tb_availability() & 2) << "the referee's three-man files are incomplete";

  tb_path = tbgen_test::generated("KPK");
  struct Class {
    const char* name;
    int type;  // of the extra man, -1 for none
  } classes[] = {{"KK", -1},         {"KPK", TB_PAWN}, {"KNK", TB_KNIGHT},
                 {"KBK", TB_BISHOP}, {"KRK", TB_ROOK}, {"KQK", TB_QUEEN}};
  for (const Class& c : classes) {
    long compared = 0, mismatches = 0;
    for (int colour = 0; colour < 2; colour++)
      for (int wk = 0; wk < 64; wk++)
        for (int bk = 0; bk < 64; bk++)
          for (int extra = (c.type < 0 ? -1 : 0); extra < (c.type < 0 ? 0 : 64); extra++) {
            if (wk == bk || extra == wk || extra == bk) continue;
            if (c.type == TB_PAWN && (extra < 8 || extra >= 56)) continue;
            if (c.type < 0 && colour == 1) continue;
            int board[64];
            for (int& s : board) s = TB_EMPTY;
            board[wk] = TB_KING;
            board[bk] = 6 + TB_KING;
            if (extra >= 0) board[extra] = colour * 6 + c.type;
            for (int side = 0; side < 2; side++) {
              int expected = 0, ours = 0;
              const bool legal = referee_raw(wk, bk, extra, c.type, colour, side, &expected);
              const bool found = tablebase_raw_lookup(board, side, &ours);
              compared++;
              if (legal != found || (legal && expected != ours)) {
                if (++mismatches <= 5)
                  ADD_FAILURE() << c.name << " wk " << wk << " bk " << bk << " extra " << extra
                                << " colour " << colour << " side " << side << ": referee "
                                << (legal ? std::to_string(expected) : "impossible") << ", ours "
                                << (found ? std::to_string(ours) : "not found");
              }
            }
          }
    EXPECT_EQ(mismatches, 0) << c.name << " of " << compared;
    EXPECT_GT(compared, 0);
  }
  tbcache_done();
  tb_done();
#endif
}

}  // namespace
