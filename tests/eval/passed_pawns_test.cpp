// Passed-pawn terms, pawn races, opposition and outside passed pawns, with
// every expected value worked out by hand from the rules of the terms.
#include "eval/passed_pawns.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/position.h"
#include "core/tables.h"
#include "eval/eval_state.h"
#include "support/clean_state.h"
#include "support/position_setup.h"

namespace {

int piece_code(char c) {
  int code = 0;
  switch (std::tolower(c)) {
    case 'p':
      code = PAWN;
      break;
    case 'n':
      code = KNIGHT;
      break;
    case 'b':
      code = BISHOP;
      break;
    case 'r':
      code = ROOK;
      break;
    case 'q':
      code = QUEEN;
      break;
    case 'k':
      code = KING;
      break;
  }
  return std::isupper(c) ? code : -code;
}

// Whether the board holds exactly the placement of the FEN, so that a case
// whose position setboard refused fails instead of testing the last one.
bool board_matches(const std::string& fen) {
  int8_t expected[64] = {};
  int rank = 7, file = 0;
  for (char c : fen.substr(0, fen.find(' '))) {
    if (c == '/') {
      rank--;
      file = 0;
    } else if (std::isdigit(c)) {
      file += c - '0';
    } else {
      expected[rank * 8 + file++] = int8_t(piece_code(c));
    }
  }
  for (int s = 0; s < 64; s++)
    if (position.board[s] != expected[s]) return false;
  return true;
}

// A pawn is passed when no enemy pawn stands in front of it on its own or a
// neighbouring file; the masks hold the files of the passed pawns.
void set_pawn_inputs() {
  evaluation.all_pawns = position.w_pawn | position.b_pawn;
  evaluation.w_passed_files = evaluation.b_passed_files = 0;
  for (int s = 0; s < 64; s++) {
    const int colour = position.board[s] == PAWN ? 1 : position.board[s] == -PAWN ? -1 : 0;
    if (!colour) continue;
    bool passed = true;
    for (int t = 0; t < 64; t++) {
      const bool ahead = colour > 0 ? rank_of(t) > rank_of(s) : rank_of(t) < rank_of(s);
      if (position.board[t] == -colour * PAWN && ahead && std::abs(file_of(t) - file_of(s)) <= 1)
        passed = false;
    }
    if (passed)
      (colour > 0 ? evaluation.w_passed_files : evaluation.b_passed_files) |= file_bit(file_of(s));
  }
}

// Sets up the position with its pawn inputs; returns the side to move.
int setup(const std::string& fen) {
  const int wtm = test_position::setup_fen(fen);
  EXPECT_TRUE(board_matches(fen)) << "position refused: " << fen;
  set_pawn_inputs();
  return wtm;
}

// The board turned upside down with the colours and the side to move swapped.
std::string mirror_fen(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, side;
  in >> placement >> side;
  std::vector<std::string> ranks;
  std::stringstream rows(placement);
  for (std::string row; std::getline(rows, row, '/');) ranks.insert(ranks.begin(), row);
  std::string mirrored;
  for (const std::string& row : ranks) {
    if (!mirrored.empty()) mirrored += '/';
    for (char c : row) mirrored += std::isupper(c) ? char(std::tolower(c)) : char(std::toupper(c));
  }
  return mirrored + (side == "w" ? " b" : " w") + " - - 0 1";
}

// The race with a check that the occupancy it borrows is given back.
int race(int wtm) {
  const Bitboard w_occupied = position.w_occupied, b_occupied = position.b_occupied;
  const int v = evaluate_pawn_race(position, evaluation, wtm);
  EXPECT_EQ(position.w_occupied, w_occupied);
  EXPECT_EQ(position.b_occupied, b_occupied);
  return v;
}

struct Case {
  const char* what;
  const char* fen;
  int expected;
};

}  // namespace

class PassedPawns : public CleanState {};

TEST_F(PassedPawns, OppositionRule) {
  struct OppositionCase {
    int mover, k, d, expected;
  } cases[] = {
      {0, E5, E7, 1},  // fd 0, rd 2
      {1, E5, E7, 0},  // the mover gives it up: fd becomes -1
      {0, E4, E7, 0},  // rd 3
      {1, E4, E7, 1},  // the mover steps up: rd 3 -> 2, fd 0
      {0, C5, E7, 1},  // fd 2, rd 2
      {1, C5, E7, 0},  // rd 2 stays, fd 2 -> 1
      {1, B5, E7, 1},  // rd 2 stays, fd 3 -> 2
      {0, B5, E7, 0},  // fd 3
      {0, E5, C6, 1},  // rd 1 < 2
      {1, E5, C6, 1},  // rd 1 < 2, whoever moves
      {1, E3, E7, 0},  // rd 4 -> 3
      {0, E1, E8, 0},  // rd 7
      {1, A4, E6, 0},  // rd 2 stays, fd 4 -> 3
  };
  for (const OppositionCase& c : cases)
    EXPECT_EQ(has_opposition(c.mover, c.k, c.d), c.expected)
        << "mover " << c.mover << " k " << c.k << " d " << c.d;
}

// A lone pawn against a king on the edge of its square: the pawn's side
// moving first needs the king within d of the promotion square to be caught,
// the defender moving first within d + 1. A pawn on its home rank counts as
// one square further. Unstoppable with no enemy count: 6200 + 100 m.
TEST_F(PassedPawns, RuleOfTheSquare) {
  const Case cases[] = {
      // e5: d = 3; a5 to e8 is 4 > 3, m = 3: 6200 + 300.
      {"e5, defender outside, pawn moves", "8/8/8/k3P3/8/8/8/4K3 w - - 0 1", 6500},
      // 4 <= d + 1: caught.
      {"e5, defender one step out, defender moves", "8/8/8/k3P3/8/8/8/4K3 b - - 0 1", 0},
      // b5 to e8 is 3 <= 3.
      {"e5, defender on the edge, pawn moves", "8/8/8/1k2P3/8/8/8/4K3 w - - 0 1", 0},
      // Black d4: d = 3; h4 to d1 is 4 > 3, m = 3: -6200 - 300.
      {"d4 black, defender outside, pawn moves", "4k3/8/8/8/3p3K/8/8/8 b - - 0 1", -6500},
      {"d4 black, defender one step out, defender moves", "4k3/8/8/8/3p3K/8/8/8 w - - 0 1", 0},
      // c2 counts as c3: d = 5; h2 to c8 is 6 > 5; m = 6 - 1 = 5: 6200 + 500.
      {"c2 home rank, pawn moves", "8/8/8/8/8/8/2P4k/4K3 w - - 0 1", 6700},
      {"c2 home rank, defender moves", "8/8/8/8/8/8/2P4k/4K3 b - - 0 1", 0},
      // h3 to c8 is 5 <= 5.
      {"c2 home rank, defender on the edge", "8/8/8/8/8/7k/2P5/4K3 w - - 0 1", 0},
      // f7 counts as f6: d = 5; a7 to f1 is 6 > 5; m = 6 - 1 = 5: -6200 - 500.
      {"f7 black home rank, pawn moves", "4k3/K4p2/8/8/8/8/8/8 b - - 0 1", -6700},
      {"f7 black home rank, defender moves", "4k3/K4p2/8/8/8/8/8/8 w - - 0 1", 0},
  };
  for (const Case& c : cases) {
    const int wtm = setup(c.fen);
    EXPECT_EQ(race(wtm), c.expected) << c.what;
  }
}

// King and pawn against a bare king: the exact rules.
TEST_F(PassedPawns, KingAndPawnRules) {
  const Case cases[] = {
      // King on the sixth rank in front of its pawn, d(bk, e5) >= d(e6, e5) = 1.
      {"e6 e5 v e8, white moves", "4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", 6200},
      {"e6 e5 v e8, black moves", "4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", 6200},
      {"e6 e5 v a1, black moves", "8/8/4K3/4P3/8/8/8/k7 b - - 0 1", 6200},
      {"e6 e5 v f4 beside the pawn, black moves", "8/8/4K3/4P3/5k2/8/8/8 b - - 0 1", 6200},
      // Two ranks in front: rank 3 >= 1 + 2, d(e6, e2) = 4 >= d(e4, e2) = 2.
      {"e4 e2 v e6, white moves", "8/8/4k3/8/4K3/8/4P3/8 w - - 0 1", 6200},
      {"e4 e2 v e6, black moves", "8/8/4k3/8/4K3/8/4P3/8 b - - 0 1", 6200},
      // d(f4, e4) = 1 < d(e6, e4) = 2, and the king is two ranks up: no rule.
      // Race: e4 has d = 4, f4 to e8 is 4, inside either way.
      {"e6 e4 v f4 closer, white moves", "8/8/4K3/8/4Pk2/8/8/8 w - - 0 1", 0},
      // Opposition, one rank in front: Black to move gives mover 0, rd 2, fd 0.
      {"e5 e4 v e7, black moves", "8/4k3/8/4K3/4P3/8/8/8 b - - 0 1", 6200},
      // White to move gives it up (fd -1); the race: e7 is 1 from e8, caught.
      {"e5 e4 v e7, white moves", "8/4k3/8/4K3/4P3/8/8/8 w - - 0 1", 0},
      // Diagonal opposition: fd 2, rd 2.
      {"e5 e4 v c7, black moves", "8/2k5/8/4K3/4P3/8/8/8 b - - 0 1", 6200},
      // Mover: fd 2 -> 1; c7 is 2 from e8, caught.
      {"e5 e4 v c7, white moves", "8/2k5/8/4K3/4P3/8/8/8 w - - 0 1", 0},
      // Rook pawn: king on the b-file, d(e7, a8) = 4 > d(b6, a8) = 2.
      {"b6 a5 v e7", "8/4k3/1K6/P7/8/8/8/8 w - - 0 1", 6200},
      // d(c8, a8) = 2 is not more; the race: c8 is inside a5's square.
      {"b6 a5 v c8", "2k5/8/1K6/P7/8/8/8/8 w - - 0 1", 0},
      // Black mirrors: opposition with mover = 1 - wtm = 0.
      {"black e4 e5 v e2, white moves", "8/8/8/4p3/4k3/8/4K3/8 w - - 0 1", -6200},
      {"black e4 e5 v e2, black moves", "8/8/8/4p3/4k3/8/4K3/8 b - - 0 1", 0},
      // Black h-pawn, king on the g-file: d(d2, h1) = 4 > d(g3, h1) = 2.
      {"black g3 h4 v d2", "8/8/8/8/7p/6k1/3K4/8 w - - 0 1", -6200},
      // Black king on the third rank in front of its pawn.
      {"black d3 d4 v d6", "8/8/3K4/8/3p4/3k4/8/8 w - - 0 1", -6200},
  };
  for (const Case& c : cases) {
    const int wtm = setup(c.fen);
    EXPECT_EQ(race(wtm), c.expected) << c.what;
  }
}

// A rook pawn with its own king in front on its file counts 100 moves.
TEST_F(PassedPawns, RookPawnBehindItsKing) {
  const Case cases[] = {
      // a5: m = 3 would win, but Ka7 makes it 100, so bw = 8. Black h5: d = 4,
      // a7 to h1 is 7 > 5, m = 4: -6200 - 400.
      {"a5 behind Ka7 v h5", "7k/K7/8/P6p/8/8/8/8 w - - 0 1", -6600},
      // Kb7 is off the file: bw = 3 < bb = 4: 6200 + 300.
      {"a5 with Kb7 v h5", "7k/1K6/8/P6p/8/8/8/8 w - - 0 1", 6500},
      // Alone: no rule applies with the king on the a-file, count 100: no race.
      {"a4 behind Ka6 alone", "7k/8/K7/8/P7/8/8/8 w - - 0 1", 0},
      // Same pawn, king behind it: m = 4: 6200 + 400.
      {"a4 with Kc1 alone", "7k/8/8/8/P7/8/8/2K5 w - - 0 1", 6600},
      // Black a4 behind Ka2 counts 100; White h4: d = 4, a2 to h8 is 7 > 5,
      // m = 4, bb = 8: 6200 + 400.
      {"black a4 behind Ka2 v h4", "8/8/8/8/p6P/8/k7/7K b - - 0 1", 6600},
  };
  for (const Case& c : cases) {
    const int wtm = setup(c.fen);
    EXPECT_EQ(race(wtm), c.expected) << c.what;
  }
}

// Both sides queen; the first new queen wins when it checks the enemy king or
// covers the other promotion square out of that king's reach.
TEST_F(PassedPawns, RaceOfTwoQueens) {
  const Case cases[] = {
      // a7 and h2 one move each; Kc1 is 5 from h1 (> 2), e4 is 4 from a8 (> 1).
      // bw = bb = 1: a8 sees e4 over b7 c6 d5: 6200 + 100.
      {"a7 v h2, queen checks", "8/P7/8/8/4k3/8/7p/2K5 w - - 0 1", 6300},
      // a8 and e5 share no line; a8 sees h1 and e5 is far from it.
      {"a7 v h2, queen covers h1", "8/P7/8/4k3/8/8/7p/2K5 w - - 0 1", 6300},
      // Kc6 (5 from h1) stands on the a8-h1 diagonal.
      {"a7 v h2, diagonal blocked", "8/P7/2K5/4k3/8/8/7p/8 w - - 0 1", 0},
      // Kg1 guards h1.
      {"a7 v h2, king guards h1", "8/P7/8/8/8/8/7p/2K3k1 w - - 0 1", 0},
      // Black to move: bb = 1 - 1 = 0 for the comparison, bw - bb = 1; h1 sees
      // c1 over g1..d1: -6200 - 100 * 1, Black's pawn being one move away.
      {"a7 v h2, black moves first", "8/P7/8/8/4k3/8/7p/2K5 b - - 0 1", -6300},
      // Its mirror: White moves first, bw = bb = 1, h8 sees c8: 6200 + 100.
      {"h7 v a2, white moves first", "2k5/7P/8/4K3/8/8/p7/8 w - - 0 1", 6300},
      // Black first; Kb8 is 7 from h1 and next to a8, h1 and b8 share no line.
      {"a7 v h2, king b8 guards a8", "1K6/P7/8/4k3/8/8/7p/8 b - - 0 1", 0},
      // a6: m = 2, e5 is 4 from a8; bw - bb = 2 - 1 = 1: h1 sees c1: -6200 - 100.
      {"a6 v h2, black queens first", "8/8/P7/4k3/8/8/7p/2K5 w - - 0 1", -6300},
      // Mirror: bb = 2 - 1 = 1 = bw; h8 sees c8: 6200 + 100.
      {"h7 v a3, black moves", "2k5/7P/8/8/4K3/p7/8/8 b - - 0 1", 6300},
  };
  for (const Case& c : cases) {
    const int wtm = setup(c.fen);
    EXPECT_EQ(race(wtm), c.expected) << c.what;
  }
}

// No decision: a passed pawn defended by a pawn of its own side is worth 300.
TEST_F(PassedPawns, ProtectedPassedPawnWithoutDecision) {
  const Case cases[] = {
      // d3 defends e4; e7 is inside both squares.
      {"white e4 defended by d3", "8/4k3/8/8/4P3/3P4/8/4K3 w - - 0 1", 300},
      {"black e5 defended by d6", "4k3/8/3p4/4p3/8/8/4K3/8 b - - 0 1", -300},
      // Both sides have one: nothing.
      {"both defended", "4k3/8/3p4/4p3/1P6/P7/8/4K3 w - - 0 1", 0},
  };
  for (const Case& c : cases) {
    const int wtm = setup(c.fen);
    EXPECT_EQ(race(wtm), c.expected) << c.what;
  }
}

// Advance scaled by the defender's pieces, king escort and blockade.
TEST_F(PassedPawns, AdvanceEscortAndBlockade) {
  const Case cases[] = {
      // Black d3: rank 2, 90 * (2 - 7) = -450 (White's knight: weight 2);
      // the knight on d2 blockades: + 480 / 2.
      {"black d3 blockaded by Nd2", "k7/8/8/8/8/3p4/3N4/7K w - - 0 1", -450 + 240},
      {"black d3, knight elsewhere", "k7/8/8/8/8/3p4/7N/7K w - - 0 1", -450},
      // Kc3 escorts: - king_escort_bonus[5].
      {"black d3 escorted and blockaded", "8/8/8/8/8/2kp4/3N4/7K w - - 0 1", -450 - 600 + 240},
      // A blockading king counts: weight 0, 100 * -5 + 240.
      {"black d3 blockaded by the king", "k7/8/8/8/8/3p4/3K4/8 w - - 0 1", -500 + 240},
      // White e6: 100 * 5 = 500, Ke5 escorts: + 600.
      {"white e6 escorted", "8/8/4P3/4K3/8/8/8/k7 w - - 0 1", 1100},
      // e7: 100 * 6 + 1200.
      {"white e7 escorted", "8/3KP3/8/8/8/8/8/k7 w - - 0 1", 1800},
      // Ke4 is two squares away.
      {"white e6, king too far", "8/8/4P3/8/4K3/8/8/k7 w - - 0 1", 500},
      // e4: 100 * 3, escort bonus 0 on that rank.
      {"white e4 with king beside", "8/8/8/8/4P3/3K4/8/k7 w - - 0 1", 300},
      // e5: 100 * 4 + 200.
      {"white e5 with king beside", "8/8/8/4P3/5K2/8/8/k7 w - - 0 1", 600},
      // Blockade by the Black king: 500 + 600 - 480 / 2.
      {"white e6 escorted, blockaded", "8/4k3/4P3/4K3/8/8/8/8 w - - 0 1", 860},
      // Black's weight 9 + 5 + 5 = 19: 10 * 5.
      {"white e6 against weight 19", "qrr1k3/8/4P3/8/8/8/8/4K3 w - - 0 1", 50},
      // Weight 9 + 9 + 2 = 20: no advance term.
      {"white e6 against weight 20", "qqn1k3/8/4P3/8/8/8/8/4K3 w - - 0 1", 0},
  };
  for (const Case& c : cases) {
    setup(c.fen);
    EXPECT_EQ(evaluate_passed_pawns(position, evaluation), c.expected) << c.what;
  }
}

// Connected passed pawns on the defender's third rank or nearer: -1000, a
// further -1000 when the defender's weight is below 9 and neither pawn is
// blockaded, and -3000 more when the weight is at most 5 as well and the
// defending king is outside the square of either pawn (and mirrored).
TEST_F(PassedPawns, ConnectedPassedPawns) {
  const Case cases[] = {
      // Queen (9): each pawn 60 * -5; one pair: -1000.
      {"black d3 e3 v queen", "8/8/7k/8/8/3pp3/Q7/7K w - - 0 1", -600 - 1000},
      // Rook (5): each 80 * -5; Kg1 is 3 from d1 (> 2 = d of d3): -1000 -1000 -3000.
      {"black d3 e3 v rook, king outside one square", "8/8/7k/8/8/3pp3/R7/6K1 w - - 0 1",
       -800 - 5000},
      // Ke1 is inside both squares.
      {"black d3 e3 v rook, king inside", "8/8/7k/8/8/3pp3/R7/4K3 w - - 0 1", -800 - 2000},
      // Rd2 blockades d3 (+ 480 / 2): only the first -1000.
      {"black d3 e3 v rook on d2", "8/8/7k/8/8/3pp3/3R4/6K1 w - - 0 1", -800 + 240 - 1000},
      // Rook and bishop (8): each 60 * -5; below 9 but above 5.
      {"black d3 e3 v rook and bishop", "8/8/7k/8/8/3pp3/R7/1B4K1 w - - 0 1", -600 - 2000},
      // e4 is too far back: -400 - 80 * 4, no pair.
      {"black d3 e4 not both advanced", "8/8/7k/8/4p3/3p4/R7/6K1 w - - 0 1", -720},
      // Three files give the pairs d-e and c-d: 3 * -300 - 2000.
      {"black c3 d3 e3 v queen", "8/8/7k/8/8/2ppp3/Q7/7K w - - 0 1", -900 - 2000},
      // White, mirrored: rank 5 pawns.
      {"white d6 e6 v queen", "7k/q7/3PP3/8/8/7K/8/8 w - - 0 1", 600 + 1000},
      // Kg8 is 3 from d8: +1000 +1000 +3000.
      {"white d6 e6 v rook, king outside one square", "6k1/r7/3PP3/8/8/7K/8/8 w - - 0 1",
       800 + 5000},
      {"white d6 e6 v rook, king inside", "4k3/r7/3PP3/8/8/7K/8/8 w - - 0 1", 800 + 2000},
      {"white d6 e6 v rook on d7", "6k1/3r4/3PP3/8/8/7K/8/8 w - - 0 1", 800 - 240 + 1000},
  };
  for (const Case& c : cases) {
    setup(c.fen);
    EXPECT_EQ(evaluate_passed_pawns(position, evaluation), c.expected) << c.what;
  }
}

TEST_F(PassedPawns, OutsidePassedPawn) {
  const Case cases[] = {
      // Only passed pawn a4, other pawns on g and h, no Black pawn left of a.
      {"a4, no black pieces", "4k3/8/6p1/7p/P7/7P/6P1/4K3 w - - 0 1", 1000},
      {"a4 v rook", "r3k3/8/6p1/7p/P7/7P/6P1/4K3 w - - 0 1", 400},
      {"a4 v weight 19", "qrr1k3/8/6p1/7p/P7/7P/6P1/4K3 w - - 0 1", 100},
      {"a4 v weight 20", "qqn1k3/8/6p1/7p/P7/7P/6P1/4K3 w - - 0 1", 50},
      {"a4 v weight 23", "qqr1k3/8/6p1/7p/P7/7P/6P1/4K3 w - - 0 1", 50},
      // h4 on the other wing: wr = 7 >= 4, pawns on a and b, none right of h.
      {"h4, other pawns on a and b", "4k3/1p6/p7/8/7P/1P6/P7/4K3 w - - 0 1", 1000},
      // c4 has Black's passed a7 to its left; a7 itself is outside (bl 0 < 2 - 1).
      {"black a7 outside, white c4 not", "4k3/p5pp/8/8/2P5/8/6PP/4K3 w - - 0 1", -1000},
      {"black a7 outside v rook", "4k3/p5pp/8/8/2P5/8/6PP/4K2R w - - 0 1", -400},
      // Passed pawns on neighbouring files: wl = 0 is not < bl - 1 = 0.
      {"a5 v b4", "4k3/8/8/P7/1p6/8/8/4K3 w - - 0 1", 0},
      // No pawn two files away.
      {"a4 alone", "4k3/8/8/8/P7/8/8/4K3 w - - 0 1", 0},
      // Black's c7 is not outside (no pawn on e-h), White's a4 is (c7 is on c).
      {"a4 v black c7", "4k3/2p5/8/8/P7/8/8/4K3 w - - 0 1", 1000},
  };
  for (const Case& c : cases) {
    setup(c.fen);
    EXPECT_EQ(evaluate_outside_passed(position, evaluation), c.expected) << c.what;
  }
}

// A passed-file bit whose file holds no pawn of that side (a mask from a
// pawn structure whose hash key collided) is passed over.
TEST_F(PassedPawns, PassedFileWithoutPawnIsSkipped) {
  setup("8/8/4P3/4K3/8/8/8/k7 w - - 0 1");
  evaluation.w_passed_files |= file_bit(0) | file_bit(7);
  evaluation.b_passed_files |= file_bit(3);
  EXPECT_EQ(evaluate_passed_pawns(position, evaluation), 1100);  // e6 alone: 500 + 600
  EXPECT_EQ(race(1), 6200 + 200);                                // e6: m = 2, a1 is 7 from e8
}

// Turning the board over and swapping colours and the side to move negates
// each term.
TEST_F(PassedPawns, ColourMirrorNegates) {
  const char* passed_fens[] = {
      "8/8/8/8/8/2kp4/3N4/7K w - - 0 1",       "8/4k3/4P3/4K3/8/8/8/8 w - - 0 1",
      "8/8/7k/8/8/3pp3/R7/6K1 w - - 0 1",      "8/8/7k/8/8/3pp3/3R4/6K1 w - - 0 1",
      "8/8/7k/8/8/2ppp3/Q7/7K w - - 0 1",      "qrr1k3/8/4P3/8/8/8/8/4K3 w - - 0 1",
      "4k3/p5pp/8/8/2P5/8/6PP/4K2R w - - 0 1",
  };
  for (const char* fen : passed_fens) {
    setup(fen);
    const int v = evaluate_passed_pawns(position, evaluation);
    setup(mirror_fen(fen));
    EXPECT_EQ(evaluate_passed_pawns(position, evaluation), -v) << fen;
  }
  const char* outside_fens[] = {
      "r3k3/8/6p1/7p/P7/7P/6P1/4K3 w - - 0 1",   "4k3/1p6/p7/8/7P/1P6/P7/4K3 w - - 0 1",
      "4k3/p5pp/8/8/2P5/8/6PP/4K2R w - - 0 1",   "4k3/2p5/8/8/P7/8/8/4K3 w - - 0 1",
      "qqr1k3/8/6p1/7p/P7/7P/6P1/4K3 w - - 0 1",
  };
  for (const char* fen : outside_fens) {
    setup(fen);
    const int v = evaluate_outside_passed(position, evaluation);
    setup(mirror_fen(fen));
    EXPECT_EQ(evaluate_outside_passed(position, evaluation), -v) << fen;
  }
  // Races whose winner is decided by a single unstoppable pawn, the king
  // rules, or by the side not to move.
  const char* race_fens[] = {
      "4k3/8/4K3/4P3/8/8/8/8 w - - 0 1",   "4k3/8/4K3/4P3/8/8/8/8 b - - 0 1",
      "8/4k3/8/4K3/4P3/8/8/8 b - - 0 1",   "8/4k3/8/4K3/4P3/8/8/8 w - - 0 1",
      "8/8/8/k3P3/8/8/8/4K3 w - - 0 1",    "8/8/8/8/8/8/2P4k/4K3 w - - 0 1",
      "7k/K7/8/P6p/8/8/8/8 w - - 0 1",     "8/4k3/1K6/P7/8/8/8/8 w - - 0 1",
      "8/P7/2K5/4k3/8/8/7p/8 w - - 0 1",   "8/8/P7/4k3/8/8/7p/2K5 w - - 0 1",
      "8/4k3/8/8/4P3/3P4/8/4K3 w - - 0 1", "8/P7/8/8/4k3/8/7p/2K5 b - - 0 1",
      "2k5/7P/8/8/4K3/p7/8/8 b - - 0 1",
  };
  for (const char* fen : race_fens) {
    const int wtm = setup(fen);
    const int v = race(wtm);
    const int mirrored_wtm = setup(mirror_fen(fen));
    EXPECT_EQ(race(mirrored_wtm), -v) << fen;
  }
}
