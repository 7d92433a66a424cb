// Tests of move notation: every accepted form of a move text and the three
// refusals, the printed forms with check and mate marks, the coordinate form,
// the readers of game text, and a sweep over many positions comparing the
// printed text with an independent computation of the shortest unique form.
#include "moves/notation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "support/clean_state.h"
#include "support/position_setup.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq";

using test_position::legal_moves;
using test_position::setup_fen;

// Notation reads the promotion setting: each test starts from the start-up
// state.
class NotationTest : public CleanState {
 protected:
  // input_move at the game position, with what it printed.
  static Move parse(int wtm, const char* text, std::string* printed, int silent = 0,
                    const PreparedMoves* prepared = nullptr) {
    CaptureStdout();
    const Move move = input_move(position, text, 0, wtm, silent, prepared);
    *printed = GetCapturedStdout();
    return move;
  }
};

using NotationInput = NotationTest;
using NotationOutput = NotationTest;
using NotationGameText = NotationTest;
using NotationSweep = NotationTest;

constexpr const char* kIllegal = "illegal move.\n";
constexpr const char* kAmbiguous = "move is ambiguous.\n";
constexpr const char* kUnrecognizable = "unrecognizable move.\n";

struct InputCase {
  const char* fen;
  const char* text;
  Move expected;        // 0: the text is refused
  const char* printed;  // what input_move prints
  int auto232 = 0;
};

constexpr Move kE2E4 = make_move_word(E2, E4, PAWN);
constexpr Move kG1F3 = make_move_word(G1, F3, KNIGHT);

TEST_F(NotationInput, TextForms) {
  const char* two_knights = "4k3/8/8/8/8/8/3N4/4K1N1 w";
  const char* knights_on_file = "4k3/8/8/6N1/8/8/8/4K1N1 w";
  const char* castles_w = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq";
  const char* castles_b = "r3k2r/8/8/8/8/8/8/R3K2R b KQkq";
  const char* no_rights = "r3k2r/8/8/8/8/8/8/R3K2R w";
  const char* bishop_and_pawn = "4k3/8/8/8/8/2n5/1P6/4B1K1 w";
  const char* bishop_f1 = "4k3/8/8/8/8/8/1P6/4KB2 w";
  const char* bishop_e1 = "4k3/8/8/8/8/8/1P6/4B1K1 w";
  const char* lone_bishop = "4k3/8/8/8/8/8/8/B3K3 w";
  const char* two_bishops = "4k3/8/8/8/8/8/8/B3B1K1 w";
  const char* two_b_pawns = "4k3/8/8/2n5/1P6/2n5/1P6/6K1 w";
  const char* promotion = "k7/4P3/8/8/8/8/8/4K3 w";
  const char* capture_promotion = "1r2k3/P7/8/8/8/8/8/4K3 w";
  const char* en_passant = "4k3/8/8/3pP3/8/8/8/4K3 w d6";
  const char* two_promotions_w = "8/1P5k/8/8/8/8/6p1/K7 w";
  const char* two_promotions_b = "8/1P5k/8/8/8/8/6p1/K7 b";
  const char* pinned_knight = "4k3/4r3/8/8/8/8/4N3/4K3 w";
  const char* knight_checks = "8/8/8/6k1/8/8/8/4K1N1 w";
  const char* discovered = "8/8/7k/8/8/8/3N4/2B1K1N1 w";
  const Move e7e8q = make_move_word(E7, E8, PAWN, 0, QUEEN);
  const std::string long_mate_mark = "e4" + std::string(300, '#');
  const std::string long_garbage = std::string(300, 'z');
  const InputCase cases[] = {
      {kStart, "e4", kE2E4, ""},
      {kStart, "pe4", kE2E4, ""},
      {kStart, "Pe4", kE2E4, ""},
      {kStart, "e2e4", kE2E4, ""},
      {kStart, "e2-e4", kE2E4, ""},
      {kStart, "e3-e4", kE2E4, ""},  // only the from-file is read
      {kStart, "e2e4 ", kE2E4, ""},
      {kStart, "nf3", kG1F3, ""},
      {kStart, "Nf3", kG1F3, ""},
      {kStart, "Ng1f3", kG1F3, ""},
      {kStart, "Nf3+", 0, kIllegal},
      {kStart, "e5", 0, kIllegal},
      {kStart, "Ke2", 0, kIllegal},
      {kStart, "Nxf3", 0, kIllegal},
      {kStart, "zz", 0, kIllegal},
      {kStart, "e2e4+", 0, kIllegal},
      {kStart, "e2e4+", kE2E4, "", 1},
      {kStart, long_mate_mark.c_str(), kE2E4, ""},
      {kStart, long_garbage.c_str(), 0, kIllegal},
      {two_knights, "Nf3", 0, kAmbiguous},
      {two_knights, "Ngf3", kG1F3, ""},
      {two_knights, "Ndf3", make_move_word(D2, F3, KNIGHT), ""},
      {two_knights, "Ng1f3", kG1F3, ""},
      {two_knights, "N1f3", kG1F3, ""},
      {two_knights, "N2f3", make_move_word(D2, F3, KNIGHT), ""},
      {knights_on_file, "N1f3", kG1F3, ""},
      {knights_on_file, "N5f3", make_move_word(G5, F3, KNIGHT), ""},
      {knights_on_file, "Ngf3", 0, kAmbiguous},
      {castles_w, "O-O", make_move_word(E1, G1, KING), ""},
      {castles_w, "o-o", make_move_word(E1, G1, KING), ""},
      {castles_w, "0-0", make_move_word(E1, G1, KING), ""},
      {castles_w, "O-O+", make_move_word(E1, G1, KING), ""},
      {castles_w, "e1g1", make_move_word(E1, G1, KING), ""},
      {castles_w, "O-O-O#", make_move_word(E1, C1, KING), ""},
      {castles_w, "o-o-o", make_move_word(E1, C1, KING), ""},
      {castles_b, "O-O", make_move_word(E8, G8, KING), ""},
      {castles_b, "0-0-0", make_move_word(E8, C8, KING), ""},
      {no_rights, "O-O", 0, kIllegal},
      {bishop_and_pawn, "bxc3", make_move_word(B2, C3, PAWN, KNIGHT), ""},
      {bishop_and_pawn, "Bxc3", make_move_word(E1, C3, BISHOP, KNIGHT), ""},
      {bishop_and_pawn, "bc3", make_move_word(B2, C3, PAWN, KNIGHT), ""},
      {bishop_and_pawn, "Bc3", make_move_word(E1, C3, BISHOP, KNIGHT), ""},
      {bishop_and_pawn, "b3", make_move_word(B2, B3, PAWN), ""},
      {bishop_f1, "bb5", make_move_word(F1, B5, BISHOP), ""},
      {bishop_f1, "b4", make_move_word(B2, B4, PAWN), ""},
      {bishop_e1, "bb4", make_move_word(E1, B4, BISHOP), ""},
      {bishop_e1, "b4", make_move_word(B2, B4, PAWN), ""},
      {lone_bishop, "bc", 0, kIllegal},  // two characters: b is the b-file
      {lone_bishop, "bc3", make_move_word(A1, C3, BISHOP), ""},
      {two_bishops, "Bc3", 0, kAmbiguous},
      {two_bishops, "bc3", 0, kAmbiguous},
      {two_bishops, "bzc3", 0, kUnrecognizable},
      {two_bishops, "Bac3", make_move_word(A1, C3, BISHOP), ""},
      {two_b_pawns, "bc", 0, kAmbiguous},
      {two_b_pawns, "bzc", 0, kUnrecognizable},
      {two_b_pawns, "bxc5", make_move_word(B4, C5, PAWN, KNIGHT), ""},
      {two_b_pawns, "b2c3", make_move_word(B2, C3, PAWN, KNIGHT), ""},
      {promotion, "e8", 0, kAmbiguous},
      {promotion, "e8=Q", e7e8q, ""},
      {promotion, "e8=Q+", e7e8q, ""},
      {promotion, "e8=R+", make_move_word(E7, E8, PAWN, 0, ROOK), ""},
      {promotion, "e8=N+", 0, kIllegal},
      {promotion, "e8=N", make_move_word(E7, E8, PAWN, 0, KNIGHT), ""},
      {promotion, "e8=K", 0, kIllegal},
      {promotion, "e8=", 0, kIllegal},
      {promotion, "e7e8q", e7e8q, ""},
      {promotion, "e7e8Q", e7e8q, ""},
      {promotion, "e7e8=q", e7e8q, ""},
      {promotion, "e7e8n", make_move_word(E7, E8, PAWN, 0, KNIGHT), ""},
      {promotion, "e7e8", 0, kIllegal},
      {promotion, "e7e8", e7e8q, "", 1},
      {promotion, "e7e8n", e7e8q, "", 1},
      {capture_promotion, "axb8=Q+", make_move_word(A7, B8, PAWN, ROOK, QUEEN), ""},
      {capture_promotion, "axb8=N", make_move_word(A7, B8, PAWN, ROOK, KNIGHT), ""},
      {capture_promotion, "a8=Q", make_move_word(A7, A8, PAWN, 0, QUEEN), ""},
      // A promotion without "=", as some game files write it.
      {promotion, "e8Q", e7e8q, ""},
      {promotion, "e8q", e7e8q, ""},
      {promotion, "e8Q+", e7e8q, ""},
      {promotion, "e8N", make_move_word(E7, E8, PAWN, 0, KNIGHT), ""},
      {promotion, "e8N+", 0, kIllegal},
      {promotion, "e8K", 0, kIllegal},
      {capture_promotion, "axb8Q+", make_move_word(A7, B8, PAWN, ROOK, QUEEN), ""},
      {capture_promotion, "axb8N", make_move_word(A7, B8, PAWN, ROOK, KNIGHT), ""},
      {two_promotions_w, "b8N", make_move_word(B7, B8, PAWN, 0, KNIGHT), ""},
      {two_promotions_w, "b8Q", make_move_word(B7, B8, PAWN, 0, QUEEN), ""},
      {two_promotions_w, "b8B", make_move_word(B7, B8, PAWN, 0, BISHOP), ""},
      {two_promotions_b, "g1Q+", make_move_word(G2, G1, PAWN, 0, QUEEN), ""},
      {two_promotions_b, "g1R", make_move_word(G2, G1, PAWN, 0, ROOK), ""},
      {en_passant, "exd6", make_move_word(E5, D6, PAWN, PAWN), ""},
      // The en-passant mark after the square.
      {en_passant, "exd6ep", make_move_word(E5, D6, PAWN, PAWN), ""},
      {en_passant, "exd6e.p.", make_move_word(E5, D6, PAWN, PAWN), ""},
      {en_passant, "ed6ep", make_move_word(E5, D6, PAWN, PAWN), ""},
      {en_passant, "e6ep", 0, kIllegal},
      {en_passant, "ed6", make_move_word(E5, D6, PAWN, PAWN), ""},
      {en_passant, "e5d6", make_move_word(E5, D6, PAWN, PAWN), ""},
      {pinned_knight, "Nc3", 0, kIllegal},
      {pinned_knight, "Kd1", make_move_word(E1, D1, KING), ""},
      {knight_checks, "Nf3+", kG1F3, ""},
      {discovered, "Nf3", 0, kAmbiguous},
      {discovered, "Nf3+", make_move_word(D2, F3, KNIGHT), ""},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " : " + std::string(c.text).substr(0, 20));
    const int wtm = setup_fen(c.fen);
    notation_settings.queen_promotions_only = c.auto232;
    const Position before = position;
    const PositionStatus status = position.position_status[0];
    std::string printed;
    const Move move = parse(wtm, c.text, &printed);
    EXPECT_EQ(move_identity(move), c.expected);
    EXPECT_EQ(printed, c.printed);
    EXPECT_EQ(memcmp(&before, &position, BOARD_BYTES), 0);
    EXPECT_EQ(memcmp(&status, &position.position_status[0], sizeof status), 0);
  }
}

TEST_F(NotationInput, SilentFlagPrintsNothing) {
  struct Case {
    const char* fen;
    const char* text;
  };
  const Case cases[] = {
      {"4k3/4r3/8/8/8/8/4N3/3QK3 w", "Nc3"},  // pinned: illegal
      {"4k3/4r3/8/8/8/8/4N3/3QK3 w", "Qe2"},  // own piece there: illegal
      {"4k3/4r3/8/8/8/8/4N3/3QK3 w", "zz"},   // unreadable: illegal
      {"4k3/8/8/8/8/8/3N4/4K1N1 w", "Nf3"},   // ambiguous
      {"4k3/8/8/8/8/8/8/B3B1K1 w", "bzc3"},   // unrecognizable
  };
  for (const Case& c : cases) {
    const int wtm = setup_fen(c.fen);
    std::string printed;
    EXPECT_EQ(parse(wtm, c.text, &printed, 1), 0u) << c.text;
    EXPECT_EQ(printed, "") << c.text;
  }
}

// Capturing a king is never legal, even in a position where the side to
// move could reach it (Black in check, White moving).
TEST_F(NotationInput, KingCaptureIsIllegal) {
  setup_fen("4k3/8/8/8/8/8/8/4R1K1 b");
  std::string printed;
  EXPECT_EQ(input_move(position, "Rxe8", 0, WHITE, 1, 0), 0u);
  CaptureStdout();
  EXPECT_EQ(input_move(position, "e1e8", 0, WHITE, 0, 0), 0u);
  printed = GetCapturedStdout();
  EXPECT_EQ(printed, "illegal move.\n");
  // The moves that do not take the king stay legal.
  EXPECT_NE(input_move(position, "Re7", 0, WHITE, 1, 0), 0u);
}

// The status of the named ply, not of the game position, decides: an
// en-passant target that exists only after a move made at ply 0.
TEST_F(NotationInput, UsesTheStatusOfTheGivenPly) {
  setup_fen("4k3/3p4/8/4P3/8/8/8/4K3 b");
  make_move(position, 0, make_move_word(D7, D5, PAWN), BLACK);
  const Move ep = make_move_word(E5, D6, PAWN, PAWN);
  EXPECT_EQ(move_identity(input_move(position, "exd6", 1, WHITE, 1, 0)), ep);
  EXPECT_EQ(parse_game_move(position, "exd6", 1, WHITE), int(ep));
  EXPECT_STREQ(output_move(position, ep, 1, WHITE), "exd6");
  EXPECT_EQ(input_move(position, "exd6", 0, WHITE, 1, 0), 0u);
  unmake_move(position, 0, make_move_word(D7, D5, PAWN), BLACK);
}

// The prepared list stands for a position other than the board's: its moves
// are matched as text only, never tried on the board.
TEST_F(NotationInput, PreparedListIsMatchedWithoutTrials) {
  const int wtm = setup_fen(kStart);
  const Move king_e2 = make_move_word(E1, E2, KING);  // illegal on this board
  const Move moves[] = {kE2E4, kG1F3, king_e2};
  const PreparedMoves list = {moves, 3};
  const Position before = position;
  std::string printed;
  EXPECT_EQ(parse(wtm, "Nf3", &printed, 0, &list), kG1F3);
  EXPECT_EQ(parse(wtm, "Ke2", &printed, 0, &list), king_e2);
  EXPECT_EQ(parse(wtm, "e1e2", &printed, 0, &list), king_e2);
  EXPECT_EQ(parse(wtm, "d4", &printed, 0, &list), 0u);
  EXPECT_EQ(printed, kIllegal);
  EXPECT_EQ(parse(wtm, "Ke2", &printed, 0, nullptr), 0u);
  EXPECT_EQ(printed, kIllegal);
  EXPECT_EQ(memcmp(&before, &position, BOARD_BYTES), 0);

  // Only the first count moves are candidates; none for an empty list.
  const PreparedMoves first_two = {moves, 2};
  EXPECT_EQ(parse(wtm, "Ke2", &printed, 0, &first_two), 0u);
  const PreparedMoves empty = {moves, 0};
  EXPECT_EQ(parse(wtm, "e4", &printed, 0, &empty), 0u);
}

// The legal moves of the side to move, as many as the perft counts of one
// ply give (the start position 20, the position "Kiwipete" 48, a position
// with a pinned knight and a king in check fewer), none beyond the room.
TEST_F(NotationInput, LegalMovesOfThePosition) {
  struct Case {
    const char* fen;
    int count;
  };
  const Case cases[] = {
      {kStart, 20},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 48},
      // Perft position 3: 14 moves.
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 14},
      // Perft position 4: 6 moves, White in check.
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 6},
  };
  for (const Case& c : cases) {
    const int wtm = setup_fen(c.fen);
    Move moves[MAX_MOVES_PER_POSITION];
    EXPECT_EQ(legal_moves(position, wtm, moves, MAX_MOVES_PER_POSITION), c.count) << c.fen;
    for (int i = 0; i < c.count; i++) {
      std::string printed;
      EXPECT_EQ(move_identity(parse(wtm, output_move_coordinate(moves[i]), &printed, 1)),
                move_identity(moves[i]))
          << c.fen;
    }
    EXPECT_EQ(legal_moves(position, wtm, moves, 5), 5) << c.fen;
  }
}

struct OutputCase {
  const char* fen;
  Move move;
  const char* text;
};

TEST_F(NotationOutput, Forms) {
  const char* two_knights = "4k3/8/8/8/8/8/3N4/4K1N1 w";
  const char* knights_on_file = "4k3/8/8/6N1/8/8/8/4K1N1 w";
  const char* promotion = "k7/4P3/8/8/8/8/8/4K3 w";
  const char* castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq";
  const char* bishop_and_pawn = "4k3/8/8/8/8/2n5/1P6/4B1K1 w";
  const char* three_queens = "4k3/8/8/8/8/Q7/8/Q1Q1K3 w";
  const char* discovered = "8/8/7k/8/8/8/3N4/2B1K1N1 w";
  // Black's d7-d5 checks; the capture e5xd6 en passant would take the
  // checking pawn but uncovers the rook on e8, and every king move is
  // covered, so d5 mates.
  const char* false_evasion = "k3rr2/3p4/1n6/2p1P3/4K3/r7/8/8 b";
  const OutputCase cases[] = {
      {kStart, kE2E4, "e4"},
      {kStart, kG1F3, "Nf3"},
      {kStart, 0, "null"},
      {two_knights, kG1F3, "Ngf3"},
      {two_knights, make_move_word(D2, F3, KNIGHT), "Ndf3"},
      {knights_on_file, kG1F3, "N1f3"},
      {knights_on_file, make_move_word(G5, F3, KNIGHT), "N5f3"},
      {"4k3/8/8/3p4/4P3/8/8/4K3 w", make_move_word(E4, D5, PAWN, PAWN), "exd5"},
      {"4k3/8/8/3pP3/8/8/8/4K3 w d6", make_move_word(E5, D6, PAWN, PAWN), "exd6"},
      {promotion, make_move_word(E7, E8, PAWN, 0, QUEEN), "e8=Q+"},
      {promotion, make_move_word(E7, E8, PAWN, 0, ROOK), "e8=R+"},
      {promotion, make_move_word(E7, E8, PAWN, 0, BISHOP), "e8=B"},
      {promotion, make_move_word(E7, E8, PAWN, 0, KNIGHT), "e8=N"},
      {"k7/4P3/1K6/8/8/8/8/8 w", make_move_word(E7, E8, PAWN, 0, QUEEN), "e8=Q#"},
      {"1r2k3/P7/8/8/8/8/8/4K3 w", make_move_word(A7, B8, PAWN, ROOK, KNIGHT), "axb8=N"},
      {"6k1/5ppp/8/8/8/8/8/R5K1 w", make_move_word(A1, A8, ROOK), "Ra8#"},
      {"6k1/5pp1/8/8/8/8/8/R5K1 w", make_move_word(A1, A8, ROOK), "Ra8+"},
      {false_evasion, make_move_word(D7, D5, PAWN), "d5#"},
      {castles, make_move_word(E1, G1, KING), "O-O"},
      {castles, make_move_word(E1, C1, KING), "O-O-O"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq", make_move_word(E8, C8, KING), "O-O-O"},
      {"5k2/8/8/8/8/8/8/4K2R w K", make_move_word(E1, G1, KING), "O-O"},
      {bishop_and_pawn, make_move_word(B2, C3, PAWN, KNIGHT), "bxc3"},
      {bishop_and_pawn, make_move_word(E1, C3, BISHOP, KNIGHT), "Bxc3"},
      {three_queens, make_move_word(A1, B2, QUEEN), "Qa1b2"},
      {three_queens, make_move_word(A3, B2, QUEEN), "Q3b2"},
      {three_queens, make_move_word(C1, B2, QUEEN), "Qcb2"},
      {discovered, make_move_word(D2, F3, KNIGHT), "Ndf3+"},
      {discovered, kG1F3, "Ngf3"},
  };
  for (const OutputCase& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " : " + c.text);
    const int wtm = setup_fen(c.fen);
    const Position before = position;
    EXPECT_STREQ(output_move(position, c.move, 0, wtm), c.text);
    EXPECT_EQ(memcmp(&before, &position, BOARD_BYTES), 0);
  }
}

// Two pieces reach the same square and only one of them gives check (always
// by uncovering a line, since both would check alike from the square). The
// printed text must tell them apart without the mark, as any reader that
// ignores "+" and "#" would, and the mark comes last. The engine's older
// texts, which leaned on "+" to single out the checking piece, still read.
TEST_F(NotationOutput, MarkDoesNotDisambiguate) {
  struct Case {
    const char* fen;
    const char* play;      // the move, in coordinates
    const char* printed;   // standard short algebraic text
    const char* old_text;  // an older text that still reads as the move, or null
  };
  // Ne1-f3 uncovers the rook d1 onto the king f1; Ng1-f3 does not.
  const char* knight_reveals_rook = "7K/8/8/8/8/8/8/3RNkN1 w";
  // Ne8-d6 uncovers the rook a8 onto the king h8 behind its pawns: mate.
  const char* knight_reveals_mate = "R3N2k/6pp/8/1N6/8/8/8/4K3 w";
  // Rd2-d4 uncovers the bishop c1 onto the king h6; Rd7-d4 does not.
  const char* rook_reveals_bishop = "8/3R4/7k/8/8/8/3R4/K1B5 w";
  // Three knights reach f3; Ng1-f3 uncovers the rook h1 onto the king f1.
  const char* three_knights = "K7/8/8/6N1/8/8/8/4NkNR w";
  const Case cases[] = {
      {knight_reveals_rook, "e1f3", "Nef3+", "Nf3+"},
      {knight_reveals_rook, "g1f3", "Ngf3", nullptr},
      {knight_reveals_mate, "e8d6", "Ned6#", nullptr},
      {knight_reveals_mate, "b5d6", "Nbd6", nullptr},
      {rook_reveals_bishop, "d2d4", "R2d4+", "Rd4+"},
      {rook_reveals_bishop, "d7d4", "R7d4", nullptr},
      {three_knights, "g1f3", "Ng1f3+", "Nf3+"},
      {three_knights, "e1f3", "Nef3", nullptr},
      {three_knights, "g5f3", "N5f3", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " : " + c.play);
    const int wtm = setup_fen(c.fen);
    std::string printed;
    const Move move = parse(wtm, c.play, &printed, 1);
    ASSERT_NE(move, 0u);
    const std::string text = output_move(position, move, 0, wtm);
    EXPECT_EQ(text, c.printed);
    const std::string unmarked = text.substr(0, text.find_first_of("+#"));
    EXPECT_EQ(move_identity(parse(wtm, unmarked.c_str(), &printed, 1)), move_identity(move));
    EXPECT_EQ(move_identity(parse(wtm, text.c_str(), &printed, 1)), move_identity(move));
    if (c.old_text) {
      EXPECT_EQ(move_identity(parse(wtm, c.old_text, &printed)), move_identity(move));
      EXPECT_EQ(printed, "");
    }
  }
}

TEST_F(NotationOutput, CoordinateForm) {
  const OutputCase cases[] = {
      {"", kE2E4, "e2e4"},
      {"", make_move_word(E1, G1, KING), "e1g1"},
      {"", make_move_word(E8, C8, KING), "e8c8"},
      {"", make_move_word(E7, E8, PAWN, 0, QUEEN), "e7e8Q"},
      {"", make_move_word(B7, A8, PAWN, ROOK, KNIGHT), "b7a8N"},
      {"", make_move_word(H2, H1, PAWN, 0, ROOK), "h2h1R"},
  };
  for (const OutputCase& c : cases) EXPECT_STREQ(output_move_coordinate(c.move), c.text);
}

// A temporary file holding text, rewound for reading.
struct TextFile {
  explicit TextFile(const std::string& text) : file(tmpfile()) {
    fputs(text.c_str(), file);
    rewind(file);
  }
  ~TextFile() { fclose(file); }
  FILE* file;
};

TEST_F(NotationGameText, ReadsMovesPastNumbers) {
  setup_fen(kStart);
  TextFile text("1. e4 e5 2. Nf3\n");
  const Move expected[] = {kE2E4, make_move_word(E7, E5, PAWN), kG1F3};
  int side = WHITE;
  for (Move move : expected) {
    const int read = read_game_move(position, text.file, side, 0);
    ASSERT_EQ(read, int(move));
    make_move_root(position, Move(read), side);
    side = !side;
  }
  EXPECT_EQ(read_game_move(position, text.file, side, 0), -1);
}

TEST_F(NotationGameText, SkipsResultsCommentsAndLongTokens) {
  setup_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq");
  const Move nc6 = make_move_word(B8, C6, KNIGHT);
  {
    TextFile text("12...Nc6");
    EXPECT_EQ(read_game_move(position, text.file, BLACK, 0), int(nc6));
  }
  {
    TextFile text("1-0 * {good} 1/2-1/2 Nf3 " + std::string(500, 'N') + "\t\r\n13... Nc6 ");
    CaptureStdout();
    EXPECT_EQ(read_game_move(position, text.file, BLACK, 0), int(nc6));
    EXPECT_EQ(GetCapturedStdout(), "");
    EXPECT_EQ(read_game_move(position, text.file, BLACK, 0), -1);
  }
  {
    TextFile text("1-0 " + std::string(500, 'N') + " Nf3 Nc6 exit Nc6");
    EXPECT_EQ(read_game_move(position, text.file, BLACK, 1), 0);
    EXPECT_EQ(read_game_move(position, text.file, BLACK, 1), 0);
    EXPECT_EQ(read_game_move(position, text.file, BLACK, 1), 0);
    EXPECT_EQ(read_game_move(position, text.file, BLACK, 1), int(nc6));
    EXPECT_EQ(read_game_move(position, text.file, BLACK, 1), -1);
    EXPECT_EQ(read_game_move(position, text.file, BLACK, 1), int(nc6));
    EXPECT_EQ(read_game_move(position, text.file, BLACK, 1), -1);
  }
  {
    TextFile text("  exit e5");
    EXPECT_EQ(read_game_move(position, text.file, BLACK, 0), -1);
  }
}

TEST_F(NotationGameText, CastlingWithZeros) {
  setup_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq");
  TextFile text("14. 0-0 0-0-0");
  EXPECT_EQ(read_game_move(position, text.file, WHITE, 0), int(make_move_word(E1, G1, KING)));
  EXPECT_EQ(read_game_move(position, text.file, WHITE, 0), int(make_move_word(E1, C1, KING)));
}

TEST_F(NotationGameText, ParseGameMove) {
  struct Case {
    const char* fen;
    const char* token;
    int expected;
  };
  const char* castles = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq";
  const Case cases[] = {
      {kStart, "1.e4", int(kE2E4)},
      {kStart, "12...Nf3", int(kG1F3)},
      {kStart, "e4", int(kE2E4)},
      {kStart, "e5", 0},
      {kStart, "1-0", 0},
      {kStart, "0-1", 0},
      {kStart, "1/2-1/2", 0},
      {kStart, "*", 0},
      {kStart, "{Nf3}", 0},
      {kStart, "exit", -1},
      {castles, "0-0", int(make_move_word(E1, G1, KING))},
      {castles, "0-0-0", int(make_move_word(E1, C1, KING))},
      {castles, "7.O-O-O", int(make_move_word(E1, C1, KING))},
  };
  for (const Case& c : cases) {
    const int wtm = setup_fen(c.fen);
    CaptureStdout();
    EXPECT_EQ(parse_game_move(position, c.token, 0, wtm), c.expected) << c.token;
    EXPECT_EQ(GetCapturedStdout(), "") << c.token;
  }
}

// What game text that names no single legal move is said to be.
TEST_F(NotationGameText, RefusalOfAGameMove) {
  struct Case {
    const char* fen;
    const char* token;
    const char* refusal;  // nullptr: the token is a move (or "exit")
  };
  const char* two_knights = "4k3/8/8/8/8/8/3N4/4K1N1 w";
  const char* two_bishops = "4k3/8/8/8/8/8/8/B3B1K1 w";
  const Case cases[] = {
      {kStart, "3.e4", nullptr},
      {kStart, "exit", nullptr},
      {kStart, "Ke2", "illegal"},
      {kStart, "2.Ke3", "illegal"},
      {two_knights, "Nf3", "ambiguous"},
      {two_knights, "3.Nf3", "ambiguous"},
      {two_bishops, "bzc3", "unrecognizable"},
      {kStart, "--", "unrecognizable"},
  };
  for (const Case& c : cases) {
    const int wtm = setup_fen(c.fen);
    const Position before = position;
    CaptureStdout();
    const char* refusal = game_move_refusal(position, c.token, 0, wtm);
    EXPECT_EQ(GetCapturedStdout(), "") << c.token;
    if (c.refusal) {
      EXPECT_STREQ(refusal, c.refusal) << c.token;
    } else {
      EXPECT_EQ(refusal, nullptr) << c.token;
    }
    EXPECT_EQ(memcmp(&before, &position, BOARD_BYTES), 0) << c.token;
  }
}

// ---- Sweep: printing and reading agree on every legal move. ----

struct LegalMove {
  Move move;
  bool check;
  bool mate;
};

std::vector<LegalMove> classified_moves(int ply, int side) {
  std::vector<LegalMove> moves;
  for (Move m : legal_moves(ply, side)) {
    make_move(position, ply, m, side);
    const bool check = king_in_check(position, !side);
    const bool mate = check && legal_moves(ply + 1, !side).empty();
    unmake_move(position, ply, m, side);
    moves.push_back({m, check, mate});
  }
  return moves;
}

std::string square_name(int square) {
  return {char('a' + file_of(square)), char('1' + rank_of(square))};
}

// Which form the shortest-form rule picks: the destination alone (after the
// letter), with the from-file, with the from-rank, or the long form.
enum Form { kShort, kWithFile, kWithRank, kLong, kFormCount };

// The shortest form, worked out from the legal moves alone: a form is
// unique when one legal move has what it states (piece, destination,
// promotion, and its from-file or from-rank). The check or mate mark states
// nothing and is appended afterwards; a pawn capture from the b-file, read as
// bishop-or-pawn, falls to the pawn.
std::string expected_text(const std::vector<LegalMove>& moves, const LegalMove& m, Form* form) {
  const Move mv = m.move;
  const int from = from_square(mv), to = to_square(mv), piece = moving_piece(mv);
  *form = kShort;
  if (piece == KING && std::abs(file_of(to) - file_of(from)) == 2)
    return file_of(to) == 2 ? "O-O-O" : "O-O";
  const char* letters = " PNK BRQ";
  std::string destination = captured_piece(mv) ? "x" : "";
  destination += square_name(to);
  if (promoted_piece(mv)) destination += std::string("=") + letters[promoted_piece(mv)];
  const std::string mark = m.mate ? "#" : m.check ? "+" : "";
  const std::string file(1, char('a' + file_of(from))), rank(1, char('1' + rank_of(from)));

  auto unique = [&](Form f) {
    int count = 0;
    for (const LegalMove& o : moves) {
      const Move om = o.move;
      if (moving_piece(om) != piece || to_square(om) != to) continue;
      if (promoted_piece(om) != promoted_piece(mv)) continue;
      if (f == kWithFile && file_of(from_square(om)) != file_of(from)) continue;
      if (f == kWithRank && rank_of(from_square(om)) != rank_of(from)) continue;
      count++;
    }
    if (count == 1) *form = f;
    return count == 1;
  };
  *form = kLong;
  if (piece != PAWN) {
    const std::string letter(1, letters[piece]);
    if (unique(kShort)) return letter + destination + mark;
    if (unique(kWithFile)) return letter + file + destination + mark;
    if (unique(kWithRank)) return letter + rank + destination + mark;
    return letter + file + rank + destination + mark;
  }
  if (!captured_piece(mv) && unique(kShort)) return destination + mark;
  if (unique(kWithFile)) return file + destination + mark;
  return file + rank + destination + mark;
}

struct SweepCounts {
  int forms[kFormCount] = {};
  int checks = 0;
  int mates = 0;
};

void sweep(int ply, int side, int depth, SweepCounts* counts) {
  const std::vector<LegalMove> moves = classified_moves(ply, side);
  for (const LegalMove& m : moves) {
    const Position before = position;
    const PositionStatus status = position.position_status[ply];
    const std::string text = output_move(position, m.move, ply, side);
    Form form;
    const std::string expected = expected_text(moves, m, &form);
    ASSERT_EQ(text, expected) << output_move_coordinate(m.move) << " ply " << ply;
    ASSERT_EQ(memcmp(&before, &position, BOARD_BYTES), 0) << text;
    ASSERT_EQ(move_identity(input_move(position, text.c_str(), ply, side, 1, 0)),
              move_identity(m.move))
        << text;
    ASSERT_EQ(memcmp(&before, &position, BOARD_BYTES), 0) << text;
    ASSERT_EQ(memcmp(&status, &position.position_status[ply], sizeof status), 0) << text;
    counts->forms[form]++;
    counts->checks += m.check;
    counts->mates += m.mate;
  }
  if (depth == 0) return;
  for (const LegalMove& m : moves) {
    make_move(position, ply, m.move, side);
    sweep(ply + 1, !side, depth - 1, counts);
    unmake_move(position, ply, m.move, side);
    if (testing::Test::HasFatalFailure()) return;
  }
}

TEST_F(NotationSweep, PrintedTextIsShortestUniqueAndReadsBack) {
  struct Root {
    const char* fen;
    int depth;
  };
  const Root roots[] = {
      {kStart, 2},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq", 2},
      {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w", 3},
      {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq", 2},
      {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ", 2},
      {"N3k2N/8/8/3Q1Q2/8/3Q1Q2/8/N3K2N w", 2},
      {"r1n4k/1P1P4/8/8/8/8/1p1p4/R1N3K1 w", 2},
      // Pairs of pieces reaching one square where only one uncovers a check.
      {"8/3R4/7k/8/8/8/3R4/K1B5 w", 2},
      {"K7/8/8/6N1/8/8/8/4NkNR w", 2},
  };
  SweepCounts counts;
  for (const Root& root : roots) {
    SCOPED_TRACE(root.fen);
    const int wtm = setup_fen(root.fen);
    sweep(0, wtm, root.depth, &counts);
    if (HasFatalFailure()) return;
  }
  // The sweep must have met every form and the check and mate marks.
  for (int f = 0; f < kFormCount; f++) EXPECT_GT(counts.forms[f], 0) << "form " << f;
  EXPECT_GT(counts.checks, 1000);
  EXPECT_GT(counts.mates, 0);
}

// Arbitrary texts, in the alphabet of move texts and in raw bytes, of every
// length up to past the working copy: the parser returns no move or a legal
// one, and never changes the position.
TEST_F(NotationInput, ArbitraryTextGivesNoMoveOrALegalOne) {
  const char* const fens[] = {kStart,
                              "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq",
                              "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b"};
  const std::string alphabet = "abcdefghKQRBNPkqrbnpxX=+#-0Oo12345678 /.!?";
  std::mt19937 random(20261221);
  for (const char* fen : fens) {
    const int side = setup_fen(fen);
    const std::vector<Move> legal = legal_moves(0, side);
    const Position before = position;
    const PositionStatus status_before = position.position_status[0];
    CaptureStdout();
    for (int trial = 0; trial < 20000; trial++) {
      const int length = int(random() % 140);
      std::string text;
      for (int i = 0; i < length; i++) {
        text += trial % 4 == 0 ? char(1 + random() % 255) : alphabet[random() % alphabet.size()];
      }
      const Move move = input_move(position, text.c_str(), 0, side, 1, 0);
      if (move) {
        EXPECT_NE(std::find(legal.begin(), legal.end(), move), legal.end()) << text;
      }
      ASSERT_EQ(std::memcmp(&position, &before, BOARD_BYTES), 0) << text;
      ASSERT_EQ(std::memcmp(&position.position_status[0], &status_before, sizeof status_before), 0);
    }
    EXPECT_EQ(GetCapturedStdout(), "");
  }
}

}  // namespace
