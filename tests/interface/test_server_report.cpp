// The lines of a chess server (kibitz, whisper, tell) and of a graphical
// front end (post) that the search's reports become, with exact texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "interface/front_end.h"
#include "interface/server_report.h"
#include "search/report.h"
#include "search/search_state.h"
#include "support/clean_state.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// The program's state, with the reporters registered with the search.
class ServerReport : public CleanState {};

// report_search with the settings of a case.
struct ServerCase {
  const char* name;
  int kibitz, whisper, channel;
  const char* title;
  int ics;
  int kind, depth, time, value;
  uint64_t nodes;
  int extra;
  const char* text;
  const char* output;
};

TEST_F(ServerReport, ServerLines) {
  // Times: 250 is "2.50"; 6500 is 6500 / 6000 = 1 minute and 6500 / 100 % 60
  // = 5 seconds, "1:05". nps 500000 * 100 / 250 = 200000. The predicted count
  // is 4.
  // clang-format off
  const ServerCase cases[] = {
      // Mate announcements: value is the number of moves.
      {"kibitz mate", 1, 0, 0, "", 0, 1, 0, 0, 3, 0, 0, "", "kibitz mate in 3 moves.\n\n"},
      {"whisper mate", 0, 1, 0, "", 0, 1, 0, 0, 3, 0, 0, "", "whisper mate in 3 moves.\n\n"},
      {"kibitzed mated", 1, 0, 0, "", 0, 1, 0, 0, -2, 0, 0, "", "whisper mated in 2 moves.\n\n"},
      {"whispered mated", 0, 1, 0, "", 0, 1, 0, 0, -2, 0, 0, "", ""},
      {"server mate", 1, 0, 0, "", 1, 1, 0, 0, 3, 0, 0, "", "*kibitz mate in 3 moves.\n\n"},
      // End of search: the summary and, from level 3, the variation.
      {"summary", 2, 0, 0, "", 0, 2, 9, 250, 1234, 500000, 97, " e4 e5",
       "kibitz d9; +1.234; nps 200000; time 2.50; cpu 97%; p:4\n"},
      {"summary and pv", 3, 0, 0, "", 0, 2, 9, 250, 1234, 500000, 97, " e4 e5",
       "kibitz d9; +1.234; nps 200000; time 2.50; cpu 97%; p:4\nkibitz pv: e4 e5\n"},
      {"no time", 2, 0, 0, "", 0, 2, 9, 0, 0, 777, 50, "",
       "kibitz d9; +0.000; nps 777; time 0.00; cpu 50%; p:4\n"},
      {"kibitzed summary, whispered pv", 2, 3, 0, "", 0, 2, 9, 250, 1234, 500000, 97, " e4",
       "kibitz d9; +1.234; nps 200000; time 2.50; cpu 97%; p:4\nwhisper pv: e4\n"},
      {"told to channel with title", 0, 3, 5, "chess", 1, 2, 9, 250, 1234, 500000, 97, " e4",
       "*tell 5 (chess)  d9; +1.234; nps 200000; time 2.50; cpu 97%; p:4\n"
       "*tell 5 (chess)  pv: e4\n"},
      // Variation lines need 5001 nodes.
      {"small pv", 3, 0, 0, "", 0, 3, 9, 250, 0, 5000, 0, " e4", ""},
      {"pv", 3, 0, 0, "", 0, 3, 9, 250, 0, 5001, 0, " e4", "kibitz pv: e4\n"},
      {"pv below level", 2, 2, 0, "", 0, 3, 9, 250, 0, 9000, 0, " e4", ""},
      // Plain text, whatever the node count.
      {"text", 4, 0, 0, "", 0, 4, 0, 0, 0, 0, 0, "hello", "kibitz hello\n"},
      {"told text", 0, 4, 5, "", 0, 4, 0, 0, 0, 0, 0, "hello", "tell 5 hello\n"},
      {"text below level", 3, 3, 0, "", 0, 4, 0, 0, 0, 0, 0, "hello", ""},
      // End of iteration.
      {"iteration", 5, 0, 0, "", 0, 5, 7, 6500, -250, 20000, 0, " e4 e5",
       "kibitz d7-> 1:05 -0.250  e4 e5\n"},
      {"whispered iteration", 0, 5, 0, "", 0, 5, 7, 6500, -250, 20000, 0, " e4 e5",
       "whisper d7-> 1:05 -0.250  e4 e5\n"},
      {"small iteration", 5, 5, 0, "", 0, 5, 7, 6500, -250, 5000, 0, " e4 e5", ""},
      // New best move; 262138 is (262144 - 262138) / 2 = mate in 3.
      {"best", 6, 0, 0, "", 0, 6, 7, 6500, 262138, 20000, 0, " e4 e5",
       "kibitz d7+ 1:05 Mat03  e4 e5\n"},
      {"fail high", 6, 0, 0, "", 0, 6, 7, 6500, 300, 20000, -1, " e4!!",
       "kibitz d7+ 1:05 >(+0.300)  e4!! <re-searching>\n"},
      {"whispered best", 0, 6, 0, "", 0, 6, 7, 6500, 300, 20000, 0, " e4",
       "whisper d7+ 1:05 +0.300  e4\n"},
      {"told fail high", 0, 6, 5, "", 1, 6, 7, 6500, 300, 20000, -1, " e4!!",
       "*tell 5 d7+ 1:05 >(+0.300)  e4!! <re-searching>\n"},
      {"best below level", 5, 5, 0, "", 0, 6, 7, 6500, 300, 20000, 0, " e4", ""},
      {"small best", 6, 6, 0, "", 0, 6, 7, 6500, 300, 5000, 0, " e4", ""},
      // A title without a channel leaves whispers as whispers.
      {"title without channel", 0, 4, 0, "chess", 0, 4, 0, 0, 0, 0, 0, "hi", "whisper hi\n"},
  };
  // clang-format on
  for (const ServerCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_server_report();
    reset_front_end();
    front_end.ics_mode = c.ics;
    game_search.predicted = 4;
    reports.kibitz_level = c.kibitz;
    reports.whisper_level = c.whisper;
    reports.channel = c.channel;
    snprintf(reports.channel_title, sizeof reports.channel_title, "%s", c.title);
    CaptureStdout();
    report_search(c.kind, c.depth, c.time, c.value, c.nodes, c.extra, c.text);
    EXPECT_EQ(GetCapturedStdout(), c.output);
  }
}

struct PostCase {
  const char* name;
  int kind, depth, time, value;
  uint64_t nodes;
  const char* text;
  const char* output;
};

TEST_F(ServerReport, PostLines) {
  // "\t%2d  %5d %7d %6u %s\n": value / 10 truncates toward zero.
  const PostCase cases[] = {
      {"best", 6, 7, 6500, 1234, 12345, " e4 e5", "\t 7    123    6500  12345  e4 e5\n"},
      {"negative", 5, 12, 30, -1505, 999, " d4", "\t12   -150      30    999  d4\n"},
      {"any kind", 9, 1, 0, 0, 0, "", "\t 1      0       0      0 \n"},
      // "book moves" is the 10 characters skipped.
      {"book", 4, 0, 0, 0, 0, "book moves (e4 50%, d4 50%)",
       "\t 0      0       0      0  (e4 50%, d4 50%)\n"},
      {"short book text", 4, 0, 0, 0, 0, "book", "\t 0      0       0      0 \n"},
      {"many nodes", 6, 20, 100, 1000, 5000000000ull, " e4",
       "\t20    100     100 5000000000  e4\n"},
  };
  for (const PostCase& c : cases) {
    SCOPED_TRACE(c.name);
    reset_server_report();
    reset_front_end();
    reports.post = 1;
    CaptureStdout();
    report_search(c.kind, c.depth, c.time, c.value, c.nodes, 0, c.text);
    EXPECT_EQ(GetCapturedStdout(), c.output);
  }
}

TEST_F(ServerReport, MateScoresOfPostLinesBehindAFrontEnd) {
  // A front end reads a mate in N moves as 100000 + N, mated in N as
  // -100000 - N; the console shows the value in hundredths as it is.
  struct Case {
    int xboard, value;
    const char* output;
  };
  const Case cases[] = {
      {1, MATE - 2, "\t 5  100001       0      0  e4\n"},
      {1, MATE - 6, "\t 5  100003       0      0  e4\n"},
      {1, -(MATE - 1), "\t 5  -100000       0      0  e4\n"},
      {1, -(MATE - 5), "\t 5  -100002       0      0  e4\n"},
      {1, -1505, "\t 5   -150       0      0  e4\n"},
      {0, MATE - 6, "\t 5  26213       0      0  e4\n"},
  };
  for (const Case& c : cases) {
    reset_server_report();
    reset_front_end();
    front_end.xboard_mode = c.xboard;
    reports.post = 1;
    CaptureStdout();
    report_search(5, 5, 0, c.value, 0, 0, " e4");
    EXPECT_EQ(GetCapturedStdout(), c.output) << c.value;
  }
  front_end.xboard_mode = 0;
}

TEST_F(ServerReport, PostLinesOfAFrontEndCarryMovesOnly) {
  // The line is moves alone: no end mark of the table or the tablebases,
  // and a fail high is the move with "!". Mate announcements, summaries and
  // book texts are no thinking lines.
  struct Case {
    const char* name;
    int kind, extra;
    const char* text;
    const char* output;
  };
  const Case cases[] = {
      {"hash line", 6, 0, " e4 e5 Nf3 <HT>", "\t 7    123    6500  12345  e4 e5 Nf3\n"},
      {"iteration from the hash", 5, 0, " e4 e5 <HT>", "\t 7    123    6500  12345  e4 e5\n"},
      {"tablebase line", 5, 0, " Kb2 <EGTB>", "\t 7    123    6500  12345  Kb2\n"},
      {"fail high", 6, -1, " e4!!", "\t 7    123    6500  12345  e4!\n"},
      {"plain line", 6, 0, " d4 d5", "\t 7    123    6500  12345  d4 d5\n"},
      {"mate announcement", 1, 0, "", ""},
      {"summary", 2, 97, " e4 e5", ""},
      {"book", 4, 0, "book moves (e4 50%, d4 50%)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_server_report();
    reset_front_end();
    front_end.xboard_mode = 1;
    reports.post = 1;
    CaptureStdout();
    report_search(c.kind, 7, 6500, 1234, 12345, c.extra, c.text);
    EXPECT_EQ(GetCapturedStdout(), c.output);
  }
  // A fail low is the move searched first with "?"; the console and a chess
  // server get no such line.
  CaptureStdout();
  report_fail_low(9, 250, -400, 5000, " Nf3");
  EXPECT_EQ(GetCapturedStdout(), "\t 9    -40     250   5000  Nf3?\n");
  front_end.ics_mode = 1;
  CaptureStdout();
  report_fail_low(9, 250, -400, 5000, " Nf3");
  EXPECT_EQ(GetCapturedStdout(), "");
  front_end.ics_mode = front_end.xboard_mode = 0;
  CaptureStdout();
  report_fail_low(9, 250, -400, 5000, " Nf3");
  EXPECT_EQ(GetCapturedStdout(), "");
}

TEST_F(ServerReport, ChessServerBehindAFrontEndKeepsItsLines) {
  // An interface program between a server and the engine takes the lines
  // of the console's post form, book text included.
  front_end.xboard_mode = 1;
  front_end.ics_mode = 1;
  reports.post = 1;
  CaptureStdout();
  report_search(4, 0, 0, 0, 0, 0, "book moves (e4 50%, d4 50%)");
  report_search(6, 7, 6500, 1234, 12345, 0, " e4 e5 <HT>");
  EXPECT_EQ(GetCapturedStdout(),
            "\t 0      0       0      0  (e4 50%, d4 50%)\n"
            "\t 7    123    6500  12345  e4 e5 <HT>\n");
  front_end.xboard_mode = front_end.ics_mode = 0;
}

TEST_F(ServerReport, ServerLineComesBeforeThePostLine) {
  reports.kibitz_level = 5;
  reports.post = 1;
  CaptureStdout();
  report_search(5, 7, 6500, -250, 20000, 0, " e4");
  EXPECT_EQ(GetCapturedStdout(),
            "kibitz d7-> 1:05 -0.250  e4\n"
            "\t 7    -25    6500  20000  e4\n");
}

TEST_F(ServerReport, PonderMovePredictionIsSilent) {
  reports.kibitz_level = 6;
  reports.post = 1;
  modes.puzzling = 1;
  CaptureStdout();
  report_search(6, 7, 6500, 300, 20000, 0, " e4");
  report_search(1, 0, 0, 3, 0, 0, "");
  EXPECT_EQ(GetCapturedStdout(), "");
}

}  // namespace
