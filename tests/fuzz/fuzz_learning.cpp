// Learning files of any content: a position.bin loaded before a search and
// appended to by position learning, and a learning text file (book.lrn or
// position.lrn) imported with "import". A damaged file must be refused or
// read within its bounds.
#include <cstdint>
#include <cstdio>

#include "book/book_files.h"
#include "book/position_learning.h"
#include "core/position.h"
#include "fuzz_support.h"
#include "interface/commands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_start();

  // As position.bin: loaded, then written to by a learned position.
  fuzz_reset();
  fuzz_write_file("position.fuzz", data, size);
  position_file = fopen("position.fuzz", "rb+");
  if (position_file) {
    position.position_status[1] = position.position_status[0];
    load_learned_positions();
    learn_position(1, 0, -500);
    fclose(position_file);
    position_file = nullptr;
  }

  // As a file to import: the first word picks book or position learning.
  fuzz_reset();
  fuzz_write_file("import.lrn", data, size);
  execute_command_text("import import.lrn");
  return 0;
}
