// Writes the tablebase files of a class by retrograde analysis, in the
// format, index and byte encoding the engine's probe reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TablebaseGenerationStats {
  uint64_t legal_positions = 0;  // both sides to move
  uint64_t wins = 0;             // for the side to move
  uint64_t losses = 0;
  uint64_t draws = 0;
  int longest_mate = 0;  // in moves, for either side
  double seconds = 0;
};

// Writes dir/<name>.tbw and dir/<name>.tbb of class tb_class (0..145),
// first generating into dir every class that its captures and promotions
// lead to and whose files are missing there. Needs initialize_tables and
// init_tablebases first. On failure returns false with *error set.
bool generate_tablebase(int tb_class, const std::string& dir, TablebaseGenerationStats* stats,
                        std::string* error);

// The class number of a name such as "KQKR", or -1.
int tablebase_class_number(const std::string& name);

// The classes the captures and promotions of class tb_class lead to.
std::vector<int> tablebase_dependencies(int tb_class);
