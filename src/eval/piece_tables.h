// Tables of the piece terms by square (square = 8 * rank + file, rank 1
// first): the king-safety base of the king's square and the outpost weights
// of knights and bishops. Only White's are written; Black's are their mirror
// by rank.
#pragma once

#include <array>
#include <cstdint>

template <typename T>
constexpr std::array<T, 64> mirrored_by_rank(const std::array<T, 64>& white) {
  std::array<T, 64> black{};
  for (int square = 0; square < 64; square++) black[square ^ 56] = white[square];
  return black;
}

// clang-format off
inline constexpr std::array<int8_t, 64> king_safety_base_w = {
  3, 1, 3, 6, 6, 2, 0, 1,
  1, 1, 3, 7, 7, 3, 1, 1,
  6, 4, 6, 7, 7, 6, 4, 6,
  8, 5, 6, 8, 8, 6, 5, 8,
  8, 5, 6, 8, 8, 6, 5, 8,
  8, 5, 6, 8, 8, 6, 5, 8,
  8, 5, 6, 8, 8, 6, 5, 8,
  8, 5, 6, 8, 8, 6, 5, 8};

// Outpost weights, for knights and bishops.
inline constexpr std::array<uint8_t, 64> knight_outpost_w = {
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 1, 1, 0, 0, 0,
  0, 0, 2, 3, 3, 2, 0, 0,
  0, 0, 2, 3, 3, 2, 0, 0,
  0, 0, 0, 1, 1, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0};
// clang-format on

inline constexpr std::array<int8_t, 64> king_safety_base_b = mirrored_by_rank(king_safety_base_w);
inline constexpr std::array<uint8_t, 64> knight_outpost_b = mirrored_by_rank(knight_outpost_w);
