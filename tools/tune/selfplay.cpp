#include "selfplay.h"

#include <cstdio>

int selfplay_main(int, char**) {
  std::fprintf(stderr, "not available yet\n");
  return 2;
}
