// Tests of the search reports: the wrapping of line texts, the console lines
// of show_pv with the reordering of the root list, and what report_search
// hands to the front ends' reporters, all with exact texts.
#include "search/report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/position.h"
#include "eval/eval_state.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/notation.h"
#include "search/hash.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "support/clean_state.h"
#include "support/position_setup.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class ReportTest : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    reset_report();
    clear_hash_tables(transposition_table);
  }
  void TearDown() override {
    reset_report();
    CleanState::TearDown();
  }
};

// Continuation lines start with 38 blanks.
const std::string INDENT(38, ' ');

std::string wrapped(const char* text) {
  CaptureStdout();
  print_wrapped_line(2, text);
  return GetCapturedStdout();
}

struct WrapCase {
  std::string text;
  std::string output;
};

TEST_F(ReportTest, LineWrapping) {
  const std::string a34(34, 'a'), a33(33, 'a'), a36(36, 'a');
  const WrapCase cases[] = {
      // Not longer than 34 characters: whole, blanks or not.
      {"", "\n"},
      {" e4 e5", " e4 e5\n"},
      {a33 + " ", a33 + " \n"},
      // 37 characters, the blank at 34: cut there, the blank dropped.
      {a34 + " bb", a34 + "\n" + INDENT + "bb\n"},
      // 40 characters, the only blank at 33, before the cut column: whole.
      {a33 + " bbbbbb", a33 + " bbbbbb\n"},
      // Blanks at 33 and 36: the first one at or after 34 is at 36.
      {a33 + " bb cc", a33 + " bb\n" + INDENT + "cc\n"},
      // Blank at 36, then no blank: two pieces.
      {a36 + " ccc", a36 + "\n" + INDENT + "ccc\n"},
      // 50 characters without any blank: whole.
      {std::string(50, 'x'), std::string(50, 'x') + "\n"},
  };
  for (const WrapCase& c : cases) EXPECT_EQ(wrapped(c.text.c_str()), c.output) << c.text;
}

TEST_F(ReportTest, LineOfEightyCharactersTakesThreeLines) {
  // Twenty groups " wNN" of 4 characters: blanks at 0, 4, ..., 76. The first
  // blank at or after 34 is at 36, so the first piece is 36 characters (nine
  // groups). The rest, from 37, is 43 characters with blanks at 3, 7, ...,
  // 39; the first at or after 34 is at 35: nine words. Two words remain.
  std::string text;
  for (int i = 1; i <= 20; i++) text += " w" + std::string(i < 10 ? "0" : "") + std::to_string(i);
  ASSERT_EQ(text.size(), 80u);
  EXPECT_EQ(wrapped(text.c_str()), " w01 w02 w03 w04 w05 w06 w07 w08 w09\n" + INDENT +
                                       "w10 w11 w12 w13 w14 w15 w16 w17 w18\n" + INDENT +
                                       "w19 w20\n");
}

// The moves of a line typed from the position at ply 1 with side wtm to
// move; the board is left as it was.
std::vector<Move> line_moves(const std::vector<const char*>& texts, int wtm) {
  std::vector<Move> moves;
  int side = wtm;
  for (size_t i = 0; i < texts.size(); i++) {
    const int ply = static_cast<int>(i) + 1;
    const Move m = input_move(position, texts[i], ply, side, 0, 0);
    EXPECT_NE(m, 0u) << texts[i];
    moves.push_back(m);
    make_move(position, ply, m, side);
    side = 1 - side;
  }
  for (size_t i = moves.size(); i-- > 0;) {
    side = 1 - side;
    unmake_move(position, static_cast<int>(i) + 1, moves[i], side);
  }
  return moves;
}

// Elapsed times of the search are measured from start_time: 12300 to 12399
// hundredths show as 2 minutes 3 seconds in both time texts.
void start_search_clock() { game_search.start_time = read_clock() - 12300; }

// Sets up a root position with the given root list and the line in pv[2],
// makes the root move (the first move of the line) as search_root does,
// calls show_pv and returns what it printed. The board must come back as
// it was after the root move.
std::string call_show_pv(const char* fen, const std::vector<const char*>& root_list,
                         const std::vector<const char*>& line, int source, int value, int beta) {
  const int wtm = test_position::setup_fen_at_ply_1(fen);
  evaluation.root_wtm = wtm;
  game_search.move_list_end[0] = game_search.move_list;
  Move* end = game_search.move_list;
  for (const char* text : root_list) *end++ = input_move(position, text, 1, wtm, 0, 0);
  game_search.move_list_end[1] = end;
  const std::vector<Move> moves = line_moves(line, wtm);
  game_search.pv[2] = PvLine{};
  for (size_t i = 0; i < moves.size(); i++) game_search.pv[2].moves[i + 1] = moves[i];
  game_search.pv[2].last_ply = static_cast<uint8_t>(moves.size());
  game_search.pv[2].source = static_cast<uint8_t>(source);
  game_search.current_move[1] = moves[0];
  make_move(position, 1, moves[0], wtm);
  const Position before = position;
  const PositionStatus status = position.position_status[2];
  start_search_clock();
  CaptureStdout();
  show_pv(game_search, value, beta);
  const std::string output = GetCapturedStdout();
  EXPECT_EQ(memcmp(&position, &before, BOARD_BYTES), 0) << "board changed";
  EXPECT_EQ(memcmp(&position.position_status[2], &status, sizeof status), 0) << "status changed";
  unmake_move(position, 1, moves[0], wtm);
  return output;
}

const char* const START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The new-best line: 15 blanks, the depth in 2 columns, 3 blanks, the long
// time text, the long score text, 3 blanks, then the line text wrapped.
std::string best_line_header(const char* depth, const char* score) {
  return std::string("               ") + depth + "   " + "  2:03" + score + "   ";
}

struct BestLineCase {
  const char* name;
  int depth;
  std::vector<const char*> line;
  int source;
  int value;
  uint64_t nodes;
  std::string output;
  const char* pv_text;
};

TEST_F(ReportTest, NewBestLineOnTheConsole) {
  // The long line is 51 characters: " Nf3 d5 g3 c5 Bg2 Nc6 O-O e5 d3 Nf6" fills
  // positions 0..34 (4+3+3+3+4+4+4+3+3+4 = 35 characters) and the blank at 35
  // is the first one at or after 34; the rest "Nbd2 Be7 e4 O-O" is 15.
  const std::vector<const char*> long_line = {"Nf3", "d5", "g3",  "c5",   "Bg2", "Nc6", "O-O",
                                              "e5",  "d3", "Nf6", "Nbd2", "Be7", "e4",  "O-O"};
  const char* const long_text = " Nf3 d5 g3 c5 Bg2 Nc6 O-O e5 d3 Nf6 Nbd2 Be7 e4 O-O";
  const BestLineCase cases[] = {
      // 350 thousandths: "%8.3f" of 0.35.
      {"short",
       5,
       {"Nf3", "d5", "g3"},
       0,
       350,
       20000,
       best_line_header(" 5", "   0.350") + " Nf3 d5 g3\n",
       " Nf3 d5 g3"},
      {"long", 9, long_line, 0, -1250, 20000,
       best_line_header(" 9", "  -1.250") + " Nf3 d5 g3 c5 Bg2 Nc6 O-O e5 d3 Nf6\n" + INDENT +
           "Nbd2 Be7 e4 O-O\n",
       long_text},
      // An empty hash table gives no further moves, only the marker.
      {"hash hit",
       5,
       {"e4", "e5"},
       1,
       100,
       20000,
       best_line_header(" 5", "   0.100") + " e4 e5 <HT>\n",
       " e4 e5 <HT>"},
      {"tablebase hit",
       5,
       {"e4", "e5"},
       2,
       100,
       20000,
       best_line_header(" 5", "   0.100") + " e4 e5 <EGTB>\n",
       " e4 e5 <EGTB>"},
      // Not above the noise level of 10000 nodes: nothing printed, the text kept.
      {"quiet", 5, {"e4", "e5"}, 0, 100, 10000, "", " e4 e5"},
      // A mate (262140 = MATE - 4, mate at ply 4, (262144 - 262140) / 2 = 2
      // moves) is shown whatever the node count.
      {"mate",
       5,
       {"e4", "e5"},
       0,
       262140,
       100,
       best_line_header(" 5", "   Mat02") + " e4 e5\n",
       " e4 e5"},
  };
  for (const BestLineCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_linked_state();
    clear_hash_tables(transposition_table);
    game_search.iteration_depth = c.depth;
    game_search.nodes_searched = c.nodes;
    EXPECT_EQ(call_show_pv(START, {"e4", "Nf3"}, c.line, c.source, c.value, 262145), c.output);
    EXPECT_STREQ(game_search.pv_text, c.pv_text);
    EXPECT_EQ(game_search.display_value, c.value);
    EXPECT_EQ(game_search.last_displayed_depth, game_search.iteration_depth);
  }
}

struct FailHighCase {
  const char* name;
  int value;
  uint64_t nodes;
  std::string output;
  const char* pv_text;
};

TEST_F(ReportTest, FailHighOnTheConsole) {
  // 15 blanks, depth 6 in 2 columns, 3 blanks, the long time text, "      ++   ",
  // then " c4!!" and a line feed.
  const std::string shown =
      std::string("               ") + " 6" + "   " + "  2:03" + "      ++   " + " c4!!\n";
  const FailHighCase cases[] = {
      {"shown", 1200, 20000, shown, " c4!!"},
      {"quiet", 1200, 10000, "", ""},
      {"mate", 262142, 50, shown, " c4!!"},
  };
  for (const FailHighCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_linked_state();
    reset_report();
    game_search.iteration_depth = 6;
    game_search.nodes_searched = c.nodes;
    EXPECT_EQ(call_show_pv(START, {"e4", "c4"}, {"c4", "e5"}, 0, c.value, 1000), c.output);
    EXPECT_STREQ(game_search.pv_text, c.pv_text);
  }
}

TEST_F(ReportTest, FailHighMakesTheLineTheMoveAlone) {
  game_search.iteration_depth = 6;
  game_search.nodes_searched = 20000;
  // pv[2] holds the line of another move: it becomes c4 alone at iteration 6.
  const int wtm = test_position::setup_fen_at_ply_1(START);
  const Move c4 = input_move(position, "c4", 1, wtm, 0, 0);
  const Move e4 = input_move(position, "e4", 1, wtm, 0, 0);
  game_search.move_list[0] = e4;
  game_search.move_list[1] = c4;
  game_search.move_list_end[1] = game_search.move_list + 2;
  evaluation.root_wtm = wtm;
  game_search.pv[2].moves[1] = e4;
  game_search.pv[2].last_ply = 3;
  game_search.pv[2].source = 1;
  game_search.pv[2].iteration = 4;
  game_search.current_move[1] = c4;
  make_move(position, 1, c4, wtm);
  start_search_clock();
  CaptureStdout();
  show_pv(game_search, 1200, 1000);
  EXPECT_EQ(game_search.pv[2].moves[1], c4);
  EXPECT_EQ(game_search.pv[2].last_ply, 1);
  EXPECT_EQ(game_search.pv[2].source, 0);
  EXPECT_EQ(game_search.pv[2].iteration, 6);

  // The same move failing high again at iteration 7 leaves the line alone.
  game_search.pv[2].last_ply = 3;
  game_search.pv[2].source = 1;
  game_search.iteration_depth = 7;
  show_pv(game_search, 1500, 1000);
  GetCapturedStdout();
  EXPECT_EQ(game_search.pv[2].last_ply, 3);
  EXPECT_EQ(game_search.pv[2].source, 1);
  EXPECT_EQ(game_search.pv[2].iteration, 6);
  unmake_move(position, 1, c4, wtm);
}

struct ReorderCase {
  int current;  // position of the root move in the list
  std::vector<uint64_t> nodes_after;
  std::vector<int> order_after;  // original positions, in the new order
  int easy_move_after;
};

TEST_F(ReportTest, NewBestMoveGoesToTheFrontOfTheRootList) {
  const ReorderCase cases[] = {
      // From position 2: positions 0 and 1 move up one place.
      {2, {30, 10, 20, 40}, {2, 0, 1, 3}, 0},
      // The last move: all three before it move up.
      {3, {40, 10, 20, 30}, {3, 0, 1, 2}, 0},
      // Already first: nothing moves and the easy move stays.
      {0, {10, 20, 30, 40}, {0, 1, 2, 3}, 1},
  };
  const char* const texts[] = {"e4", "d4", "c4", "Nf3"};
  for (const bool fail_high : {false, true}) {
    for (const ReorderCase& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << "from " << c.current << (fail_high ? " failing high" : ""));
      reset_linked_state();
      const int wtm = test_position::setup_fen_at_ply_1(START);
      evaluation.root_wtm = wtm;
      Move original[4];
      for (int i = 0; i < 4; i++) {
        original[i] = input_move(position, texts[i], 1, wtm, 0, 0);
        game_search.move_list[i] = original[i];
        game_search.root_move_nodes[i] = 10 * (i + 1);
      }
      game_search.move_list_end[1] = game_search.move_list + 4;
      game_search.easy_move = 1;
      game_search.current_move[1] = original[c.current];
      game_search.pv[2] = PvLine{};
      game_search.pv[2].moves[1] = original[c.current];
      game_search.pv[2].last_ply = 1;
      game_search.nodes_searched = 0;  // nothing printed
      make_move(position, 1, original[c.current], wtm);
      show_pv(game_search, 100, fail_high ? 100 : 1000);
      unmake_move(position, 1, original[c.current], wtm);
      for (int i = 0; i < 4; i++) {
        EXPECT_EQ(game_search.move_list[i], original[c.order_after[i]]) << i;
        EXPECT_EQ(game_search.root_move_nodes[i], c.nodes_after[i]) << i;
      }
      EXPECT_EQ(game_search.easy_move, c.easy_move_after);
      EXPECT_EQ(game_search.move_list_end[1], game_search.move_list + 4);
    }
  }
}

// The searched marks move with their moves: a later line's pass leaves the
// moves of the lines before it unmarked, and its new best move, marked,
// passes in front of them.
TEST_F(ReportTest, SearchedMarksMoveWithTheirMoves) {
  const int wtm = test_position::setup_fen_at_ply_1(START);
  evaluation.root_wtm = wtm;
  const char* const texts[] = {"e4", "d4", "c4", "Nf3"};
  const uint8_t marks[] = {0, 1, 1, 0};
  Move original[4];
  for (int i = 0; i < 4; i++) {
    original[i] = input_move(position, texts[i], 1, wtm, 0, 0);
    game_search.move_list[i] = original[i];
    game_search.root_move_searched[i] = marks[i];
  }
  game_search.move_list_end[1] = game_search.move_list + 4;
  game_search.current_move[1] = original[2];
  game_search.pv[2] = PvLine{};
  game_search.pv[2].moves[1] = original[2];
  game_search.pv[2].last_ply = 1;
  make_move(position, 1, original[2], wtm);
  show_pv(game_search, 100, 1000);
  unmake_move(position, 1, original[2], wtm);
  const int order_after[] = {2, 0, 1, 3};
  const uint8_t marks_after[] = {1, 0, 1, 0};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(game_search.move_list[i], original[order_after[i]]) << i;
    EXPECT_EQ(game_search.root_move_searched[i], marks_after[i]) << i;
  }
}

TEST_F(ReportTest, AbortedSearchShowsNothing) {
  game_search.iteration_depth = 5;
  game_search.nodes_searched = 20000;
  game_search.abort_search = 1;
  const std::string output = call_show_pv(START, {"e4", "d4"}, {"d4", "d5"}, 0, 300, 1000);
  EXPECT_EQ(output, "");
  EXPECT_STREQ(game_search.pv_text, "");
  EXPECT_EQ(game_search.last_displayed_depth, 0);
  EXPECT_EQ(game_search.move_list[0], input_move(position, "e4", 1, 1, 1, 0));
}

// A front end's reporter that prints the figures it is handed, so that a
// test sees them in order with the console's lines.
void print_report_line(int kind, int depth, int time, int value, uint64_t nodes, int extra,
                       const char* text) {
  printf("report %d d%d t%d v%d n%llu x%d [%s]\n", kind, depth, time / 100, value,
         static_cast<unsigned long long>(nodes), extra, text);
}
void print_fail_low(int depth, int time, int value, uint64_t nodes, const char* move_text) {
  printf("fail low d%d t%d v%d n%llu [%s]\n", depth, time / 100, value,
         static_cast<unsigned long long>(nodes), move_text);
}

TEST_F(ReportTest, AnalysisShowsValuesFromWhitesSide) {
  register_front_end_reporters({print_report_line, print_fail_low});
  modes.analyze_mode = 1;
  game_search.iteration_depth = 4;
  game_search.nodes_searched = 20000;
  // Black to move at the root, value +1500 for Black: the console keeps the
  // score text of 1500, the front ends are handed -1500.
  const std::string output =
      call_show_pv("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", {"e5"},
                   {"e5", "Nf3"}, 0, 1500, 262145);
  EXPECT_EQ(game_search.display_value, -1500);
  EXPECT_EQ(output, best_line_header(" 4", "   1.500") + " e5 Nf3\n" +
                        "report 6 d4 t123 v-1500 n20000 x0 [ e5 Nf3]\n");
}

TEST_F(ReportTest, WhiteAtTheRootKeepsItsValueInAnalysis) {
  modes.analyze_mode = 1;
  game_search.iteration_depth = 4;
  game_search.nodes_searched = 0;
  call_show_pv(START, {"e4"}, {"e4"}, 0, 1500, 262145);
  EXPECT_EQ(game_search.display_value, 1500);
}

TEST_F(ReportTest, AnalysisBehindAFrontEndShowsValuesFromTheSideToMove) {
  // A front end reads every score from the side to move, as UCI and "go"
  // give it: Black's +1500 stays +1500.
  register_front_end_reporters({print_report_line, print_fail_low});
  modes.analyze_mode = 1;
  report_format.front_end = 1;
  game_search.iteration_depth = 4;
  game_search.nodes_searched = 20000;
  const std::string output =
      call_show_pv("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1", {"e5"},
                   {"e5", "Nf3"}, 0, 1500, 262145);
  EXPECT_EQ(game_search.display_value, 1500);
  EXPECT_NE(output.find("report 6 d4 t123 v1500 n20000 x0 [ e5 Nf3]\n"), std::string::npos)
      << output;
}

TEST_F(ReportTest, FailHighIsHandedOnWithItsMark) {
  register_front_end_reporters({print_report_line, print_fail_low});
  game_search.iteration_depth = 6;
  game_search.nodes_searched = 20000;
  const std::string output = call_show_pv(START, {"c4"}, {"c4"}, 0, 1200, 1000);
  // The console line, then the line " c4!!" with the fail-high marker -1.
  EXPECT_EQ(output, std::string("               ") + " 6" + "   " + "  2:03" + "      ++   " +
                        " c4!!\n" + "report 6 d6 t123 v1200 n20000 x-1 [ c4!!]\n");
}

TEST_F(ReportTest, ReportsReachTheFrontEndsExceptWhilePuzzling) {
  register_front_end_reporters({print_report_line, print_fail_low});
  CaptureStdout();
  report_search(2, 9, 250, 1234, 500000, 97, nullptr);
  report_fail_low(9, 250, -400, 5000, " Nf3");
  modes.puzzling = 1;
  report_search(6, 7, 6500, 300, 20000, 0, " e4");
  report_fail_low(9, 250, -400, 5000, " Nf3");
  modes.puzzling = 0;
  EXPECT_EQ(GetCapturedStdout(),
            "report 2 d9 t2 v1234 n500000 x97 []\n"
            "fail low d9 t2 v-400 n5000 [ Nf3]\n");
  // With no reporter registered the search prints nothing of its own.
  register_front_end_reporters({nullptr, nullptr});
  CaptureStdout();
  report_search(5, 7, 6500, -250, 20000, 0, " e4");
  report_fail_low(9, 250, -400, 5000, " Nf3");
  EXPECT_EQ(GetCapturedStdout(), "");
}

}  // namespace
