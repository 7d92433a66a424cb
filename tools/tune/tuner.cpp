#include "tuner.h"

#include <cstdio>

int tune_main(int, char**) {
  std::fprintf(stderr, "not available yet\n");
  return 2;
}
