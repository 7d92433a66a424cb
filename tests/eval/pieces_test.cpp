// Piece placement, king safety, trapped bishops and development: values
// worked out by hand from the rules for small positions, and the colour
// mirror of each term.
#include "eval/pieces.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/position.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"
#include "support/clean_state.h"
#include "support/position_setup.h"

namespace {

// File bits of the pawn-result masks.
constexpr uint8_t FA = 0x80, FB = 0x40, FC = 0x20, FD = 0x10, FE = 0x08, FF = 0x04, FG = 0x02;

// The inputs other evaluation steps normally set: pawn results, king-danger
// counts, castling states of the node (ply 2) and of the root (ply 1), and
// the program's side.
struct Inputs {
  uint8_t w_passed = 0, b_passed = 0, w_weak = 0, b_weak = 0;
  uint8_t w_kingside = 0, w_queenside = 0, b_kingside = 0, b_queenside = 0;
  int danger_w = 0, danger_b = 0;
  int w_castle = 0, b_castle = 0, w_castle_root = 0, b_castle_root = 0;
  int root = 1;
};

constexpr int NODE_PLY = 2;

// The placement field of fen as a board array.
void parse_placement(const std::string& fen, int8_t board[64]) {
  for (int s = 0; s < 64; s++) board[s] = 0;
  int rank = 7, file = 0;
  for (char c : fen.substr(0, fen.find(' '))) {
    if (c == '/') {
      rank--, file = 0;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      file += c - '0';
    } else {
      const char* types = "?pnk?brq";
      int type = int(std::string(types).find(char(std::tolower(c))));
      board[rank * 8 + file++] = int8_t(std::isupper(static_cast<unsigned char>(c)) ? type : -type);
    }
  }
}

// Sets up fen and the inputs; fails when setboard refused the position.
void set_up(const std::string& fen, const Inputs& in) {
  test_position::setup_fen(fen);
  int8_t expected[64];
  parse_placement(fen, expected);
  for (int s = 0; s < 64; s++) ASSERT_EQ(position.board[s], expected[s]) << fen << " square " << s;
  evaluation.all_pawns = position.w_pawn | position.b_pawn;
  evaluation.w_passed_files = in.w_passed;
  evaluation.b_passed_files = in.b_passed;
  evaluation.w_weak_files = in.w_weak;
  evaluation.b_weak_files = in.b_weak;
  evaluation.w_kingside_defects = in.w_kingside;
  evaluation.w_queenside_defects = in.w_queenside;
  evaluation.b_kingside_defects = in.b_kingside;
  evaluation.b_queenside_defects = in.b_queenside;
  evaluation.king_danger_w = in.danger_w;
  evaluation.king_danger_b = in.danger_b;
  position.position_status[1].w_castle = int8_t(in.w_castle_root);
  position.position_status[1].b_castle = int8_t(in.b_castle_root);
  position.position_status[NODE_PLY].w_castle = int8_t(in.w_castle);
  position.position_status[NODE_PLY].b_castle = int8_t(in.b_castle);
  evaluation.root_wtm = in.root;
}

// The board flipped top to bottom with the colours swapped.
std::string mirror_fen(const std::string& fen) {
  std::istringstream words(fen);
  std::string placement, side;
  words >> placement >> side;
  std::string ranks[8];
  int r = 0;
  for (char c : placement) {
    if (c == '/')
      r++;
    else
      ranks[r] += std::isalpha(static_cast<unsigned char>(c))
                      ? char(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c)
                                                                         : std::toupper(c))
                      : c;
  }
  std::string out;
  for (int i = 7; i >= 0; i--) out += ranks[i] + (i ? "/" : "");
  return out + (side == "w" ? " b" : " w") + " - - 0 1";
}

// The modern piece terms of fen with the weights w are expected, those of
// its colour mirror the opposite.
void expect_modern_pieces(const std::string& fen, const EvalParams& w, int expected,
                          const std::string& note = "") {
  for (const std::string& f : {fen, mirror_fen(fen)}) {
    set_up(f, Inputs{});
    evaluation.modern = 1;
    evaluation.params = &w;
    EXPECT_EQ(evaluate_pieces(position, evaluation), f == fen ? expected : -expected) << f << note;
    evaluation.params = nullptr;
    evaluation.modern = 0;
  }
}

Inputs mirror_inputs(const Inputs& in) {
  Inputs m;
  m.w_passed = in.b_passed;
  m.b_passed = in.w_passed;
  m.w_weak = in.b_weak;
  m.b_weak = in.w_weak;
  m.w_kingside = in.b_kingside;
  m.w_queenside = in.b_queenside;
  m.b_kingside = in.w_kingside;
  m.b_queenside = in.w_queenside;
  m.danger_w = in.danger_b;
  m.danger_b = in.danger_w;
  m.w_castle = in.b_castle;
  m.b_castle = in.w_castle;
  m.w_castle_root = in.b_castle_root;
  m.b_castle_root = in.w_castle_root;
  m.root = 1 - in.root;
  return m;
}

struct Case {
  const char* what;
  const char* fen;
  Inputs in;
  int expected;
  bool mirrors = true;  // false for the terms that are not colour mirrors
};

// Checks the case and, unless it is an exception, its colour mirror, which
// must give the negated value.
template <typename Term>
void check(const Case& c, Term term) {
  set_up(c.fen, c.in);
  EXPECT_EQ(term(), c.expected) << c.what;
  if (!c.mirrors) return;
  set_up(mirror_fen(c.fen), mirror_inputs(c.in));
  EXPECT_EQ(term(), -c.expected) << "mirror of " << c.what;
}

int pieces() { return evaluate_pieces(position, evaluation); }
int trapped() { return evaluate_trapped_bishops(position, evaluation); }
int development() { return evaluate_development(position, evaluation, NODE_PLY); }

// These cases set the pawn facts and king-danger counts by hand, which in a
// search follow from the board: the piece-term cache, which keys on the
// board alone, stays out of them.
class Pieces : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    evaluation.piece_cache = nullptr;
  }
};

// Kings e1/e8 in the small positions below: with both piece weights under 14
// each king table entry is -100 and they cancel, and neither king's rank
// next to it is full of its pawns.

TEST_F(Pieces, KnightOutpostsAndTable) {
  const Case cases[] = {
      // Outpost weight 3, no Black pawn on c6-c8/e6-e8 (d6 and c4 cannot
      // attack d5), e4 defends: 3 x 50 + 50, no table or distance term.
      {"d5 outpost, pawn-defended", "4k3/8/3p4/3N4/2p1P3/8/8/4K3 w - - 0 1", {}, 200},
      // c7 can still reach c6: table 100 + 12 x distance_bonus[d(d5,e8)=3]=8.
      {"d5 attackable by c7-c6", "4k3/2p5/8/3N4/4P3/8/8/4K3 w - - 0 1", {}, 100 + 96},
      {"e6 outpost undefended: 3 x 50", "4k3/8/4N3/8/8/8/8/4K3 w - - 0 1", {}, 150},
      {"c5 outpost, b4 defends: 2 x 50 + 50", "4k3/8/8/2N5/1P6/8/8/4K3 w - - 0 1", {}, 150},
      {"d4 outpost, c3 defends: 1 x 50 + 50", "4k3/8/8/8/3N4/2P5/8/4K3 w - - 0 1", {}, 100},
      // Table 50 + 12 x distance_bonus[d(c3,e8)=5]=4.
      {"c3 no outpost", "4k3/8/8/8/8/2N5/8/4K3 w - - 0 1", {}, 50 + 48},
      // d3 is an outpost for Black only: table 50 + 12 x distance_bonus[5]=4.
      {"d3 is no White outpost", "4k3/8/8/8/8/3N4/8/4K3 w - - 0 1", {}, 50 + 48},
      // Table 0 still takes the distance term: 12 x distance_bonus[d(b2,e8)=6]=2.
      {"b2 table 0", "4k3/8/8/8/8/8/1N6/4K3 w - - 0 1", {}, 24},
      {"a4 negative table, no distance term", "4k3/8/8/8/N7/8/8/4K3 w - - 0 1", {}, -100},
      // Black outpost d4 weight 3, e5 defends, no White pawn can attack.
      {"Black d4 outpost, pawn-defended", "4k3/8/8/4p3/3n4/8/8/4K3 w - - 0 1", {}, -200},
  };
  for (const Case& c : cases) check(c, pieces);
}

TEST_F(Pieces, BishopMobilityOutpostsAndPair) {
  const Case cases[] = {
      // Diagonals a8-h1 (7 squares) and a2-g8 (6): 15 x 13 = 195; outpost
      // 30 x 3 = 90; bishop_pst 100; 8 x distance_bonus[d(d5,e8)=3]=8 = 64.
      {"d5 on an empty board", "4k3/8/8/3B4/8/8/8/4K3 w - - 0 1", {}, 195 + 90 + 100 + 64},
      // e4 stops one diagonal and is counted: 4 + 6 = 10 squares, 150;
      // outpost 90 + 30 defended; 100; 64.
      {"d5 defended by e4", "4k3/8/8/3B4/4P3/8/8/4K3 w - - 0 1", {}, 150 + 120 + 100 + 64},
      // c7 can attack d5: no outpost term; the rest as on the empty board.
      {"d5 not safe from c7", "4k3/2p5/8/3B4/8/8/8/4K3 w - - 0 1", {}, 195 + 100 + 64},
      // c1: 5 + 2 squares = 105, pst -100, distance 7 gives 0: 5. f1: 2 + 5
      // squares, the same: 5. Pair +100. Kings: +(-100) (Black has no
      // pieces) - (-100) (White's weight 6 < 14).
      {"bishop pair at home", "4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", {}, 5 + 5 + 100},
  };
  for (const Case& c : cases) check(c, pieces);
}

TEST_F(Pieces, Rooks) {
  // Kings g1/g8 cancel (-100 each) unless a case says otherwise. Distance
  // bonuses to g8: from d1 7 -> 0, d2 6 -> 2, d3 5 -> 4, d6 3 -> 8.
  Inputs b_weak_d;
  b_weak_d.b_weak = FD;
  b_weak_d.b_passed = FD;
  Inputs b_passed_cd;
  b_passed_cd.b_passed = FC | FD;
  Inputs w_passed_d;
  w_passed_d.w_passed = FD;
  w_passed_d.w_weak = FD;
  Inputs seventh;
  seventh.w_passed = FE;
  seventh.w_weak = FE;
  seventh.b_passed = FA;
  seventh.b_weak = FA;
  const Case cases[] = {
      // Each: pst 100, open file 100, other rook on the file 50; d3 adds
      // 8 x 4 = 32.
      {"two rooks on an open file", "6k1/8/8/8/8/3R4/8/3R2K1 w - - 0 1", {}, 250 + 282},
      // Only a weak Black pawn on the file: half open, +100. The Black pawn
      // stands above the rook, so the Black-passer term does not apply.
      {"half-open on a weak pawn", "6k1/8/3p4/8/8/8/8/3R2K1 w - - 0 1", b_weak_d, 100 + 100},
      {"Black pawn on the file not weak", "6k1/2p5/3p4/8/8/8/8/3R2K1 w - - 0 1", b_passed_cd, 100},
      // Behind its own passed pawn with d6 free: +50.
      {"behind own passed pawn", "6k1/8/8/3P4/8/8/8/3R2K1 w - - 0 1", w_passed_d, 100 + 50},
      // d6 holds a Black knight: no +50. Knight: -(table 50 + 12 x
      // distance_bonus[d(d6,g1)=5]=4) = -98.
      {"passed pawn stopped by a piece", "6k1/8/3n4/3P4/8/8/8/3R2K1 w - - 0 1", w_passed_d,
       100 - 98},
      // d1: 100 + 50 - 25; d2: 100 + 50 - 25 + 16.
      {"doubled behind own passed pawn", "6k1/8/8/3P4/8/8/3R4/3R2K1 w - - 0 1", w_passed_d,
       125 + 141},
      // The rooks stand in front of the pawn: no +50, but the doubled rooks
      // still give back 25 each. d4: 100 - 25 + 8 x distance_bonus[4]=6; d5:
      // 100 - 25 + 8 x distance_bonus[3]=8.
      {"doubled in front of own passed pawn", "6k1/8/8/3R4/3R4/8/3P4/6K1 w - - 0 1", w_passed_d,
       123 + 139},
      // The rook stands in front of the pawn: pst 100 + 64.
      {"in front of own passed pawn", "6k1/8/3R4/3P4/8/8/8/6K1 w - - 0 1", w_passed_d, 164},
      // Half open on the weak d3 pawn 100, behind the Black passer 50, 64.
      {"behind a Black passed pawn", "6k1/8/3R4/8/8/3p4/8/6K1 w - - 0 1", b_weak_d,
       100 + 100 + 50 + 64},
      // 100 + open 100 + 8 x distance_bonus[d(d7,h8)=4]=6 + seventh 200 +
      // Black king on rank 8 with Black's weight < 14: 200, so 648. Kings:
      // -king_end_pst[h8] = +200, +king_end_pst[g1] = -100.
      {"seventh rank, king on 8", "7k/3R4/8/8/8/8/8/6K1 w - - 0 1", {}, 648 + 200 - 100},
      // Pawn on a7, rook defended by e6: 500; White passer and b7-g7 empty:
      // 300; distance d(d7,h5)=4: 48. Kings: +100 - 100.
      {"seventh rank, defended, passer", "8/p2R4/4P3/7k/8/8/8/6K1 w - - 0 1", seventh,
       100 + 100 + 48 + 500 + 300},
      // A Black knight on f7 removes the 300. Knight: -(0 + 12 x
      // distance_bonus[d(f7,g1)=6]=2) = -24.
      {"seventh rank, b7-g7 occupied", "8/p2R1n2/4P3/7k/8/8/8/6K1 w - - 0 1", seventh,
       100 + 100 + 48 + 500 - 24},
      // a7: 0 + 100 + 0 + 200 + 200 + 100 (b7 rook on the rank); b7: 40 +
      // 100 + 16 + 200 + 200 + 100. Kings +200 - 100.
      {"two rooks on the seventh", "7k/RR6/8/8/8/8/8/6K1 w - - 0 1", {}, 600 + 656 + 100},
  };
  for (const Case& c : cases) check(c, pieces);
}

TEST_F(Pieces, KingsOnTheBackRank) {
  // Black king e8 throughout: -king_end_pst[e8] = +100. Every rook stands
  // on an open file (+100); its pst and 8 x distance bonus to e8 follow.
  const Case cases[] = {
      // king_end_pst[f1] -100, shut in -300, +100, rook g1 40 + 100 + 0.
      {"Kf1 Rg1", "4k3/8/8/8/8/8/8/5KR1 w - - 0 1", {}, -100 - 300 + 100 + 140},
      {"Kf1 Rh1", "4k3/8/8/8/8/8/8/5K1R w - - 0 1", {}, -100 - 300 + 100 + 100},
      // Rook h2: 0 + 100 + 8 x distance_bonus[d(h2,e8)=6]=2.
      {"Kf1 Rh2", "4k3/8/8/8/8/8/7R/5K2 w - - 0 1", {}, -100 - 300 + 100 + 116},
      {"Kg1 Rh1", "4k3/8/8/8/8/8/8/6KR w - - 0 1", {}, -100 - 300 + 100 + 100},
      {"Kg1 Rh2", "4k3/8/8/8/8/8/7R/6K1 w - - 0 1", {}, -100 - 300 + 100 + 116},
      {"Kh1 Rh2", "4k3/8/8/8/8/8/7R/7K w - - 0 1", {}, -200 - 300 + 100 + 116},
      {"Kc1 Ra1", "4k3/8/8/8/8/8/8/R1K5 w - - 0 1", {}, -100 - 300 + 100 + 100},
      {"Kc1 Rb1", "4k3/8/8/8/8/8/8/1RK5 w - - 0 1", {}, -100 - 300 + 100 + 140},
      {"Kc1 Ra2", "4k3/8/8/8/8/8/R7/2K5 w - - 0 1", {}, -100 - 300 + 100 + 116},
      {"Kb1 Ra1", "4k3/8/8/8/8/8/8/RK6 w - - 0 1", {}, -100 - 300 + 100 + 100},
      {"Kb1 Ra2", "4k3/8/8/8/8/8/R7/1K6 w - - 0 1", {}, -100 - 300 + 100 + 116},
      {"Ka1 Ra2", "4k3/8/8/8/8/8/R7/K7 w - - 0 1", {}, -200 - 300 + 100 + 116},
      // Not shut in: rook f1 80 + 100; h1 with the king on e1; g1 with h1.
      {"Kg1 Rf1", "4k3/8/8/8/8/8/8/5RK1 w - - 0 1", {}, -100 + 100 + 180},
      {"Ke1 Rh1", "4k3/8/8/8/8/8/8/4K2R w - - 0 1", {}, -100 + 100 + 100},
      {"Kh1 Rg1", "4k3/8/8/8/8/8/8/6RK w - - 0 1", {}, -200 + 100 + 140},
      // Pawns on every rank-2 square next to the king: -50.
      {"Kg1 f2 g2 h2", "4k3/8/8/8/8/8/5PPP/6K1 w - - 0 1", {}, -100 - 50 + 100},
      {"Kg1 f2 g2, h2 free", "4k3/8/8/8/8/7P/5PP1/6K1 w - - 0 1", {}, -100 + 100},
      {"Kh1 g2 h2", "4k3/8/8/8/8/8/6PP/7K w - - 0 1", {}, -200 - 50 + 100},
      {"Ka1 a2 b2", "4k3/8/8/8/8/8/PP6/K7 w - - 0 1", {}, -200 - 50 + 100},
      {"Ke1 d2 e2 f2", "4k3/8/8/8/8/8/3PPP2/4K3 w - - 0 1", {}, -100 - 50 + 100},
      // A rook on h2 is no pawn: only the shut-in rook counts.
      {"Kg1 f2 g2 Rh2", "4k3/8/8/8/8/8/5PPR/6K1 w - - 0 1", {}, -100 - 300 + 100 + 116},
      // The tests are for rank 1 only: king_end_pst[g2] 0, +100.
      {"Kg2 behind pawns", "4k3/8/8/8/8/5PPP/6K1/8 w - - 0 1", {}, 0 + 100},
  };
  for (const Case& c : cases) check(c, pieces);
}

TEST_F(Pieces, Queens) {
  Inputs danger_9_0, danger_8_0, danger_15_7, danger_16_7;
  danger_9_0.danger_b = 9;
  danger_8_0.danger_b = 8;
  danger_15_7.danger_b = 15, danger_15_7.danger_w = 7;
  danger_16_7.danger_b = 16, danger_16_7.danger_w = 7;
  const char* d4 = "4k3/8/8/8/3Q4/8/8/4K3 w - - 0 1";
  // queen_pst[d4] 120 + 16 x distance_bonus[d(d4,e8)=4]=6; kings cancel.
  const Case cases[] = {
      {"d4", d4, {}, 120 + 96},
      {"Black king more exposed by 9", d4, danger_9_0, 216 + 100},
      {"by 8 only", d4, danger_8_0, 216},
      {"15 against 7", d4, danger_15_7, 216},
      {"16 against 7", d4, danger_16_7, 216 + 100},
      // Queen c7: 40 + 200 (rank 7, Black king on 8, rank reaches the a7
      // rook) + 16 x distance_bonus[2]=10. Rook a7: 0 + 100 + 48 + 200 + 200
      // + 100 (queen on the rank). White's weight is 14, so only
      // king_end_pst[e1] = -100 counts.
      {"queen and rook on the seventh", "4k3/R1Q5/8/8/8/8/8/4K3 w - - 0 1", {}, 400 + 648 - 100},
  };
  for (const Case& c : cases) check(c, pieces);
}

// The modern mobility, with every weight 0 but the mobility weights: 100 a
// square in the middle game and 1000 in the end game. Counts worked
// out by hand: squares the piece attacks, less those of its own pieces and
// those an enemy pawn attacks.
TEST_F(Pieces, ModernSafeMobilityCountsSafeSquares) {
  EvalParams w = {};
  w.knight_mobility_mg = w.bishop_mobility_mg = w.rook_mobility_mg = w.queen_mobility_mg = 100;
  w.knight_mobility_eg = w.bishop_mobility_eg = w.rook_mobility_eg = w.queen_mobility_eg = 1000;
  struct MobilityCase {
    const char* fen;
    int squares;  // White's safe squares less Black's
    int phase;    // the piece weight on the board
  };
  const MobilityCase cases[] = {
      // Nd4: b3 b5 c2 e2 f3 (c6 hit by b7, f5 by g6, e6 own).
      {"7k/1p6/4P1p1/8/3N4/8/8/7K w - - 0 1", 5, 2},
      // Bd4: c5 b6 a7, e5 (f6 own), b2 a1 (c3 hit by b4, still passed
      // over), e3 f2 g1.
      {"7k/8/5P2/8/1p1B4/8/8/7K w - - 0 1", 9, 3},
      // Rd1: d2 (d3 own), b1 (a1 and c1 hit by b2), e1 f1 g1 (h1 own).
      {"7k/8/8/8/8/3P4/1p6/3R3K w - - 0 1", 5, 5},
      // Qa1 shut in by its own a2, b2 and Kb1: 0; Black's Na8: b6 c7.
      {"n6k/8/8/8/8/8/PP6/QK6 w - - 0 1", -2, 11},
      // Nd3: b2 b4 c1 e1 f2 f4 (c5 and e5 hit by d6); Nf6: d5 e8 g8 h5 h7
      // (d7 own, e4 and g4 hit by f3).
      {"7k/3p4/3p1n2/8/8/3N1P2/8/K7 w - - 0 1", 6 - 5, 4},
  };
  for (const MobilityCase& c : cases) {
    set_up(c.fen, Inputs{});
    evaluation.modern = 1;
    evaluation.params = &w;
    const int mg = 100 * c.squares, eg = 1000 * c.squares;
    EXPECT_EQ(evaluate_pieces(position, evaluation),
              (mg * c.phase + eg * (FULL_PHASE - c.phase)) / FULL_PHASE)
        << c.fen;
    evaluation.params = nullptr;
    evaluation.modern = 0;
  }
}

// The modern king attack, every other weight 0; the term is middle game
// only, and the sum of the zone and check weights is scaled by the number
// of attackers. Counts worked out by hand around the black king on g8 behind f7,
// g7 and h7.
TEST_F(Pieces, ModernKingAttackCountsZoneHitsChecksAndAttackers) {
  EvalParams w = {};
  const int zone[4] = {1, 10, 100, 1000}, check[4] = {10000, 20000, 40000, 80000};
  for (int i = 0; i < 4; i++) w.king_zone_attack[i] = zone[i], w.safe_check[i] = check[i];
  // The zone and check sum counts n + 1 times with n attackers.
  for (int n = 0; n < 8; n++)
    w.king_attackers[n] = 100000 * n, w.king_attack_scale[n] = 64 * (n + 1);
  struct AttackCase {
    const char* fen;
    int middle_game;  // White's attack less Black's
    int phase;
  };
  const AttackCase cases[] = {
      // Nh5 hits g7; its check square f6 is held by the g7 pawn.
      {"6k1/5ppp/8/7N/8/8/8/K7 w - - 0 1", 2 * zone[0] + 100000, 2},
      // Rd1 and Qe1 reach no square of the zone, but d8 and e8 give check.
      {"6k1/5ppp/8/8/8/8/8/K2RQ3 w - - 0 1", check[2] + check[3], 14},
      // Nh5 hits g7, Bd5 hits f7, where it would check: two attackers.
      {"6k1/5ppp/8/3B3N/8/8/8/K7 w - - 0 1", 3 * (zone[0] + zone[1] + check[1]) + 200000, 5},
  };
  for (const AttackCase& c : cases)
    expect_modern_pieces(c.fen, w, c.middle_game * c.phase / FULL_PHASE);
}

// The modern passed-pawn terms, every other weight 0; each weight of rank r
// is r times a power of ten, so the sum tells which terms counted. Counts
// worked out by hand, and the colour mirror gives the opposite value.
TEST_F(Pieces, ModernPassedPawnsByRankStopSquareAndKings) {
  EvalParams w = {};
  for (int r = 0; r < 8; r++) {
    w.passed_mg[r] = r, w.passed_eg[r] = 10 * r;
    w.passed_free_mg[r] = 100 * r, w.passed_free_eg[r] = 1000 * r;
    w.passed_enemy_king[r] = 10000 * r, w.passed_own_king[r] = 100000 * r;
  }
  struct PassedCase {
    const char* fen;
    uint8_t passed;  // the passed files the pawn step found
    int mg, eg, phase;
  };
  const PassedCase cases[] = {
      // d5 (rank 4), d6 free; the kings e8 and e1 stand 2 and 5 from d6.
      {"4k3/8/8/3P4/8/8/8/4K3 w - - 0 1", FD, 4 + 400, 40 + 4000 + 2 * 40000 + 5 * 400000, 0},
      // A knight on d6 blocks: no free-square value.
      {"4k3/8/3n4/3P4/8/8/8/4K3 w - - 0 1", FD, 4, 40 + 2 * 40000 + 5 * 400000, 2},
      // Only the front pawn of d5 and d6 counts (rank 5, d7 free, kings 1
      // and 6 from it); the a-file mask left by a colliding entry holds no
      // pawn and counts nothing.
      {"4k3/8/3P4/3P4/8/8/8/4K3 w - - 0 1", FD | FA, 5 + 500, 50 + 5000 + 50000 + 6 * 500000, 0},
  };
  for (const PassedCase& c : cases) {
    const int expected = (c.mg * c.phase + c.eg * (FULL_PHASE - c.phase)) / FULL_PHASE;
    Inputs white, black;
    white.w_passed = black.b_passed = c.passed;
    set_up(c.fen, white);
    evaluation.modern = 1;
    evaluation.params = &w;
    EXPECT_EQ(evaluate_pieces(position, evaluation), expected) << c.fen;
    set_up(mirror_fen(c.fen), black);
    evaluation.modern = 1;
    evaluation.params = &w;
    EXPECT_EQ(evaluate_pieces(position, evaluation), -expected) << mirror_fen(c.fen);
    evaluation.params = nullptr;
    evaluation.modern = 0;
  }
}

// Semi-open files for rooks, own pawns on a bishop's colour and minor
// pieces behind a pawn of their own, every other weight 0; the colour
// mirror gives the opposite value.
TEST_F(Pieces, ModernRookFileBishopColourAndMinorBehindPawn) {
  EvalParams w = {};
  w.rook_semi_open[0] = 1, w.rook_semi_open[1] = 10;
  w.bishop_colour_pawns[0] = 100, w.bishop_colour_pawns[1] = 1000;
  w.minor_behind_pawn[0] = 10000, w.minor_behind_pawn[1] = 100000;
  struct TermCase {
    const char* fen;
    int mg, eg, phase;
  };
  const TermCase cases[] = {
      // Rd1 on a file with Black's d4 pawn only; Rh1's file has White's h2.
      {"4k3/8/8/8/3p4/8/7P/3RK2R w - - 0 1", 1, 10, 10},
      // The a-file holds no pawn at all: open, not semi-open.
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 0, 0, 5},
      // Bc1 (dark) with b2 and d2 (dark) and e4 (light).
      {"4k3/8/8/8/4P3/8/1P1P4/2B1K3 w - - 0 1", 200, 2000, 3},
      // Nc2 behind c3; Be2 (light) behind e3 (dark), no pawn of its colour.
      {"4k3/8/8/8/8/2P1P3/2N1B3/4K3 w - - 0 1", 20000, 200000, 5},
      // A Black pawn in front of the knight does not count.
      {"4k3/8/8/8/8/2p5/2N5/4K3 w - - 0 1", 0, 0, 2},
      // Minor pieces on the far rank have no square in front of them.
      {"B3k2N/8/8/8/8/8/8/4K3 w - - 0 1", 0, 0, 5},
  };
  for (const TermCase& c : cases) {
    const int expected = (c.mg * c.phase + c.eg * (FULL_PHASE - c.phase)) / FULL_PHASE;
    expect_modern_pieces(c.fen, w, expected);
  }
}

// Threats, one weight at a time and every other weight 0: the counts of
// each case are White's minus Black's, found by hand; the colour mirror
// gives the opposite value. Kings attack and defend but are no targets.
TEST_F(Pieces, ModernThreatsByPawnsMinorsAndRooksAndHangingMen) {
  struct ThreatCase {
    const char* fen;
    // by pawn, minor on rook, minor on queen, rook on queen, hanging piece,
    // hanging pawn, minor on minor, rook on minor, pawn push
    int counts[9];
    int phase;
  };
  const ThreatCase cases[] = {
      // e4 hits Nd5 and Bf5, which do not defend each other; Bf5 hits the
      // lone e4. e5 is safe but hits nothing.
      {"4k3/8/8/3n1b2/4P3/8/8/4K3 w - - 0 1", {2, 0, 0, 0, 2, -1, 0, 0, 0}, 5},
      // c6 defends the knight that e4 hits.
      {"4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", {1, 0, 0, 0, 0, 0, 0, 0, 0}, 2},
      // Nb3 hits Ra1, undefended; Ba5 hits Qd8, which the king defends;
      // Ra1 and Qd8 hit Ba5, which Nb3 defends.
      {"3qk3/8/8/B7/8/1N6/8/r3K3 w - - 0 1", {0, 1, 1, 0, 1, 0, 0, -1, 0}, 19},
      // Rd1 hits the lone Qd5; the queen hits Rd1, which the king defends.
      {"4k3/8/8/3q4/8/8/8/3RK3 w - - 0 1", {0, 0, 0, 1, 1, 0, 0, 0, 0}, 14},
      // Rd1 hits the lone d4 pawn; d4 hits nothing.
      {"4k3/8/8/8/3p4/8/8/3RK3 w - - 0 1", {0, 0, 0, 0, 0, 1, 0, 0, 0}, 5},
      // A king hits a lone knight; the other king defends its rook.
      {"4k3/4r3/8/8/8/8/3n4/4K3 w - - 0 1", {0, 0, 0, 0, 1, 0, 0, 0, 0}, 7},
      // Nc3 and Rd1 hit the lone Bd5, which hits neither.
      {"4k3/8/8/3b4/8/2N5/8/3RK3 w - - 0 1", {0, 0, 0, 0, 1, 0, 1, 1, 0}, 10},
      // d3-d4 would hit Nc5; the knight hits d3, which nothing defends.
      {"4k3/8/8/2n5/8/3P4/8/4K3 w - - 0 1", {0, 0, 0, 0, 0, -1, 0, 0, 1}, 2},
      // The e5 pawn holds d4 (and d3 holds e4).
      {"4k3/8/8/2n1p3/8/3P4/8/4K3 w - - 0 1", {0, 0, 0, 0, 0, -1, 0, 0, 0}, 2},
      // d2-d4 would hit Nc5, through d3, which the knight holds.
      {"4k3/8/8/2n5/8/8/3P4/4K3 w - - 0 1", {0, 0, 0, 0, 0, 0, 0, 0, 1}, 2},
      // Rd8 attacks d4, but Kc3 defends it.
      {"3rk3/8/8/2n5/8/2KP4/8/8 w - - 0 1", {0, 0, 0, 0, 0, 0, 0, 0, 1}, 7},
  };
  auto weights_of = [](EvalParams& w, int term) -> int* {
    int* const weights[] = {
        w.threat_by_pawn,        w.threat_minor_on_rook, w.threat_minor_on_queen,
        w.threat_rook_on_queen,  w.hanging_piece,        w.hanging_pawn,
        w.threat_minor_on_minor, w.threat_rook_on_minor, w.threat_pawn_push};
    return weights[term];
  };
  for (const ThreatCase& c : cases) {
    for (int term = 0; term < 9; term++) {
      // The middle-game weight alone counts phase times, the end-game one
      // the rest of the full phase.
      for (int eg = 0; eg < 2; eg++) {
        EvalParams w = {};
        weights_of(w, term)[eg] = FULL_PHASE;
        const int expected = c.counts[term] * (eg ? FULL_PHASE - c.phase : c.phase);
        expect_modern_pieces(c.fen, w, expected,
                             " term " + std::to_string(term) + " eg " + std::to_string(eg));
      }
    }
  }
}

// The modern mobility curves, every other weight 0: the value of n squares
// is k n^2 for the k-th kind (knight 1, bishop 2, rook 3, queen 4), in the
// middle game or the end game alone. Counts worked out by hand, as above.
TEST_F(Pieces, ModernMobilityCurvesCountEachPieceBySquares) {
  struct CurveCase {
    const char* fen;
    int value;  // White's sum of k n^2 less Black's
    int phase;
  };
  const CurveCase cases[] = {
      {"7k/1p6/4P1p1/8/3N4/8/8/7K w - - 0 1", 1 * 25, 2},     // Nd4: 5
      {"7k/8/5P2/8/1p1B4/8/8/7K w - - 0 1", 2 * 81, 3},       // Bd4: 9
      {"7k/8/8/8/8/3P4/1p6/3R3K w - - 0 1", 3 * 25, 5},       // Rd1: 5
      {"n6k/8/8/8/8/8/PP6/QK6 w - - 0 1", 0 - 1 * 4, 11},     // Qa1: 0, Na8: 2
      {"7k/3p4/3p1n2/8/8/3N1P2/8/K7 w - - 0 1", 36 - 25, 4},  // Nd3: 6, Nf6: 5
      // Qd4 on an open board: all 27 squares of its lines.
      {"8/8/7k/8/3Q4/8/K7/8 w - - 0 1", 4 * 27 * 27, 9},
  };
  for (const CurveCase& c : cases) {
    for (int eg = 0; eg < 2; eg++) {
      EvalParams w = {};
      int* curves[4] = {eg ? w.knight_mobility_curve_eg : w.knight_mobility_curve_mg,
                        eg ? w.bishop_mobility_curve_eg : w.bishop_mobility_curve_mg,
                        eg ? w.rook_mobility_curve_eg : w.rook_mobility_curve_mg,
                        eg ? w.queen_mobility_curve_eg : w.queen_mobility_curve_mg};
      const int sizes[4] = {9, 14, 15, 28};
      for (int kind = 0; kind < 4; kind++)
        for (int n = 0; n < sizes[kind]; n++) curves[kind][n] = (kind + 1) * n * n * FULL_PHASE;
      const int expected = c.value * (eg ? FULL_PHASE - c.phase : c.phase);
      expect_modern_pieces(c.fen, w, expected, " eg " + std::to_string(eg));
    }
  }
}

// The modern pawn shape, every other weight 0: side by side and defended
// pawns are worth r + 1 and 100 (r + 1) at rank r, shelter entry i is
// worth i + 1 and a storm at rank r 100 (r + 1). Values worked out by hand.
TEST_F(Pieces, ModernPawnShapeSideBySideDefendedShelterAndStorm) {
  struct ShapeCase {
    const char* fen;
    bool king_terms;  // the shelter and storm weights, else the pawn ones
    int value;        // White's less Black's
    int phase;
  };
  const ShapeCase cases[] = {
      // Pawns only, so the end game counts: d4 and e4 side by side on rank
      // 3 (4 each), e4 defended by f3 (400). h4 and a5 are not side by side
      // across the edge of the board; Black's a7 stands alone.
      {"4k3/p7/8/P7/3PP2P/5P2/8/4K3 w - - 0 1", false, 4 + 4 + 400, 0},
      // Kg1 behind f2, g2 and h3: entries 8 x 2 + 1, 8 + 1 and 2 (18, 10
      // and 3); g4 storms at rank 3 (400), none on f and h (100 each). Kb8
      // behind a7, b7 and c7: entries 1, 9 and 17 (2, 10, 18); no storm
      // (300). The queens set the phase.
      {"1k1q4/ppp5/8/8/6p1/7P/5PP1/3Q2K1 w - - 0 1", true, 631 - 330, 18},
      // Ke3: d2 behind it shelters nothing (entry 24, 25), e4 (27, 28) and
      // f3 level with it (18, 19) do; no storm (300). Ke8 has no pawns
      // (25, 25, 17) and White's d2, e4 and f3 storm it at ranks 6, 4 and 5
      // (700, 500, 600).
      {"q3k3/8/8/8/4P3/4KP2/3P4/Q7 w - - 0 1", true, 372 - 1867, 18},
  };
  for (const ShapeCase& c : cases) {
    EvalParams w = {};
    for (int r = 0; r < 8; r++) {
      const int weight = c.king_terms ? 0 : (r + 1) * FULL_PHASE;
      w.pawn_phalanx_mg[r] = w.pawn_phalanx_eg[r] = weight;
      w.pawn_supported_mg[r] = w.pawn_supported_eg[r] = 100 * weight;
      w.pawn_storm_mg[r] = c.king_terms ? 100 * (r + 1) * FULL_PHASE : 0;
    }
    for (int i = 0; i < 32; i++) w.king_shelter_mg[i] = c.king_terms ? (i + 1) * FULL_PHASE : 0;
    const int expected = c.value * (c.king_terms ? c.phase : FULL_PHASE - c.phase);
    expect_modern_pieces(c.fen, w, expected);
  }
}

TEST_F(Pieces, TrappedBishops) {
  const Case cases[] = {
      {"a7, Black pawn b6", "4k3/B7/1p6/8/8/8/8/4K3 w - - 0 1", {}, -1500},
      // b7-b6: Bxb6 cxb6 leaves Black even (swap 0).
      {"a7, b7 with b6 covered by c7", "4k3/Bpp5/8/8/8/8/8/4K3 w - - 0 1", {}, -1500},
      // The rook b8 backs b6 through b7 (swap 0).
      {"a7, b7 with rook b8 behind", "1r2k3/Bp6/8/8/8/8/8/4K3 w - - 0 1", {}, -1500},
      // The bishop itself guards b6: b7-b6 loses the pawn.
      {"a7, b7 alone", "4k3/Bp6/8/8/8/8/8/4K3 w - - 0 1", {}, 0},
      // c5xb6 c7xb6 Bxb6: Black loses a pawn.
      {"a7, b6 guarded by c5", "4k3/Bpp5/8/2P5/8/8/8/4K3 w - - 0 1", {}, 0},
      {"a6 is not a7", "4k3/8/Bp6/8/8/8/8/4K3 w - - 0 1", {}, 0},
      // A piece on b6 stops b7-b6 (a pawn cannot take straight ahead).
      {"a7, b7 with b6 held by a knight", "4k3/Bpp5/1N6/8/8/8/8/4K3 w - - 0 1", {}, 0},
      {"h7, Black pawn g6", "4k3/7B/6p1/8/8/8/8/4K3 w - - 0 1", {}, -1500},
      {"h7, g7 with g6 covered by f7", "4k3/5ppB/8/8/8/8/8/4K3 w - - 0 1", {}, -1500},
      {"h7, g7 alone", "4k3/6pB/8/8/8/8/8/4K3 w - - 0 1", {}, 0},
      {"a7 and h7", "4k3/B6B/1p4p1/8/8/8/8/4K3 w - - 0 1", {}, -3000},
      {"Black a2, White pawn b3", "4k3/8/8/8/8/1P6/b7/4K3 w - - 0 1", {}, 1500},
      {"Black a2, b2 with b3 covered by c2", "4k3/8/8/8/8/8/bPP5/4K3 w - - 0 1", {}, 1500},
      {"Black a2, b2 alone", "4k3/8/8/8/8/8/bP6/4K3 w - - 0 1", {}, 0},
      {"Black a2, b2 with b3 held by a knight", "4k3/8/8/8/8/1n6/bPP5/4K3 w - - 0 1", {}, 0},
      {"Black a2, b3 guarded by c4", "4k3/8/8/8/2p5/8/bPP5/4K3 w - - 0 1", {}, 0},
      {"Black h2, White pawn g3", "4k3/8/8/8/8/6P1/7b/4K3 w - - 0 1", {}, 1500},
      {"Black h2, g2 with g3 covered by f2", "4k3/8/8/8/8/8/5PPb/4K3 w - - 0 1", {}, 1500},
      {"Black h2, g2 alone", "4k3/8/8/8/8/8/6Pb/4K3 w - - 0 1", {}, 0},
      {"one of each", "4k3/B7/1p6/8/8/6P1/7b/4K3 w - - 0 1", {}, 0},
  };
  for (const Case& c : cases) check(c, trapped);
}

struct SafetyCase {
  const char* what;
  const char* fen;
  Inputs in;
  int danger_w, danger_b;
  int program_white, program_black;  // the result for root_wtm 1 and 0
};

TEST_F(Pieces, KingSafety) {
  Inputs fianchetto;  // shelter counts of the positions, by the pawn rules
  fianchetto.w_kingside = 2, fianchetto.w_queenside = 25;
  fianchetto.b_kingside = 0, fianchetto.b_queenside = 25;
  Inputs queenside;
  queenside.w_kingside = 13, queenside.w_queenside = 2;
  queenside.b_kingside = 0, queenside.b_queenside = 12;
  Inputs centre_black;
  centre_black.w_kingside = 2, centre_black.w_queenside = 13;
  const SafetyCase cases[] = {
      // White (17): base[g1] 0 + king-side defects 2, g3 with Kg1 next to g2
      // and Bf1 -5, Black Bh3 with a Black queen +10 = 7. Black: base 0.
      // Program White: 2 x (17 x 0 - 2 x 17 x 7) = -476; Black: 2 x (0 - 17
      // x 7) = -238.
      {"fianchetto without the g-pawn", "r2q2k1/5ppp/8/8/8/6Pb/5P1P/R2Q1BK1 w - - 0 1", fianchetto,
       7, 0, -476, -238},
      // White (14): base[e1] 6 + defects 0, d- and e-files empty +10 (f7 on
      // the f-file) = 16. Black (14) 0. 2 x (-2 x 14 x 16); 2 x (-14 x 16).
      {"king in the centre", "3q1rk1/ppp2ppp/8/8/Q7/8/PPP3PP/4K2R w - - 0 1", Inputs{}, 16, 0, -896,
       -448},
      // White (17): base[b1] 1 + queen-side defects 2, b3 with Kb1 and Bc1
      // -5, Black pawn a3 with a Black queen +10 = 8. Black (14) 0.
      {"queen side without the b-pawn", "3q1rk1/5ppp/8/8/8/pP6/P1P5/1KBR3Q w - - 0 1", queenside, 8,
       0, -448, -224},
      // White (17) 7 as in the first case. Black (17): base[e8] 6 + 0, d and
      // e files empty +10 = 16. 2 x (17 x 16 - 2 x 17 x 7) = 68; 2 x (2 x
      // 17 x 16 - 17 x 7) = 850.
      {"both kings exposed", "r1q1k3/ppp3pp/8/8/8/6Pb/5P1P/R2Q1BK1 w - - 0 1", centre_black, 7, 16,
       68, 850},
      // Black (15) has no queen: 0 + 2 - 5 = -3 for White. 2 x (0 - 2 x 15 x
      // -3) = 180; 2 x (0 - 15 x -3) = 90.
      {"g3 and Bf1 without a Black queen", "r2r2k1/5ppp/5n2/8/8/6Pb/5P1P/R2Q1BK1 w - - 0 1",
       fianchetto, -3, 0, 180, 90},
      // Ke1 stands two squares from g2: no -5. base[e1] 6 + 2, d and e files
      // empty +10 = 18. Black (14) 0. 2 x (-2 x 14 x 18); 2 x (-14 x 18).
      {"g3 and Bf1, king on e1", "r2q2k1/5ppp/8/8/8/6P1/5P1P/R2QKB2 w - - 0 1", fianchetto, 18, 0,
       -1008, -504},
  };
  for (const SafetyCase& c : cases) {
    for (int root : {1, 0}) {
      Inputs in = c.in;
      in.root = root;
      const int expected = root ? c.program_white : c.program_black;
      set_up(c.fen, in);
      EXPECT_EQ(evaluate_king_safety(position, evaluation), expected)
          << c.what << " root_wtm " << root;
      EXPECT_EQ(evaluation.king_danger_w, c.danger_w) << c.what;
      EXPECT_EQ(evaluation.king_danger_b, c.danger_b) << c.what;
      // The mirror: colours and the program's side swapped.
      set_up(mirror_fen(c.fen), mirror_inputs(in));
      EXPECT_EQ(evaluate_king_safety(position, evaluation), -expected)
          << "mirror of " << c.what << " root_wtm " << root;
      EXPECT_EQ(evaluation.king_danger_w, c.danger_b) << "mirror of " << c.what;
      EXPECT_EQ(evaluation.king_danger_b, c.danger_w) << "mirror of " << c.what;
    }
  }
}

TEST_F(Pieces, KingSafetyNeedsBothWeightsAbove13) {
  Inputs stale;
  stale.w_kingside = stale.b_kingside = 10;
  stale.danger_w = stale.danger_b = 99;
  const char* fens[] = {
      "3qr1k1/5ppp/8/8/8/8/5PPP/1NNQ2K1 w - - 0 1",  // White 13, Black 14
      "1nnq2k1/5ppp/8/8/8/8/5PPP/3QR1K1 w - - 0 1",  // White 14, Black 13
  };
  for (const char* fen : fens) {
    set_up(fen, stale);
    EXPECT_EQ(evaluate_king_safety(position, evaluation), 0) << fen;
    EXPECT_EQ(evaluation.king_danger_w, 0) << fen;
    EXPECT_EQ(evaluation.king_danger_b, 0) << fen;
  }
  // With the counts at 0 the queen term gives no exposure bonus: d4 queen
  // 120 + 96 only.
  Inputs exposed;
  exposed.danger_b = 20;
  set_up("4k3/8/8/8/3Q4/8/8/4K3 w - - 0 1", exposed);
  evaluate_king_safety(position, evaluation);
  EXPECT_EQ(evaluate_pieces(position, evaluation), 216);
}

TEST_F(Pieces, Development) {
  // Rooks and queens only (weight 19 a side), so k = -15 - (19 >> 1) = -24.
  const char* home = "r2qk2r/8/8/8/8/8/8/R2QK2R w - - 0 1";
  auto castling = [](int root, int w, int w0, int b, int b0) {
    Inputs in;
    in.root = root, in.w_castle = w, in.w_castle_root = w0;
    in.b_castle = b, in.b_castle_root = b0;
    return in;
  };
  auto shelter = [](Inputs in, int wk, int wq, int bk, int bq) {
    in.w_kingside = uint8_t(wk), in.w_queenside = uint8_t(wq);
    in.b_kingside = uint8_t(bk), in.b_queenside = uint8_t(bq);
    return in;
  };
  const Case cases[] = {
      {"king keeps a right at the node", home, castling(1, 1, 1, 0, 0), -200},
      {"every right lost, program White", home, castling(1, 0, 3, 0, 0), -800},
      {"every right lost, program Black", home, castling(0, 0, 3, 0, 0), -400},
      {"Black lost every right, program Black", home, castling(0, 0, 0, 0, 3), 800},
      {"Black lost every right, program White", home, castling(1, 0, 0, 0, 3), 400},
      // Queen-side right given up in the search, king side (10) worse than
      // queen side (0): mine -240, other 0: x3 -720 (x2 -480), and -200.
      {"one right left, worse wing, program White", home,
       shelter(castling(1, 1, 3, 0, 0), 10, 0, 0, 0), -720 - 200},
      {"one right left, worse wing, program Black", home,
       shelter(castling(0, 1, 3, 0, 0), 10, 0, 0, 0), -480 - 200},
      {"one right left, better wing", home, shelter(castling(1, 2, 3, 0, 0), 10, 0, 0, 0), -200},
      {"one right at the root too", home, shelter(castling(1, 1, 1, 0, 0), 10, 0, 0, 0), -200},
      // Castled on g1: mine 5 x -24, other 2 x -24: (-120 + 48) x 3 (x2).
      {"castled king side, program White", "r2qk2r/8/8/8/8/8/8/R2Q1RK1 w - - 0 1",
       shelter(castling(1, -1, 3, 0, 0), 5, 2, 0, 0), -216},
      {"castled king side, program Black", "r2qk2r/8/8/8/8/8/8/R2Q1RK1 w - - 0 1",
       shelter(castling(0, -1, 3, 0, 0), 5, 2, 0, 0), -144},
      {"castled on the better wing", "r2qk2r/8/8/8/8/8/8/R2Q1RK1 w - - 0 1",
       shelter(castling(1, -1, 3, 0, 0), 2, 5, 0, 0), 0},
      {"castled queen side", "r2qk2r/8/8/8/8/8/5Q2/2KR3R w - - 0 1",
       shelter(castling(1, -1, 3, 0, 0), 2, 5, 0, 0), -216},
      // A castled White king on d1 or e1 is compared with neither wing.
      {"castled White king on d1", "r2qk2r/8/8/8/8/8/5Q2/R2K3R w - - 0 1",
       shelter(castling(1, -1, 3, 0, 0), 0, 5, 0, 0), 0, false},
      {"castled White king on e1", home, shelter(castling(1, -1, 3, 0, 0), 0, 5, 0, 0), 0, false},
      // A castled Black king on d8 or e8 is compared with the queen side:
      // mine 5 x -24, other 0: +120 x 2 (x3 when the program plays Black).
      {"castled Black king on d8, program White", "r2k3r/5q2/8/8/8/8/4Q3/R4RK1 w - - 0 1",
       shelter(castling(1, 0, 0, -1, 3), 0, 0, 0, 5), 240, false},
      {"castled Black king on d8, program Black", "r2k3r/5q2/8/8/8/8/4Q3/R4RK1 w - - 0 1",
       shelter(castling(0, 0, 0, -1, 3), 0, 0, 0, 5), 360, false},
      {"castled Black king on e8", home, shelter(castling(1, 0, 0, -1, 3), 0, 0, 0, 5), 240, false},
      // Black castled on g8, king side 5 and queen side 2: (-48 + 120) x 2.
      {"castled Black king side", "r2q1rk1/8/8/8/8/8/8/R2QK2R w - - 0 1",
       shelter(castling(1, 0, 0, -1, 3), 0, 0, 5, 2), 144},
  };
  for (const Case& c : cases) check(c, development);
}

TEST_F(Pieces, DevelopmentPiecesAndPawns) {
  // No castling right at the root for either side: the castling steps stay
  // out.
  Inputs white, black;
  black.root = 0;
  const Case cases[] = {
      // White minors at home: -400; Black king on e8 without a queen on d8:
      // +200.
      {"White minors home, queen home", "4k3/8/8/8/8/8/8/RNBQKBNR w - - 0 1", white, -400 + 200},
      {"White minors home, queen out", "3qk3/8/8/8/8/3Q4/8/RNB1KBNR w - - 0 1", white, -600},
      {"one knight home, king e1, queen out", "3qk3/8/8/8/8/3Q4/8/4K1N1 w - - 0 1", white, -300},
      {"two minors home, king g1, queen out", "3qk3/8/8/8/8/3Q4/8/1N3BK1 w - - 0 1", white, -200},
      {"Black minors home, queen out", "rnb1kbnr/8/3q4/8/8/8/8/3QK3 w - - 0 1", white, 600},
      // Program White: d4 without e4, c2 shut in by Nc3: -50; e2 blocked by
      // Be3: -150; d4 in the centre +100.
      {"blocked c- and e-pawns", "3qk3/8/8/8/3P4/2N1B3/2P1P3/3QK3 w - - 0 1", white, -100, false},
      {"the same, program Black", "3qk3/8/8/8/3P4/2N1B3/2P1P3/3QK3 w - - 0 1", black, 100},
      {"blocked d-pawn", "3qk3/8/8/8/8/3N4/3P4/3QK3 w - - 0 1", white, -150},
      // Program Black: White d4 without e4, c7 shut in by Nc6: +50; e7
      // blocked by Be6: +150; White d4 +100.
      {"Black c- and e-pawns blocked", "3qk3/2p1p3/2n1b3/8/3P4/8/8/3QK3 w - - 0 1", black, 300,
       false},
      {"the same, program White", "3qk3/2p1p3/2n1b3/8/3P4/8/8/3QK3 w - - 0 1", white, 100},
      {"two White centre pawns", "3qk3/8/8/8/3PP3/8/8/3QK3 w - - 0 1", white, 200},
      {"two against one", "3qk3/8/8/4p3/3PP3/8/8/3QK3 w - - 0 1", white, 100},
  };
  for (const Case& c : cases) check(c, development);
}

// The blocked c-pawn test reads White's d4/e4 pawns for both programs, so the
// mirrored positions differ by that 50.
TEST_F(Pieces, DevelopmentBlockedCPawnIsNotMirrored) {
  Inputs white, black;
  black.root = 0;
  // Mirror of "blocked c- and e-pawns" (-100): Black d5 without e5 does not
  // count: e7 blocked +150, Black d5 -100.
  set_up("3qk3/2p1p3/2n1b3/3p4/8/8/8/3QK3 b - - 0 1", black);
  EXPECT_EQ(evaluate_development(position, evaluation, NODE_PLY), 50);
  // Mirror of "Black c- and e-pawns blocked" (+300): e2 blocked -150, Black
  // d5 -100.
  set_up("3qk3/8/8/3p4/8/2N1B3/2P1P3/3QK3 w - - 0 1", white);
  EXPECT_EQ(evaluate_development(position, evaluation, NODE_PLY), -250);
}

// Positions with many terms at once, and inputs that need not match them:
// the mirrored position with mirrored inputs gives the negated value. A side
// marked castled has its king off the d- and e-files, and no blocked c-pawn
// test applies, as those two are not mirrored.
struct MirrorCase {
  const char* fen;
  Inputs in;
};

std::vector<MirrorCase> mirror_cases() {
  Inputs a;
  a.w_passed = FD, a.b_passed = FA | FE, a.w_weak = FB, a.b_weak = FE | FG;
  a.w_kingside = 3, a.w_queenside = 17, a.b_kingside = 8, a.b_queenside = 2;
  a.danger_w = 4, a.danger_b = 14;
  a.w_castle = 1, a.w_castle_root = 3, a.b_castle = -1, a.b_castle_root = 3;
  Inputs b = a;
  b.root = 0, b.danger_w = 20, b.danger_b = 3, b.w_castle = 2, b.b_castle = 0;
  Inputs c;
  c.w_passed = FC | FF, c.b_passed = FB, c.w_weak = FF, c.b_weak = FB;
  c.w_castle = 0, c.w_castle_root = 2, c.b_castle = -1, c.b_castle_root = 1;
  c.w_kingside = 5, c.b_queenside = 9, c.b_kingside = 1;
  return {
      {"r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R1BQKB1R w - - 0 1", a},
      {"r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R1BQKB1R w - - 0 1", b},
      {"2r3k1/pR3pp1/1p2p2p/3nP3/3P4/1B3N2/r4PPP/3R2K1 w - - 0 1", a},
      {"2r3k1/pR3pp1/1p2p2p/3nP3/3P4/1B3N2/r4PPP/3R2K1 w - - 0 1", c},
      {"rn1q1rk1/Bpp1bppp/8/3pP3/3N4/1P3Q2/b1P2PPP/R3R1K1 b - - 0 1", c},
      {"rn1q1rk1/Bpp1bppp/8/3pP3/3N4/5Q2/b1P2PPP/R3R1K1 b - - 0 1", a},
      {"6k1/1q3pp1/4p2p/2Np4/3P1Q2/6P1/5PKP/8 w - - 0 1", b},
      {"r3k2r/1pq2ppp/p1nbpn2/3p4/3P4/P1NBPN2/1PQ2PPP/R3K2R w - - 0 1", b},
      {"4rrk1/pp3ppp/8/3N4/8/8/PP3PPP/3RR1K1 w - - 0 1", a},
  };
}

TEST_F(Pieces, ColourMirrorNegatesEveryTerm) {
  for (const MirrorCase& c : mirror_cases()) {
    const std::string mirrored = mirror_fen(c.fen);
    const Inputs m = mirror_inputs(c.in);

    set_up(c.fen, c.in);
    const int trapped = evaluate_trapped_bishops(position, evaluation);
    const int pieces = evaluate_pieces(position, evaluation);
    const int development = evaluate_development(position, evaluation, NODE_PLY);
    const int safety = evaluate_king_safety(position, evaluation);
    const int danger_w = evaluation.king_danger_w, danger_b = evaluation.king_danger_b;

    set_up(mirrored, m);
    EXPECT_EQ(evaluate_trapped_bishops(position, evaluation), -trapped) << c.fen;
    EXPECT_EQ(evaluate_pieces(position, evaluation), -pieces) << c.fen;
    EXPECT_EQ(evaluate_development(position, evaluation, NODE_PLY), -development) << c.fen;
    EXPECT_EQ(evaluate_king_safety(position, evaluation), -safety) << c.fen;
    EXPECT_EQ(evaluation.king_danger_w, danger_b) << c.fen;
    EXPECT_EQ(evaluation.king_danger_b, danger_w) << c.fen;
  }
}

// The castled king on the d- or e-file: White's is compared with neither
// wing, Black's with the queen side, so the mirror does not hold.
TEST_F(Pieces, CastledCentreKingIsNotMirrored) {
  Inputs white_castled;
  white_castled.w_castle = -1, white_castled.w_castle_root = 3, white_castled.w_queenside = 5;
  const char* white_d1 = "r2qk2r/8/8/8/8/8/5Q2/R2K3R w - - 0 1";
  set_up(white_d1, white_castled);
  EXPECT_EQ(evaluate_development(position, evaluation, NODE_PLY), 0);
  // Mirrored: Black king castled on d8 with queen side 5: mine 5 x -24 =
  // -120, other 0: program Black (the mirrored program) +120 x 3.
  set_up(mirror_fen(white_d1), mirror_inputs(white_castled));
  EXPECT_EQ(evaluate_development(position, evaluation, NODE_PLY), 360);
}

// The piece-term cache gives back what evaluating afresh gives: for boards
// met again, for two boards whose keys share a slot, and on the same board
// after a change of style or of weights with no pre_evaluate between.
TEST(PieceCache, GivesWhatEvaluatingAfreshGives) {
  std::vector<Position> boards;
  for (const char* fen : {
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
           "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
           "2kr3r/pp1q1ppp/2n1bn2/2bpp3/4P3/2NP1N2/PPPQBPPP/R1B2RK1 b - - 0 1",
           "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
           "4k3/8/8/8/8/8/8/2B1KN2 w - - 0 1",
       })
    boards.push_back(test_position::position_of(fen));
  // Two boards whose keys share a slot: rooks, pawns and kings at home, and
  // a white knight, a black knight and a white bishop on ranks 3 to 6.
  auto fen_of = [](int white_knight, int black_knight, int white_bishop) {
    std::string middle;
    for (int rank = 5; rank >= 2; rank--) {
      int empty = 0;
      for (int file = 0; file < 8; file++) {
        const int square = 8 * rank + file;
        const char piece = square == white_knight   ? 'N'
                           : square == black_knight ? 'n'
                           : square == white_bishop ? 'B'
                                                    : 0;
        if (!piece) {
          empty++;
          continue;
        }
        if (empty) middle += char('0' + empty);
        empty = 0;
        middle += piece;
      }
      if (empty) middle += char('0' + empty);
      middle += '/';
    }
    return "r3k2r/pppppppp/" + middle + "PPPPPPPP/R3K2R w - - 0 1";
  };
  constexpr uint64_t kSlot = PieceCache::ENTRIES - 1;
  std::vector<Position> pair;
  std::map<uint64_t, Position> by_slot;
  for (int n = A3; n <= H6 && pair.empty(); n++) {
    for (int m = A3; m <= H6 && pair.empty(); m++) {
      for (int b = A3; b <= H6 && pair.empty(); b++) {
        if (n == m || n == b || m == b) continue;
        const Position p = test_position::position_of(fen_of(n, m, b));
        const auto [it, stored] = by_slot.emplace(p.hash_key & kSlot, p);
        if (!stored && it->second.hash_key != p.hash_key) pair = {it->second, p};
      }
    }
  }
  ASSERT_EQ(pair.size(), 2u);
  boards.insert(boards.end(), pair.begin(), pair.end());
  boards.push_back(pair[0]);

  EvalParams heavier = modern_eval_params;
  for (int& v : heavier.knight_pst_mg) v += 300;
  for (int& v : heavier.queen_pst_mg) v -= 200;
  struct Style {
    int modern;
    const EvalParams* params;
  };
  const Style styles[] = {{0, nullptr}, {1, nullptr}, {1, &heavier}, {0, nullptr}, {1, nullptr}};

  auto cache = std::make_unique<PieceCache>();
  Evaluation cached, fresh;
  cached.piece_cache = cache.get();
  for (Evaluation* e : {&cached, &fresh}) pre_evaluate(boards[0], *e, 1, false);
  for (const Style& style : styles) {
    for (int round = 0; round < 2; round++) {
      for (const Position& board : boards) {
        int values[2];
        int i = 0;
        for (Evaluation* e : {&cached, &fresh}) {
          e->modern = style.modern;
          e->params = style.params;
          values[i++] = evaluate(board, *e, 1, 1, -999999, 999999);
        }
        EXPECT_EQ(values[0], values[1])
            << "style " << style.modern << (style.params ? " heavier" : "") << " round " << round;
      }
    }
  }
}

}  // namespace
