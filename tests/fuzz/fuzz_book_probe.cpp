// A book file of any content, probed in a few positions as book.bin and as
// books.bin: a damaged file is treated as empty where it is damaged, never
// read out of bounds.
#include <cstdint>
#include <cstdio>

#include "book/book_files.h"
#include "book/book_probe.h"
#include "core/position.h"
#include "fuzz_support.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "search/root_moves.h"
#include "search/search_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_start();
  for (int as_start_book = 0; as_start_book <= 1; as_start_book++) {
    fuzz_reset();
    fuzz_write_file("book.fuzz", data, size);
    FILE* file = fopen("book.fuzz", "rb+");
    if (!file) return 0;
    if (as_start_book)
      books_file = file;
    else
      book_file = file;
    // Selection modes that choose without a search.
    book_settings.book_random = 3;
    int wtm = 1;
    for (const char* text : {"e4", "e5", "Nf3"}) {
      // As the search does: the root list first, then the probe.
      position.position_status[1] = position.position_status[0];
      generate_root_moves(game_search, wtm);
      probe_book(wtm);
      const Move move = input_move(position, text, 0, wtm, 1, 0);
      make_move_root(position, move, wtm);
      wtm ^= 1;
    }
    if (as_start_book)
      books_file = nullptr;
    else
      book_file = nullptr;
    fclose(file);
  }
  return 0;
}
