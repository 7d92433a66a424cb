// The null move's mate-threat test: the value of a null move that lets the
// opponent mate at once is that of a side checkmated two plies below the
// node, p - MATE with p = ply + 2.
#include <gtest/gtest.h>

#include "search/search.h"

namespace {

TEST(MateThreat, NullMoveValueOfBeingMatedNextMoveIsAThreat) {
  struct Case {
    int ply;
    int value;
    bool threat;
  };
  const Case cases[] = {
      {1, 3 - 262144, true},  // mated at ply 3 after a null move at the root's child
      {3, 5 - 262144, true},  // mated at ply 5
      {10, 12 - 262144, true},
      {3, 262144 - 5, false},  // the side at ply 3 mates: no threat against it
      {3, 7 - 262144, false},  // mated later than the opponent's first reply
      {3, -1000, false},       // merely a pawn down
  };
  for (const Case& c : cases)
    EXPECT_EQ(null_move_shows_mate_threat(c.value, c.ply), c.threat)
        << "ply " << c.ply << " value " << c.value;
}

}  // namespace
