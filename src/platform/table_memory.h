// Memory for large tables: zero-filled, supplied by the system page by page
// as it is first touched, so that a table of gigabytes costs nothing until it
// is used.
#pragma once

#include <cstddef>

// bytes of zero-filled memory, or nullptr when the system has none.
void* allocate_table_memory(size_t bytes);

// Has the system supply the pages of memory .. memory + bytes now, keeping
// their contents, so that no later first touch waits for them. memory is the
// start of a page.
void prepare_table_memory(void* memory, size_t bytes);

// Gives back memory of allocate_table_memory (nullptr does nothing).
void release_table_memory(void* memory, size_t bytes);
