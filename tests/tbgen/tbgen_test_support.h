// Generated tablebases in a scratch directory shared by the tests of one
// program run, and the positions of a class's slots.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "egtb/epd_kit.h"
#include "egtb/probe.h"
#include "egtb/tablebase_classes.h"
#include "tbgen.h"

namespace tbgen_test {

// A directory with the tablebases of the named classes (and what they
// need), generated once per program run.
inline const std::string& generated(const char* name) {
  static std::string dir;
  if (dir.empty()) {
    char pattern[] = "/tmp/vorlan_tbgen_XXXXXX";
    dir = mkdtemp(pattern);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    });
  }
  init_tablebases();
  const int c = tablebase_class_number(name);
  std::error_code ec;
  if (std::filesystem::file_size(dir + "/" + name + ".tbb", ec) != tablebase_classes[c].size) {
    TablebaseGenerationStats stats;
    std::string error;
    EXPECT_TRUE(generate_tablebase(c, dir, &stats, &error)) << name << ": " << error;
  }
  return dir;
}

}  // namespace tbgen_test
