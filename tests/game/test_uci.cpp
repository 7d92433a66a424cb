// The client's options: what the engine knows of its opponent, and the
// threads it searches with.
#include <gtest/gtest.h>

#include <string>

#include "eval/eval_state.h"
#include "eval/pawn_hash.h"
#include "game/uci.h"
#include "search/search_state.h"
#include "support/clean_state.h"

namespace {

using UciOptions = CleanState;

std::string answer_to(const std::string& line) {
  testing::internal::CaptureStdout();
  uci_command(line, false);
  return testing::internal::GetCapturedStdout();
}

TEST_F(UciOptions, OpponentTellsAComputerFromAPerson) {
  struct Case {
    const char* value;
    int before, after;
    const char* answer;
  } cases[] = {
      {"none none computer Shredder", 0, 1, ""},
      {"GM 2800 human Garry Kasparov", 1, 0, ""},
      {"IM 2400 Computer Deep Thought", 0, 1, ""},
      {"none none human", 1, 0, ""},
      {"none none computer", 1, 1, ""},
      // No kind of opponent: the flag stays.
      {"GM 2800", 1, 1, "info string UCI_Opponent needs title elo computer|human name\n"},
      {"<empty>", 0, 0, "info string UCI_Opponent needs title elo computer|human name\n"},
      {"GM 2800 robot Hal", 0, 0, "info string UCI_Opponent needs title elo computer|human name\n"},
  };
  for (const Case& c : cases) {
    evaluation.computer_opponent = c.before;
    EXPECT_EQ(answer_to(std::string("setoption name UCI_Opponent value ") + c.value), c.answer)
        << c.value;
    EXPECT_EQ(evaluation.computer_opponent, c.after) << c.value;
  }
}

TEST_F(UciOptions, ANewKindOfOpponentEmptiesThePawnScores) {
  // The pawn scores count blocked pawns against people only.
  pawn_hash.table[3].word[0] = 77;
  evaluation.pawn_results_valid = 1;
  answer_to("setoption name UCI_Opponent value none none human Someone");
  EXPECT_EQ(pawn_hash.table[3].word[0], 77u);  // no change
  EXPECT_EQ(evaluation.pawn_results_valid, 1);
  answer_to("setoption name uci_opponent value none none computer Something");
  EXPECT_EQ(pawn_hash.table[3].word[0], 0u);
  EXPECT_EQ(evaluation.pawn_results_valid, 0);
}

// Threads, 1 to 64, the threads of every later search; another value is
// answered and changes nothing.
TEST_F(UciOptions, ThreadsSetsTheSearchThreads) {
  struct Case {
    const char* value;
    int threads;
    const char* answer;
  } cases[] = {
      {"4", 4, ""},
      {"64", 64, ""},
      {"0", 64, "info string Threads is 1 to 64\n"},
      {"65", 64, "info string Threads is 1 to 64\n"},
      {"1", 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answer_to(std::string("setoption name Threads value ") + c.value), c.answer)
        << c.value;
    EXPECT_EQ(search_settings.threads, c.threads) << c.value;
  }
  EXPECT_NE(answer_to("uci").find("option name Threads type spin default 1 min 1 max 64\n"),
            std::string::npos);
}

}  // namespace
