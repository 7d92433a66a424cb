// Square names and square sets written out independently of the start-up
// tables, for the core tests.
#pragma once

#include <initializer_list>

#include "core/types.h"

namespace square_helpers {

inline int sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

inline Bitboard bit(int s) { return Bitboard(1) << (63 - s); }

inline Bitboard squares(std::initializer_list<const char*> names) {
  Bitboard b = 0;
  for (const char* n : names) b |= bit(sq(n));
  return b;
}

inline bool on_board(int f, int r) { return f >= 0 && f < 8 && r >= 0 && r < 8; }

}  // namespace square_helpers
