// The consistency check: silent on consistent positions, a report and exit
// status 1 on a corrupted one.
#include "core/validate.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "core/fen.h"
#include "core/position.h"
#include "core/tables.h"
#include "moves/make_move.h"

namespace {

Move move(int from, int to, int piece, int captured = 0) {
  return make_move_word(from, to, piece, captured);
}

std::string check_output(int ply) {
  testing::internal::CaptureStdout();
  validate_position(ply, 0, "test");
  return testing::internal::GetCapturedStdout();
}

TEST(Validate, PositionsReachedByMovesPassSilently) {
  initial_position_fen.clear();
  set_initial_position(position_status[0]);
  EXPECT_EQ(check_output(0), "");
  // 1.e4 e5 2.Nf3 Nc6 3.Bc4 Bc5 4.O-O: castling leaves White's field at 0
  // with both castling keys in the hash key.
  const Move game[][2] = {{move(E2, E4, PAWN), 1},   {move(E7, E5, PAWN), 0},
                          {move(G1, F3, KNIGHT), 1}, {move(B8, C6, KNIGHT), 0},
                          {move(F1, C4, BISHOP), 1}, {move(F8, C5, BISHOP), 0},
                          {move(E1, G1, KING), 1}};
  for (const auto& [m, side] : game) {
    make_move_root(m, int(side));
    EXPECT_EQ(check_output(0), "") << from_square(m) << "-" << to_square(m);
  }
  EXPECT_EQ(position_status[0].w_castle, 0);
}

TEST(Validate, KnightCodeOnABishopSquareIsReportedAndEnds) {
  initial_position_fen.clear();
  set_initial_position(position_status[0]);
  position.board[C1] = KNIGHT;
  EXPECT_EXIT(
      {
        dup2(2, 1);
        validate_position(0, 0, "Main(1)");
      },
      testing::ExitedWithCode(1),
      "ERROR!  board\\[2\\]=2, should be 5\n(.|\n)*"
      "ERROR!  w_knight/board\\[2\\] don't agree!\n(.|\n)*"
      "current move:\n(.|\n)*called from Main\\(1\\), ply=0\n");
}

TEST(Validate, WrongMaterialAndKeyAreReported) {
  initial_position_fen.clear();
  set_initial_position(position_status[0]);
  position.material_evaluation = 5;
  position.hash_key ^= 1;
  EXPECT_EXIT(
      {
        dup2(2, 1);
        validate_position(0, 0, "Main(2)");
      },
      testing::ExitedWithCode(1),
      "ERROR  material_evaluation is wrong, good=0, bad=5\n(.|\n)*"
      "ERROR!  hash_key is bad.\n(.|\n)*called from Main\\(2\\), ply=0\n");
}

TEST(Validate, RayAttacksMatchTheLookups) {
  const char* words[] = {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R", "w", "KQkq"};
  setboard(3, words, 0);
  for (int s = 0; s < 64; s++) {
    // A walk along the eight directions, stopping at the first piece.
    Bitboard diagonal = 0, straight = 0;
    const int steps[8][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int d = 0; d < 8; d++) {
      int f = file_of(s) + steps[d][0], r = rank_of(s) + steps[d][1];
      for (; f >= 0 && f < 8 && r >= 0 && r < 8; f += steps[d][0], r += steps[d][1]) {
        (d < 4 ? diagonal : straight) |= set_mask[make_square(f, r)];
        if (position.board[make_square(f, r)]) break;
      }
    }
    EXPECT_EQ(bishop_attacks_by_rays(s), diagonal) << s;
    EXPECT_EQ(rook_attacks_by_rays(s), straight) << s;
  }
}

}  // namespace
