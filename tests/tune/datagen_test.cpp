// vorlan-tune data on tiny runs: a run stopped and resumed, with what a
// crash leaves behind, makes the files of one uninterrupted run; every
// record is a position of its game with the side to move not in check, the
// game's result and a score from White's side; and the refusals of options
// and of directories that cannot be resumed.
#include "datagen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "net_data.h"
#include "support/clean_state.h"
#include "tune/pgn_games.h"

namespace {

namespace fs = std::filesystem;

class DataGen : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    root = fs::temp_directory_path() / ("vorlan-datagen-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override {
    fs::remove_all(root);
    CleanState::TearDown();
  }

  // vorlan-tune data into DIR with the tiny run's options and the extra
  // ones: 300 nodes a move, 3 games a file.
  int run(const std::string& dir, std::vector<std::string> extra) {
    std::vector<std::string> words = {"data",        "-nodes", "300", "-seed", "5",
                                      "-file-games", "3",      "-o",  dir};
    words.insert(words.end(), extra.begin(), extra.end());
    std::vector<char*> args;
    for (std::string& w : words) args.push_back(w.data());
    args.push_back(nullptr);
    return datagen_main(int(words.size()), args.data());
  }

  static std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static void append(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
  }

  // The names and contents of the files in dir.
  static std::map<std::string, std::string> files_of(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir))
      files[entry.path().filename().string()] = contents(entry.path());
    return files;
  }

  fs::path root;
};

TEST_F(DataGen, ResumedRunMakesTheFilesOfOneRun) {
  const std::string whole = (root / "whole").string(), parts = (root / "parts").string();
  ASSERT_EQ(run(whole, {"-games", "7", "-threads", "2"}), 0);
  const std::map<std::string, std::string> expected = files_of(whole);
  ASSERT_EQ(expected.size(), 5u) << "data-0000 .. data-0002, games.pgn, progress.txt";
  ASSERT_TRUE(expected.count("data-0002.vdata"));

  ASSERT_EQ(run(parts, {"-games", "3", "-threads", "1"}), 0);
  // A crash after the next file was begun, before its game was recorded.
  append(fs::path(parts) / "data-0001.vdata", "VORLDAT1\x01");
  ASSERT_EQ(run(parts, {"-games", "5", "-threads", "2"}), 0);
  // A crash after a game's records and part of its PGN were written (a
  // whole record, then part of one), before the progress file knew.
  const std::string file1 = contents(fs::path(parts) / "data-0001.vdata");
  append(fs::path(parts) / "data-0001.vdata", file1.substr(file1.size() - 32) + "12345");
  append(fs::path(parts) / "games.pgn", "[Event \"Vorlan self-play\"]\n[Site");
  ASSERT_EQ(run(parts, {"-games", "7", "-threads", "2"}), 0);
  EXPECT_TRUE(files_of(parts) == expected) << "the resumed files differ from one run's";

  // Asked for no more games than it has, a run changes nothing.
  ASSERT_EQ(run(parts, {"-games", "7"}), 0);
  EXPECT_TRUE(files_of(parts) == expected);
}

TEST_F(DataGen, RecordsArePositionsOfTheirGamesWithTheirResults) {
  const std::string dir = (root / "run").string();
  ASSERT_EQ(run(dir, {"-games", "6", "-threads", "2"}), 0);

  // Every position of every game, by its record bytes without score and
  // result: where it occurs, whether the side to move is in check.
  struct Occurrence {
    int game, ply;
    bool in_check;
  };
  const std::vector<PgnGame> games = read_pgn(dir + "/games.pgn");
  ASSERT_EQ(games.size(), 6u);
  std::map<std::string, std::vector<Occurrence>> occurrences;
  const auto key = [](const NetDataRecord& r) {
    NetDataRecord k = r;
    k.score = k.result = 0;
    uint8_t bytes[32];
    EXPECT_TRUE(encode_net_data(k, bytes));
    return std::string(reinterpret_cast<char*>(bytes), 32);
  };
  long long results[3] = {0, 0, 0};  // Black won, drawn, White won
  for (int g = 0; g < int(games.size()); g++) {
    const std::map<std::string, int> white = {{"1-0", 2}, {"1/2-1/2", 1}, {"0-1", 0}};
    ASSERT_TRUE(white.count(games[size_t(g)].result));
    results[white.at(games[size_t(g)].result)]++;
    int full_move = 0;
    ASSERT_TRUE(set_up_standard_fen(
        words_of("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), &full_move));
    int wtm = 1;
    const std::vector<std::string>& sans = games[size_t(g)].sans;
    for (size_t ply = 0; ply < sans.size(); ply++) {
      NetDataRecord r;
      for (int q = 0; q < 64; q++) r.board[q] = position.board[q];
      r.black_to_move = 1 - wtm;
      r.full_move = int(1 + ply / 2);
      occurrences[key(r)].push_back({g, int(ply), king_in_check(position, wtm) != 0});
      const Move m = input_move(position, sans[ply].c_str(), 0, wtm, 1, 0);
      ASSERT_NE(m, 0u) << sans[ply];
      make_move_root(position, m, wtm);
      wtm = 1 - wtm;
    }
  }

  long long records = 0, near_adjudicated_wins = 0;
  for (int f = 0; f < 2; f++) {
    char name[32];
    std::snprintf(name, sizeof name, "/data-%04d.vdata", f);
    std::vector<NetDataRecord> file;
    std::string why;
    ASSERT_TRUE(read_net_data_file(dir + name, file, &why)) << why;
    for (const NetDataRecord& r : file) {
      records++;
      const auto found = occurrences.find(key(r));
      ASSERT_NE(found, occurrences.end()) << "a record that is no position of the games";
      bool matched = false;
      for (const Occurrence& o : found->second) {
        const PgnGame& g = games[size_t(o.game)];
        const int result = g.result == "1-0" ? 1 : g.result == "0-1" ? -1 : 0;
        if (o.in_check || result != r.result) continue;
        matched = true;
        // A win is adjudicated when the winner's side has seen more than 5
        // pawns for the last 6 plies: those plies' scores, White's side,
        // have the winner's sign.
        if (g.ending == "{adjudicated win}" && o.ply >= int(g.sans.size()) - 6) {
          EXPECT_GT(r.score * result, 5000) << "game " << o.game + 1 << " ply " << o.ply;
          near_adjudicated_wins++;
        }
      }
      EXPECT_TRUE(matched) << "no occurrence with the side to move not in check and this result";
      EXPECT_LT(r.score, 10000);
      EXPECT_GT(r.score, -10000);
    }
  }
  EXPECT_GT(records, 0);
  EXPECT_GT(near_adjudicated_wins, 0) << "the fixture no longer checks the score's side";

  // The progress file counts the same games and positions.
  std::ifstream in(dir + "/progress.txt");
  std::map<std::string, long long> progress;
  std::string name;
  std::getline(in, name);  // the title line
  for (long long value; in >> name;)
    if (in >> value) progress[name] = value;
  EXPECT_EQ(progress["games"], 6);
  EXPECT_EQ(progress["positions"], records);
  EXPECT_EQ(progress["wins"], results[2]);
  EXPECT_EQ(progress["draws"], results[1]);
  EXPECT_EQ(progress["losses"], results[0]);
}

TEST_F(DataGen, RefusesDirectoriesItCannotResume) {
  const std::string dir = (root / "run").string();
  ASSERT_EQ(run(dir, {"-games", "4", "-threads", "2"}), 0);
  const std::map<std::string, std::string> made = files_of(dir);

  struct Case {
    const char* what;
    std::vector<std::string> extra;
  };
  // Other options than the directory was made with would make other games.
  const Case other_options[] = {
      {"another seed", {"-seed", "6"}},
      {"other nodes", {"-nodes", "301"}},
      {"other random plies", {"-random-plies", "7"}},
      {"other games a file", {"-file-games", "4"}},
  };
  for (const Case& c : other_options) {
    std::vector<std::string> extra = c.extra;
    extra.insert(extra.end(), {"-games", "6"});
    EXPECT_EQ(run(dir, extra), 1) << c.what;
    EXPECT_TRUE(files_of(dir) == made) << c.what;
  }

  // Damage the resumer cannot mend.
  const fs::path progress = fs::path(dir) / "progress.txt";
  const std::string kept = contents(progress);
  std::ofstream(progress, std::ios::binary | std::ios::trunc) << kept.substr(0, kept.size() / 2);
  EXPECT_EQ(run(dir, {"-games", "6"}), 1) << "a damaged progress file";
  std::ofstream(progress, std::ios::binary | std::ios::trunc) << kept;
  fs::resize_file(fs::path(dir) / "data-0001.vdata", 16);
  EXPECT_EQ(run(dir, {"-games", "6"}), 1) << "a data file shorter than recorded";
  fs::remove(fs::path(dir) / "data-0000.vdata");
  EXPECT_EQ(run(dir, {"-games", "6"}), 1) << "a complete data file missing";
  fs::remove(progress);
  EXPECT_EQ(run(dir, {"-games", "6"}), 1) << "data without a progress file";
}

TEST_F(DataGen, RefusesBadOptions) {
  const char* const cases[][3] = {
      {"data", "-games", "0"},      {"data", "-hours", "-1"},     {"data", "-nodes", "many"},
      {"data", "-threads", "0"},    {"data", "-file-games", "0"}, {"data", "-threads", nullptr},
      {"data", "-colour", "white"},
  };
  for (const auto& c : cases) {
    const int argc = c[2] ? 3 : 2;
    const char* args[] = {c[0], c[1], c[2], nullptr};
    EXPECT_EQ(datagen_main(argc, const_cast<char**>(args)), 2) << c[1] << " " << c[2];
  }
  // Without a directory nothing is played: a run would not end by itself.
  const char* alone[] = {"data", nullptr};
  EXPECT_EQ(datagen_main(1, const_cast<char**>(alone)), 2);
  const char* games_only[] = {"data", "-games", "2", nullptr};
  EXPECT_EQ(datagen_main(3, const_cast<char**>(games_only)), 2);
}

}  // namespace
