// Four-man tablebases against Stockfish as referee, on positions drawn at
// random and read through the engine's probe: the side to move of a won
// position mates in exactly the stored number of moves (Stockfish's
// "go mate n" finds that mate and no shorter one), the side to move of a
// lost one is mated in exactly the stored number, and a drawn one is
// neither. Skipped where Stockfish is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/position.h"
#include "search/search_state.h"
#include "support/clean_state.h"
#include "support/position_setup.h"
#include "support/test_random.h"
#include "tbgen_test_support.h"

namespace {

constexpr char kStockfish[] = "/usr/games/stockfish";

// A UCI engine on two pipes.
class Referee {
 public:
  bool start() {
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) return false;
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1], null}) close(fd);
      execl(kStockfish, kStockfish, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    in_ = to_child[1];
    out_ = from_child[0];
    send("uci\nsetoption name Threads value 1\nsetoption name Hash value 16\nisready\n");
    std::string line;
    while (read_line(&line))
      if (line == "readyok") return true;
    return false;
  }
  ~Referee() {
    if (pid_ <= 0) return;
    send("quit\n");
    close(in_);
    close(out_);
    waitpid(pid_, nullptr, 0);
  }

  void send(const std::string& text) {
    if (write(in_, text.data(), text.size()) != ssize_t(text.size())) ADD_FAILURE() << "write";
  }

  // The last score of the search that command starts: "mate N" or "cp N";
  // empty when no bestmove came.
  std::string score(const std::string& fen, const std::string& go) {
    send("ucinewgame\nposition fen " + fen + "\n" + go + "\n");
    std::string line, last;
    while (read_line(&line)) {
      if (line.rfind("bestmove", 0) == 0) return last;
      const size_t at = line.find(" score ");
      if (at != std::string::npos && line.find(" lowerbound") == std::string::npos &&
          line.find(" upperbound") == std::string::npos) {
        const size_t kind = at + 7;
        const size_t value_end = line.find(' ', line.find(' ', kind) + 1);
        last = line.substr(kind, value_end - kind);
      }
    }
    return "";
  }

 private:
  // A generous wait for each line; false when the referee is silent or gone.
  bool read_line(std::string* line) {
    line->clear();
    for (;;) {
      const size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        *line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return true;
      }
      pollfd waiting = {out_, POLLIN, 0};
      if (poll(&waiting, 1, 120000) <= 0) return false;
      char chunk[4096];
      const ssize_t got = read(out_, chunk, sizeof chunk);
      if (got <= 0) return false;
      buffer_.append(chunk, size_t(got));
    }
  }

  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  std::string buffer_;
};

// A position of four men drawn at random: legal, the side to move free to
// be in check.
struct Sample {
  std::string fen;
  int value;  // the engine's probe
};

std::string square_text(int s) { return {char('a' + s % 8), char('1' + s / 8)}; }

std::string fen_of(const int board[64], int wtm) {
  std::string fen;
  for (int rank = 7; rank >= 0; rank--) {
    int empty = 0;
    for (int file = 0; file < 8; file++) {
      const int p = board[rank * 8 + file];
      if (!p) {
        empty++;
        continue;
      }
      if (empty) fen += char('0' + empty);
      empty = 0;
      const char letter = " PNK BRQ"[p < 0 ? -p : p];
      fen += p < 0 ? char(letter + 'a' - 'A') : letter;
    }
    if (empty) fen += char('0' + empty);
    if (rank) fen += '/';
  }
  return fen + (wtm ? " w - - 0 1" : " b - - 0 1");
}

class StockfishReferee : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    if (access(kStockfish, X_OK) != 0) GTEST_SKIP() << kStockfish << " is not installed";
    signal(SIGPIPE, SIG_IGN);
  }
};

TEST_F(StockfishReferee, SampledFourManPositionsAgree) {
  struct Case {
    const char* name;
    int white_man, black_man;  // besides the kings
  };
  const Case cases[] = {{"KQKR", QUEEN, ROOK}, {"KRKN", ROOK, KNIGHT}};
  Referee referee;
  ASSERT_TRUE(referee.start());
  TestRandom random(0x4b514b52);
  for (const Case& c : cases) {
    tb_path = tbgen_test::generated(c.name);
    close_tablebases();
    // Short wins, short losses and draws, a few of each.
    std::vector<Sample> wins, losses, draws;
    for (int tries = 0;
         tries < 200000 && (wins.size() < 5 || losses.size() < 4 || draws.size() < 4); tries++) {
      int board[64] = {};
      const int men[4] = {KING, c.white_man, -KING, -c.black_man};
      bool clash = false;
      for (int man : men) {
        const int s = int(random.next() % 64);
        clash = clash || board[s];
        board[s] = man;
      }
      if (clash) continue;
      const int wtm = int(random.next() % 2);
      const std::string fen = fen_of(board, wtm);
      testing::internal::CaptureStdout();  // why a position is not legal
      const int side = test_position::setup_fen_at_ply_1(fen);
      testing::internal::GetCapturedStdout();
      if (side != wtm) continue;
      int value;
      ASSERT_EQ(probe_tablebase(position, wtm, &value), 1) << fen;
      if (value > MATE_BOUND && MATE - value <= 2 * 7 && wins.size() < 5)
        wins.push_back({fen, value});
      else if (value < -MATE_BOUND && MATE + value > 1 && MATE + value <= 2 * 6 + 1 &&
               losses.size() < 4)
        losses.push_back({fen, value});
      else if (value == 0 && draws.size() < 4)
        draws.push_back({fen, value});
    }
    ASSERT_EQ(wins.size(), 5u) << c.name;
    ASSERT_EQ(losses.size(), 4u) << c.name;
    // KQKR has few draws; those it has are found often enough.
    ASSERT_EQ(draws.size(), 4u) << c.name;
    for (const Sample& s : wins) {
      const int moves = (MATE - s.value) / 2;
      EXPECT_EQ(referee.score(s.fen, "go mate " + std::to_string(moves)),
                "mate " + std::to_string(moves))
          << s.fen;
    }
    // A lost position: after every reply the referee finds a mate in at
    // most the stored number of moves, and after the longest defence in no
    // fewer (its search at a fixed depth may miss the quickest mate of a
    // long line, so each reply is asked for its mate).
    for (const Sample& s : losses) {
      const int moves = (MATE + s.value - 1) / 2;
      const int wtm = test_position::setup_fen_at_ply_1(s.fen);
      int longest = -1;
      for (Move m : test_position::legal_moves(1, wtm)) {
        const std::string uci = square_text(from_square(m)) + square_text(to_square(m));
        const std::string verdict =
            referee.score(s.fen + " moves " + uci, "go mate " + std::to_string(moves));
        ASSERT_EQ(verdict.rfind("mate ", 0), 0u) << s.fen << " " << uci << ": " << verdict;
        longest = std::max(longest, std::stoi(verdict.substr(5)));
      }
      EXPECT_EQ(longest, moves) << s.fen;
    }
    for (const Sample& s : draws) {
      const std::string verdict = referee.score(s.fen, "go depth 20");
      ASSERT_EQ(verdict.rfind("cp ", 0), 0u) << s.fen << ": " << verdict;
      EXPECT_LT(std::abs(std::stoi(verdict.substr(3))), 150) << s.fen << ": " << verdict;
    }
  }
}

}  // namespace
