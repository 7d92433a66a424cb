// Four-man tablebases, which no installed referee covers whole: every
// stored value agrees with the values of the position's successors, over
// whole files, the engine's probe reads the same values (also with the
// colours exchanged), and a few results known from endgame theory.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/position.h"
#include "core/types.h"
#include "support/clean_state.h"
#include "support/position_setup.h"
#include "tbgen_test_support.h"

namespace {

// Walks every slot of a class's two files and checks that its byte follows from the bytes of the
// positions one move later. The test loads the class and its dependencies into files_, decodes
// each slot number into squares and sets up the global position, which the other steps then read.
// For each side to move, consistent() makes every legal move, has lookup() value the position now
// on the board, and takes the move back. So lookup() must run between make and unmake, and a
// capture needs the smaller class already loaded.
struct Value {
  bool known;
  int kind;   // 1 win, 0 draw, -1 loss for the side to move
  int moves;  // mate in, or mated in
};

// A byte that decodes to no result gives known = false, and its kind and moves then mean nothing.
// Check known first, since kind 0 would otherwise read as a draw.
Value value_of(int byte) {
  TablebaseResult r;
  if (!decode_tablebase_byte(byte, &r)) return {false, 0, 0};
  return {true, r.draw ? 0 : r.win ? 1 : -1, r.moves};
}

// The byte arrays are keyed by class number and side to move, 0 for the .tbw file and 1 for .tbb.
class FourMan : public CleanState {
 public:
  // The whole files of a class and those its moves lead to.
  std::map<std::pair<int, int>, std::vector<int8_t>> files_;

  void load(const std::string& dir, int c) {
    for (int side = 0; side < 2; side++) {
      const std::string name = dir + "/" + tablebase_classes[c].name + (side ? ".tbb" : ".tbw");
      std::vector<int8_t>& bytes = files_[{c, side}];
      bytes.resize(tablebase_classes[c].size);
      FILE* f = fopen(name.c_str(), "rb");
      ASSERT_NE(f, nullptr) << name;
      ASSERT_EQ(fread(bytes.data(), 1, bytes.size(), f), bytes.size()) << name;
      fclose(f);
    }
  }

  // The value of the global position with side (0 = White) to move.
  Value lookup(int side) {
    // The engine signs its men, negative for Black, while the tablebase code adds 6 for Black, so
    // a black rook becomes 6 + TB_ROOK.
    int board[64];
    for (int s = 0; s < 64; s++) {
      const int p = position.board[s];
      const int type = p < 0 ? -p : p;
      const int colour = p < 0 ? 6 : 0;
      board[s] = type == PAWN     ? colour + TB_PAWN
                 : type == KNIGHT ? colour + TB_KNIGHT
                 : type == BISHOP ? colour + TB_BISHOP
                 : type == ROOK   ? colour + TB_ROOK
                 : type == QUEEN  ? colour + TB_QUEEN
                 : type == KING   ? colour + TB_KING
                                  : TB_EMPTY;
    }
    TablebaseLocation where;
    if (!locate_tablebase_position(board, side, &where)) return {false, 0, 0};
    // The key uses the class and side that the location reports, not the side argument. A class
    // that was not loaded yields an unknown value, which consistent() reports as a failure.
    auto it = files_.find({where.tb_class, where.side});
    if (it == files_.end()) return {false, 0, 0};
    return value_of(it->second[where.index]);
  }
};

// Indexed by the tablebase codes pawn to queen, 0 to 4. The king is not in it and is handled where
// the men are placed.
constexpr int engine_type[5] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN};

// The search's value of a stored one: a mate in n for the side to move is
// MATE - 2n, being mated in n is 2n + 1 - MATE.
int search_value(Value v) {
  if (v.kind == 0) return 0;
  return v.kind == 1 ? MATE - 2 * v.moves : 2 * v.moves + 1 - MATE;
}

// What the engine's probe gives for the global position with side to move,
// and for the same position with the colours exchanged and the board
// turned; false when it finds nothing.
bool probed(int side, int* value, int* exchanged) {
  const int wtm = side == 0 ? 1 : 0;
  if (!probe_tablebase(position, wtm, value)) return false;
  const Position saved = position;
  for (int s = 0; s < 64; s++) position.board[s ^ 56] = int8_t(-saved.board[s]);
  position.position_status[1] = PositionStatus{};
  derive_position(position.position_status[1]);
  const bool found = probe_tablebase(position, 1 - wtm, exchanged);
  position = saved;
  return found;
}

// Whether the stored value of the global position agrees with its
// successors; on disagreement *why says how.
bool consistent(FourMan* t, int side, Value v, std::string* why, Value (FourMan::*look)(int)) {
  const int wtm = side == 0 ? 1 : 0;
  // 1000 and -1 mean that no such move was seen. A child is valued for the opponent: one mated in
  // 3 gives a win in 4, while one that wins in 3 leaves this side mated in 3, with no move added.
  int legal = 0, best_win = 1000, longest_loss = -1;
  bool draw_child = false, unknown_child = false;
  for (Move m : test_position::legal_moves(1, wtm)) {
    legal++;
    make_move(position, 1, m, wtm);
    const Value child = (t->*look)(1 - side);
    unmake_move(position, 1, m, wtm);
    if (!child.known)
      unknown_child = true;
    else if (child.kind == -1)
      best_win = std::min(best_win, child.moves + 1);
    else if (child.kind == 1)
      longest_loss = std::max(longest_loss, child.moves);
    else
      draw_child = true;
  }
  // This comes before any verdict, so even a position with a winning move fails when one of its
  // successors has no value.
  if (unknown_child) {
    *why = "a successor has no value";
    return false;
  }
  if (legal == 0) {
    const bool mated = king_in_check(position, wtm);
    if (mated ? (v.kind == -1 && v.moves == 0) : v.kind == 0) return true;
    *why = mated ? "checkmate not stored as mated now" : "stalemate not stored as a draw";
    return false;
  }
  // The order of these tests is the rule of best play: one winning move outweighs draws and
  // losses, and the quickest counts. With children mated in 2 and in 5, the stored value must be a
  // win in 3.
  if (best_win < 1000) {
    if (v.kind == 1 && v.moves == best_win) return true;
    *why = "a move wins in " + std::to_string(best_win);
    return false;
  }
  if (draw_child) {
    if (v.kind == 0) return true;
    *why = "no winning move, a drawing one";
    return false;
  }
  // Only losing moves remain, and the defender picks the longest. Replies that let the opponent
  // win in 4 and in 7 require mated in 7.
  if (v.kind == -1 && v.moves == longest_loss) return true;
  *why = "every move loses, the longest in " + std::to_string(longest_loss);
  return false;
}

struct Case {
  const char* name;
  double white_wins_at_least;  // share of White-to-move positions
  // Counted over both sides to move, unlike the share of wins.
  double draws_at_least;
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class FourManClass : public FourMan, public testing::WithParamInterface<Case> {};

TEST_P(FourManClass, EveryStoredValueAgreesWithItsSuccessors) {
  {
    const Case& c = GetParam();
    const std::string dir = tbgen_test::generated(c.name);
    files_.clear();
    const int number = tablebase_class_number(c.name);
    load(dir, number);
    for (int d : tablebase_dependencies(number)) load(dir, d);
    const TablebaseClass& tb = tablebase_classes[number];
    tb_path = dir;
    close_tablebases();
    // Slots: White king, White man, White or Black man, Black king (in the
    // triangle), each 64 squares but the last.
    long legal[2] = {}, wins[2] = {}, draws[2] = {}, failures = 0;
    int men_types[4];
    int colours[4];
    int k = 0;
    for (int colour = 0; colour < 2; colour++)
      for (int i = 0; i < tb.men[colour]; i++) {
        men_types[k] = tb.pieces[colour][i];
        colours[k++] = colour;
      }
    ASSERT_EQ(k, 4);
    for (uint64_t index = 0; index < tb.size; index++) {
      int squares[4];
      uint64_t rest = index;
      for (int i = 0; i < 3; i++) {
        squares[i] = int(rest % 64);
        rest /= 64;
      }
      const int triangle[10] = {0, 1, 2, 3, 9, 10, 11, 18, 19, 27};
      squares[3] = triangle[rest];
      bool overlap = false;
      for (int i = 0; i < 4; i++)
        for (int j = 0; j < i; j++) overlap = overlap || squares[i] == squares[j];
      Value stored[2] = {value_of(files_[{number, 0}][index]),
                         value_of(files_[{number, 1}][index])};
      if (overlap) {
        EXPECT_FALSE(stored[0].known || stored[1].known) << c.name << " " << index;
        continue;
      }
      memset(position.board, 0, sizeof position.board);
      for (int i = 0; i < 4; i++) {
        const int type = men_types[i] == TB_KING ? KING : engine_type[men_types[i]];
        position.board[squares[i]] = int8_t(colours[i] ? -type : type);
      }
      position.position_status[1] = PositionStatus{};
      derive_position(position.position_status[1]);
      for (int side = 0; side < 2; side++) {
        const int wtm = side == 0 ? 1 : 0;
        if (king_in_check(position, 1 - wtm)) {
          EXPECT_FALSE(stored[side].known) << c.name << " " << index;
          continue;
        }
        legal[side]++;
        wins[side] += stored[side].known && stored[side].kind == 1;
        draws[side] += stored[side].known && stored[side].kind == 0;
        std::string why;
        int value = 0, exchanged = 0;
        if (!stored[side].known) {
          why = "a legal position without a value";
        } else if (index % 7 == 0 && (!probed(side, &value, &exchanged) ||
                                      value != search_value(stored[side]) || exchanged != value)) {
          why = "the probe reads " + std::to_string(value) + " and " + std::to_string(exchanged) +
                ", not " + std::to_string(search_value(stored[side]));
        } else if (consistent(this, side, stored[side], &why, &FourMan::lookup)) {
          continue;
        }
        if (++failures <= 5)
          ADD_FAILURE() << c.name << " slot " << index << " side " << side << ": " << why;
      }
    }
    EXPECT_EQ(failures, 0) << c.name;
    EXPECT_GE(double(wins[0]) / double(legal[0]), c.white_wins_at_least) << c.name;
    EXPECT_GE(double(draws[0] + draws[1]) / double(legal[0] + legal[1]), c.draws_at_least)
        << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Classes, FourManClass,
                         testing::Values(
                             // No forced win, but for a few mates in one.
                             Case{"KNNK", 0.0, 0.999}, Case{"KBNK", 0.99, 0.0},
                             Case{"KQKR", 0.98, 0.0}),
                         [](const testing::TestParamInfo<Case>& param) {
                           // The name becomes part of the test's name, so it may hold only
                           // letters, digits and underscores.
                           return std::string(param.param.name);
                         });

}  // namespace
