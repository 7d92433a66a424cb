// The piece tables of both colours against the printed tables: Black's
// king-safety base and outpost weights are White's with the ranks reflected.
#include "eval/piece_tables.h"

#include <gtest/gtest.h>

#include "core/types.h"

namespace {

struct Entry {
  int square;
  int value;
};

TEST(PieceTables, KingSafetyBaseOfEachColour) {
  // White's table by rank 1, 2, 3 and 4-8; Black's rank 8 is White's rank 1.
  const Entry white[] = {{A1, 3}, {G1, 0}, {F1, 2}, {D2, 7}, {H2, 1},
                         {B3, 4}, {E3, 7}, {B4, 5}, {A8, 8}, {G8, 5}};
  const Entry black[] = {{A8, 3}, {G8, 0}, {F8, 2}, {D7, 7}, {H7, 1},
                         {B6, 4}, {E6, 7}, {B5, 5}, {A1, 8}, {G1, 5}};
  for (const Entry& e : white) EXPECT_EQ(king_safety_base_w[e.square], e.value) << e.square;
  for (const Entry& e : black) EXPECT_EQ(king_safety_base_b[e.square], e.value) << e.square;
}

TEST(PieceTables, OutpostWeightsOfEachColour) {
  const Entry white[] = {{D4, 1}, {E4, 1}, {C5, 2}, {F6, 2}, {D5, 3}, {E6, 3},
                         {D7, 1}, {E7, 1}, {D3, 0}, {B5, 0}, {D8, 0}, {A1, 0}};
  const Entry black[] = {{D5, 1}, {E5, 1}, {C4, 2}, {F3, 2}, {D4, 3}, {E3, 3},
                         {D2, 1}, {E2, 1}, {D6, 0}, {B4, 0}, {D1, 0}, {A8, 0}};
  for (const Entry& e : white) EXPECT_EQ(knight_outpost_w[e.square], e.value) << e.square;
  for (const Entry& e : black) EXPECT_EQ(knight_outpost_b[e.square], e.value) << e.square;
  int white_sum = 0, black_sum = 0;
  for (int square = 0; square < 64; square++) {
    white_sum += knight_outpost_w[square];
    black_sum += knight_outpost_b[square];
  }
  // 1+1, 4 x 2, 4 x 3, 1+1: the squares listed are the only ones.
  EXPECT_EQ(white_sum, 24);
  EXPECT_EQ(black_sum, 24);
}

}  // namespace
