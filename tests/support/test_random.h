// An independent generator of test data (xorshift64): each test picks its
// own seed, so its sequence never changes when other tests change.
#pragma once

#include <cstdint>

struct TestRandom {
  uint64_t state;
  explicit TestRandom(uint64_t seed) : state(seed) {}
  uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
};
