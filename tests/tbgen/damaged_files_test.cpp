// Damaged tablebase files: the generator lists every file it writes with
// its checksum; a file zeroed, filled with 0xFF or swapped with the other
// side's is reported at start-up and never read, and the generator makes
// a damaged file again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "egtb/tablebase_manifest.h"
#include "support/clean_state.h"
#include "tbgen_test_support.h"

namespace fs = std::filesystem;

namespace {

class DamagedTablebases : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    source_ = tbgen_test::generated("KPK");  // every three-man class
    char name[] = "/tmp/vorlan_tb_damaged_XXXXXX";
    dir_ = mkdtemp(name);
    for (const auto& entry : fs::directory_iterator(source_))
      fs::copy_file(entry.path(), dir_ + "/" + entry.path().filename().string());
    tb_path = dir_;
  }
  void TearDown() override {
    close_tablebases();
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
    CleanState::TearDown();
  }
  void fill(const char* name, char byte) {
    const std::vector<char> data(fs::file_size(dir_ + "/" + name), byte);
    std::ofstream(dir_ + "/" + name, std::ios::binary)
        .write(data.data(), std::streamsize(data.size()));
  }
  std::string start_up() {
    testing::internal::CaptureStdout();
    start_epd_kit();
    return testing::internal::GetCapturedStdout();
  }
  // The raw score of a position given by men and squares, or "none".
  static std::string lookup(std::vector<std::pair<int, int>> men, int side) {
    int board[64];
    for (int& s : board) s = TB_EMPTY;
    for (auto [code, square] : men) board[square] = code;
    int raw;
    return tablebase_raw_lookup(board, side, &raw) ? std::to_string(raw) : "none";
  }
  std::string source_, dir_;
};

constexpr int WK = TB_KING, WR = TB_ROOK, WQ = TB_QUEEN, WP = TB_PAWN, BK = 6 + TB_KING;

TEST_F(DamagedTablebases, DamagedFilesAreReportedAndNotRead) {
  // The generated files pass: twelve files, nothing reported.
  EXPECT_EQ(start_up(), "EPD Kit revision date: 1996.04.21\n12 tablebase file(s) found in the " +
                            dir_ + " directory.\n");
  // White Kc6 Rh1 against Kc8, White to move: Rh8 mates at once; Kc6 Qb1
  // against Ka8: Qb7 mates. Ke6 Pe7 against Ke8, Black to move, is a draw.
  const std::vector<std::pair<int, int>> krk = {{WK, 42}, {WR, 7}, {BK, 58}};
  const std::vector<std::pair<int, int>> kqk = {{WK, 42}, {WQ, 1}, {BK, 56}};
  const std::vector<std::pair<int, int>> kpk = {{WK, 44}, {WP, 52}, {BK, 60}};
  EXPECT_EQ(lookup(krk, 0), std::to_string(32768 - 2));
  EXPECT_EQ(lookup(kqk, 0), std::to_string(32768 - 2));
  EXPECT_EQ(lookup(kpk, 1), "0");

  fill("KRK.tbw", 0);
  fill("KQK.tbw", char(0xFF));
  fs::rename(dir_ + "/KPK.tbw", dir_ + "/swap");
  fs::rename(dir_ + "/KPK.tbb", dir_ + "/KPK.tbw");
  fs::rename(dir_ + "/swap", dir_ + "/KPK.tbb");
  const std::string differs =
      " is not used: its checksum differs from the one in " + dir_ + "/checksums.\n";
  EXPECT_EQ(start_up(),
            "EPD Kit revision date: 1996.04.21\n"
            "tablebase file " +
                dir_ + "/KPK.tbw" + differs + "tablebase file " + dir_ + "/KPK.tbb" + differs +
                "tablebase file " + dir_ + "/KRK.tbw" + differs + "tablebase file " + dir_ +
                "/KQK.tbw" + differs + "8 tablebase file(s) found in the " + dir_ +
                " directory.\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(lookup(krk, 0), "none");
  EXPECT_EQ(lookup(kqk, 0), "none");
  EXPECT_EQ(lookup(kpk, 1), "none");
  EXPECT_EQ(lookup(kpk, 0), "none");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // reported once only
  // The undamaged files of the same classes are still read: Black to move
  // in KRK with Kc8 against Kc6 Rh1 is not a win for Black.
  EXPECT_NE(lookup(krk, 1), "none");
}

TEST_F(DamagedTablebases, TheGeneratorMakesADamagedFileAgain) {
  fill("KK.tbw", 1);
  fs::remove(dir_ + "/KRK.tbw");
  fs::remove(dir_ + "/KRK.tbb");
  init_tablebases();
  TablebaseGenerationStats stats;
  std::string error;
  ASSERT_TRUE(generate_tablebase(tablebase_class_number("KRK"), dir_, &stats, &error)) << error;
  for (const char* name : {"KK.tbw", "KK.tbb", "KRK.tbw", "KRK.tbb"})
    EXPECT_EQ(tablebase_file_fault(dir_, name, fs::file_size(source_ + "/" + name)), "") << name;
  std::ifstream original(source_ + "/KK.tbw", std::ios::binary),
      again(dir_ + "/KK.tbw", std::ios::binary);
  EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(original), {},
                         std::istreambuf_iterator<char>(again)));
}

}  // namespace
