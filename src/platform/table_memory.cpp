// Large zero-filled tables straight from the system's anonymous memory.
#include "platform/table_memory.h"

#include <sys/mman.h>
#include <unistd.h>

// Maps private anonymous pages, can have them supplied ahead of use, and unmaps them by the size
// the caller kept.
void* allocate_table_memory(size_t bytes) {
  if (bytes == 0) return nullptr;
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return memory == MAP_FAILED ? nullptr : memory;
}

void prepare_table_memory(void* memory, size_t bytes) {
  if (!memory || bytes == 0) return;
#ifdef MADV_POPULATE_WRITE
  // If the kernel refuses this request, the loop below touches the pages instead.
  if (madvise(memory, bytes, MADV_POPULATE_WRITE) == 0) return;
#endif
  // Each page written with what it holds.
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  volatile char* const bytes_of = static_cast<volatile char*>(memory);
  // The volatile access keeps the compiler from dropping a store that changes nothing.
  for (size_t at = 0; at < bytes; at += page) bytes_of[at] = bytes_of[at];
}

void release_table_memory(void* memory, size_t bytes) {
  if (memory) munmap(memory, bytes);
}
