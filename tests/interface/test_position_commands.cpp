// The position commands: setboard keeps the slashes of its text and stores
// the new position as the start position; savepos writes a text that
// setboard reads back to the same position.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/fen.h"
#include "core/position.h"
#include "interface/commands.h"
#include "interface/game_state.h"
#include "support/clean_state.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;
using PositionCommands = CleanState;

struct Snapshot {
  uint64_t key;
  int wtm;
  int w_castle, b_castle, enpassant;
};

Snapshot snapshot() {
  const PositionStatus& s = position.position_status[0];
  return {position.hash_key, game::wtm, s.w_castle, s.b_castle, s.enpassant_target};
}

void expect_same(const Snapshot& a, const Snapshot& b, const std::string& what) {
  EXPECT_EQ(a.key, b.key) << what;
  EXPECT_EQ(a.wtm, b.wtm) << what;
  EXPECT_EQ(a.w_castle, b.w_castle) << what;
  EXPECT_EQ(a.b_castle, b.b_castle) << what;
  EXPECT_EQ(a.enpassant, b.enpassant) << what;
}

std::string run(const std::string& line) {
  CaptureStdout();
  execute_command_text(line.c_str());
  return GetCapturedStdout();
}

const char* const kPositions[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",
    "r3k2r/8/8/8/8/8/8/R3K2R b Kq",
    "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b KQkq e3",  // en passant, rights
    "4k3/8/8/3pP3/8/8/8/4K3 w d6",                               // en passant alone
    "8/5k2/8/8/8/8/2K5/8 b",
};

// The stored start position, the text printed to standard output and a
// file all read back to the position they were written from.
TEST_F(PositionCommands, SavedPositionsReadBack) {
  for (const char* text : kPositions) {
    EXPECT_EQ(run(std::string("setboard ") + text), "") << text;
    const Snapshot set = snapshot();
    ASSERT_NE(set.key, 0u) << text;

    // setboard stored it as the start position.
    game::wtm = set_initial_position(position.position_status[0]);
    expect_same(set, snapshot(), std::string("start position of ") + text);

    // The line savepos prints is itself a setboard command.
    std::string printed = run("savepos");
    const std::string done = "FEN save complete.\n";
    ASSERT_GE(printed.size(), done.size()) << printed;
    EXPECT_EQ(printed.substr(printed.size() - done.size()), done);
    const std::string line = printed.substr(0, printed.find('\n'));
    ASSERT_EQ(line.rfind("setboard ", 0), 0u) << line;
    run("setboard 4k3/8/8/8/8/8/8/4K3 w");
    EXPECT_EQ(run(line), "") << line;
    expect_same(set, snapshot(), line);
  }
}

TEST_F(PositionCommands, SaveposToAFileEndsWithExit) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("vorlan-savepos-" + std::to_string(getpid()));
  run("setboard 4k3/8/8/3pP3/8/8/8/4K3 w d6");
  EXPECT_EQ(run("savepos " + path.string()), "FEN save complete.\n");
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "setboard 4k///3pP////4K/ w  d6\nexit\n");
  std::filesystem::remove(path);
  EXPECT_EQ(run("savepos /no/such/dir/x.fen"), "unable to open /no/such/dir/x.fen for write.\n");
}

}  // namespace
