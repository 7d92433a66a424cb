// Test entry point: builds the start-up tables once before any test runs.
#include <gtest/gtest.h>

#include "core/tables.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  initialize_tables();
  return RUN_ALL_TESTS();
}
