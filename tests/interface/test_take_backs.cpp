// Taking moves back by replaying the game record: the repetition lists hold
// the positions of the replayed game only.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/position.h"
#include "interface/commands.h"
#include "interface/game_record.h"
#include "interface/game_state.h"
#include "moves/draw.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "support/clean_state.h"

namespace {

class TakeBacks : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    history_file = tmpfile();
    ASSERT_NE(history_file, nullptr);
  }
  // Plays the moves as the main loop does: record, make, next side.
  static void play(std::initializer_list<const char*> moves) {
    for (const char* text : moves) {
      const Move m = input_move(position, text, 0, game::wtm, 1, 0);
      ASSERT_NE(m, 0u) << text;
      write_game_record(m, game::wtm, move_number);
      make_move_root(position, m, game::wtm);
      game::wtm ^= 1;
      if (game::wtm) move_number++;
    }
  }
  // How often the game position occurs among the game positions with White
  // to move.
  static int occurrences_with_white_to_move() {
    int count = 0;
    for (int i = 0; i < position.rep_end_wtm; i++)
      count += position.rep_list_wtm[i] == position.hash_key;
    return count;
  }
  static void run(const char* line) {
    testing::internal::CaptureStdout();
    execute_command_text(line);
    testing::internal::GetCapturedStdout();
  }
};

TEST_F(TakeBacks, ReplayedGameCountsEachPositionOnce) {
  play({"Nf3", "Nf6", "Ng1", "Ng8"});
  EXPECT_EQ(occurrences_with_white_to_move(), 2);  // the start and now

  for (int i = 0; i < 4; i++) run("undo");
  EXPECT_EQ(move_number, 1);
  EXPECT_EQ(game::wtm, 1);
  EXPECT_EQ(occurrences_with_white_to_move(), 1);

  // Played again, the start position stands for the second time, not the
  // third: no draw.
  play({"Nf3", "Nf6", "Ng1", "Ng8"});
  EXPECT_EQ(occurrences_with_white_to_move(), 2);
  EXPECT_EQ(draw_check(position, 1), 0);
  play({"Nf3", "Nf6", "Ng1", "Ng8"});
  EXPECT_EQ(draw_check(position, 1), 1);
}

TEST_F(TakeBacks, ResetToAMoveKeepsTheEarlierOccurrences) {
  play({"Nf3", "Nf6", "Ng1", "Ng8", "Nf3", "Nf6"});
  run("reset 3");  // back to before White's third move: the start position
  EXPECT_EQ(occurrences_with_white_to_move(), 2);
}

}  // namespace
