// Printouts of the position, bitboards and move words.
#include "core/display.h"

#include "platform/console.h"

namespace {

// Piece texts by signed piece code + 7.
constexpr const char* piece_text[15] = {"*Q", "*R", "*B", "  ", "*K", "*N", "*P", "  ",
                                        "P ", "N ", "K ", "  ", "B ", "R ", "Q "};
// Seven blanks match the width of the rank label, three blanks, two digits and two blanks.
constexpr char board_rule[] = "       +---+---+---+---+---+---+---+---+\n";

// Square 0 is the top bit, 63, and square 63 is bit 0.
bool square_set(Bitboard b, int square) { return (b >> (63 - square)) & 1; }

}  // namespace

void display_board(FILE* stream, const Position& p) {
  fprintf(stream, "\n%s", board_rule);
  for (int rank = 7; rank >= 0; rank--) {
    fprintf(stream, "   %2d  ", rank + 1);
    for (int file = 0; file < 8; file++) {
      const int piece = p.board[make_square(file, rank)];
      fprintf(stream, "| %s", piece >= -7 && piece <= 7 ? piece_text[piece + 7] : "??");
    }
    fprintf(stream, "|\n%s", board_rule);
  }
  fprintf(stream, "         a   b   c   d   e   f   g   h\n\n");
  // setboard passes the log file here, so the flush puts the diagram in the log at once.
  fflush(stream);
}

void print_bitboard_pair(Bitboard good, Bitboard bad) {
  printf("          good                     bad\n");
  for (int rank = 7; rank >= 0; rank--) {
    // The label is the number of the rank's first square; adding the file gives the other seven.
    const int label = make_square(0, rank);
    printf("  %2d ", label);
    for (int file = 0; file < 8; file++) printf(square_set(good, label + file) ? "X " : "- ");
    printf("     %2d ", label);
    for (int file = 0; file < 8; file++) printf(square_set(bad, label + file) ? "X " : "- ");
    printf("\n");
  }
  fflush(stdout);
}

void print_move_fields(const char* label, Move move) {
  console_print(0, "%s  piece=%d, from=%d, to=%d, captured=%d, promote=%d\n", label,
                moving_piece(move), from_square(move), to_square(move), captured_piece(move),
                promoted_piece(move));
}
