// Move generators: the order of moves, promotions, en passant and castling
// conditions, agreement with a naive board walk, and check evasions against
// the legal moves found by making every move.
#include "moves/movegen.h"

#include <gtest/gtest.h>

#include <set>

#include "support/test_position.h"

using namespace test_position;

namespace {

std::vector<Move> captures_at(int ply, int wtm) {
  Move moves[MAX_MOVES_PER_POSITION];
  return {moves, generate_captures(position, ply, wtm, moves)};
}

std::vector<Move> noncaptures_at(int ply, int wtm) {
  Move moves[MAX_MOVES_PER_POSITION];
  return {moves, generate_noncaptures(position, ply, wtm, moves)};
}

std::vector<Move> evasions_at(int ply, int wtm) {
  Move moves[MAX_MOVES_PER_POSITION];
  return {moves, generate_evasions(position, ply, wtm, moves)};
}

std::vector<std::string> texts(const std::vector<Move>& moves) {
  std::vector<std::string> out;
  for (Move m : moves) out.push_back(move_text(m));
  return out;
}

std::vector<std::string> split(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace

TEST(MoveOrder, InitialPositionForBothSides) {
  struct Case {
    const char* fen;
    const char* noncaptures;
  } cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
       "g1h3 g1f3 b1c3 b1a3 h2h4 g2g4 f2f4 e2e4 d2d4 c2c4 b2b4 a2a4 "
       "h2h3 g2g3 f2f3 e2e3 d2d3 c2c3 b2b3 a2a3"},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1",
       "b8a6 b8c6 g8f6 g8h6 a7a5 b7b5 c7c5 d7d5 e7e5 f7f5 g7g5 h7h5 "
       "a7a6 b7b6 c7c6 d7d6 e7e6 f7f6 g7g6 h7h6"},
  };
  for (const Case& c : cases) {
    int wtm = setup_fen_at_ply_1(c.fen);
    EXPECT_TRUE(captures_at(1, wtm).empty()) << c.fen;
    EXPECT_EQ(texts(noncaptures_at(1, wtm)), split(c.noncaptures)) << c.fen;
  }
}

TEST(MoveOrder, CapturesByPieceTypeThenPawns) {
  // Knight, bishop, rook, queen and king each capture, then the promotion
  // advance, then pawn captures towards the a-file before the h-file.
  int wtm = setup_fen_at_ply_1("6k1/P3n2p/5p1p/3pN2Q/2pnpb2/3BP3/3p4/3RK3 w - - 0 1");
  EXPECT_EQ(texts(captures_at(1, wtm)), split("e5c4 d3e4 d3c4 d1d2 h5h6 e1d2 a7a8q e3d4 e3f4"));
}

TEST(MoveOrder, Promotions) {
  int wtm = setup_fen_at_ply_1("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_EQ(texts(captures_at(1, wtm)), split("b7b8q b7a8q"));
  std::vector<Move> captures = captures_at(1, wtm);
  ASSERT_EQ(captures.size(), 2u);
  EXPECT_EQ(captured_piece(captures[0]), 0);
  EXPECT_EQ(captured_piece(captures[1]), ROOK);

  std::vector<Move> pawn_moves;
  for (Move m : noncaptures_at(1, wtm))
    if (moving_piece(m) == PAWN) pawn_moves.push_back(m);
  EXPECT_EQ(texts(pawn_moves), split("b7b8r b7b8b b7b8n b7a8r b7a8b b7a8n"));
  for (size_t i = 0; i < pawn_moves.size(); i++)
    EXPECT_EQ(captured_piece(pawn_moves[i]), i < 3 ? 0 : ROOK);
}

TEST(MoveOrder, EnPassantAfterDoubleAdvance) {
  int wtm = setup_fen_at_ply_1("rnbqkbnr/pppppppp/8/4P3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2");
  ASSERT_EQ(wtm, 0);
  make_move(position, 1, make_move_word(D7, D5, PAWN), 0);
  ASSERT_EQ(position.position_status[2].enpassant_target, D6);
  std::vector<Move> captures = captures_at(2, 1);
  ASSERT_EQ(captures.size(), 1u);
  EXPECT_EQ(captures[0], make_move_word(E5, D6, PAWN, PAWN));
  EXPECT_EQ(position.board[D6], 0);
  unmake_move(position, 1, make_move_word(D7, D5, PAWN), 0);
}

TEST(Castling, ConditionsOfBothWings) {
  struct Case {
    const char* fen;
    const char* castles;  // castling moves expected, in order
  } cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1 e1c1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8g8 e8c8"},
      {"r3k2r/8/8/8/8/8/8/R3K1NR w KQkq - 0 1", "e1c1"},        // knight on g1
      {"r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", "e1g1"},        // knight on b1
      {"r3k2r/8/8/8/8/8/5r2/R3K2R w KQkq - 0 1", "e1c1"},       // f1 attacked
      {"r3k2r/8/8/8/8/8/3r4/R3K2R w KQkq - 0 1", "e1g1"},       // d1 attacked
      {"r3k2r/8/8/8/8/8/1r6/R3K2R w KQkq - 0 1", "e1g1 e1c1"},  // only b1 attacked
      {"r3k2r/8/8/4r3/8/8/8/R3K2R w KQkq - 0 1", ""},           // in check
      {"r3k2r/8/8/8/8/8/8/R3K2R w Kkq - 0 1", "e1g1"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", "e1c1"},
  };
  for (const Case& c : cases) {
    int wtm = setup_fen_at_ply_1(c.fen);
    std::vector<Move> castles;
    for (Move m : noncaptures_at(1, wtm)) {
      int d = to_square(m) - from_square(m);
      if (moving_piece(m) == KING && (d == 2 || d == -2)) castles.push_back(m);
    }
    EXPECT_EQ(texts(castles), split(c.castles)) << c.fen;
    if (king_in_check(position, wtm)) {
      for (Move m : evasions_at(1, wtm)) {
        int d = to_square(m) - from_square(m);
        EXPECT_FALSE(moving_piece(m) == KING && (d == 2 || d == -2)) << c.fen;
      }
    }
  }
}

// Both generators together list exactly the moves a naive board walk finds,
// each once, and the capture generator exactly the captures and queen
// promotions.
TEST(Generators, AgreeWithNaiveWalkOverManyPositions) {
  int nodes = 0;
  for (const ReferencePosition& ref : reference_positions()) {
    walk_fen(ref.fen, depth_within(ref, 100000), [&](int ply, int wtm) {
      nodes++;
      std::vector<Move> captures = captures_at(ply, wtm);
      std::vector<Move> all = captures;
      for (Move m : noncaptures_at(ply, wtm)) all.push_back(m);
      std::vector<Move> naive = naive_moves(ply, wtm);
      ASSERT_EQ(sorted(all), sorted(naive)) << ref.fen << " ply " << ply;
      for (Move m : captures)
        EXPECT_TRUE(captured_piece(m) != 0 || promoted_piece(m) == QUEEN) << move_text(m);
      for (Move m : noncaptures_at(ply, wtm))
        EXPECT_TRUE(captured_piece(m) == 0 || (promoted_piece(m) && promoted_piece(m) != QUEEN))
            << move_text(m);
    });
  }
  EXPECT_GT(nodes, 100000);
}

TEST(Generators, RichestKnownPositionFitsTheBound) {
  // The public position with 218 legal moves.
  int wtm = setup_fen_at_ply_1("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1");
  EXPECT_EQ(legal_moves(1, wtm).size(), 218u);
  size_t pseudo = captures_at(1, wtm).size() + noncaptures_at(1, wtm).size();
  EXPECT_LE(pseudo, size_t(MAX_MOVES_PER_POSITION));
}

// In check, the evasion generator yields exactly the legal moves.
TEST(Evasions, EqualLegalMovesOverManyPositions) {
  int checks = 0;
  for (const ReferencePosition& ref : reference_positions()) {
    walk_fen(ref.fen, depth_within(ref, 1000000), [&](int ply, int wtm) {
      if (!king_in_check(position, wtm)) return;
      checks++;
      std::vector<Move> evasions = evasions_at(ply, wtm);
      ASSERT_EQ(sorted(evasions), sorted(legal_moves(ply, wtm))) << ref.fen << " ply " << ply;
    });
  }
  EXPECT_GT(checks, 50000);
}

TEST(Evasions, HandPickedChecks) {
  struct Case {
    const char* fen;
    const char* must_have;      // moves the evasions include
    const char* must_not_have;  // moves they leave out
    bool king_only;
  } cases[] = {
      // Double check by rook and knight: only king moves; the queen may not
      // take the knight, f2 is covered by the knight.
      {"4r1k1/8/8/8/8/3n4/8/3QK3 w - - 0 1", "e1f1 e1d2", "d1d3 e1e2 e1f2", true},
      // Black pawn d7-d5 checks the king on e4; e5xd6 en passant removes it.
      {"7k/8/8/3pP3/4K3/8/8/8 w - d6 0 1", "e5d6 e4d5 e4e3", "e5e6", false},
      // Rook e8 checks; the bishop on d2 could block on e3 but is pinned.
      {"4r2k/8/8/b7/8/8/3B4/4K3 w - - 0 1", "e1f2", "d2e3", false},
      // Rook a1 checks along the rank: f1 lies on the checking line.
      {"7k/8/8/8/8/8/8/r3K3 w - - 0 1", "e1e2 e1f2 e1d2", "e1f1", true},
      // Bishop check blocked by a double advance, a single advance, a knight.
      {"4k3/8/8/b7/8/8/1PP5/1N2K3 w - - 0 1", "b2b4 c2c3 b1c3 b1d2", "b2b3 c2c4", false},
      // Knight check: the queen takes it; nothing can interpose.
      {"7k/8/2Q5/8/8/5n2/8/4K3 w - - 0 1", "c6f3 e1e2", "c6c3", false},
      // The checking rook is taken by a pawn that promotes: four pieces.
      {"7k/8/8/8/8/8/6p1/K6R b - - 0 1", "g2h1q g2h1r g2h1b g2h1n h8g7", "g2g1q", false},
  };
  for (const Case& c : cases) {
    int wtm = setup_fen_at_ply_1(c.fen);
    ASSERT_TRUE(king_in_check(position, wtm)) << c.fen;
    std::vector<Move> evasions = evasions_at(1, wtm);
    EXPECT_EQ(sorted(evasions), sorted(legal_moves(1, wtm))) << c.fen;
    std::vector<std::string> found = texts(evasions);
    for (const std::string& m : split(c.must_have))
      EXPECT_NE(std::find(found.begin(), found.end(), m), found.end()) << c.fen << " " << m;
    for (const std::string& m : split(c.must_not_have))
      EXPECT_EQ(std::find(found.begin(), found.end(), m), found.end()) << c.fen << " " << m;
    if (c.king_only) {
      for (Move m : evasions) EXPECT_EQ(moving_piece(m), KING) << c.fen << " " << move_text(m);
    }
  }
}

TEST(Evasions, EnPassantCaptureIsCaptured) {
  int wtm = setup_fen_at_ply_1("7k/8/8/3pP3/4K3/8/8/8 w - d6 0 1");
  std::vector<Move> evasions = evasions_at(1, wtm);
  EXPECT_NE(std::find(evasions.begin(), evasions.end(), make_move_word(E5, D6, PAWN, PAWN)),
            evasions.end());
}

TEST(Evasions, PromotionOrderWhenBlocking) {
  // Black rook a8 checks the king on h8 along the rank; b7-b8 blocks with
  // queen, rook, bishop, knight in that order.
  int wtm = setup_fen_at_ply_1("r6K/1P6/8/8/8/8/8/k7 w - - 0 1");
  std::vector<Move> pawn_moves;
  for (Move m : evasions_at(1, wtm))
    if (moving_piece(m) == PAWN) pawn_moves.push_back(m);
  EXPECT_EQ(texts(pawn_moves), split("b7b8q b7b8r b7b8b b7b8n b7a8q b7a8r b7a8b b7a8n"));
}

TEST(Pins, PinnedAndInterpose) {
  setup_fen_at_ply_1("4r2k/8/8/b7/8/8/3B1N2/4K3 w - - 0 1");
  EXPECT_EQ(pinned(position, 1, D2), 1);  // bishop a5 behind it
  EXPECT_EQ(pinned(position, 1, F2), 0);  // no slider behind
  EXPECT_EQ(interpose_squares(direction[E8][E1], E1, E8), set_mask[E2] | set_mask[E3] |
                                                              set_mask[E4] | set_mask[E5] |
                                                              set_mask[E6] | set_mask[E7]);
  EXPECT_EQ(interpose_squares(0, E1, F3), Bitboard(0));
}
