// Tests of console output and the text helpers: exact texts of scores and
// times, the time-text parser, the board diagram, the table printouts, and
// the verbosity and log rules of console_print.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <string>

#include "game/time_control.h"
#include "interface/output.h"
#include "interface/settings.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Saves and restores the settings that output depends on.
class OutputTest : public testing::Test {
 protected:
  void SetUp() override {
    saved_verbosity = verbosity;
    saved_ansi = ansi;
    saved_time_limit = time_limit;
    saved_log = log_file;
    verbosity = 9;
    ansi = 0;
    time_limit = 100;
    log_file = nullptr;
  }
  void TearDown() override {
    verbosity = saved_verbosity;
    ansi = saved_ansi;
    time_limit = saved_time_limit;
    log_file = saved_log;
  }
  static std::string contents(FILE* file) {
    fflush(file);
    rewind(file);
    std::string text;
    for (int c; (c = fgetc(file)) != EOF;) text += static_cast<char>(c);
    return text;
  }

  int saved_verbosity = 0, saved_ansi = 0, saved_time_limit = 0;
  FILE* saved_log = nullptr;
};

struct ScoreCase {
  int value;
  const char* text;
  const char* short_text;
};

TEST(ScoreText, AllCases) {
  const ScoreCase cases[] = {
      {1500, "   1.500", "+1.500"},     {-250, "  -0.250", "-0.250"},
      {0, "   0.000", "+0.000"},        {-1, "  -0.001", "-0.001"},
      {262043, " 262.043", "+262.043"}, {-262043, "-262.043", "-262.043"},
      {262145, " +infnty", "+infnty"},  {-262145, " -infnty", "-infnty"},
      {INT_MAX, " +infnty", "+infnty"}, {INT_MIN, " -infnty", "-infnty"},
      {262142, "    Mate", "Mate"},    // mate on the next move
      {-262143, "   -Mate", "-Mate"},  // checkmated
      {262140, "   Mat02", "Mat02"},   // mate at ply 4
      {262044, "   Mat50", "Mat50"},   // the first mate score
      {262144, "   Mat00", "Mat00"},    {-262141, "  -Mat01", "-Mat01"},
      {-262142, "  -Mat01", "-Mat01"},  {-262044, "  -Mat50", "-Mat50"},
  };
  for (const ScoreCase& c : cases) {
    EXPECT_STREQ(score_text(c.value), c.text) << c.value;
    EXPECT_STREQ(score_text_short(c.value), c.short_text) << c.value;
  }
}

TEST(ScoreText, BuffersAreSeparate) {
  const char* long_text = score_text(1000);
  const char* short_text = score_text_short(-2000);
  EXPECT_STREQ(long_text, "   1.000");
  EXPECT_STREQ(short_text, "-2.000");
}

struct TimeCase {
  unsigned t;
  const char* text;
  const char* short_text;
  const char* clock;
};

TEST(TimeText, AllForms) {
  const TimeCase cases[] = {
      {0, "  0.00", "0.00", "  0:00"},       {50, "  0.50", "0.50", "  0:00"},
      {5999, " 59.99", "59.99", "  0:00"},   {6000, "  1:00", "1:00", "  0:01"},
      {123456, " 20:34", "20:34", "  0:20"}, {180000, " 30:00", "30:00", "  0:30"},
      {366000, " 61:00", "61:00", "  1:01"}, {UINT_MAX, "715827:52", "715827:52", "11930:27"},
  };
  for (const TimeCase& c : cases) {
    EXPECT_STREQ(time_text(c.t), c.text) << c.t;
    EXPECT_STREQ(time_text_short(c.t), c.short_text) << c.t;
    EXPECT_STREQ(clock_text(c.t), c.clock) << c.t;
  }
}

struct ParseCase {
  const char* text;
  int minutes;
  int messages;  // illegal characters reported
};

TEST_F(OutputTest, ParseTimeText) {
  const ParseCase cases[] = {
      {"45", 45, 0},  {"1:30", 90, 0}, {"1h", 1, 1},      {"", 0, 0},           {"0:05", 5, 0},
      {":30", 30, 0}, {"2:", 120, 0},  {"1x:3y0", 90, 2}, {"1:00:00", 3600, 0},
  };
  const std::string message = "illegal character in time, please re-enter\n";
  for (const ParseCase& c : cases) {
    CaptureStdout();
    const int minutes = parse_time_text(c.text);
    std::string expected;
    for (int i = 0; i < c.messages; i++) expected += message;
    EXPECT_EQ(GetCapturedStdout(), expected) << c.text;
    EXPECT_EQ(minutes, c.minutes) << c.text;
  }
}

TEST(ParseTimeTextLimits, HugeNumbersStaySafe) {
  // Far too many digits: the result still converts to hundredths in an int.
  const int minutes = parse_time_text("99999999999999999999:99999999999999");
  EXPECT_GT(minutes, 0);
  EXPECT_LE(minutes, INT_MAX / 6000);
}

TEST(DisplayBoard, InitialPosition) {
  Position p{};
  const int back_rank[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
  for (int file = 0; file < 8; file++) {
    p.board[make_square(file, 0)] = static_cast<int8_t>(back_rank[file]);
    p.board[make_square(file, 1)] = PAWN;
    p.board[make_square(file, 6)] = -PAWN;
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
  CaptureStdout();
  display_board(stdout, p);
  EXPECT_EQ(GetCapturedStdout(), expected);

  // The same diagram goes to any stream, e.g. the log.
  FILE* file = tmpfile();
  ASSERT_NE(file, nullptr);
  display_board(file, p);
  rewind(file);
  std::string written;
  for (int c; (c = fgetc(file)) != EOF;) written += static_cast<char>(c);
  fclose(file);
  EXPECT_EQ(written, expected);
}

TEST(PrintBitboardPair, Layout) {
  const Bitboard a1 = Bitboard(1) << 63, h8 = 1, e4 = Bitboard(1) << (63 - 28);
  CaptureStdout();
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

TEST(PrintSquareTables, RanksFromEightDown) {
  int white[64], black[64];
  for (int s = 0; s < 64; s++) {
    white[s] = s;
    black[s] = -s * 10;
  }
  CaptureStdout();
  print_square_tables(white, black);
  const std::string text = GetCapturedStdout();
  const std::string header =
      "                 white                      "
      "                 black\n";
  const std::string rank8 =
      "  56   57   58   59   60   61   62   63     "
      "-560 -570 -580 -590 -600 -610 -620 -630 \n";
  const std::string rank1 =
      "   0    1    2    3    4    5    6    7     "
      "   0  -10  -20  -30  -40  -50  -60  -70 \n";
  ASSERT_EQ(text.size(), header.size() + 8 * rank8.size());
  EXPECT_EQ(text.substr(0, header.size()), header);
  EXPECT_EQ(text.substr(header.size(), rank8.size()), rank8);
  EXPECT_EQ(text.substr(text.size() - rank1.size()), rank1);
}

TEST_F(OutputTest, PrintMoveFields) {
  CaptureStdout();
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

TEST_F(OutputTest, ConsolePrintVerbosityAndLog) {
  const PrintCase cases[] = {
      {0, 0, 100, true, true, true},      {5, 4, 100, true, false, true},
      {4, 4, 3000, true, true, true},     {9, 9, 99, true, true, false},
      {1, 9, 100, false, true, false},    {10, 9, 50, true, false, false},
      {2, 1, 12000, false, false, false},
  };
  for (const PrintCase& c : cases) {
    FILE* log = c.log_open ? tmpfile() : nullptr;
    log_file = log;
    verbosity = c.verbosity;
    time_limit = c.time_limit;
    CaptureStdout();
    console_print(c.level, "value %d %s\n", 42, "ok");
    EXPECT_EQ(GetCapturedStdout(), c.shown ? "value 42 ok\n" : "") << c.level << "/" << c.verbosity;
    if (log != nullptr) {
      EXPECT_EQ(contents(log), c.logged ? "value 42 ok\n" : "") << c.level << "/" << c.time_limit;
      fclose(log);
    }
    log_file = nullptr;
  }
}

TEST_F(OutputTest, ConsolePrintAlwaysFlushes) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  fflush(stdout);
  const int saved_stdout = dup(1);
  dup2(ends[1], 1);
  printf("buffered ");
  verbosity = 0;
  console_print(5, "hidden");  // not shown, but the stream is flushed
  fcntl(ends[0], F_SETFL, O_NONBLOCK);
  char buffer[64] = {};
  const ssize_t got = read(ends[0], buffer, sizeof buffer - 1);
  dup2(saved_stdout, 1);
  close(saved_stdout);
  close(ends[0]);
  close(ends[1]);
  EXPECT_EQ(got, 9);
  EXPECT_STREQ(buffer, "buffered ");
}

TEST_F(OutputTest, HighlightStrings) {
  EXPECT_STREQ(highlight_on(), "");
  EXPECT_STREQ(highlight_off(), "");
  ansi = 1;
  EXPECT_STREQ(highlight_on(), "\033[7;47;33m");
  EXPECT_STREQ(highlight_off(), "\033[1;44;37m");
}

TEST(Delay, WaitsAtLeastTheGivenTime) {
  const auto start = std::chrono::steady_clock::now();
  delay(50);
  const auto waited = std::chrono::steady_clock::now() - start;
  // 5 hundredths on a clock read in whole hundredths: at least 40 ms.
  EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(waited).count(), 40);
  delay(0);
  delay(-10);
}

TEST(FatalExit, FlushesAndEndsWithStatusOne) {
  EXPECT_EXIT(
      {
        dup2(2, 1);
        printf("unsaved text");
        fatal_exit();
      },
      testing::ExitedWithCode(1), "unsaved text");
}

}  // namespace
