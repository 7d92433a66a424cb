// The machine's memory and the limit it sets to the table sizes.
#include "platform/memory.h"

#include <unistd.h>

#include "platform/console.h"

// Turns the system's page count and page size into a byte limit and tests requested table sizes
// against it.
long long physical_memory() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  // Widened before multiplying, so the product does not overflow where long has 32 bits.
  return static_cast<long long>(pages) * page_size;
}

long long table_size_limit() {
  const long long memory = physical_memory();
  return memory > 0 ? memory / 2 : 4LL << 30;
}

bool table_size_allowed(long long bytes) {
  const long long limit = table_size_limit();
  if (bytes <= limit) return true;
  // The shift by 20 rounds down to whole megabytes.
  console_print(
      0, "table size of %lldM bytes is more than this machine can give (at most %lldM bytes).\n",
      bytes >> 20, limit >> 20);
  return false;
}
