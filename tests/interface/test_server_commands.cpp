// Front-end commands: what the front-end and server modes change and keep
// across new games, the words that only a front end sends, and the opponent
// flag of "computer".
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "command_fixture.h"
#include "eval/draw_score.h"
#include "eval/eval_state.h"
#include "game/ponder.h"
#include "game/resign_draw.h"
#include "game/startup.h"
#include "interface/commands.h"
#include "interface/game_state.h"
#include "interface/input.h"

namespace {

using ServerCommands = CommandFixture;

TEST_F(ServerCommands, FrontEndAndServerModesNeverResignInLaterGames) {
  for (const char* mode : {"xboard", "ics"}) {
    reset_linked_state();
    // The settings of a new game are taken at start-up, before the mode.
    new_game(1);
    ASSERT_EQ(resign_threshold, 5);
    run(mode);
    EXPECT_EQ(resign_threshold, 0) << mode;
    run("new");
    EXPECT_EQ(resign_threshold, 0) << mode;
    run("new");
    EXPECT_EQ(resign_threshold, 0) << mode;
  }
}

TEST_F(ServerCommands, EasyAndHardSetPonderingBehindAFrontEnd) {
  // Outside the front-end mode the words are no commands.
  EXPECT_EQ(run("easy"), CMD_NOT_COMMAND);
  EXPECT_EQ(ponder_on, 1);
  run("xboard");
  EXPECT_EQ(run("easy"), CMD_DONE);
  EXPECT_EQ(ponder_on, 0);
  run("new");
  EXPECT_EQ(ponder_on, 0);
  EXPECT_EQ(run("hard"), CMD_DONE);
  EXPECT_EQ(ponder_on, 1);
}

TEST_F(ServerCommands, ComputerMarksTheOpponentAsAProgram) {
  ASSERT_EQ(evaluation.computer_opponent, 0);
  ASSERT_EQ(evaluation.plain_draw_score, 0);
  EXPECT_EQ(run("computer"), CMD_DONE);
  EXPECT_EQ(evaluation.computer_opponent, 1);
  // No contempt for a program's clock.
  EXPECT_EQ(evaluation.plain_draw_score, 1);
}

TEST_F(ServerCommands, NamingAProgramAfterAnEvaluationRescoresThePawns) {
  // The designed blocked-pawn term is for human opponents only: against a
  // program these pawns are worth 0.010, whether the opponent is named
  // before or after the structure has been evaluated once.
  const char* const kPawns = "pawn evaluation.....................   0.010";
  for (const char* word : {"name ironpawn", "computer"}) {
    reset_linked_state();
    run("style classic");
    run("setboard 4k3/8/8/2p1p3/2P1P3/3P4/8/4K3 w");
    std::string before;
    run("score", &before);
    EXPECT_EQ(before.find(kPawns), std::string::npos) << before;
    run(word);
    std::string after;
    run("score", &after);
    EXPECT_NE(after.find(kPawns), std::string::npos) << word << "\n" << after;
  }
}

TEST_F(ServerCommands, WordsThatStartAndStopTheEngine) {
  run("xboard");
  force_mode = 1;
  EXPECT_EQ(run("go"), CMD_THINK);
  EXPECT_EQ(force_mode, 0);
  EXPECT_EQ(run("result 1-0 {White mates}"), CMD_STOP);
  EXPECT_EQ(force_mode, 1);
  EXPECT_EQ(run("playother"), CMD_DONE);
  EXPECT_EQ(force_mode, 0);
  // A new game is never paused.
  run("pause");
  EXPECT_EQ(engine_paused, 1);
  run("new");
  EXPECT_EQ(engine_paused, 0);
  // usermove leaves the move alone on the line, for the caller to play.
  EXPECT_EQ(run("usermove e2e4"), CMD_NOT_COMMAND);
  EXPECT_STREQ(command_line, "e2e4");
}

}  // namespace
