// The client's options: what the engine knows of its opponent, and the
// threads it searches with.
#include <gtest/gtest.h>

#include <string>

#include "eval/eval_state.h"
#include "eval/pawn_hash.h"
#include "game/uci.h"
#include "search/hash.h"
#include "search/search_state.h"
#include "search/time_control.h"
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

// Hash in megabytes: the tables are 96 * 2^n bytes, the largest within the
// size. Words may stand apart by runs of blanks; a value that is missing,
// no number or below 1 is answered and changes nothing.
TEST_F(UciOptions, HashSetsTheTablesOrSaysWhyNot) {
  const std::string refused_prefix = "info string Hash needs a number of megabytes from 1 to ";
  struct Case {
    const char* line;
    long long entries;  // hash_entries afterwards
    bool refused;
  } cases[] = {
      // 1M / 96 = 10922.67 -> 2^13 (768K).
      {"setoption name Hash value 1", 1 << 13, false},
      // 12M / 96 = 131072 = 2^17, as for the modern style's 16M asked for.
      {"setoption name hash value 12", 1 << 17, false},
      {"setoption name Hash value 16", 1 << 17, false},
      // 64M / 96 = 699050.67 -> 2^19 entries (48M).
      {"setoption name Hash value 64", 1 << 19, false},
      {"setoption  name  Hash  value  64", 1 << 19, false},
      {"setoption\tname\tHash\tvalue\t64", 1 << 19, false},
      {"setoption name Hash", 1 << 19, true},
      {"setoption name Hash value", 1 << 19, true},
      {"setoption name Hash value ", 1 << 19, true},
      {"setoption name Hash value abc", 1 << 19, true},
      {"setoption name Hash value 64MB", 1 << 19, true},
      {"setoption name Hash value 0", 1 << 19, true},
      {"setoption name Hash value -64", 1 << 19, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string answer = answer_to(c.line);
    EXPECT_EQ(transposition_table.hash_entries, c.entries);
    if (c.refused)
      EXPECT_EQ(answer.rfind(refused_prefix, 0), 0u) << answer;
    else
      EXPECT_EQ(answer.find("info string"), std::string::npos) << answer;
  }
  // The default offered is the modern style's 12M.
  EXPECT_NE(answer_to("uci").find("option name Hash type spin default 12 min 1 max "),
            std::string::npos);
}

// Clear Hash empties the transposition and pawn tables, with or without a
// value, and keeps their sizes.
TEST_F(UciOptions, ClearHashEmptiesTheTables) {
  EXPECT_NE(answer_to("uci").find("option name Clear Hash type button\n"), std::string::npos);
  for (const char* line : {"setoption name Clear Hash", "setoption name clear  hash value x"}) {
    SCOPED_TRACE(line);
    const long long entries = transposition_table.hash_entries;
    constexpr uint64_t kKey = 0x123456789abcdef0ULL;
    const HashEntry entry = {(uint64_t{100 + MATE} << 21) | (uint64_t{HASH_EXACT} << 59),
                             (kKey >> 16) | (uint64_t{5 * PLY} << 48)};
    put_depth_preferred_entry(transposition_table, 1, kKey, entry);
    HashEntry found;
    ASSERT_TRUE(find_hash_entry(transposition_table, 1, kKey, &found));
    pawn_hash.table[3].word[0] = 77;
    evaluation.pawn_results_valid = 1;
    EXPECT_EQ(answer_to(line), "");
    EXPECT_FALSE(find_hash_entry(transposition_table, 1, kKey, &found));
    EXPECT_EQ(pawn_hash.table[3].word[0], 0u);
    EXPECT_EQ(evaluation.pawn_results_valid, 0);
    EXPECT_EQ(transposition_table.hash_entries, entries);
  }
}

// Names of several words and values in runs of blanks; an empty value is a
// value, and a value nothing can read changes nothing.
TEST_F(UciOptions, NamesAndValuesApartByRunsOfBlanks) {
  evaluation.computer_opponent = 1;
  EXPECT_EQ(answer_to("setoption name UCI_Opponent value"), "");
  EXPECT_EQ(answer_to("setoption  name  UCI_Opponent  value  "), "");
  EXPECT_EQ(evaluation.computer_opponent, 1);
  EXPECT_EQ(answer_to("setoption  name   UCI_Opponent   value  GM 2800  human  Someone"), "");
  EXPECT_EQ(evaluation.computer_opponent, 0);

  EXPECT_EQ(answer_to("setoption name  Move   Overhead  value 300"), "");
  EXPECT_EQ(time_control.move_overhead, 30);
  EXPECT_EQ(answer_to("setoption name Move Overhead value soon"),
            "info string Move Overhead needs a number from 0 to 5000\n");
  EXPECT_EQ(time_control.move_overhead, 30);

  evaluation.default_draw_score = 0;
  EXPECT_EQ(answer_to("setoption name DrawScore value  -50"), "");
  EXPECT_EQ(evaluation.default_draw_score, -50);
  EXPECT_EQ(answer_to("setoption name DrawScore value"),
            "info string DrawScore needs a number from -2000 to 2000\n");
  EXPECT_EQ(evaluation.default_draw_score, -50);

  search_settings.threads = 2;
  EXPECT_EQ(answer_to("setoption name Threads value four"), "info string Threads is 1 to 64\n");
  EXPECT_EQ(search_settings.threads, 2);
  EXPECT_EQ(answer_to("setoption   name   NoSuch   Thing   value 1"),
            "info string unknown option nosuch thing\n");
  EXPECT_EQ(answer_to("setoption value 1"), "info string setoption needs a name\n");
}

}  // namespace
