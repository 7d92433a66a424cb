// The fixture of tests that run command lines through the interpreter.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "interface/commands.h"
#include "support/clean_state.h"

class CommandFixture : public CleanState {
 protected:
  // Runs line; returns its result code, and what it printed in *output.
  static int run(const char* line, std::string* output = nullptr) {
    testing::internal::CaptureStdout();
    const int code = execute_command_text(line);
    const std::string printed = testing::internal::GetCapturedStdout();
    if (output) *output = printed;
    return code;
  }
};
