// vorlan-tune play: games of Vorlan against itself, several at once on
// threads, each thread with a search of its own (position, evaluation
// record, pawn table, transposition table and search context). Each game
// opens with a few random legal moves, then every move is a search with a
// node limit. The games go to DIR/games.pgn and their quiet positions, with
// the result from White's point of view, to DIR/positions.txt as
// "FEN;RESULT" lines. bench/make_tuning_data.sh makes a million positions.
#include "selfplay.h"

#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/fen.h"
#include "core/position.h"
#include "core/tables.h"
#include "eval/eval_state.h"
#include "options.h"
#include "platform/console.h"
#include "platform/file_handle.h"
#include "search/search_state.h"
#include "searcher.h"

namespace {

const char kUsage[] =
    "usage: vorlan-tune play [options]\n"
    "  -games N         games to play (default 100)\n"
    "  -threads N       games at once (default: the cores but one)\n"
    "  -nodes N         nodes a move, varied by 25% either way (default 6000)\n"
    "  -random-plies N  random opening plies, varied by 2 either way (default 8)\n"
    "  -seed S          seed of the openings and node limits (default 1)\n"
    "  -o DIR           writes DIR/games.pgn and DIR/positions.txt (default .)\n"
    "Game i depends only on the seed, i and the build: every game starts from\n"
    "fresh tables, so a run with the same options gives the same files whatever\n"
    "the thread count. bench/make_tuning_data.sh makes a million positions.\n";

struct Options {
  int games = 100;
  int threads = 1;
  GameRules rules;
  std::string out_dir = ".";
};

// Positions are kept from this many plies after the opening, and not when
// the search sees a score this large (a mate, or a game long decided).
constexpr int QUIET_AFTER_OPENING = 8;
constexpr int DECIDED_SCORE = 20000;

// A game and the FENs of its quiet positions.
struct PlayedGame {
  GameRecord game;
  std::vector<std::string> fens;
};

bool play_and_keep(Engine& e, const Options& o, const Position& start,
                   const Evaluation& evaluation_template, int index, PlayedGame& played) {
  played.fens.clear();
  return play_game(e, o.rules, start, evaluation_template, index, played.game,
                   [&](const SearchedMove& s) {
                     if (s.ply < s.opening_plies + QUIET_AFTER_OPENING) return;
                     if (s.value <= -DECIDED_SCORE || s.value >= DECIDED_SCORE) return;
                     if (quiet_position(s.p, s.wtm))
                       played.fens.push_back(standard_fen(s.p, s.wtm, s.full_move));
                   });
}

// The files and the counts, shared by the threads. Games are written in
// the order of their numbers, once per game under the lock.
struct Output {
  std::mutex mutex;
  FileHandle pgn, positions;
  std::map<int, PlayedGame> pending;
  int next_to_write = 0;
  int games = 0, total_games = 0;
  long long positions_written = 0;
  int wins = 0, draws = 0, losses = 0;
  std::chrono::steady_clock::time_point start, last_report;
};

// Reads the shared counts without locking: finish_game calls it with the mutex held, and
// selfplay_main after the workers have joined.
void report_progress(Output& out) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - out.start).count();
  std::fprintf(stderr, "games %d/%d  positions %lld  W %d D %d L %d  %.2f games/s  %.0f pos/s\n",
               out.games, out.total_games, out.positions_written, out.wins, out.draws, out.losses,
               seconds > 0 ? out.games / seconds : 0.0,
               seconds > 0 ? double(out.positions_written) / seconds : 0.0);
}

void finish_game(Output& out, PlayedGame&& finished) {
  std::lock_guard<std::mutex> lock(out.mutex);
  const int index = finished.game.index;
  out.pending.emplace(index, std::move(finished));
  while (!out.pending.empty() && out.pending.begin()->first == out.next_to_write) {
    const PlayedGame& played = out.pending.begin()->second;
    const GameRecord& g = played.game;
    write_pgn(out.pgn.get(), g);
    const char* result = g.white_score == 2 ? "1.0" : g.white_score == 0 ? "0.0" : "0.5";
    for (const std::string& fen : played.fens)
      std::fprintf(out.positions.get(), "%s;%s\n", fen.c_str(), result);
    out.positions_written += static_cast<long long>(played.fens.size());
    out.games++;
    (g.white_score == 2 ? out.wins : g.white_score == 0 ? out.losses : out.draws)++;
    out.pending.erase(out.pending.begin());
    out.next_to_write++;
  }
  const auto now = std::chrono::steady_clock::now();
  if (now - out.last_report >= std::chrono::seconds(10)) {
    out.last_report = now;
    report_progress(out);
  }
}

bool parse_options(int argc, char** argv, Options& o) {
  o.threads = worker_threads();
  return read_options(
      argc, argv,
      {text_option("-o", o.out_dir), integer_option("-games", 1, 100000000, o.games),
       integer_option("-threads", 1, 1024, o.threads),
       integer_option("-nodes", 1, 1000000000, o.rules.nodes),
       integer_option("-random-plies", 0, 100, o.rules.random_plies),
       integer_option("-seed", 0, INT64_MAX, o.rules.seed)});
}

}  // namespace

int selfplay_main(int argc, char** argv) {
  Options o;
  if (!parse_options(argc, argv, o)) return refuse_options(kUsage);
  initialize_tables();
  verbosity = 0;

  std::error_code error;
  std::filesystem::create_directories(o.out_dir, error);
  Output out;
  out.pgn = open_file((o.out_dir + "/games.pgn").c_str(), "w");
  out.positions = open_file((o.out_dir + "/positions.txt").c_str(), "w");
  if (!out.pgn || !out.positions) {
    std::fprintf(stderr, "vorlan-tune play: cannot write in %s\n", o.out_dir.c_str());
    return 1;
  }

  const Position start = self_play_start();
  const Evaluation evaluation_template = evaluation;

  const int threads = o.threads < o.games ? o.threads : o.games;
  const std::vector<std::unique_ptr<Engine>> engines = make_self_play_engines(threads);
  if (engines.empty()) {
    std::fprintf(stderr, "vorlan-tune play: out of memory\n");
    return 1;
  }

  std::fprintf(stderr,
               "vorlan-tune play: %d games, %d threads, %" PRIu64
               " nodes a move, %d random plies, seed %" PRIu64 ", into %s\n",
               o.games, threads, o.rules.nodes, o.rules.random_plies, o.rules.seed,
               o.out_dir.c_str());
  out.total_games = o.games;
  out.start = out.last_report = std::chrono::steady_clock::now();
  std::atomic<int> next_game{0};
  std::atomic<bool> failed{false};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; t++) {
    workers.emplace_back([&, t] {
      Engine& e = *engines[size_t(t)];
      for (;;) {
        const int index = next_game.fetch_add(1);
        if (index >= o.games || failed.load()) return;
        PlayedGame g;
        if (!play_and_keep(e, o, start, evaluation_template, index, g)) {
          failed.store(true);
          return;
        }
        finish_game(out, std::move(g));
      }
    });
  }
  for (std::thread& w : workers) w.join();
  report_progress(out);
  if (failed.load()) return 1;
  if (std::fflush(out.pgn.get()) != 0 || std::fflush(out.positions.get()) != 0 ||
      std::ferror(out.pgn.get()) || std::ferror(out.positions.get())) {
    std::fprintf(stderr, "vorlan-tune play: writing %s failed\n", o.out_dir.c_str());
    return 1;
  }
  return 0;
}
