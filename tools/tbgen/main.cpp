// vorlan-tbgen: writes tablebase files for the engine.
//   vorlan-tbgen [-d <dir>] <class or men count>...
// A class is named as in the file names (KQK, KRKP, ...); a number 3, 4 or 5
// stands for every class with that many men. Classes whose files exist with
// their checksums are kept, so an interrupted run goes on where it stopped;
// the smaller classes a class needs are generated first, and each class
// generated is printed with its place in the run ("[3/30] KRKN ..."). Each file's
// checksum goes into the list "checksums" in the directory, which the engine
// checks before it reads a file.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/tables.h"
#include "egtb/probe.h"
#include "egtb/tablebase_classes.h"
#include "egtb/tablebase_manifest.h"
#include "tbgen.h"

namespace {

int usage() {
  fprintf(stderr, "usage: vorlan-tbgen [-d <dir>] <class|3|4|5>...\n");
  return 2;
}

// Both files of class c, of their size and with their listed checksums; a
// damaged file is generated again.
bool present(const std::string& dir, int c) {
  for (const char* suffix : {".tbw", ".tbb"})
    if (!tablebase_file_fault(dir, tablebase_classes[c].name + std::string(suffix),
                              tablebase_classes[c].size)
             .empty())
      return false;
  return true;
}

// Adds class c to order after the smaller classes it needs, each once.
void add_with_dependencies(int c, std::vector<int>* order) {
  for (int d : tablebase_dependencies(c)) add_with_dependencies(d, order);
  if (std::find(order->begin(), order->end(), c) == order->end()) order->push_back(c);
}

// Generates class c, the step-th of steps; false on failure.
bool generate(const std::string& dir, int c, int step, int steps) {
  TablebaseGenerationStats stats;
  std::string error;
  if (!generate_tablebase(c, dir, &stats, &error)) {
    fprintf(stderr, "vorlan-tbgen: %s: %s\n", tablebase_classes[c].name, error.c_str());
    return false;
  }
  printf(
      "[%d/%d] %-6s %11llu legal positions %10llu won %10llu lost %10llu drawn"
      "  longest mate %3d  %8.2f s\n",
      step, steps, tablebase_classes[c].name, (unsigned long long)stats.legal_positions,
      (unsigned long long)stats.wins, (unsigned long long)stats.losses,
      (unsigned long long)stats.draws, stats.longest_mate, stats.seconds);
  fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  initialize_tables();
  init_tablebases();
  std::string dir = "TB";
  std::vector<int> classes;
  for (int i = 1; i < argc; i++) {
    if (!strcmp(argv[i], "-d")) {
      if (++i == argc) return usage();
      dir = argv[i];
      continue;
    }
    const std::string word = argv[i];
    if (word == "3" || word == "4" || word == "5") {
      for (int c = 0; c < TABLEBASE_CLASSES; c++) {
        const TablebaseClass& t = tablebase_classes[c];
        if (t.men[0] + t.men[1] == word[0] - '0') classes.push_back(c);
      }
      continue;
    }
    const int c = tablebase_class_number(word);
    if (c < 0) {
      fprintf(stderr, "vorlan-tbgen: no tablebase class %s\n", word.c_str());
      return usage();
    }
    classes.push_back(c);
  }
  if (classes.empty()) return usage();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    fprintf(stderr, "vorlan-tbgen: cannot create %s\n", dir.c_str());
    return 1;
  }
  std::vector<int> order;
  for (int c : classes) add_with_dependencies(c, &order);
  std::erase_if(order, [&](int c) { return present(dir, c); });
  for (size_t i = 0; i < order.size(); i++)
    if (!generate(dir, order[i], int(i) + 1, int(order.size()))) return 1;
  return 0;
}
