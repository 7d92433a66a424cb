// The consistency check: silent on consistent positions, a report and exit
// status 1 on a corrupted one.
#include "core/validate.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "core/fen.h"
#include "core/position.h"
#include "core/tables.h"

namespace {

TEST(Validate, KnightCodeOnABishopSquareIsReportedAndEnds) {
  initial_position_fen.clear();
  set_initial_position(position.position_status[0]);
  // Only the board array changes. The piece sets still have a bishop on C1, so the check sees two
  // faults: the bishop set expects 5 there, and the knight is not in w_knight.
  position.board[C1] = KNIGHT;
  // The death test matches the child's standard error, so standard output is redirected there
  // first.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        validate_position(0, 0, "Main(1)", 0);
      },
      testing::ExitedWithCode(1),
      "ERROR!  board\\[2\\]=2, should be 5\n(.|\n)*"
      "ERROR!  w_knight/board\\[2\\] don't agree!\n(.|\n)*"
      "current move:\n(.|\n)*called from Main\\(1\\), ply=0\n");
}

TEST(Validate, WrongMaterialAndKeyAreReported) {
  initial_position_fen.clear();
  set_initial_position(position.position_status[0]);
  position.material_evaluation = 5;
  // Flipping one bit makes the key differ from the right one, whatever that is.
  position.hash_key ^= 1;
  EXPECT_EXIT(
      {
        dup2(2, 1);
        validate_position(0, 0, "Main(2)", 1234567);
      },
      testing::ExitedWithCode(1),
      "ERROR  material_evaluation is wrong, good=0, bad=5\n(.|\n)*"
      "ERROR!  hash_key is bad.\n(.|\n)*called from Main\\(2\\), ply=0\nnode=1234567\n");
}

// The report of validate_position, run in a child process (it ends with
// exit status 1 on a fault).
std::string report_of_corruption(void (*corrupt)()) {
  // A writable array, because mkstemp replaces the X characters in place.
  char path[] = "/tmp/vorlan-validate-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return "mkstemp failed";
  // Text still buffered here would be copied into the child and could end up in the report.
  fflush(stdout);
  // The child corrupts its own copy of the position, so the cases cannot affect each other.
  const pid_t child = fork();
  if (child == 0) {
    dup2(fd, 1);
    initial_position_fen.clear();
    set_initial_position(position.position_status[0]);
    corrupt();
    validate_position(0, 0, "test", 0);
    // Reached only if the check returns; _exit skips the exit handlers inherited from the test
    // program.
    _exit(0);
  }
  int status = 0;
  // Waiting ensures that the child has finished writing before the file is read.
  if (child > 0) waitpid(child, &status, 0);
  std::string text;
  char buffer[4096];
  // Parent and child share one file offset, which the child's writes have moved to the end.
  lseek(fd, 0, SEEK_SET);
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(got));
  close(fd);
  unlink(path);
  return text;
}

size_t occurrences(const std::string& text, const std::string& line) {
  size_t count = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) count++;
  return count;
}

// Every square of a piece set is visited, not only its lowest one: a
// corrupted second bishop or rook is reported, once.
TEST(Validate, EveryPieceOfASetIsChecked) {
  struct Case {
    void (*corrupt)();
    const char* line;
  };
  // Each case alters the higher square of a pair, such as F1 (5) rather than C1 (2). Black pieces
  // have negative codes.
  const Case cases[] = {
      {[] { position.board[F1] = KNIGHT; }, "ERROR!  board[5]=2, should be 5\n"},
      {[] { position.board[H1] = EMPTY; }, "ERROR!  board[7]=0, should be 6\n"},
      {[] { position.board[G8] = -BISHOP; }, "ERROR!  board[62]=-5, should be -2\n"},
  };
  for (const Case& c : cases) {
    const std::string report = report_of_corruption(c.corrupt);
    EXPECT_EQ(occurrences(report, c.line), 1u) << c.line << report;
  }
}

TEST(Validate, RayAttacksMatchTheLookups) {
  const char* words[] = {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R", "w", "KQkq"};
  setboard(3, words, 0);
  for (int s = 0; s < 64; s++) {
    // A walk along the eight directions, stopping at the first piece.
    Bitboard diagonal = 0, straight = 0;
    // The four diagonal directions come first; the test d < 4 below relies on this order.
    const int steps[8][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int d = 0; d < 8; d++) {
      int f = file_of(s) + steps[d][0], r = rank_of(s) + steps[d][1];
      // File and rank are bounded separately, so a walk cannot wrap from the h-file to the a-file.
      for (; f >= 0 && f < 8 && r >= 0 && r < 8; f += steps[d][0], r += steps[d][1]) {
        (d < 4 ? diagonal : straight) |= set_mask[make_square(f, r)];
        // The square is added before this stop, so the blocker counts as attacked whatever its
        // colour: from a1 the rook walk gives b1, c1, d1, e1 and a2.
        if (position.board[make_square(f, r)]) break;
      }
    }
    EXPECT_EQ(bishop_attacks_by_rays(s), diagonal) << s;
    EXPECT_EQ(rook_attacks_by_rays(s), straight) << s;
  }
}

}  // namespace
