// Tests of the memory for large tables: zero-filled, and its contents kept
// when the system is made to supply the pages early.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "platform/table_memory.h"

namespace {

TEST(TableMemory, ZeroFilledAndKeptWhenPrepared) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t bytes = 64 * page + 100;  // ends inside a page
  auto* memory = static_cast<uint8_t*>(allocate_table_memory(bytes));
  ASSERT_NE(memory, nullptr);
  for (size_t i = 0; i < bytes; i += 97) ASSERT_EQ(memory[i], 0u) << i;
  memory[3] = 7;
  memory[5 * page + 1] = 9;
  memory[bytes - 1] = 11;
  // In three pieces, the last one past the written bytes and to the end.
  prepare_table_memory(memory, 4 * page);
  prepare_table_memory(memory + 4 * page, 8 * page);
  prepare_table_memory(memory + 12 * page, bytes - 12 * page);
  EXPECT_EQ(memory[3], 7u);
  EXPECT_EQ(memory[5 * page + 1], 9u);
  EXPECT_EQ(memory[bytes - 1], 11u);
  EXPECT_EQ(memory[4], 0u);
  EXPECT_EQ(memory[40 * page], 0u);
  release_table_memory(memory, bytes);
}

TEST(TableMemory, NothingAskedNothingGiven) {
  EXPECT_EQ(allocate_table_memory(0), nullptr);
  prepare_table_memory(nullptr, 4096);
  release_table_memory(nullptr, 4096);
}

}  // namespace
