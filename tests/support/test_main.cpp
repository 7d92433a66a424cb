// Test entry point: builds the start-up tables once before any test runs,
// in every test program that links the position core.
#include <gtest/gtest.h>

#ifdef VORLAN_LINKS_CORE
#include "core/tables.h"
#endif

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
#ifdef VORLAN_LINKS_CORE
  initialize_tables();
#endif
  return RUN_ALL_TESTS();
}
