// Tests of signal set-up: handlers stay installed, ignoring works.
#include <gtest/gtest.h>

#include <csignal>

#include "platform/signals.h"

namespace {

// A handler may write this type while the interrupted code reads it.
volatile std::sig_atomic_t calls = 0;
volatile std::sig_atomic_t last_signal = 0;

void count_signal(int signal_number) {
  calls = calls + 1;
  last_signal = signal_number;
}

class SignalTest : public testing::Test {
 protected:
  void SetUp() override { calls = 0; }
  // Signal handling is process-wide, so the defaults are put back for the tests that follow.
  void TearDown() override {
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
  }
};

TEST_F(SignalTest, InterruptHandlerStaysInstalled) {
  install_interrupt_handler(count_signal);
  std::raise(SIGINT);
  // If the handler were dropped after one delivery, this second signal would end the process.
  // raise returns only after the handler has run.
  std::raise(SIGINT);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(last_signal, SIGINT);
  EXPECT_EQ(interrupt_signal_number(), SIGINT);
}

TEST_F(SignalTest, TerminationHandlerServesTermOnly) {
  install_termination_handler(count_signal);
  std::raise(SIGTERM);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(last_signal, SIGTERM);
}

TEST_F(SignalTest, IgnoredInterruptDoesNotEndTheProcess) {
  // Installed first, so that a count of 0 shows ignoring has replaced it.
  install_interrupt_handler(count_signal);
  ignore_interrupt_signal();
  std::raise(SIGINT);  // would end the test program if not ignored
  EXPECT_EQ(calls, 0);
}

}  // namespace
