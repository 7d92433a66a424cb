// Attack tests against a naive board walk, and the static exchange cases.
#include "moves/attacks.h"

#include <gtest/gtest.h>

#include "support/test_position.h"

using namespace test_position;

// Each position reached is checked from both ends: the naive set of every square is compared with
// attacks_from, then the same sets, turned round, give the expected attackers of every square for
// attacks_to.
TEST(Attacks, AgreeWithNaiveWalkOverManyPositions) {
  int nodes = 0;
  for (const ReferencePosition& ref : reference_positions()) {
    walk_fen(ref.fen, depth_within(ref, 3000), [&](int, int) {
      nodes++;
      // to[t] gathers the squares that attack t, of both colours together. Square s is bit 63 - s,
      // so square 0 is the top bit.
      Bitboard to[64] = {};
      Bitboard pawn_hits[2] = {};
      for (int s = 0; s < 64; s++) {
        Bitboard set = naive_attack_set(s);
        int code = position.board[s];
        ASSERT_EQ(attacks_from(position, s, code > 0), set) << ref.fen << " square " << s;
        // Index 1 is White and 0 Black, from the sign of the piece code. The pawns' sets are
        // merged because pawn_attack_set answers for all pawns of a side at once.
        if (code == PAWN || code == -PAWN) pawn_hits[code > 0] |= set;
        // Turns the set round: if square 0 attacks square 9, to[9] gains bit 63.
        for (int t = 0; t < 64; t++)
          if (set & (Bitboard(1) << (63 - t))) to[t] |= Bitboard(1) << (63 - s);
      }
      ASSERT_EQ(pawn_attack_set(position.w_pawn, 1), pawn_hits[1]) << ref.fen;
      ASSERT_EQ(pawn_attack_set(position.b_pawn, 0), pawn_hits[0]) << ref.fen;
      for (int t = 0; t < 64; t++) {
        ASSERT_EQ(attacks_to(position, t), to[t]) << ref.fen << " square " << t;
        for (int side : {0, 1})
          ASSERT_EQ(attacked(position, t, side), naive_attacked(t, side) ? 1 : 0)
              << ref.fen << " square " << t << " side " << side;
      }
    });
  }
  // Guards against an empty pass: had the walks visited hardly any positions, the checks inside
  // the lambda would have had nothing to fail on.
  EXPECT_GT(nodes, 5000);
}

TEST(Attacks, InitialPositionAndEmptyCentre) {
  setup_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(attacks_to(position, E4), Bitboard(0));
  EXPECT_EQ(attacked(position, E4, 1), 0);
  // The pawns on e2 and g2 and the knight on g1 all reach f3.
  EXPECT_EQ(attacked(position, F3, 1), 1);
  EXPECT_EQ(attacked(position, F6, 1), 0);
  EXPECT_EQ(attacks_from(position, E4, 1), Bitboard(0));  // empty square
}

TEST(Attacks, PieceValuesBySignedCode) {
  const int expected[8] = {0, 1000, 3300, 400000, 0, 3300, 5000, 9500};
  for (int t = 0; t < 8; t++) {
    EXPECT_EQ(piece_values[t], expected[t]);
    // Negative codes index below piece_values, so it must have valid entries from -7 to 7, with
    // the same value for both colours.
    EXPECT_EQ(piece_values[-t], expected[t]);
  }
}

TEST(Swap, ExchangeCases) {
  struct Case {
    const char* what;
    const char* fen;
    // The expected result is the material balance for the side making the first capture, Black
    // included. With the bishop behind the queen: the queen wins a rook (5000), is lost (9500),
    // and the bishop takes the second rook (5000), leaving 500.
    int from, to, wtm, expected;
  } cases[] = {
      {"pawn takes an undefended knight", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", E4, D5, 1, 3300},
      {"queen takes a pawn defended by a pawn", "4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", D1, D5, 1,
       1000 - 9500},
      {"second rook behind the first joins", "3r2k1/8/3n4/8/8/8/3R4/3RK3 w - - 0 1", D2, D6, 1,
       3300},
      {"without the second rook the exchange loses", "3r2k1/8/3n4/8/8/8/3R4/4K3 w - - 0 1", D2, D6,
       1, 3300 - 5000},
      {"bishop behind the queen joins", "5rk1/8/5r2/8/8/2Q5/1B6/4K3 w - - 0 1", C3, F6, 1,
       5000 - 9500 + 5000},
      {"defending king captures last and counts", "8/8/4k3/3p4/8/8/8/3RK3 w - - 0 1", D1, D5, 1,
       1000 - 5000},
      {"defending king may not capture into a knight", "8/8/4k3/3p4/8/2N5/8/3RK3 w - - 0 1", D1, D5,
       1, 1000},
      {"Black: pawn takes pawn defended by pawn, recaptured", "4k3/8/8/3p4/4P3/5P2/8/4K3 b - - 0 1",
       D5, E4, 0, 0},
      {"Black: rook takes a bare rook", "4k3/8/8/8/3r4/8/8/3R3K b - - 0 1", D4, D1, 0, 5000},
  };
  for (const Case& c : cases) {
    setup_fen(c.fen);
    EXPECT_EQ(static_exchange(position, c.from, c.to, c.wtm), c.expected) << c.what;
  }
}

TEST(Swap, XrayAddsTheSliderBehind) {
  setup_fen("3r2k1/8/3n4/8/8/8/3R4/3RK3 w - - 0 1");
  // From d6 towards d2 the step is -8; the rook on d1 stands behind d2.
  EXPECT_EQ(exchange_xray(position, 0, D2, -8), set_mask[D1]);
  EXPECT_EQ(exchange_xray(position, 0, D2, 8), Bitboard(0));  // nothing behind in that direction
  // With step 0 there is no line to look along, so the set passed in comes back unchanged.
  EXPECT_EQ(exchange_xray(position, set_mask[E1], D2, 0), set_mask[E1]);
}
