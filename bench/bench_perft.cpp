// Speed of the move machinery: perft on the standard positions (every legal
// move made and unmade, counted at every level), and the throughput of move
// generation alone and of generation with make/unmake.
//
// usage: bench_perft [--quick]            all standard positions
//        bench_perft --fen FEN --depth N  one position; prints one line
//   --quick: every depth one ply less (a run of about a second)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/position.h"
#include "core/tables.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "support/position_setup.h"
#include "tools/perft.h"

using test_position::setup_fen;
using test_position::setup_fen_at_ply_1;

namespace {

// leaves[k] belongs to depth k + 1. The list needs at least depth entries, and depth must be 2 or
// more, because --quick takes one ply off and main then reads leaves[d - 1].
struct BenchPosition {
  const char* name;
  const char* fen;
  int depth;
  std::vector<uint64_t> leaves;  // public leaf counts, depth 1 upward
};

const BenchPosition kPositions[] = {
    {"initial",
     "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     6,
     {20, 400, 8902, 197281, 4865609, 119060324}},
    {"kiwipete",
     "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
     5,
     {48, 2039, 97862, 4085603, 193690690}},
    {"endgame",
     "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
     7,
     {14, 191, 2812, 43238, 674624, 11030083, 178633661}},
    {"promotions",
     "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
     5,
     {6, 264, 9467, 422333, 15833292}},
    {"talkchess",
     "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
     5,
     {44, 1486, 62379, 2103487, 89941194}},
    {"middlegame",
     "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
     5,
     {46, 2079, 89890, 3894594, 164075551}},
};

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct PerftRun {
  uint64_t moves;  // legal moves made, every level
  double seconds;
};

// perft_total is given no board: the caller sets up the position first, which also keeps FEN
// parsing out of the time, and passes on the side to move that the setup returned.
PerftRun timed_perft(int depth, int wtm) {
  auto start = std::chrono::steady_clock::now();
  uint64_t moves = perft_total(depth, wtm);
  return {moves, seconds_since(start)};
}

// Generation alone, then generation with every move made and unmade, on
// one position for about the given time.
void throughput(const BenchPosition& p, double budget) {
  // The generators and make_move are called below with ply 1, so the position has to stand at that
  // ply.
  int wtm = setup_fen_at_ply_1(p.fen);
  Move list[MAX_MOVES_PER_POSITION];
  uint64_t generated = 0, made = 0;
  long passes = 0;
  auto start = std::chrono::steady_clock::now();
  double gen_seconds;
  do {
    // The clock is read once in 10000 passes, so that its own cost hardly shows in the figure.
    for (int i = 0; i < 10000; i++) {
      // generate_captures returns the end of what it wrote and generate_noncaptures goes on from
      // there, so the final end minus list is the number of moves of both kinds.
      generated +=
          generate_noncaptures(position, 1, wtm, generate_captures(position, 1, wtm, list)) - list;
    }
    passes += 10000;
  } while ((gen_seconds = seconds_since(start)) < budget);
  // The second measurement generates the list again in every pass, so its rate covers generation,
  // make and unmake together, not the last two alone.
  start = std::chrono::steady_clock::now();
  double make_seconds;
  do {
    for (int i = 0; i < 10000; i++) {
      Move* end = generate_noncaptures(position, 1, wtm, generate_captures(position, 1, wtm, list));
      for (Move* m = list; m < end; m++) {
        // Each move is taken back at once with the same ply, move and side, so the next one starts
        // from the same position. No legality test comes between.
        make_move(position, 1, *m, wtm);
        unmake_move(position, 1, *m, wtm);
      }
      made += end - list;
    }
  } while ((make_seconds = seconds_since(start)) < budget);
  std::printf("  %-11s %3d moves: generate %7.1f M moves/s, generate+make+unmake %6.1f M moves/s\n",
              p.name, int(generated / passes), generated / gen_seconds * 1e-6,
              made / make_seconds * 1e-6);
}

// The position is set up again for the leaf count, so that it starts from the same state as the
// timed run; only the first walk is timed. The two counts differ by the upper levels: the initial
// position at depth 2 gives leaves=400 and moves=420.
int run_one(const char* fen, int depth) {
  int wtm = setup_fen(fen);
  PerftRun run = timed_perft(depth, wtm);
  int wtm_again = setup_fen(fen);
  uint64_t leaves = perft_leaves(depth, wtm_again);
  std::printf("leaves=%llu moves=%llu seconds=%.3f\n", (unsigned long long)leaves,
              (unsigned long long)run.moves, run.seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  initialize_tables();
  std::string command;
  for (int i = 0; i < argc; i++) command += std::string(i ? " " : "") + argv[i];

  bool quick = false;
  const char* fen = nullptr;
  int depth = 0;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--quick") == 0) {
      quick = true;
    } else if (std::strcmp(argv[i], "--fen") == 0 && i + 1 < argc) {
      fen = argv[++i];
    } else if (std::strcmp(argv[i], "--depth") == 0 && i + 1 < argc) {
      depth = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: bench_perft [--quick] | --fen FEN --depth N\n");
      return 2;
    }
  }
  // atoi gives 0 for a word that is no number, so a missing or unreadable depth becomes 1.
  if (fen) return run_one(fen, depth > 0 ? depth : 1);

  std::printf("command: %s\n", command.c_str());
  std::printf("perft: every legal move made, tested and unmade, counted at every level\n");
  std::printf("  %-11s %5s %12s %12s %8s %9s %9s\n", "position", "depth", "leaves", "moves",
              "seconds", "M leaf/s", "M move/s");
  uint64_t all_moves = 0, all_leaves = 0;
  double all_seconds = 0;
  bool all_right = true;
  for (const BenchPosition& p : kPositions) {
    int d = quick ? p.depth - 1 : p.depth;
    // The initial position with --quick has d = 5 and expects 20 + 400 + 8902 + 197281 + 4865609 =
    // 5072212 moves.
    uint64_t expected_moves = 0;
    for (int k = 0; k < d; k++) expected_moves += p.leaves[k];
    int wtm = setup_fen(p.fen);
    PerftRun run = timed_perft(d, wtm);
    // The every-level total is the sum of the leaf counts of depths 1..d.
    bool right = run.moves == expected_moves;
    // One wrong count decides the exit status, but the remaining positions still run.
    all_right = all_right && right;
    // Taken from the table, not counted by this run.
    uint64_t leaves = p.leaves[d - 1];
    std::printf("  %-11s %5d %12llu %12llu %8.3f %9.1f %9.1f%s\n", p.name, d,
                (unsigned long long)leaves, (unsigned long long)run.moves, run.seconds,
                leaves / run.seconds * 1e-6, run.moves / run.seconds * 1e-6,
                right ? "" : "  WRONG COUNT");
    all_moves += run.moves;
    all_leaves += leaves;
    all_seconds += run.seconds;
  }
  // Rates of the sums, not means of the rates, so the long runs weigh most.
  std::printf("  %-11s %5s %12llu %12llu %8.3f %9.1f %9.1f\n", "all", "",
              (unsigned long long)all_leaves, (unsigned long long)all_moves, all_seconds,
              all_leaves / all_seconds * 1e-6, all_moves / all_seconds * 1e-6);

  std::printf("throughput on single positions (ply 1, pseudo-legal moves):\n");
  for (const BenchPosition& p : kPositions) throughput(p, quick ? 0.1 : 0.5);
  return all_right ? 0 : 1;
}
