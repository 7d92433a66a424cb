// The Universal Chess Interface through pipes: the handshake, isready at any
// time, the kinds of "go", pondering, positions with every kind of special
// move, options and bad input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e_runner.h"

using namespace std::chrono_literals;

namespace {

// An engine started for UCI, after the handshake.
class Uci : public testing::Test {
 protected:
  void SetUp() override {
    WorkSetup setup;
    setup.make_dirs = {"log"};
    setup.args = {"uci"};
    engine = std::make_unique<LiveEngine>(setup);
    ASSERT_TRUE(engine->started()) << engine->start_error();
    ASSERT_TRUE(engine->send("uci"));
    ASSERT_TRUE(shows(*engine, "uciok\n"));
  }
  void TearDown() override {
    if (!engine || !engine->started()) return;
    engine->send("quit");
    EXPECT_TRUE(engine->wait_exit().exited_with(0)) << engine->output();
  }
  // The rest of the line after fragment, once it has arrived.
  std::string rest_after(const std::string& fragment) {
    if (!shows(*engine, fragment) || !engine->wait_for("\n").found()) return "";
    const std::string& out = engine->output();
    const size_t at = out.rfind(fragment) + fragment.size();
    return out.substr(at, out.find('\n', at) - at);
  }
  std::unique_ptr<LiveEngine> engine;
};

TEST_F(Uci, HandshakeIsAllThereIsOnStandardOutput) {
  const std::string& out = engine->output();
  // Nothing before the identification: no banner, no prompt.
  EXPECT_EQ(out.rfind("id name Vorlan 1.0\n", 0), 0u) << out;
  EXPECT_EQ(find_in_order(
                out, {"id author ", "option name Hash type spin ", "option name Ponder type check",
                      "option name OwnBook type check", "option name UCI_Opponent type string",
                      "option name Style type combo default modern var modern var classic\n",
                      "option name Move Overhead type spin default 50 ", "uciok\n"}),
            "");
  ASSERT_TRUE(engine->send("isready"));
  EXPECT_TRUE(shows(*engine, "readyok\n"));
}

TEST_F(Uci, StyleAndMoveOverhead) {
  for (const char* line :
       {"setoption name Style value classic", "setoption name Style value Modern",
        "setoption name Move Overhead value 200"})
    ASSERT_TRUE(engine->send(line));
  ASSERT_TRUE(engine->send("setoption name Style value fancy"));
  EXPECT_TRUE(shows(*engine, "info string Style is modern or classic\n"));
  // Nothing else was refused on the way.
  EXPECT_EQ(engine->output().find("unknown option"), std::string::npos) << engine->output();
  ASSERT_TRUE(engine->send("position startpos"));
  ASSERT_TRUE(engine->send("go wtime 1000 btime 1000"));
  EXPECT_TRUE(shows(*engine, "bestmove "));
}

TEST_F(Uci, DepthAndMoveTime) {
  ASSERT_TRUE(engine->send("position startpos"));
  ASSERT_TRUE(engine->send("go depth 4"));
  EXPECT_TRUE(shows(*engine, "info depth 4 score cp "));
  EXPECT_TRUE(shows(*engine, "bestmove "));
  ASSERT_TRUE(engine->send("go movetime 200"));
  EXPECT_TRUE(shows(*engine, "bestmove "));
}

// 4096 megabytes of tables: neither setting the size nor a search in a
// position of the other side to move costs time that grows with them.
TEST_F(Uci, ALargeHashIsPaidForNeitherAtOnceNorOnEveryMove) {
  using Clock = std::chrono::steady_clock;
  ASSERT_TRUE(engine->send("setoption name OwnBook value false"));
  Clock::time_point sent = Clock::now();
  ASSERT_TRUE(engine->send("setoption name Hash value 4096"));
  ASSERT_TRUE(engine->send("isready"));
  ASSERT_TRUE(shows(*engine, "readyok\n"));
  EXPECT_LT(Clock::now() - sent, 500ms);
  for (const char* moves : {"e2e4", "e2e4 e7e5", "e2e4 e7e5 g1f3"}) {
    ASSERT_TRUE(engine->send(std::string("position startpos moves ") + moves));
    sent = Clock::now();
    ASSERT_TRUE(engine->send("go movetime 300"));
    ASSERT_TRUE(shows(*engine, "bestmove "));
    EXPECT_LT(Clock::now() - sent, 1500ms) << moves;
  }
}

TEST_F(Uci, SearchmovesKeepsTheRootToTheListedMoves) {
  // Rh8 mates at once; every other move of the rook or the king is legal.
  ASSERT_TRUE(engine->send("position fen k7/8/1K6/8/8/8/8/7R w - - 0 1"));
  struct Case {
    const char* go;
    std::vector<std::string> answers;
  } cases[] = {
      {"go depth 3 searchmoves h1h2 h1g1", {"h1h2", "h1g1"}},
      // The list ends at the next word of "go"; an illegal move is passed over.
      {"go searchmoves e2e5 h1h3 depth 3", {"h1h3"}},
      {"go depth 3 searchmoves b6b5 h1h4 movetime 5000", {"b6b5", "h1h4"}},
      // None legal: every move.
      {"go depth 3 searchmoves a1a2", {"h1h8"}},
      // The next search is free again.
      {"go depth 3", {"h1h8"}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(engine->send(c.go));
    const std::string best = rest_after("bestmove ").substr(0, 4);
    EXPECT_NE(std::find(c.answers.begin(), c.answers.end(), best), c.answers.end())
        << c.go << ": " << best;
  }
}

// One "info" line of a search: its depth, line number (0 without one),
// score (moves to mate as a score beyond every centipawn value) and moves.
struct InfoLine {
  int depth = 0, number = 0;
  long value = 0;
  std::vector<std::string> pv;
};

std::vector<InfoLine> info_lines(const std::string& out) {
  std::vector<InfoLine> lines;
  for (size_t at = 0; (at = out.find("info depth ", at)) != std::string::npos; at++) {
    if (at > 0 && out[at - 1] != '\n') continue;
    std::istringstream in(out.substr(at, out.find('\n', at) - at));
    InfoLine line;
    for (std::string word; in >> word;) {
      if (word == "depth") in >> line.depth;
      if (word == "multipv") in >> line.number;
      if (word == "score") {
        std::string kind;
        in >> kind >> line.value;
        if (kind == "mate")
          line.value = line.value > 0 ? 100000 - line.value : -100000 - line.value;
      }
      if (word == "pv")
        for (std::string move; in >> move;) line.pv.push_back(move);
    }
    lines.push_back(line);
  }
  return lines;
}

TEST_F(Uci, MultiPvFourShowsFourLegalLinesWithTheirScoresEachIteration) {
  const std::string game = "position startpos moves e2e4 e7e5 g1f3";
  ASSERT_TRUE(engine->send("setoption name MultiPV value 4"));
  ASSERT_TRUE(engine->send(game));
  ASSERT_TRUE(engine->send("go depth 5"));
  const std::string best = rest_after("bestmove ").substr(0, 4);
  const std::vector<InfoLine> lines = info_lines(engine->output());

  // Each iteration's four lines together, numbered, best first, each with
  // its own first move.
  ASSERT_EQ(lines.size(), 20u) << engine->output();
  for (int depth = 1; depth <= 5; depth++) {
    std::set<std::string> first_moves;
    for (int k = 1; k <= 4; k++) {
      const InfoLine& line = lines[size_t(4 * (depth - 1) + k - 1)];
      EXPECT_EQ(line.depth, depth);
      EXPECT_EQ(line.number, k);
      ASSERT_FALSE(line.pv.empty()) << "depth " << depth << " line " << k;
      first_moves.insert(line.pv[0]);
      if (k > 1) {
        EXPECT_LE(line.value, lines[size_t(4 * (depth - 1) + k - 2)].value);
      }
    }
    EXPECT_EQ(first_moves.size(), 4u) << "depth " << depth;
  }
  EXPECT_EQ(best, lines[16].pv[0]);

  // Every line is legal from the position: the engine's own parser takes
  // each whole.
  const size_t checked_from = engine->output().size();
  for (const InfoLine& line : lines) {
    std::string moves;
    for (const std::string& move : line.pv) moves += " " + move;
    ASSERT_TRUE(engine->send(game + moves));
  }
  ASSERT_TRUE(engine->send("isready"));
  ASSERT_TRUE(shows(*engine, "readyok\n"));
  EXPECT_EQ(engine->output().find("illegal move", checked_from), std::string::npos)
      << engine->output().substr(checked_from);
}

TEST_F(Uci, MultiPvOptionItsLimitsAndTheSingleLineAsBefore) {
  EXPECT_NE(engine->output().find("option name MultiPV type spin default 1 min 1 max 256\n"),
            std::string::npos)
      << engine->output();
  for (const char* wrong : {"0", "257", "four", ""}) {
    ASSERT_TRUE(engine->send(std::string("setoption name MultiPV value ") + wrong));
    EXPECT_TRUE(shows(*engine, "info string MultiPV needs a number of lines from 1 to 256\n"))
        << wrong;
  }
  // More lines than moves: a line for each of the king's three moves.
  ASSERT_TRUE(engine->send("setoption name multipv value 256"));
  ASSERT_TRUE(engine->send("position fen 7k/8/8/8/8/8/8/K7 w - - 0 1"));
  ASSERT_TRUE(engine->send("go depth 2"));
  ASSERT_TRUE(shows(*engine, "bestmove "));
  std::vector<InfoLine> lines = info_lines(engine->output());
  ASSERT_EQ(lines.size(), 6u) << engine->output();
  EXPECT_EQ(lines[5].depth, 2);
  EXPECT_EQ(lines[5].number, 3);

  // One line again: no line numbers.
  const size_t from = engine->output().size();
  ASSERT_TRUE(engine->send("setoption name MultiPV value 1"));
  ASSERT_TRUE(engine->send("position startpos"));
  ASSERT_TRUE(engine->send("go depth 3"));
  ASSERT_TRUE(shows(*engine, "bestmove "));
  lines = info_lines(engine->output().substr(from));
  ASSERT_FALSE(lines.empty());
  for (const InfoLine& line : lines) EXPECT_EQ(line.number, 0);
  EXPECT_EQ(lines.back().depth, 3);
}

TEST_F(Uci, BlockedPawnsWeighOnlyAgainstAPerson) {
  // a4, c4 and e4 stand blocked by a5, c5 and e5 and no pawn can capture:
  // against a person three blocked pawns cost the designed evaluation 0.525
  // pawn; the modern one scores them alike against anyone.
  ASSERT_TRUE(engine->send("setoption name Style value classic"));
  ASSERT_TRUE(engine->send("position fen 4k3/8/8/p1p1p3/P1P1P3/8/8/4K3 w - - 0 1"));
  auto score = [&] {
    EXPECT_TRUE(engine->send("go depth 1"));
    const std::string cp = rest_after("score cp ");
    EXPECT_TRUE(shows(*engine, "bestmove "));
    return std::atoi(cp.c_str());
  };
  const int against_a_person = score();
  ASSERT_TRUE(engine->send("setoption name UCI_Opponent value none none computer Fairy"));
  const int against_a_program = score();
  // 525 thousandths, in centipawns after each score was cut to them.
  const int difference = against_a_program - against_a_person;
  EXPECT_TRUE(difference == 52 || difference == 53) << difference;
  ASSERT_TRUE(engine->send("setoption name UCI_Opponent value GM 2700 human Someone"));
  EXPECT_EQ(score(), against_a_person);

  ASSERT_TRUE(engine->send("setoption name Style value modern"));
  const int modern_against_a_person = score();
  ASSERT_TRUE(engine->send("setoption name UCI_Opponent value none none computer Fairy"));
  EXPECT_EQ(score(), modern_against_a_person);
}

TEST_F(Uci, InfiniteSearchAnswersIsreadyAndEndsOnlyAtStop) {
  ASSERT_TRUE(engine->send("position startpos moves e2e4"));
  ASSERT_TRUE(engine->send("go infinite"));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(engine->send("isready"));
  EXPECT_TRUE(shows(*engine, "readyok\n"));
  EXPECT_EQ(engine->output().find("bestmove"), std::string::npos);
  ASSERT_TRUE(engine->send("stop"));
  EXPECT_TRUE(shows(*engine, "bestmove "));
}

TEST_F(Uci, InfiniteMateSearchWaitsForStop) {
  // Rh8 mates at once: the search ends by itself, the answer waits.
  ASSERT_TRUE(engine->send("position fen k7/8/1K6/8/8/8/8/7R w - - 0 1"));
  ASSERT_TRUE(engine->send("go infinite"));
  EXPECT_TRUE(shows(*engine, "score mate 1 "));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(engine->output().find("bestmove"), std::string::npos);
  ASSERT_TRUE(engine->send("stop"));
  EXPECT_EQ(rest_after("bestmove "), "h1h8");
}

// "go mate N": the shortest mate within N moves with its line, or word that
// there is none and a move all the same; the mate in four of Rd1 (a quiet
// first move) that the default search does not see at depth 21.
TEST_F(Uci, GoMateFindsAMateOrSaysThereIsNone) {
  ASSERT_TRUE(engine->send("position fen 8/r7/3pNb2/3R3p/1p2p3/pPk5/P1P3PP/1K6 w - - 0 1"));
  for (const char* go :
       {"go mate 4", "go mate 6 wtime 60000 btime 60000", "go mate 5 movetime 20000"}) {
    SCOPED_TRACE(go);
    ASSERT_TRUE(engine->send(go));
    EXPECT_TRUE(shows(*engine, "score mate 4 "));
    EXPECT_EQ(rest_after(" pv ").substr(0, 4), "d5d1");
    EXPECT_EQ(rest_after("bestmove ").substr(0, 4), "d5d1");
  }
  ASSERT_TRUE(engine->send("go mate 3"));
  EXPECT_TRUE(shows(*engine, "info string no mate in 3\n"));
  EXPECT_TRUE(shows(*engine, "bestmove "));
  // Rd1 is the only first move that mates in four.
  ASSERT_TRUE(engine->send("go mate 4 searchmoves d5d3 e6f4"));
  EXPECT_TRUE(shows(*engine, "info string no mate in 4\n"));
  const std::string best = rest_after("bestmove ").substr(0, 4);
  EXPECT_TRUE(best == "d5d3" || best == "e6f4") << best;

  // Every quiet rook move along the b-file stalemates: no mate in one, but
  // Kc7 Ka7 Ra1 mates in two.
  ASSERT_TRUE(engine->send("position fen k7/8/1K6/8/8/8/8/1R6 w - - 0 1"));
  ASSERT_TRUE(engine->send("go mate 1"));
  EXPECT_TRUE(shows(*engine, "info string no mate in 1\n"));
  EXPECT_NE(rest_after("bestmove "), "0000");
  ASSERT_TRUE(engine->send("go mate 2"));
  EXPECT_EQ(rest_after("score mate 2 ").substr(0, 4), "node");
  EXPECT_TRUE(shows(*engine, "bestmove "));
}

TEST_F(Uci, PonderWithPonderhitAndWithStop) {
  ASSERT_TRUE(engine->send("position startpos moves e2e4 e7e5"));
  ASSERT_TRUE(engine->send("go ponder wtime 2000 btime 2000"));
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(engine->output().find("bestmove"), std::string::npos);
  ASSERT_TRUE(engine->send("ponderhit"));
  // Now under a clock of 20 seconds: the answer comes within the test's
  // limit without a stop.
  EXPECT_TRUE(shows(*engine, "bestmove "));
  ASSERT_TRUE(engine->send("position startpos moves e2e4 e7e5 g1f3"));
  ASSERT_TRUE(engine->send("go ponder wtime 2000 btime 2000"));
  std::this_thread::sleep_for(200ms);
  ASSERT_TRUE(engine->send("stop"));
  EXPECT_TRUE(shows(*engine, "bestmove "));
}

// Each list goes on with moves that are legal only if the special move
// before them was made right (positions checked with the referee).
TEST_F(Uci, CastlingEnPassantAndPromotion) {
  struct Case {
    const char* position;
    const char* best;  // the one mate in one there is, or nullptr
  };
  const Case cases[] = {
      // O-O-O puts the rook on d1, from where it mates on d8 after h6.
      {"position fen k7/pp5p/8/8/8/8/8/R3K3 w Q - 0 1 moves e1c1 h7h6", "d1d8"},
      // exd3 e.p. removes the pawn that went to d4 and can go on to d2.
      {"position fen 7k/8/8/8/4p3/8/3P4/K7 w - - 0 1 moves d2d4 e4d3 a1b1 d3d2", nullptr},
      // The new queen moves along the diagonal and then along the file.
      {"position fen 7k/P7/8/8/8/8/8/K7 w - - 0 1 moves a7a8q h8g7 a8h1 g7g6 h1h5", nullptr},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(engine->send(c.position));
    ASSERT_TRUE(engine->send("go depth 3"));
    const std::string best = rest_after("bestmove ");
    if (c.best) {
      EXPECT_EQ(best.substr(0, 4), c.best) << c.position << "\n" << engine->output();
    }
  }
  ASSERT_TRUE(engine->send("isready"));
  EXPECT_TRUE(shows(*engine, "readyok\n"));
  EXPECT_EQ(engine->output().find("info string"), std::string::npos) << engine->output();
}

// A whole game in one "position" line is longer than a command line of the
// console: 121 moves here, over 600 characters, all of them played.
TEST_F(Uci, LongPositionLinesArePlayedWhole) {
  std::string line = "position startpos moves";
  for (int i = 0; i < 30; i++) line += " g1f3 g8f6 f3g1 f6g8";
  line += " e2e4";
  ASSERT_GT(line.size(), 600u);
  ASSERT_TRUE(engine->send(line));
  ASSERT_TRUE(engine->send("go depth 3"));
  // Black is to move after the last move: its pieces stand on ranks 7 and 8.
  const std::string best = rest_after("bestmove ");
  ASSERT_GE(best.size(), 4u);
  EXPECT_TRUE(best[1] == '7' || best[1] == '8') << best;
  EXPECT_EQ(engine->output().find("info string"), std::string::npos) << engine->output();
}

TEST_F(Uci, OptionsAndBadInput) {
  ASSERT_TRUE(engine->send("setoption name Hash value 16"));
  ASSERT_TRUE(engine->send("setoption name NoSuchThing value 1"));
  EXPECT_TRUE(shows(*engine, "info string unknown option nosuchthing\n"));
  ASSERT_TRUE(engine->send("frobnicate"));
  EXPECT_TRUE(shows(*engine, "info string unknown command frobnicate\n"));
  ASSERT_TRUE(engine->send("position fen 9/8 w - - 0 1"));
  EXPECT_TRUE(shows(*engine, "info string malformed or unplayable FEN"));
  ASSERT_TRUE(engine->send("position fen 8/8/8/8/8/8/8/8 w - - 0 1"));
  EXPECT_TRUE(shows(*engine, "info string malformed or unplayable FEN"));
  // An illegal move leaves the position after the last legal one: White
  // to move after 1.e4 e5, whose pieces stand on ranks 1 and 2 and on e4.
  ASSERT_TRUE(engine->send("position startpos moves e2e4 e7e5 e1e3 g1f3"));
  EXPECT_TRUE(shows(*engine, "info string illegal move e1e3"));
  ASSERT_TRUE(engine->send("go depth 3"));
  const std::string best = rest_after("bestmove ");
  ASSERT_GE(best.size(), 4u);
  EXPECT_TRUE(best[1] == '1' || best[1] == '2' || best.rfind("e4", 0) == 0) << best;
  ASSERT_TRUE(engine->send("isready"));
  EXPECT_TRUE(shows(*engine, "readyok\n"));
}

// The Hash option offers at most half of the machine's memory (from the
// system's page count); a larger value is refused and the table stays.
TEST_F(Uci, HashBeyondTheMachineIsRefused) {
  const long long half_mb = (long long)sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGE_SIZE) / 2 >> 20;
  EXPECT_NE(engine->output().find("option name Hash type spin default 12 min 1 max " +
                                  std::to_string(half_mb) + "\n"),
            std::string::npos)
      << engine->output();
  ASSERT_TRUE(engine->send("setoption name Hash value 99999999999"));
  EXPECT_TRUE(shows(*engine,
                    "info string Hash 99999999999 is more than this machine can give (at "
                    "most " +
                        std::to_string(half_mb) + "): the size stays\n"));
  ASSERT_TRUE(engine->send("isready"));
  EXPECT_TRUE(shows(*engine, "readyok\n"));
}

// A pawn on the first or last rank is refused with its reason; "go" then
// searches nothing, and the position before stays: Black to move after 1.e4.
TEST_F(Uci, PawnsOnTheFirstOrLastRankAreRefused) {
  ASSERT_TRUE(engine->send("position startpos moves e2e4"));
  ASSERT_TRUE(engine->send("position fen P3k3/8/8/8/8/8/8/4K2p w - - 0 1"));
  EXPECT_TRUE(shows(*engine,
                    "info string malformed or unplayable FEN (no pawn can stand on the first or "
                    "last rank): P3k3/8/8/8/8/8/8/4K2p w - - 0 1"));
  ASSERT_TRUE(engine->send("go depth 2"));
  EXPECT_EQ(rest_after("bestmove "), "0000");
  ASSERT_TRUE(engine->send("position startpos moves e2e4"));
  ASSERT_TRUE(engine->send("go depth 2"));
  const std::string best = rest_after("bestmove ");
  ASSERT_GE(best.size(), 4u);
  EXPECT_TRUE(best[1] == '7' || best[1] == '8') << best;
}

// After a refused "position" no "go" answers with a move: the position the
// client meant is not the one the engine has. A position taken later is
// searched again.
TEST_F(Uci, NoMoveAfterARefusedPosition) {
  const char* const refused[] = {
      // The side not to move is in check.
      "position fen 8/8/8/8/8/3k4/8/3K1Q2 w - - 0 1",
      "position fen garbage",
      "position fen 9/8 w - - 0 1",
      "position fen",
      "position e2e4",
  };
  for (const char* line : refused) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(engine->send("position startpos"));
    ASSERT_TRUE(engine->send(line));
    for (const char* go : {"go depth 4", "go wtime 1000 btime 1000", "go infinite"}) {
      const size_t from = engine->output().size();
      ASSERT_TRUE(engine->send(go));
      // An infinite search is answered after "stop" only, searched or not.
      if (std::string(go) == "go infinite") {
        ASSERT_TRUE(engine->send("stop"));
      }
      EXPECT_EQ(rest_after("bestmove "), "0000") << go;
      const std::string answer = engine->output().substr(from);
      EXPECT_NE(answer.find("info string no position to search: "), std::string::npos) << answer;
      EXPECT_EQ(answer.find("info depth"), std::string::npos) << answer;
    }
  }
  ASSERT_TRUE(engine->send("position fen 8/8/8/8/8/3k4/8/3K1Q2 b - - 0 1"));
  ASSERT_TRUE(engine->send("go depth 4"));
  const std::string best = rest_after("bestmove ");
  EXPECT_EQ(best.rfind("d3", 0), 0u) << best;
}

// The side to move of the startpos lines, for the moves it may answer with.
bool from_own_side(const std::string& best, bool white) {
  if (best.size() < 4 || best == "0000") return false;
  return white ? best[1] == '1' || best[1] == '2' : best[1] == '7' || best[1] == '8';
}

// A limit under ten milliseconds, a limit of zero and a clock that is
// missing or run out all move at once (the engine searched for half a
// minute and more before), with a legal move.
TEST_F(Uci, SmallZeroAndMissingLimitsMoveAtOnce) {
  struct Case {
    const char* position;
    const char* go;
    bool white;
  } cases[] = {
      {"position startpos", "go movetime 5", true},
      {"position startpos", "go movetime 1", true},
      {"position startpos", "go movetime 0", true},
      {"position startpos", "go depth 0", true},
      {"position startpos", "go nodes 0", true},
      {"position startpos", "go wtime -100 btime 1000", true},
      {"position startpos", "go wtime 0 btime 1000 winc 0 binc 0", true},
      // The clock of the side not to move only.
      {"position startpos", "go btime 1000", true},
      {"position startpos moves e2e4", "go wtime 1000 btime -1", false},
      {"position startpos moves e2e4", "go wtime 1000 winc 100", false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(engine->send(c.position));
    ASSERT_TRUE(engine->send(c.go));
    const std::string best = rest_after("bestmove ");
    EXPECT_TRUE(from_own_side(best, c.white)) << c.go << ": " << best;
  }
}

// A "go" with a depth or node limit alone is bound by that limit, not by the
// clock of the "go" before it (which ended the search after ten
// milliseconds).
TEST_F(Uci, DepthAndNodeLimitsForgetAnEarlierClock) {
  auto fast_move = [&] {
    ASSERT_TRUE(engine->send("position startpos"));
    ASSERT_TRUE(engine->send("go wtime 100 btime 100"));
    ASSERT_TRUE(shows(*engine, "bestmove "));
    ASSERT_TRUE(engine->send("position startpos moves e2e4 e7e5"));
  };
  fast_move();
  ASSERT_TRUE(engine->send("go depth 12"));
  EXPECT_TRUE(shows(*engine, "info depth 12 "));
  EXPECT_TRUE(shows(*engine, "bestmove "));

  fast_move();
  const size_t from = engine->output().size();
  ASSERT_TRUE(engine->send("go nodes 1000000"));
  ASSERT_TRUE(shows(*engine, "bestmove "));
  // The iterations' node counts: one of them passes a tenth of the limit.
  unsigned long long most = 0;
  const std::string answer = engine->output().substr(from);
  for (size_t at = answer.find(" nodes "); at != std::string::npos;
       at = answer.find(" nodes ", at + 1))
    most = std::max(most, std::strtoull(answer.c_str() + at + 7, nullptr, 10));
  EXPECT_GT(most, 100000u) << answer;
}

// "go" alone searches until "stop", as "go infinite" does, whatever clock
// an earlier "go" had and when it finds a mate; so does a mate search far
// beyond what can be proven.
TEST_F(Uci, GoAloneSearchesUntilStop) {
  ASSERT_TRUE(engine->send("position startpos"));
  ASSERT_TRUE(engine->send("go wtime 100 btime 100"));
  ASSERT_TRUE(shows(*engine, "bestmove "));
  struct Case {
    const char* position;
    const char* go;
    const char* shown;  // what the search shows before "stop"
    const char* best;   // the answer, or nullptr for any
  } cases[] = {
      {"position startpos moves e2e4", "go", "info depth ", nullptr},
      {"position fen k7/8/1K6/8/8/8/8/7R w - - 0 1", "go", "score mate 1 ", "h1h8"},
      {"position startpos moves e2e4", "go mate 20", "info depth ", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.position) + ", " + c.go);
    ASSERT_TRUE(engine->send(c.position));
    const size_t from = engine->output().size();
    ASSERT_TRUE(engine->send(c.go));
    EXPECT_TRUE(shows(*engine, c.shown));
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(engine->send("isready"));
    ASSERT_TRUE(shows(*engine, "readyok\n"));
    EXPECT_EQ(engine->output().find("bestmove", from), std::string::npos) << engine->output();
    ASSERT_TRUE(engine->send("stop"));
    const std::string best = rest_after("bestmove ");
    // Black's move after e2e4.
    EXPECT_TRUE(best.size() >= 4 && (best[1] == '7' || best[1] == '8' || c.best)) << best;
    if (c.best) {
      EXPECT_EQ(best.substr(0, 4), c.best);
    }
  }
}

TEST(UciCommand, TypedAsACommandAfterThePrompt) {
  WorkSetup setup;
  setup.make_dirs = {"log"};
  LiveEngine engine(setup);
  ASSERT_TRUE(engine.started()) << engine.start_error();
  ASSERT_TRUE(shows(engine, "White(1): "));
  ASSERT_TRUE(engine.send("uci"));
  // The answer starts a line of its own.
  EXPECT_TRUE(shows(engine, "\nid name Vorlan 1.0\n"));
  EXPECT_TRUE(shows(engine, "uciok\n"));
  ASSERT_TRUE(engine.send("isready"));
  EXPECT_TRUE(shows(engine, "readyok\n"));
  engine.close_input();
  EXPECT_TRUE(engine.wait_exit().exited_with(0));
}

}  // namespace
