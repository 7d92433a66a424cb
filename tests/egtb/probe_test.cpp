// Tablebase probing: the file of each side and colour, the index of a
// position, the stored bytes, the file cache and the start-up count.
#include "egtb/probe.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/types.h"
#include "egtb/epd_kit.h"
#include "egtb/tablebase_classes.h"
#include "egtb/tablebase_manifest.h"
#include "support/clean_state.h"
#include "support/position_setup.h"

namespace {

class TablebaseProbe : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    init_tablebases();
    char name[] = "/tmp/vorlan_tb_XXXXXX";
    dir_ = mkdtemp(name);
    tb_path = dir_;
  }
  void TearDown() override {
    close_tablebases();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    CleanState::TearDown();
  }

  // A file of size bytes of fill, with the given bytes at their offsets,
  // listed with its checksum as the generator lists its files.
  void write_file(const std::string& name, uint64_t size, int8_t fill,
                  const std::vector<std::pair<uint64_t, int8_t>>& bytes = {}) {
    std::vector<char> data = write_unlisted(name, size, fill, bytes);
    std::string error;
    ASSERT_TRUE(
        record_tablebase_checksum(dir_, name, size, fnv1a_64(data.data(), data.size()), &error))
        << error;
  }
  std::vector<char> write_unlisted(const std::string& name, uint64_t size, int8_t fill,
                                   const std::vector<std::pair<uint64_t, int8_t>>& bytes = {}) {
    std::vector<char> data(size, char(fill));
    for (auto [offset, value] : bytes) data[offset] = char(value);
    std::ofstream(dir_ + "/" + name, std::ios::binary).write(data.data(), std::streamsize(size));
    return data;
  }

  static int probe(const std::string& fen, int* value) {
    const int wtm = test_position::setup_fen_at_ply_1(fen);
    return probe_tablebase(position, wtm, value);
  }

  std::string dir_;
};

// White Ke1 Qd1, Black Ke8: the Black king is mirrored to d1 (vertically,
// then horizontally), which puts the White king on g8 and the queen on e8:
// index 59 + 60 * 64 + 3 * 4096 (d1 is number 3 of the triangle).
constexpr uint64_t KQK_INDEX = 59 + 60 * 64 + 3 * 4096;

TEST_F(TablebaseProbe, WhiteToMoveReadsTheWhiteFileAndExchangedColoursTheBlackFile) {
  write_file("KQK.tbw", 40960, 127, {{KQK_INDEX, 100}});
  write_file("KQK.tbb", 40960, 127, {{KQK_INDEX, 120}});
  int value = -1;
  // A byte of 100: mate in 27 moves for the side to move.
  ASSERT_EQ(probe("4k3/8/8/8/8/8/8/3QK3 w - - 0 1", &value), 1);
  EXPECT_EQ(value, MATE - 2 * 27);
  // Black's king and queen against the White king, White to move: the
  // colours are exchanged, so the side to move is the class's Black side.
  ASSERT_EQ(probe("3qk3/8/8/8/8/8/8/4K3 w - - 0 1", &value), 1);
  EXPECT_EQ(value, MATE - 2 * 7);
  // The same Black queen, Black to move, reads the White file.
  ASSERT_EQ(probe("3qk3/8/8/8/8/8/8/4K3 b - - 0 1", &value), 1);
  EXPECT_EQ(value, MATE - 2 * 27);
}

TEST_F(TablebaseProbe, ExchangedColoursWithPawnsMirrorTheBoardVertically) {
  // White Ke1 Pe2, Black Ke8: the pawn is mirrored to d2 (horizontally):
  // White king d1 = 3, pawn d2 = 4 * 1 + 3, Black king d8 = 59.
  const uint64_t index = 3 + (4 * 1 + 3) * 64 + 59 * 64 * 32;
  write_file("KPK.tbw", 131072, 127, {{index, -100}});
  write_file("KPK.tbb", 131072, 127);
  int value = 0;
  ASSERT_EQ(probe("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", &value), 1);
  EXPECT_EQ(value, 2 * 26 + 1 - MATE);  // mated in 26 moves
  ASSERT_EQ(probe("4k3/4p3/8/8/8/8/8/4K3 b - - 0 1", &value), 1);
  EXPECT_EQ(value, 2 * 26 + 1 - MATE);
}

TEST_F(TablebaseProbe, StoredBytes) {
  struct Case {
    int8_t byte;
    int found;
    int value;
  } cases[] = {
      {126, 1, 262142},    // mate in 1
      {-126, 1, -262143},  // checkmated now
      {1, 1, MATE - 2 * 126},
      {-1, 1, 2 * 125 + 1 - MATE},
      {0, 1, 0},
      {127, 0, 0},  // no information
      {-127, 0, 0},
      {-128, 0, 0},
  };
  for (const Case& c : cases) {
    write_file("KQK.tbw", 40960, 127, {{KQK_INDEX, c.byte}});
    close_tablebases();
    int value = 12345;
    EXPECT_EQ(probe("4k3/8/8/8/8/8/8/3QK3 w - - 0 1", &value), c.found) << int(c.byte);
    EXPECT_EQ(value, c.value) << int(c.byte);
  }
}

TEST_F(TablebaseProbe, MissingOrShortFilesAreNotFound) {
  int value = 5;
  EXPECT_EQ(probe("4k3/8/8/8/8/8/8/3QK3 w - - 0 1", &value), 0);
  EXPECT_EQ(value, 0);
  close_tablebases();
  write_file("KQK.tbw", KQK_INDEX, 0);  // ends just before the byte
  EXPECT_EQ(probe("4k3/8/8/8/8/8/8/3QK3 w - - 0 1", &value), 0);
  // Material of no class, and more than five men.
  EXPECT_EQ(probe("4k3/8/8/8/8/8/PPPP4/4K3 w - - 0 1", &value), 0);
  EXPECT_EQ(probe("4k3/8/8/8/8/8/PPPPP3/4K3 w - - 0 1", &value), 0);
}

TEST_F(TablebaseProbe, IdenticalMenTakeTheirSquaresInAscendingOrder) {
  // White Kh8 Ra5 Rg7, Black Kd1 (in the triangle, no symmetry applies).
  // The rooks take a5 then g7; the other order holds a different byte.
  const uint64_t ascending = 63 + 32 * 64 + 54 * 4096 + 3 * 262144;
  const uint64_t descending = 63 + 54 * 64 + 32 * 4096 + 3 * 262144;
  write_file("KRRK.tbw", 10 * 64 * 64 * 64, 127, {{ascending, 120}, {descending, 50}});
  int value;
  ASSERT_EQ(probe("7K/6R1/8/R7/8/8/8/3k4 w - - 0 1", &value), 1);
  EXPECT_EQ(value, MATE - 2 * 7);
}

TEST_F(TablebaseProbe, TheNinthFileClosesTheLeastRecentlyUsed) {
  struct Probe {
    const char* fen;
    int tb_class;
    int side;
  } probes[] = {
      {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, 0},  {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", 0, 1},
      {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 5, 0}, {"4k3/8/8/8/8/8/8/3QK3 b - - 0 1", 5, 1},
      {"4k3/8/8/8/8/8/8/3RK3 w - - 0 1", 4, 0}, {"4k3/8/8/8/8/8/8/3RK3 b - - 0 1", 4, 1},
      {"4k3/8/8/8/8/8/8/3BK3 w - - 0 1", 3, 0}, {"4k3/8/8/8/8/8/8/3BK3 b - - 0 1", 3, 1},
      {"4k3/8/8/8/8/8/8/3NK3 w - - 0 1", 2, 0},
  };
  for (const char* name : {"KK", "KQK", "KRK", "KBK", "KNK"}) {
    const uint64_t size = std::string(name) == "KK" ? 640 : 40960;
    write_file(std::string(name) + ".tbw", size, 0);
    write_file(std::string(name) + ".tbb", size, 0);
  }
  int value;
  for (const Probe& p : probes) probe(p.fen, &value);
  // Most recent first: the ninth, the eighth, ..., the second.
  for (int slot = 0; slot < TABLEBASE_CACHE_SLOTS; slot++) {
    const TablebaseCacheView view = tablebase_cache_slot(slot);
    const Probe& p = probes[8 - slot];
    EXPECT_TRUE(view.in_use);
    EXPECT_TRUE(view.open);
    EXPECT_EQ(view.tb_class, p.tb_class) << slot;
    EXPECT_EQ(view.side, p.side) << slot;
  }
  // Using a cached file again moves it to the front.
  probe(probes[3].fen, &value);
  EXPECT_EQ(tablebase_cache_slot(0).tb_class, 5);
  EXPECT_EQ(tablebase_cache_slot(0).side, 1);
  EXPECT_EQ(tablebase_cache_slot(1).tb_class, 2);
  close_tablebases();
  for (int slot = 0; slot < TABLEBASE_CACHE_SLOTS; slot++)
    EXPECT_FALSE(tablebase_cache_slot(slot).in_use);
}

TEST(TablebaseClasses, FileSizesAndIndexBounds) {
  init_tablebases();
  struct Case {
    const char* name;
    uint64_t size;
  } cases[] = {{"KK", 640},       {"KQK", 40960},       {"KPK", 131072},      {"KQKR", 2621440},
               {"KPKP", 8388608}, {"KQRKR", 167772160}, {"KPPPK", 536870912}, {"KQQQK", 167772160}};
  for (const Case& c : cases) {
    int found = -1;
    for (int i = 0; i < TABLEBASE_CLASSES; i++)
      if (std::string(tablebase_classes[i].name) == c.name) found = i;
    ASSERT_GE(found, 0) << c.name;
    EXPECT_EQ(tablebase_classes[found].size, c.size) << c.name;
  }
  // Every placement of KQK and KPK indexes inside its file.
  for (const char* name : {"KQK", "KPK"}) {
    const bool pawns = name[1] == 'P';
    uint64_t largest = 0;
    int board[64];
    for (int a = 0; a < 64; a++)
      for (int b = 0; b < 64; b++)
        for (int k = 0; k < 64; k++) {
          if (a == b || a == k || b == k || (pawns && (b < 8 || b >= 56))) continue;
          for (int& s : board) s = TB_EMPTY;
          board[a] = TB_KING;
          board[b] = pawns ? TB_PAWN : TB_QUEEN;
          board[k] = 6 + TB_KING;
          TablebaseLocation where;
          ASSERT_TRUE(locate_tablebase_position(board, 0, &where));
          largest = std::max(largest, where.index);
        }
    EXPECT_LT(largest, pawns ? 131072u : 40960u) << name;
  }
}

TEST(TablebaseClasses, DerivedFields) {
  init_tablebases();
  const TablebaseClass& kqk = tablebase_classes[5];
  EXPECT_STREQ(kqk.name, "KQK");
  EXPECT_EQ(kqk.signature, 1u << 15);     // one White queen
  EXPECT_EQ(kqk.reversed_signature, 1u);  // one Black queen
  EXPECT_EQ(kqk.reduced_colour, 1);
  EXPECT_EQ(kqk.reduced_index, 0);
  EXPECT_EQ(kqk.multiplier[1][0], 4096u);
  const TablebaseClass& kppkp = tablebase_classes[36];
  EXPECT_STREQ(kppkp.name, "KPPKP");
  EXPECT_EQ(kppkp.men[0], 3);
  EXPECT_EQ(kppkp.counts[0][TB_PAWN], 2);
  // The Black pawn carries the symmetry: 32 squares, after four men of 64.
  EXPECT_EQ(kppkp.reduced_colour, 1);
  EXPECT_EQ(kppkp.reduced_index, 1);
  EXPECT_EQ(kppkp.reduction[1][1], 32);
  EXPECT_EQ(kppkp.multiplier[1][1], uint64_t(64 * 64 * 64 * 64));
  const TablebaseClass& kqppk = tablebase_classes[131];
  EXPECT_STREQ(kqppk.name, "KQPPK");
  EXPECT_EQ(kqppk.reduced_colour, 0);
  EXPECT_EQ(kqppk.reduced_index, 3);  // the last White pawn
  EXPECT_EQ(kqppk.multiplier[1][0], uint64_t(64) * 64 * 64 * 32);
  EXPECT_STREQ(tablebase_classes[145].name, "KQQQK");
}

TEST_F(TablebaseProbe, StartUpCountsTheFiles) {
  testing::internal::CaptureStdout();
  start_epd_kit();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "EPD Kit revision date: 1996.04.21\nNo tablebase files found in the " + dir_ +
                " directory.\n");
  write_file("KQK.tbw", 40960, 0);
  write_file("KQK.tbb", 40960, 0);
  write_file("KRKP.tbb", 32 * 64 * 64 * 64, 0);  // with pawns
  write_file("KQX.tbw", 1, 0);
  testing::internal::CaptureStdout();
  start_epd_kit();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "EPD Kit revision date: 1996.04.21\n3 tablebase file(s) found in the " + dir_ +
                " directory.\n");
  stop_epd_kit();
}

// The search probes positions of at most tablebase_men() men: the largest
// class with a file of its size, looked at again after the tablebases are
// closed.
TEST_F(TablebaseProbe, TheLargestClassPresentBoundsTheMen) {
  struct Step {
    const char* file;
    uint64_t size;
    int men;
  } steps[] = {
      {nullptr, 0, 0},
      {"KQK.tbb", 40960, 3},
      {"KQKR.tbw", 10 * 64 * 64 * 64 - 1, 3},  // short: not a file of the class
      {"KRKP.tbb", 32 * 64 * 64 * 64, 4},
      {"KQRKR.tbw", 1, 4},
  };
  for (const Step& step : steps) {
    if (step.file) write_file(step.file, step.size, 0);
    close_tablebases();
    EXPECT_EQ(tablebase_men(), step.men) << (step.file ? step.file : "none");
  }
  tb_path = "/nonexistent/vorlan-tb";
  close_tablebases();
  EXPECT_EQ(tablebase_men(), 0);
}

// FNV-1a, 64 bits: the published test values.
TEST(TablebaseChecksum, KnownValues) {
  EXPECT_EQ(fnv1a_64("", 0), 0xcbf29ce484222325ull);
  EXPECT_EQ(fnv1a_64("a", 1), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(fnv1a_64("foobar", 6), 0x85944171f73967e8ull);
  // In pieces as in one run.
  EXPECT_EQ(fnv1a_64("bar", 3, fnv1a_64("foo", 3)), 0x85944171f73967e8ull);
}

// A file of the wrong size, one missing from the checksum list, and one
// whose bytes changed after it was listed (zeroed, all 0xFF, or the other
// side's file put in its place) are reported once, at start-up or when first
// read, and are treated as missing; the good file beside them is read.
TEST_F(TablebaseProbe, DamagedFilesAreReportedOnceAndNotRead) {
  const std::string list = dir_ + "/checksums";
  enum Damage { kShort, kUnlisted, kZeroed, kAllFF, kSwapped };
  struct Case {
    Damage damage;
    const char* reason;  // after "tablebase file <path> is not used: "
  };
  const Case cases[] = {
      {kShort, "it holds 40959 bytes, not 40960"},
      {kUnlisted, "it has no checksum in LIST"},
      {kZeroed, "its checksum differs from the one in LIST"},
      {kAllFF, "its checksum differs from the one in LIST"},
      {kSwapped, "its checksum differs from the one in LIST"},
  };
  for (const Case& c : cases) {
    close_tablebases();
    std::filesystem::remove(list);
    write_file("KQK.tbw", 40960, 127, {{KQK_INDEX, 126}});  // mate in 1
    write_file("KQK.tbb", 40960, 127, {{KQK_INDEX, -126}});
    switch (c.damage) {
      case kShort:
        write_unlisted("KQK.tbw", 40959, 0);
        break;
      case kUnlisted:
        std::filesystem::remove(list);
        write_file("KQK.tbb", 40960, 127);
        write_unlisted("KQK.tbw", 40960, 0, {{KQK_INDEX, 126}});
        break;
      case kZeroed:
        write_unlisted("KQK.tbw", 40960, 0);
        break;
      case kAllFF:
        write_unlisted("KQK.tbw", 40960, -1);
        break;
      case kSwapped:
        std::filesystem::rename(dir_ + "/KQK.tbw", dir_ + "/swap");
        std::filesystem::rename(dir_ + "/KQK.tbb", dir_ + "/KQK.tbw");
        std::filesystem::rename(dir_ + "/swap", dir_ + "/KQK.tbb");
        break;
    }
    std::string reason = c.reason;
    if (reason.find("LIST") != std::string::npos) reason.replace(reason.find("LIST"), 4, list);
    const std::string report = "tablebase file " + dir_ + "/KQK.tbw is not used: " + reason + ".\n";
    int value = 5;
    testing::internal::CaptureStdout();
    const int found = probe("4k3/8/8/8/8/8/8/3QK3 w - - 0 1", &value);
    probe("4k3/8/8/8/8/8/8/3QK3 w - - 0 1", &value);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), report) << c.damage;
    EXPECT_EQ(found, 0) << c.damage;
    EXPECT_EQ(value, 0) << c.damage;
    // At start-up the report comes before the count, and only once.
    close_tablebases();
    testing::internal::CaptureStdout();
    start_epd_kit();
    probe("4k3/8/8/8/8/8/8/3QK3 w - - 0 1", &value);
    const int expected_count = c.damage == kSwapped ? 0 : 1;
    std::string expected = "EPD Kit revision date: 1996.04.21\n" + report;
    if (c.damage == kSwapped)
      expected += "tablebase file " + dir_ + "/KQK.tbb is not used: " + reason + ".\n";
    expected += expected_count ? "1 tablebase file(s) found in the " + dir_ + " directory.\n"
                               : "No tablebase files found in the " + dir_ + " directory.\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected) << c.damage;
  }
}

}  // namespace
