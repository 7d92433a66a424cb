// The settings that game control reads: pondering, resignation, the draw
// score, the reports, the clocks a front end sends, and the modes for a
// front end and a chess server.
#include <gtest/gtest.h>

#include <string>

#include "book/book_files.h"
#include "book/book_probe.h"
#include "eval/draw_score.h"
#include "game/ponder.h"
#include "game/resign_draw.h"
#include "interface/commands.h"
#include "interface/front_end.h"
#include "interface/game_state.h"
#include "interface/input.h"
#include "interface/server_report.h"
#include "interface/settings.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "support/clean_state.h"

namespace {

// Feeds command lines to the command interpreter and checks two results: the exact text printed on
// standard output and the global settings left behind. The settings are shared globals, so a test
// writes the starting values that matter to it before it sends a command, and some tests rely on
// what an earlier command of the same test left. The tables of cases pair a line with its expected
// output, and the loop over them sends the lines in order. A usage message counts as a handled
// command.
class GameSettings : public CleanState {
 protected:
  // The status check is an EXPECT, which does not leave the function, so the capture is ended even
  // after a failure; googletest allows only one capture of standard output at a time.
  static std::string run(const char* line) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(execute_command_text(line), CMD_DONE) << line;
    return testing::internal::GetCapturedStdout();
  }
};

TEST_F(GameSettings, Pondering) {
  EXPECT_EQ(run("ponder off"), "pondering disabled.\n");
  EXPECT_EQ(ponder_on, 0);
  EXPECT_EQ(run("ponder on"), "pondering enabled.\n");
  EXPECT_EQ(ponder_on, 1);
  EXPECT_EQ(run("ponder"), "usage:  ponder off|on|<move>\n");
  // Any other word is the move expected of the side to move.
  EXPECT_EQ(run("ponder e4"), "");
  // The short form "e4" must give the same encoded move as "e2e4" read against the current
  // position.
  EXPECT_EQ(ponder_move, input_move(position, "e2e4", 0, 1, 1, 0));
  EXPECT_EQ(run("ponder e5"), "illegal move.\n");
  // The refused move also clears the earlier one: e2e4 was stored two commands ago, and 0 means
  // that no move is left.
  EXPECT_EQ(ponder_move, 0u);
}

TEST_F(GameSettings, ResignationThresholdIsASignedByte) {
  verbosity = 1;
  struct Case {
    const char* line;
    const char* printed;
    int threshold;
  };
  // The value keeps its low eight bits, read as signed: 256 becomes 0 and so disables resignation,
  // 300 - 256 gives 44, and -2 fits unchanged.
  const Case cases[] = {
      {"resign 3", "resignation threshold set to 3 pawns.\n", 3},
      {"resign 0", "resignations disabled.\n", 0},
      {"resign 256", "resignations disabled.\n", 0},
      {"resign 300", "resignation threshold set to 44 pawns.\n", 44},
      {"resign -2", "resignation threshold set to -2 pawns.\n", -2},
      {"resign", "usage:  resign <value>\n", 7},
  };
  for (const Case& c : cases) {
    // No row with a number ends at 7, so finding 7 after the bare "resign" shows that the usage
    // message left the threshold alone.
    resign_threshold = 7;
    EXPECT_EQ(run(c.line), c.printed) << c.line;
    EXPECT_EQ(resign_threshold, c.threshold) << c.line;
  }
  verbosity = 0;
  EXPECT_EQ(run("resign 4"), "");  // the message is informational
  EXPECT_EQ(resign_threshold, 4);
}

TEST_F(GameSettings, DrawScoreVerboseNoise) {
  struct Case {
    const char* line;
    const char* printed;
  };
  // Nothing is reset between rows. Each bare command follows one that set a value, so the checks
  // after the loop also show that usage messages change nothing. Draw scores are in thousandths of
  // a pawn: -1500 prints as -1.500.
  const Case cases[] = {
      {"drawscore 250", "draw score set to   0.250 pawns.\n"},
      {"drawscore -1500", "draw score set to  -1.500 pawns.\n"},
      {"drawscore", "usage:  drawscore <n>\n"},
      {"verbose 4", "verbosity set to 4.\n"},
      {"verbose", "usage:  verbose <level>\n"},
      {"noise 2000", "noise level set to 2000.\n"},
      {"noise", "usage:  noise <n>\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.line), c.printed) << c.line;
  EXPECT_EQ(evaluation.default_draw_score, -1500);
  EXPECT_EQ(verbosity, 4);
  EXPECT_EQ(search_settings.noise_level, 2000);
  EXPECT_EQ(run("verbose 0"), "verbosity set to 0.\n");  // printed at level 0
}

TEST_F(GameSettings, PostAndNopostAreWholeWords) {
  EXPECT_EQ(run("post"), "");
  EXPECT_EQ(reports.post, 1);
  EXPECT_EQ(run("nopost"), "");
  EXPECT_EQ(reports.post, 0);
  // Called directly because run() expects CMD_DONE, and a shortened word must not be taken as a
  // command.
  EXPECT_EQ(execute_command_text("pos"), CMD_NOT_COMMAND);
}

TEST_F(GameSettings, FrontEndModeWithItsLevel) {
  // These start values differ from the expected ones, so the checks can pass only if the command
  // changes them.
  verbosity = 3;
  ansi = 1;
  poll_non_terminal_input = false;
  EXPECT_EQ(run("xboard"), "");
  EXPECT_EQ(front_end.xboard_mode, 1);
  EXPECT_EQ(verbosity, 0);
  EXPECT_EQ(resign_threshold, 0);
  EXPECT_EQ(ansi, 0);
  EXPECT_TRUE(poll_non_terminal_input);
  EXPECT_EQ(run("winboard 2"), "");
  EXPECT_EQ(front_end.xboard_mode, 2);
}

TEST_F(GameSettings, ChessServerMode) {
  verbosity = 3;
  poll_non_terminal_input = false;
  EXPECT_EQ(run("ics"), "");
  EXPECT_EQ(front_end.ics_mode, 1);
  EXPECT_EQ(verbosity, 0);
  EXPECT_EQ(resign_threshold, 0);
  EXPECT_TRUE(poll_non_terminal_input);
}

TEST_F(GameSettings, ClocksFromAFrontEnd) {
  EXPECT_EQ(run("otime 12345"), "");
  // The clock is kept in hundredths of a second as sent: 12345 is 123.45 seconds.
  EXPECT_EQ(time_control.opponent_clock, 12345);
  EXPECT_EQ(run("otime"), "usage:  otime <time(unit=.01 secs))>\n");
  EXPECT_EQ(time_control.opponent_clock, 12345);
  // "time" with a number is the engine's clock only for a front end or a
  // server.
  front_end.xboard_mode = 1;
  EXPECT_EQ(run("time 5000"), "");
  EXPECT_EQ(time_control.engine_clock, 5000);
  // With this mode off again, only the server mode can let the next "time" through; 700 differs
  // from the 5000 already stored.
  front_end.xboard_mode = 0;
  front_end.ics_mode = 1;
  EXPECT_EQ(run("time 700"), "");
  EXPECT_EQ(time_control.engine_clock, 700);
}

}  // namespace

namespace {

TEST_F(GameSettings, KnownOpponentsAdaptTheEngine) {
  struct Case {
    const char* list;
    int book_random, book_width, resign_threshold, resign_count, draw_count, plain;
  };
  // The adaptations of each list, from the lists' description.
  const Case cases[] = {
      {"GM", 3, 3, 3, 3, 6, 0},
      {"IM", 3, 4, 9, 5, 8, 0},
      {"C", 3, 2, 5, 5, 10, 1},
  };
  for (const Case& c : cases) {
    // All three rows expect book_random 3, so without a reset a value left by the previous row
    // could pass the check.
    reset_linked_state();
    run((std::string("list ") + c.list + " +someone").c_str());
    verbosity = 1;
    // The list holds "someone" in lower case, so the match must ignore case.
    run("name Someone");
    EXPECT_EQ(book_settings.book_random, c.book_random) << c.list;
    EXPECT_EQ(book_settings.book_width, c.book_width) << c.list;
    EXPECT_EQ(resign_threshold, c.resign_threshold) << c.list;
    EXPECT_EQ(resign_count, c.resign_count) << c.list;
    EXPECT_EQ(draw_count, c.draw_count) << c.list;
    EXPECT_EQ(evaluation.plain_draw_score, c.plain) << c.list;
  }
  // In tournament mode a name changes nothing.
  reset_linked_state();
  run("list GM +someone");
  time_control.tournament_mode = 1;
  const int random_before = book_settings.book_random;
  // The name is still accepted and announced; only the adaptation is skipped.
  EXPECT_EQ(run("name Someone"), "Vorlan 1.0 vs Someone\n");
  EXPECT_EQ(book_settings.book_random, random_before);
}

}  // namespace
