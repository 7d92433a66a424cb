// The "hash" and "hashp" commands: sizes with K and M suffixes, the
// refusals, and the size lines they print.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "eval/pawn_hash.h"
#include "interface/commands.h"
#include "search/hash.h"
#include "support/clean_state.h"

namespace {

class HashCommands : public CleanState {
 protected:
  void TearDown() override {
    reset_hash();
    CleanState::TearDown();
  }
  static std::string run(const char* line) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(execute_command_text(line), CMD_DONE);
    return testing::internal::GetCapturedStdout();
  }
};

struct HashCase {
  const char* line;
  long long entries;  // hash_entries afterwards
  const char* printed;
};

// clang-format off
const HashCase kHashCases[] = {
    // 100K = 102400 bytes; / 96 = 1066 -> 1024 entries; 98304 bytes = 96K.
    {"hash 100K", 1024, "hash table memory = 96K bytes.\n"},
    {"hash 100k", 1024, "hash table memory = 96K bytes.\n"},
    // 3M = 3145728; / 96 = 32768; 3145728 bytes = 3M.
    {"hash 3M", 32768, "hash table memory = 3M bytes.\n"},
    {"hash 3m", 32768, "hash table memory = 3M bytes.\n"},
    // 64K = 65536; / 96 = 682 -> 512; 49152 bytes = 48K.
    {"hash 64K", 512, "hash table memory = 48K bytes.\n"},
    // 96M / 96 = 1048576 = 2^20: 96M.  48M / 96 = 2^19: 48M.
    {"hash 96M", 1048576, "hash table memory = 96M bytes.\n"},
    {"hash 48M", 524288, "hash table memory = 48M bytes.\n"},
    // 2M = 2097152; / 96 = 21845 -> 16384; 1572864 bytes = 1.5M.
    {"hash 2M", 16384, "hash table memory = 1.5M bytes.\n"},
    // A plain number is bytes: 200000 / 96 = 2083 -> 2048; 196608 = 192K.
    {"hash 200000", 2048, "hash table memory = 192K bytes.\n"},
    // Refused: 60K = 61440 and 65535 are below 65536; the default stays
    // (8192 * 96 = 786432 = 768K).
    {"hash 60K", 8192,
     "ERROR.  Minimum hash table size is 64K bytes.\nhash table memory = 768K bytes.\n"},
    {"hash 65535", 8192,
     "ERROR.  Minimum hash table size is 64K bytes.\nhash table memory = 768K bytes.\n"},
    // Text that is no number reads as 0.
    {"hash lots", 8192,
     "ERROR.  Minimum hash table size is 64K bytes.\n"
     "ERROR:  hash table size must be > 0\nhash table memory = 768K bytes.\n"},
    // Without a size: the current size only.
    {"hash", 8192, "hash table memory = 768K bytes.\n"},
};
// clang-format on

TEST_F(HashCommands, HashSizes) {
  for (const HashCase& c : kHashCases) {
    SCOPED_TRACE(c.line);
    reset_hash();
    EXPECT_EQ(run(c.line), c.printed);
    EXPECT_EQ(transposition_table.hash_entries, c.entries);
  }
}

TEST_F(HashCommands, HashWithoutSizeReportsTheCurrentSize) {
  run("hash 3M");
  EXPECT_EQ(run("hash"), "hash table memory = 3M bytes.\n");
  EXPECT_EQ(transposition_table.hash_entries, 32768);
}

struct HashpCase {
  const char* line;
  int entries;  // pawn_hash.entries afterwards
  const char* printed;
};

// clang-format off
const HashpCase kHashpCases[] = {
    // 10 / 16 = 0: still one entry (16 bytes, 0K).
    {"hashp 10", 1, "pawn hash table memory = 0K bytes.\n"},
    // 1M / 16 = 65536 entries; 1048576 bytes = 1M.
    {"hashp 1M", 65536, "pawn hash table memory = 1M bytes.\n"},
    {"hashp 1m", 65536, "pawn hash table memory = 1M bytes.\n"},
    // 100K = 102400; / 16 = 6400 -> 4096; 65536 bytes = 64K.
    {"hashp 100K", 4096, "pawn hash table memory = 64K bytes.\n"},
    // 0 is refused; the default 4096 entries (64K) stay.
    {"hashp 0", 4096,
     "ERROR:  pawn hash table size must be > 0\npawn hash table memory = 64K bytes.\n"},
};
// clang-format on

TEST_F(HashCommands, HashpSizes) {
  for (const HashpCase& c : kHashpCases) {
    SCOPED_TRACE(c.line);
    reset_pawn_hash();
    EXPECT_EQ(run(c.line), c.printed);
    EXPECT_EQ(pawn_hash.entries, c.entries);
  }
}

TEST_F(HashCommands, HashpWithoutSizeReportsTheCurrentSize) {
  run("hashp 1M");
  EXPECT_EQ(run("hashp"), "pawn hash table memory = 1M bytes.\n");
  EXPECT_EQ(pawn_hash.entries, 65536);
}

// A size beyond what the machine can give (half of its memory, from the
// system's page count) is refused with one message, and the tables stay.
TEST_F(HashCommands, SizesBeyondTheMachineAreRefusedWithOneMessage) {
  const long long half = (long long)sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGE_SIZE) / 2;
  const std::string limit =
      " is more than this machine can give (at most " + std::to_string(half >> 20) + "M bytes).\n";
  const std::string just_over = std::to_string((half >> 10) + 1024) + "K";
  struct Case {
    std::string line;
    long long megabytes;  // asked for
  };
  const Case cases[] = {
      {"hashp 99999999999999999999M", LLONG_MAX >> 20},  // saturates
      {"hash 99999999999999999999M", LLONG_MAX >> 20},
      {"hashp " + just_over, (half >> 20) + 1},
      {"hash " + just_over, (half >> 20) + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const bool pawns = c.line.rfind("hashp", 0) == 0;
    const long long entries = pawns ? pawn_hash.entries : transposition_table.hash_entries;
    const std::string size_line = run(pawns ? "hashp" : "hash");
    EXPECT_EQ(run(c.line.c_str()),
              "table size of " + std::to_string(c.megabytes) + "M bytes" + limit + size_line);
    EXPECT_EQ(pawns ? pawn_hash.entries : transposition_table.hash_entries, entries);
  }
}

// Sizes in gigabytes, with G or g: the tables are set as for any other size.
TEST_F(HashCommands, GigabyteSizes) {
  const long long half = (long long)sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGE_SIZE) / 2;
  if (half < (2LL << 30)) GTEST_SKIP() << "the machine cannot give 2G to a table";
  // 2^30 / 96 = 11184810.67 -> 2^23 entries; 2^23 * 96 bytes = 768M.
  EXPECT_EQ(run("hash 1G"), "hash table memory = 768M bytes.\n");
  EXPECT_EQ(transposition_table.hash_entries, 1 << 23);
  reset_hash();
  EXPECT_EQ(run("hash 1g"), "hash table memory = 768M bytes.\n");
  EXPECT_EQ(transposition_table.hash_entries, 1 << 23);
  // 2^30 / 16 = 2^26 pawn entries, 2^31 / 16 = 2^27.
  EXPECT_EQ(run("hashp 1G"), "pawn hash table memory = 1024M bytes.\n");
  EXPECT_EQ(pawn_hash.entries, 1 << 26);
  EXPECT_EQ(run("hashp 2G"), "pawn hash table memory = 2048M bytes.\n");
  EXPECT_EQ(pawn_hash.entries, 1 << 27);
  reset_pawn_hash();
}

}  // namespace
