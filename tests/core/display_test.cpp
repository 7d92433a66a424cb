// The printouts of the position: the board diagram, two bitboards side by
// side and the fields of a move word.
#include "core/display.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "support/clean_state.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// make_square takes the file first and the rank second, both counted from 0, so rank 0 is the
// printed rank 1. The diagram runs from rank 8 down, which is why Black's pieces, marked with a
// star, come first in the expected text.
TEST(DisplayBoard, InitialPosition) {
  Position p{};
  const int back_rank[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
  for (int file = 0; file < 8; file++) {
    p.board[make_square(file, 0)] = static_cast<int8_t>(back_rank[file]);
    p.board[make_square(file, 1)] = PAWN;
    p.board[make_square(file, 6)] = -PAWN;
    // A negative code is the same piece type for Black. The negation yields an int, so it is cast
    // back to the board's element type.
    p.board[make_square(file, 7)] = static_cast<int8_t>(-back_rank[file]);
  }
  const std::string rule = "       +---+---+---+---+---+---+---+---+\n";
  const std::string empty_rank = "|   |   |   |   |   |   |   |   |\n";
  const std::string expected = "\n" + rule +                                          //
                               "    8  | *R| *N| *B| *Q| *K| *B| *N| *R|\n" + rule +  //
                               "    7  | *P| *P| *P| *P| *P| *P| *P| *P|\n" + rule +  //
                               "    6  " + empty_rank + rule +                        //
                               "    5  " + empty_rank + rule +                        //
                               "    4  " + empty_rank + rule +                        //
                               "    3  " + empty_rank + rule +                        //
                               "    2  | P | P | P | P | P | P | P | P |\n" + rule +  //
                               "    1  | R | N | B | Q | K | B | N | R |\n" + rule +  //
                               "         a   b   c   d   e   f   g   h\n\n";
  // Each GetCapturedStdout ends its capture, so every later check of printed text has to start a
  // new one before it prints.
  CaptureStdout();
  display_board(stdout, p);
  EXPECT_EQ(GetCapturedStdout(), expected);

  // The same diagram goes to any stream, e.g. the log.
  FILE* file = tmpfile();
  // A fatal assertion, because the calls below would otherwise work on a null stream.
  ASSERT_NE(file, nullptr);
  display_board(file, p);
  // The stream stands at its end after the writing. Going back to the start is also what permits
  // the change from writing to reading.
  rewind(file);
  std::string written;
  // The character is kept in an int so that EOF stays distinct from every byte value.
  for (int c; (c = fgetc(file)) != EOF;) written += static_cast<char>(c);
  fclose(file);
  EXPECT_EQ(written, expected);
}

TEST(PrintBitboardPair, Layout) {
  // Bitboards count from the top bit: square s is bit 63 - s. So a1 (square 0) is bit 63, h8
  // (square 63) is bit 0, and e4, file 4 on rank index 3, is square 3 * 8 + 4 = 28 and bit 35.
  const Bitboard a1 = Bitboard(1) << 63, h8 = 1, e4 = Bitboard(1) << (63 - 28);
  CaptureStdout();
  // The first argument lands under "good", the second under "bad". A row's label is the square
  // number of its a-file, so e4 = 24 + 4 shows as the fifth mark of row 24.
  print_bitboard_pair(a1 | h8, e4);
  EXPECT_EQ(GetCapturedStdout(),
            "          good                     bad\n"
            "  56 - - - - - - - X      56 - - - - - - - - \n"
            "  48 - - - - - - - -      48 - - - - - - - - \n"
            "  40 - - - - - - - -      40 - - - - - - - - \n"
            "  32 - - - - - - - -      32 - - - - - - - - \n"
            "  24 - - - - - - - -      24 - - - - X - - - \n"
            "  16 - - - - - - - -      16 - - - - - - - - \n"
            "   8 - - - - - - - -       8 - - - - - - - - \n"
            "   0 X - - - - - - -       0 - - - - - - - - \n");
}

TEST_F(CleanState, PrintMoveFields) {
  CaptureStdout();
  // Square 52 is e7 and 61 is f8: a pawn takes a bishop and becomes a queen, which fills all five
  // fields. The moves below leave out the last two arguments, and these print as 0.
  print_move_fields("hash move", make_move_word(52, 61, PAWN, BISHOP, QUEEN));
  print_move_fields("x", make_move_word(G1, F3, KNIGHT));
  EXPECT_EQ(GetCapturedStdout(),
            "hash move  piece=1, from=52, to=61, captured=5, promote=7\n"
            "x  piece=2, from=6, to=21, captured=0, promote=0\n");
  verbosity = 0;  // level 0 always shows
  CaptureStdout();
  print_move_fields("y", make_move_word(E1, G1, KING));
  EXPECT_EQ(GetCapturedStdout(), "y  piece=3, from=4, to=6, captured=0, promote=0\n");
}

struct PrintCase {
  int level;
  int verbosity;
  int time_limit;
  bool log_open;
  bool shown;
  bool logged;
};

}  // namespace
