// Writes a random net file within the bounds of the net format, for speed
// measurements and tests of loading: first-layer weights small enough that
// the sums sit around the clipping range, as a trained net's do.
//
// usage: make_random_net <file> [hidden] [seed]   (default 256 and 1)
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "eval/nnue.h"
#include "support/random_net.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: make_random_net <file> [hidden] [seed]\n");
    return 2;
  }
  const int hidden = argc > 2 ? std::atoi(argv[2]) : 256;
  const unsigned long long seed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  if (hidden < nnue::MIN_HIDDEN || hidden > nnue::MAX_HIDDEN || hidden % 16) {
    std::fprintf(stderr, "hidden is a multiple of 16 from 16 to 512\n");
    return 2;
  }
  const std::vector<uint8_t> bytes = nnue::net_bytes(*test_net::random_net(seed | 1, hidden));
  FILE* out = std::fopen(argv[1], "wb");
  if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
      std::fclose(out) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  return 0;
}
