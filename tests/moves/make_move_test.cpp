// make_move / unmake_move: exact restoration, agreement of the incremental
// fields with a full rebuild, and the special moves checked against keys
// computed here from the start-up tables; make_move_root.
#include "moves/make_move.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/tables.h"
#include "core/validate.h"
#include "support/test_position.h"

using namespace test_position;

namespace {

struct Snapshot {
  Position position;
  PositionStatus status[PLY_SLOTS];
};

Snapshot snapshot() {
  Snapshot s;
  std::memcpy(&s.position, &position, sizeof position);
  std::memcpy(s.status, position.position_status, sizeof position.position_status);
  return s;
}

std::string check_output(int ply) {
  testing::internal::CaptureStdout();
  validate_position(ply, 0, "test", 0);
  return testing::internal::GetCapturedStdout();
}

Move move(int from, int to, int piece, int captured = 0) {
  return make_move_word(from, to, piece, captured);
}

}  // namespace

// Every pseudo-legal move of every position of the sweep: unmake restores
// the position bit for bit and leaves the statuses up to ply alone, and a
// full rebuild after make gives the incremental fields.
TEST(MakeMove, RestoresAndMatchesRebuildOverManyPositions) {
  long moves_checked = 0;
  for (const ReferencePosition& ref : reference_positions()) {
    walk_fen(ref.fen, depth_within(ref, 10000), [&](int ply, int wtm) {
      Move moves[MAX_MOVES_PER_POSITION];
      Move* end =
          generate_noncaptures(position, ply, wtm, generate_captures(position, ply, wtm, moves));
      for (Move* m = moves; m < end; m++) {
        const Snapshot before = snapshot();
        make_move(position, ply, *m, wtm);
        ASSERT_EQ(std::memcmp(before.status, position.position_status,
                              (ply + 1) * sizeof(PositionStatus)),
                  0)
            << move_text(*m);

        Position incremental;
        std::memcpy(&incremental, &position, sizeof position);
        const PositionStatus status = position.position_status[ply + 1];
        derive_position(status);
        ASSERT_EQ(std::memcmp(&incremental, &position, BOARD_BYTES), 0)
            << ref.fen << " ply " << ply << " " << move_text(*m);
        std::memcpy(&position, &incremental, sizeof position);

        unmake_move(position, ply, *m, wtm);
        ASSERT_EQ(std::memcmp(&before.position, &position, BOARD_BYTES), 0)
            << ref.fen << " ply " << ply << " " << move_text(*m);
        ASSERT_EQ(std::memcmp(before.status, position.position_status,
                              (ply + 1) * sizeof(PositionStatus)),
                  0);
        moves_checked++;
      }
    });
  }
  EXPECT_GT(moves_checked, 100000);
}

// The special moves: the key after the move is the key before it with
// exactly the listed Zobrist keys XORed in, and the status and counts change
// as listed.
TEST(MakeMove, SpecialMovesChangeExactlyTheirKeys) {
  struct Case {
    const char* fen;
    Move move;
    uint64_t key_change;
    uint64_t pawn_key_change;
    int enpassant_target;  // in the new status
    int w_castle, b_castle;
    int material_change, white_pieces_change, black_pieces_change;
    int white_pawns_change, black_pawns_change;
  };
  const Case cases[] = {
      // 1.e4: no Black pawn beside e4, so no en-passant target.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", make_move_word(E2, E4, PAWN),
       w_pawn_random[E2] ^ w_pawn_random[E4], w_pawn_random[E2] ^ w_pawn_random[E4], 0, 3, 3, 0, 0,
       0, 0, 0},
      // ...d7-d5 beside the White pawn on e5: target d6 enters the key.
      {"rnbqkbnr/pppppppp/8/4P3/8/8/PPPP1PPP/RNBQKBNR b KQkq - 0 2", make_move_word(D7, D5, PAWN),
       b_pawn_random[D7] ^ b_pawn_random[D5] ^ enpassant_random[D6],
       b_pawn_random[D7] ^ b_pawn_random[D5], D6, 3, 3, 0, 0, 0, 0, 0},
      // e5xd6 en passant: the target leaves the key with the Black pawn.
      {"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",
       make_move_word(E5, D6, PAWN, PAWN),
       w_pawn_random[E5] ^ w_pawn_random[D6] ^ b_pawn_random[D5] ^ enpassant_random[D6],
       w_pawn_random[E5] ^ w_pawn_random[D6] ^ b_pawn_random[D5], 0, 3, 3, 1000, 0, 0, 0, -1},
      // White castles king side: both White castling keys enter.
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", make_move_word(E1, G1, KING),
       w_king_random[E1] ^ w_king_random[G1] ^ w_rook_random[H1] ^ w_rook_random[F1] ^
           w_castle_random[0] ^ w_castle_random[1],
       0, 0, -4, 3, 0, 0, 0, 0, 0},
      // Black castles queen side.
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", make_move_word(E8, C8, KING),
       b_king_random[E8] ^ b_king_random[C8] ^ b_rook_random[A8] ^ b_rook_random[D8] ^
           b_castle_random[0] ^ b_castle_random[1],
       0, 0, 3, -4, 0, 0, 0, 0, 0},
      // A plain king move loses both rights (state 0, not -4).
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", make_move_word(E1, F2, KING),
       w_king_random[E1] ^ w_king_random[F2] ^ w_castle_random[0] ^ w_castle_random[1], 0, 0, 0, 3,
       0, 0, 0, 0, 0},
      // The Black rook leaving h8 removes only the king-side right.
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", make_move_word(H8, H7, ROOK),
       b_rook_random[H8] ^ b_rook_random[H7] ^ b_castle_random[0], 0, 0, 3, 2, 0, 0, 0, 0, 0},
      // A White bishop taking the rook on a8 removes Black's queen-side right.
      {"r3k3/8/8/8/8/8/6B1/4K3 w q - 0 1", make_move_word(G2, A8, BISHOP, ROOK),
       w_bishop_random[G2] ^ w_bishop_random[A8] ^ b_rook_random[A8] ^ b_castle_random[1], 0, 0, 0,
       0, 5000, 0, -5, 0, 0},
      // b7xa8=Q: pawn out of both keys, queen in, rook out, right lost.
      {"r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1", make_move_word(B7, A8, PAWN, ROOK, QUEEN),
       w_pawn_random[B7] ^ w_queen_random[A8] ^ b_rook_random[A8] ^ b_castle_random[1],
       w_pawn_random[B7], 0, 0, 0, 9500 - 1000 + 5000, 9, -5, -1, 0},
      // A Black under-promotion to a knight.
      {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", make_move_word(A2, A1, PAWN, 0, KNIGHT),
       b_pawn_random[A2] ^ b_knight_random[A1], b_pawn_random[A2], 0, 0, 0, -(3300 - 1000), 0, 2, 0,
       -1},
  };
  for (const Case& c : cases) {
    int wtm = setup_fen_at_ply_1(c.fen);
    const Snapshot before = snapshot();
    make_move(position, 1, c.move, wtm);
    const Position& p = position;
    const PositionStatus& s = position.position_status[2];
    EXPECT_EQ(p.hash_key, before.position.hash_key ^ c.key_change) << c.fen;
    EXPECT_EQ(p.pawn_hash_key, before.position.pawn_hash_key ^ c.pawn_key_change) << c.fen;
    EXPECT_EQ(s.enpassant_target, c.enpassant_target) << c.fen;
    EXPECT_EQ(s.w_castle, c.w_castle) << c.fen;
    EXPECT_EQ(s.b_castle, c.b_castle) << c.fen;
    EXPECT_EQ(p.material_evaluation - before.position.material_evaluation, c.material_change)
        << c.fen;
    EXPECT_EQ(p.white_pieces - before.position.white_pieces, c.white_pieces_change) << c.fen;
    EXPECT_EQ(p.black_pieces - before.position.black_pieces, c.black_pieces_change) << c.fen;
    EXPECT_EQ(p.white_pawns - before.position.white_pawns, c.white_pawns_change) << c.fen;
    EXPECT_EQ(p.black_pawns - before.position.black_pawns, c.black_pawns_change) << c.fen;
    unmake_move(position, 1, c.move, wtm);
    EXPECT_EQ(std::memcmp(&before.position, &position, BOARD_BYTES), 0) << c.fen;
  }
}

TEST(MakeMove, CastlingMovesTheRookAndRootClearsTheFlag) {
  int wtm = setup_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  make_move_root(position, make_move_word(E1, G1, KING), wtm);
  EXPECT_EQ(position.board[G1], KING);
  EXPECT_EQ(position.board[F1], ROOK);
  EXPECT_EQ(position.board[H1], 0);
  EXPECT_EQ(position.board[E1], 0);
  EXPECT_EQ(position.white_king, G1);
  EXPECT_EQ(position.position_status[0].w_castle, 0);
  EXPECT_EQ(position.position_status[0].b_castle, 3);
  // The same position set up from its FEN has the same key.
  uint64_t key = position.hash_key;
  setup_fen("r3k2r/8/8/8/8/8/8/R4RK1 b kq - 1 1");
  EXPECT_EQ(position.hash_key, key);
}

TEST(MakeMove, RootRecordsGamePositionsAndResetsOnPawnMoves) {
  int wtm = setup_fen("4k3/8/8/8/8/8/4P3/4K1N1 w - - 0 1");
  ASSERT_EQ(position.rep_end_wtm, 1);
  make_move_root(position, make_move_word(G1, F3, KNIGHT), wtm);
  EXPECT_EQ(position.rep_end_btm, 1);
  EXPECT_EQ(position.rep_list_btm[0], position.hash_key);
  EXPECT_EQ(position.position_status[0].rule_50_moves, 1);
  make_move_root(position, make_move_word(E8, D8, KING), 0);
  EXPECT_EQ(position.rep_end_wtm, 2);
  EXPECT_EQ(position.rep_list_wtm[1], position.hash_key);
  // A pawn move empties both lists before the new position is entered.
  make_move_root(position, make_move_word(E2, E4, PAWN), 1);
  EXPECT_EQ(position.rep_end_wtm, 0);
  EXPECT_EQ(position.rep_end_btm, 1);
  EXPECT_EQ(position.position_status[0].rule_50_moves, 0);
}

TEST(MakeMove, GamePartOfRepetitionListsStaysBounded) {
  int wtm = setup_fen("4k3/8/8/8/8/8/8/4K1N1 w - - 0 1");
  // 240 plies of knight and king shuffling without capture or pawn move.
  const Move white[2] = {make_move_word(G1, F3, KNIGHT), make_move_word(F3, G1, KNIGHT)};
  const Move black[2] = {make_move_word(E8, D8, KING), make_move_word(D8, E8, KING)};
  for (int i = 0; i < 120; i++) {
    make_move_root(position, white[i % 2], wtm);
    make_move_root(position, black[i % 2], 1 - wtm);
    ASSERT_LE(position.rep_end_wtm, REP_LIST_GAME);
    ASSERT_LE(position.rep_end_btm, REP_LIST_GAME);
  }
  EXPECT_EQ(position.rep_end_wtm, REP_LIST_GAME);
  EXPECT_EQ(position.rep_end_btm, REP_LIST_GAME);
  // The newest entry is the current position.
  EXPECT_EQ(position.rep_list_wtm[position.rep_end_wtm - 1], position.hash_key);
}

// Only an illegal position lets a king be taken (here Black is in check but
// White moves): make_move and unmake_move each print the diagnostic and the
// position comes back unchanged.
TEST(MakeMove, KingCaptureIsReportedAndUndone) {
  setup_fen_at_ply_1("4k3/8/8/8/8/8/8/4R1K1 b - - 0 1");
  const int wtm = 1;
  const Snapshot before = snapshot();
  const Move capture = make_move_word(E1, E8, ROOK, KING);
  testing::internal::CaptureStdout();
  make_move(position, 1, capture, wtm);
  unmake_move(position, 1, capture, wtm);
  const std::string lines = "captured a king\npiece=6,from=4,to=60,captured=3\nply=1\n";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), lines + lines);
  EXPECT_EQ(std::memcmp(&before.position, &position, BOARD_BYTES), 0);
}

TEST(MakeMoveRoot, PositionsReachedByMovesPassSilently) {
  initial_position_fen.clear();
  set_initial_position(position.position_status[0]);
  EXPECT_EQ(check_output(0), "");
  // 1.e4 e5 2.Nf3 Nc6 3.Bc4 Bc5 4.O-O: castling leaves White's field at 0
  // with both castling keys in the hash key.
  const Move game[][2] = {{move(E2, E4, PAWN), 1},   {move(E7, E5, PAWN), 0},
                          {move(G1, F3, KNIGHT), 1}, {move(B8, C6, KNIGHT), 0},
                          {move(F1, C4, BISHOP), 1}, {move(F8, C5, BISHOP), 0},
                          {move(E1, G1, KING), 1}};
  for (const auto& [m, side] : game) {
    make_move_root(position, m, int(side));
    EXPECT_EQ(check_output(0), "") << from_square(m) << "-" << to_square(m);
  }
  EXPECT_EQ(position.position_status[0].w_castle, 0);
}
