// Self-play: FEN writing, the quiet filter and the game-end rules on
// hand-made positions, and a tiny run whose files are read back: every
// position line parses, and its result is that of a game of the PGN in
// which the position occurs.
#include "selfplay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/position.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "support/clean_state.h"
#include "tune/pgn_games.h"

namespace {

// Sets up a standard FEN in the game position; returns the side to move.
int set_up(const std::string& fen, int* full_move = nullptr) {
  int full = 0;
  EXPECT_TRUE(set_up_standard_fen(words_of(fen), &full)) << fen;
  if (full_move) *full_move = full;
  return words_of(fen)[1] == "w" ? 1 : 0;
}

// Plays moves given in algebraic form in the game position.
int play(const std::vector<const char*>& moves, int wtm) {
  for (const char* text : moves) {
    const Move m = input_move(position, text, 0, wtm, 1, 0);
    EXPECT_NE(m, 0u) << text;
    make_move_root(position, m, wtm);
    wtm = 1 - wtm;
  }
  return wtm;
}

class SelfPlay : public CleanState {};

TEST_F(SelfPlay, WritesTheFenItReads) {
  const char* const cases[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
      "r3k3/8/8/8/8/8/8/4K2R b Kq - 37 60",
      "8/8/8/2k5/3pP3/8/8/4K3 b - e3 0 41",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 99 120",
  };
  for (const char* fen : cases) {
    int full_move = 0;
    const int wtm = set_up(fen, &full_move);
    EXPECT_EQ(standard_fen(position, wtm, full_move), fen);
  }
}

TEST_F(SelfPlay, FenAfterMovesHasTheClocks) {
  set_up("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  const int wtm = play({"e4", "c5", "Nf3"}, 1);
  EXPECT_EQ(standard_fen(position, wtm, 2),
            "rnbqkbnr/pp1ppppp/8/2p5/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
}

TEST_F(SelfPlay, QuietFilter) {
  struct Case {
    const char* fen;
    bool quiet;
  };
  const Case cases[] = {
      // Rook checks along the first rank.
      {"4k3/8/8/8/8/8/8/r3K3 w - - 0 1", false},
      // A queen hangs to a pawn.
      {"4k3/8/8/3q4/4P3/8/8/4K3 w - - 0 1", false},
      // Nxe5 loses the knight for a pawn.
      {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", true},
      // The queen on d3 hangs, but the bishop that sees it is pinned.
      {"4k3/4r3/8/8/8/3q4/4B3/4K3 w - - 0 1", true},
      // A free promotion.
      {"8/4P3/8/8/8/8/k7/4K3 w - - 0 1", false},
      // The promotion square is covered by a rook.
      {"2r5/4P3/8/8/8/8/k7/4K3 w - - 0 1", true},
      // En passant wins a pawn.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", false},
  };
  for (const Case& c : cases) {
    const int wtm = set_up(c.fen);
    EXPECT_EQ(quiet_position(position, wtm), c.quiet) << c.fen;
  }
}

TEST_F(SelfPlay, GameEnds) {
  struct Case {
    const char* fen;
    GameEnd end;
  };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", GAME_GOES_ON},
      {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", GAME_CHECKMATE},
      {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", GAME_STALEMATE},
      {"8/8/4k3/8/8/3QK3/8/8 w - - 100 80", GAME_FIFTY_MOVES},
      {"8/8/4k3/8/8/3QK3/8/8 w - - 99 80", GAME_GOES_ON},
      {"8/8/4k3/8/8/3NK3/8/8 w - - 0 1", GAME_NO_MATING_MATERIAL},
      // Mate on the hundredth quiet ply is a mate.
      {"7k/6Q1/6K1/8/8/8/8/8 b - - 100 90", GAME_CHECKMATE},
  };
  for (const Case& c : cases) {
    const int wtm = set_up(c.fen);
    EXPECT_EQ(game_end(position, wtm), c.end) << c.fen;
  }
}

TEST_F(SelfPlay, ThirdOccurrenceIsARepetition) {
  set_up("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  int wtm = play({"Nf3", "Nf6", "Ng1", "Ng8"}, 1);
  EXPECT_EQ(game_end(position, wtm), GAME_GOES_ON);
  wtm = play({"Nf3", "Nf6", "Ng1", "Ng8"}, wtm);
  EXPECT_EQ(game_end(position, wtm), GAME_REPETITION);
}

TEST_F(SelfPlay, TinyRunWritesGamesAndTheirPositions) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("vorlan-selfplay-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  const std::string out = dir.string();
  const char* args[] = {"play", "-games", "2",  "-threads", "2",         "-nodes",
                        "300",  "-seed",  "11", "-o",       out.c_str(), nullptr};
  ASSERT_EQ(selfplay_main(11, const_cast<char**>(args)), 0);

  const std::vector<PgnGame> games = read_pgn(out + "/games.pgn");
  ASSERT_EQ(games.size(), 2u);
  // Each position of each game, as FEN, with the game's result.
  const std::map<std::string, std::string> score = {
      {"1-0", "1.0"}, {"1/2-1/2", "0.5"}, {"0-1", "0.0"}};
  std::map<std::string, std::set<std::string>> results_of;
  for (const PgnGame& g : games) {
    ASSERT_TRUE(score.count(g.result)) << g.result;
    EXPECT_EQ(g.closing, g.result);
    set_up("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    int wtm = 1;
    for (size_t ply = 0; ply < g.sans.size(); ply++) {
      results_of[standard_fen(position, wtm, int(1 + ply / 2))].insert(score.at(g.result));
      const Move m = input_move(position, g.sans[ply].c_str(), 0, wtm, 1, 0);
      ASSERT_NE(m, 0u) << g.sans[ply];
      make_move_root(position, m, wtm);
      wtm = 1 - wtm;
    }
  }

  std::ifstream in(out + "/positions.txt");
  int lines = 0;
  for (std::string line; std::getline(in, line); lines++) {
    const size_t semicolon = line.find(';');
    ASSERT_NE(semicolon, std::string::npos) << line;
    const std::string fen = line.substr(0, semicolon), result = line.substr(semicolon + 1);
    EXPECT_TRUE(result == "1.0" || result == "0.5" || result == "0.0") << line;
    EXPECT_EQ(words_of(fen).size(), 6u) << line;
    int full_move = 0;
    EXPECT_TRUE(set_up_standard_fen(words_of(fen), &full_move)) << line;
    const int wtm = words_of(fen)[1] == "w" ? 1 : 0;
    EXPECT_EQ(standard_fen(position, wtm, full_move), fen);
    EXPECT_TRUE(quiet_position(position, wtm)) << line;
    ASSERT_TRUE(results_of.count(fen)) << "not a position of the games: " << line;
    EXPECT_TRUE(results_of.at(fen).count(result)) << line;
  }
  EXPECT_GT(lines, 0);
  std::filesystem::remove_all(dir);
}

TEST_F(SelfPlay, RefusesBadOptions) {
  const char* const cases[][3] = {
      {"play", "-games", "0"},
      {"play", "-nodes", "many"},
      {"play", "-threads", nullptr},
      {"play", "-colour", "white"},
  };
  for (const auto& c : cases) {
    const int argc = c[2] ? 3 : 2;
    const char* args[] = {c[0], c[1], c[2], nullptr};
    EXPECT_EQ(selfplay_main(argc, const_cast<char**>(args)), 2) << c[1];
  }
}

}  // namespace
