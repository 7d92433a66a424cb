// The shared fixture of tests that change the program's globals: every
// subsystem the test program links is put back to its start-up state before
// and after each test.
#pragma once

#include <gtest/gtest.h>

// Calls the resets of every subsystem this test program links.
void reset_linked_state();

class CleanState : public testing::Test {
 protected:
  void SetUp() override { reset_linked_state(); }
  void TearDown() override { reset_linked_state(); }
};
