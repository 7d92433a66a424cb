// The command interpreter: abbreviations, exact words, the busy rule and the
// result codes of the game-flow commands.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "command_fixture.h"
#include "interface/commands.h"
#include "interface/front_end.h"
#include "interface/game_state.h"

namespace {

using Commands = CommandFixture;

// One row of the table below: a typed word and the full command word that command_word must return
// for it, compared by text.
struct Abbreviation {
  const char* typed;
  const char* selects;  // nullptr: no command
};

// Single letters and the longer abbreviations whose meaning the table order
// fixes.
const Abbreviation kAbbreviations[] = {
    {"w", "wp"},
    {"a", "alarm"},
    {"b", "beep"},
    {"c", "channel"},
    {"d", "display"},
    {"e", "easy"},
    {"f", "force"},
    {"g", "go"},
    {"h", "history"},
    {"i", "ics"},
    {"k", "kibitz"},
    {"l", "learn"},
    {"m", "mode"},
    {"n", "name"},
    {"o", "operator"},
    {"p", "perf"},
    {"r", "random"},
    {"s", "savegame"},
    {"t", "title"},
    {"u", "usage"},
    {"v", "verbose"},
    {"x", "xboard"},
    {"le", "learn"},
    {"lev", "level"},
    {"mo", "mode"},
    {"mov", "move"},
    {"re", "reset"},
    {"res", "reset"},
    {"resi", "resign"},
    {"rea", "read"},
    {"se", "search"},
    {"set", "settc"},
    {"setb", "setboard"},
    {"ti", "title"},
    {"tim", "time"},
    {"te", "test"},
    {"whi", "whisper"},
    {"whit", "white"},
    {"he", "help"},
    {"has", "hash"},
    {"hashp", "hashp"},
    {"edi", "edit"},
    {"ed", nullptr},
    {"an", "analyze"},
    {"AN", "AN"},
    {"SP", "SP"},
    {"SR", "SR"},
    {"DR", "DR"},
    {"perft", "perft"},
    {"?", "?"},
    {"zzz", nullptr},
    {"winb", "winboard"},
    // Exact words: only the whole word selects them.
    {"book", "book"},
    {"books", "books"},
    {"depth", "depth"},
    {"dep", nullptr},
    {"delay", "delay"},
    {"hint", "hint"},
    {"hin", nullptr},
    {"post", "post"},
    {"pos", nullptr},
    {"nopost", "nopost"},
    {"undo", "undo"},
    {"und", nullptr},
    {"remove", "remove"},
    {"rem", nullptr},
};

TEST_F(Commands, TypedWordSelectsTheFirstMatchingRow) {
  for (const Abbreviation& a : kAbbreviations) {
    const char* word = command_word(a.typed);
    if (a.selects == nullptr) {
      // The word is streamed only when the expectation fails, and then it is not null.
      EXPECT_EQ(word, nullptr) << a.typed << " selected " << word;
    } else {
      // A null word ends the test here, since the text comparison below needs a real string.
      ASSERT_NE(word, nullptr) << a.typed;
      EXPECT_STREQ(word, a.selects) << a.typed;
    }
  }
}

// A line without a single token counts as done rather than as no command, so a caller that tries
// unknown words as moves never gets an empty one.
TEST_F(Commands, EmptyAndDelimiterOnlyLinesAreDone) {
  EXPECT_EQ(run(""), CMD_DONE);
  EXPECT_EQ(run(" \t;=/ ;"), CMD_DONE);
}

// This result is what lets a caller go on to read the text as a move. "ed" gets it too: it is too
// short to select "edit", which needs at least "edi".
TEST_F(Commands, UnknownWordIsNoCommand) {
  EXPECT_EQ(run("e4"), CMD_NOT_COMMAND);
  EXPECT_EQ(run("ed"), CMD_NOT_COMMAND);
}

// command_word finds "beep" for "b" in the table test above, yet running it outside xboard mode
// gives no command. The mode therefore decides at execution, and the same line changes its result
// once xboard_mode is set.
TEST_F(Commands, FrontEndWordsAreCommandsOnlyInXboardMode) {
  EXPECT_EQ(run("b"), CMD_NOT_COMMAND);
  EXPECT_EQ(run("random"), CMD_NOT_COMMAND);
  front_end.xboard_mode = 1;
  EXPECT_EQ(run("b"), CMD_DONE);
  EXPECT_EQ(run("hard"), CMD_DONE);
}

// Whether a command is refused can depend on more than its word. "go" is busy while thinking but
// starts a search while pondering; "display" runs during a search but "display pawn" does not;
// "force" is busy at the console but stops the search in xboard mode.
TEST_F(Commands, BusyRuleRefusesOnlyMarkedRows) {
  struct Case {
    const char* line;
    int thinking;
    int pondering;
    int xboard;
    int expected;
  };
  const Case cases[] = {
      {"hash 8M", 1, 0, 0, CMD_BUSY},  {"hash 8M", 0, 1, 0, CMD_BUSY},
      {"go", 1, 0, 0, CMD_BUSY},       {"go", 0, 1, 0, CMD_THINK},
      {"move", 0, 0, 0, CMD_THINK},    {"SP", 1, 0, 0, CMD_BUSY},
      {"display", 1, 0, 0, CMD_DONE},  {"display pawn", 1, 0, 0, CMD_BUSY},
      {"force e4", 1, 0, 0, CMD_BUSY}, {"force", 1, 0, 1, CMD_STOP},
      {"time 60", 1, 0, 0, CMD_BUSY},  {"time 6000", 1, 0, 1, CMD_DONE},
      {"perft 1", 0, 1, 0, CMD_BUSY},  {"white", 1, 0, 0, CMD_BUSY},
      {"hint", 1, 0, 0, CMD_DONE},     {"echo hello", 1, 1, 0, CMD_DONE},
  };
  for (const Case& c : cases) {
    // Commands such as "force" or "white" change the game state, so each row starts afresh. The
    // reset comes before the flags are set, so that it cannot undo them.
    reset_linked_state();
    modes.thinking = c.thinking;
    modes.pondering = c.pondering;
    front_end.xboard_mode = c.xboard;
    EXPECT_EQ(run(c.line), c.expected) << c.line;
  }
}

// During a search "new" returns the stop code and leaves new_game_pending set, so the request is
// still on record after the command returns.
TEST_F(Commands, NewWhileThinkingOnlyMarksTheGameAndStopsTheSearch) {
  modes.thinking = 1;
  EXPECT_EQ(run("new"), CMD_STOP);
  EXPECT_EQ(new_game_pending, 1);
}

TEST_F(Commands, BlackAndWhiteSetTheSideAndLeaveForceMode) {
  force_mode = 1;
  // An arbitrary nonzero move, there to show that "black" clears it.
  ponder_move = 123;
  EXPECT_EQ(run("black"), CMD_DONE);
  EXPECT_EQ(game::wtm, 0);
  EXPECT_EQ(force_mode, 0);
  EXPECT_EQ(ponder_move, 0u);
  // Set again because "black" has just cleared it; otherwise the check after "white" would prove
  // nothing.
  force_mode = 1;
  EXPECT_EQ(run("white"), CMD_DONE);
  EXPECT_EQ(game::wtm, 1);
  EXPECT_EQ(force_mode, 0);
}

// The whole output is compared, so an empty string means the command must print nothing. A missing
// argument or file still gives CMD_DONE: the word was recognised, and the line must not be tried
// as a move.
TEST_F(Commands, MessagesOfTheGameFlowCommands) {
  struct Case {
    const char* line;
    const char* output;
  };
  const Case cases[] = {
      {"hint", "Hint: none\n"},
      {"force", "usage:  force <move>\n"},
      {"input", "usage:  input <filename>\n"},
      {"input /no/such/file", "file does not exist.\n"},
      {"perft", "usage:  perftest <depth>\n"},
      {"help nothing", "no help available for that command\n"},
      {"trace 3", "Sorry, but I can't display traces when compiled with -DFAST\n"},
      {"reset", "usage:  reset <movenumber>\n"},
      {"draw", ""},
      {"title some text", ""},
      {"eot", ""},
  };
  // The rows run in order without a reset between them, so a new row must not depend on state that
  // an earlier one could change.
  for (const Case& c : cases) {
    std::string output;
    EXPECT_EQ(run(c.line, &output), CMD_DONE) << c.line;
    EXPECT_EQ(output, c.output) << c.line;
  }
}

// Commands whose subsystems are not built yet: the usage line only when the
// arguments are missing, otherwise one line naming the command (by its word
// in the table, whatever was typed). A row leaves this table when its
// command is built.
TEST_F(Commands, CommandsNotBuiltYetSaySo) {
  struct Case {
    const char* line;
    const char* output;
  };
  const Case cases[] = {
      {"verbose", "usage:  verbose <level>\n"},
      {"resi", "usage:  resign <value>\n"},
  };
  // "resi" shows that an abbreviation reaches the same usage line, which names the full word
  // "resign".
  for (const Case& c : cases) {
    std::string output;
    EXPECT_EQ(run(c.line, &output), CMD_DONE) << c.line;
    EXPECT_EQ(output, c.output) << c.line;
  }
}

// In analyze mode the interpreter declines "exit", leaving the word to its caller. Outside that
// mode it is an accepted command that prints just a newline.
TEST_F(Commands, ExitIsLeftToAnalyzeMode) {
  modes.analyze_mode = 1;
  EXPECT_EQ(run("exit"), CMD_NOT_COMMAND);
  modes.analyze_mode = 0;
  std::string output;
  EXPECT_EQ(run("exit", &output), CMD_DONE);
  EXPECT_EQ(output, "\n");
}

TEST_F(Commands, EndPrintsItsMessageAndExitsWithStatusZero) {
  // The statement runs in a child process, so the exit does not end the test program. The death
  // test matches only standard error, hence the dup2 that sends standard output there. The command
  // is called directly because run() would capture the message.
  EXPECT_EXIT(
      {
        dup2(2, 1);
        execute_command_text("quit");
      },
      testing::ExitedWithCode(0), "execution complete.\n");
}

}  // namespace
