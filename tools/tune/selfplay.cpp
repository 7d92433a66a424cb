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
#include "moves/attacks.h"
#include "moves/draw.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "moves/notation.h"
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
  uint64_t nodes = 6000;
  int random_plies = 8;
  uint64_t seed = 1;
  std::string out_dir = ".";
};

// The game rules and adjudication.
constexpr int MAX_GAME_PLIES = 400;
constexpr int OPENING_LIMIT = 1500;  // an opening beyond 1.5 pawns is played again
constexpr int WIN_SCORE = 5000;      // both sides see more than 5 pawns ...
constexpr int WIN_PLIES = 6;         // ... for this many plies in a row
constexpr int DRAW_SCORE = 100;      // within 0.1 pawn ...
constexpr int DRAW_PLIES = 12;       // ... for this many plies in a row ...
constexpr int DRAW_FROM_PLY = 80;    // ... from this ply on
// Positions are kept from this many plies after the opening, and not when
// the search sees a score this large (a mate, or a game long decided).
constexpr int QUIET_AFTER_OPENING = 8;
constexpr int DECIDED_SCORE = 20000;

constexpr long long TABLE_BYTES = 4LL << 20;
constexpr long long PAWN_TABLE_BYTES = 256LL << 10;

// splitmix64: small, and the same on every platform.
struct Random {
  uint64_t state;
  uint64_t next() {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  uint64_t below(uint64_t n) { return n ? next() % n : 0; }
};

// A finished game: PGN movetext and the positions to keep.
struct GameRecord {
  int index = 0;
  int white_score = 1;  // 2 White won, 1 drawn, 0 Black won
  int plies = 0;
  std::string moves;
  std::string ending;
  bool adjudicated = false;
  std::vector<std::string> fens;
};

int legal_moves(Position& p, int wtm, Move* out) {
  p.position_status[1] = p.position_status[0];
  Move list[MAX_MOVES_PER_POSITION];
  Move* end = king_in_check(p, wtm)
                  ? generate_evasions(p, 1, wtm, list)
                  : generate_noncaptures(p, 1, wtm, generate_captures(p, 1, wtm, list));
  int n = 0;
  for (Move* m = list; m < end; m++) {
    make_move(p, 1, *m, wtm);
    if (!king_in_check(p, wtm)) out[n++] = *m;
    unmake_move(p, 1, *m, wtm);
  }
  return n;
}

bool contains(const Move* moves, int n, Move m) {
  for (int i = 0; i < n; i++)
    if (move_identity(moves[i]) == move_identity(m)) return true;
  return false;
}

void append_move(GameRecord& g, Position& p, Move m, int wtm) {
  p.position_status[1] = p.position_status[0];
  char number[16] = "";
  if (wtm) std::snprintf(number, sizeof number, "%d. ", 1 + g.plies / 2);
  if (!g.moves.empty()) g.moves += ' ';
  g.moves += number;
  g.moves += output_move(p, m, 1, wtm);
  g.plies++;
}

bool play_game(Engine& e, const Options& o, const Position& start,
               const Evaluation& evaluation_template, int index, GameRecord& g) {
  Random rng{o.seed * 0x100000001b3ULL ^ (uint64_t(index) + 1) * 0x9e3779b97f4a7c15ULL};
  new_game(e, evaluation_template);
  Move moves[MAX_MOVES_PER_POSITION];
  Position& p = e.worker.position;
  int wtm = 1;
  int opening_plies = 0;
  int value = 0;
  for (;;) {
    p = start;
    wtm = 1;
    g = GameRecord{};
    g.index = index;
    const int low = o.random_plies > 2 ? o.random_plies - 2 : 0;
    opening_plies = low + int(rng.below(uint64_t(o.random_plies + 2 - low + 1)));
    bool playable = true;
    for (int i = 0; i < opening_plies && playable; i++) {
      const int n = legal_moves(p, wtm, moves);
      if (n == 0) {
        playable = false;
        break;
      }
      const Move m = moves[rng.below(uint64_t(n))];
      append_move(g, p, m, wtm);
      make_move_root(p, m, wtm);
      wtm = 1 - wtm;
    }
    if (!playable || game_end(p, wtm) != GAME_GOES_ON) continue;
    value = search_move(e, wtm, 1 + opening_plies / 2, o.nodes, 0);
    if (value >= -OPENING_LIMIT && value <= OPENING_LIMIT) break;
  }

  int win_run = 0, draw_run = 0;
  for (;;) {
    const GameEnd end = game_end(p, wtm);
    if (end != GAME_GOES_ON) {
      static const char* const names[] = {"",           "checkmate",   "stalemate",
                                          "repetition", "fifty moves", "no mating material"};
      g.ending = names[end];
      g.white_score = end == GAME_CHECKMATE ? (wtm ? 0 : 2) : 1;
      break;
    }
    if (g.plies >= MAX_GAME_PLIES) {
      g.ending = "ply limit";
      g.adjudicated = true;
      g.white_score = 1;
      break;
    }
    const int full_move = 1 + g.plies / 2;
    const bool keep = g.plies >= opening_plies + QUIET_AFTER_OPENING && quiet_position(p, wtm);
    std::string fen = keep ? standard_fen(p, wtm, full_move) : std::string();
    const uint64_t nodes = o.nodes - o.nodes / 4 + rng.below(o.nodes / 2 + 1);
    value = search_move(e, wtm, full_move, nodes, value);
    const Move m = e.worker.context.pv[1].moves[1];
    const int n = legal_moves(p, wtm, moves);
    if (!contains(moves, n, m)) {
      std::fprintf(stderr, "game %d: the search returned an illegal move at %s\n", index + 1,
                   standard_fen(p, wtm, full_move).c_str());
      return false;
    }
    if (keep && value > -DECIDED_SCORE && value < DECIDED_SCORE) g.fens.push_back(std::move(fen));

    const int white_value = wtm ? value : -value;
    if (white_value > WIN_SCORE)
      win_run = win_run > 0 ? win_run + 1 : 1;
    else if (white_value < -WIN_SCORE)
      win_run = win_run < 0 ? win_run - 1 : -1;
    else
      win_run = 0;
    draw_run =
        g.plies >= DRAW_FROM_PLY && value >= -DRAW_SCORE && value <= DRAW_SCORE ? draw_run + 1 : 0;
    append_move(g, p, m, wtm);
    make_move_root(p, m, wtm);
    wtm = 1 - wtm;
    if (win_run >= WIN_PLIES || win_run <= -WIN_PLIES) {
      g.ending = "adjudicated win";
      g.adjudicated = true;
      g.white_score = win_run > 0 ? 2 : 0;
      break;
    }
    if (draw_run >= DRAW_PLIES) {
      g.ending = "adjudicated draw";
      g.adjudicated = true;
      g.white_score = 1;
      break;
    }
  }
  return true;
}

const char* pgn_result(int white_score) {
  return white_score == 2 ? "1-0" : white_score == 0 ? "0-1" : "1/2-1/2";
}

void write_pgn(FILE* f, const GameRecord& g) {
  const char* result = pgn_result(g.white_score);
  std::fprintf(f,
               "[Event \"Vorlan self-play\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n"
               "[Round \"%d\"]\n[White \"Vorlan\"]\n[Black \"Vorlan\"]\n[Result \"%s\"]\n"
               "[PlyCount \"%d\"]\n[Termination \"%s\"]\n\n",
               g.index + 1, result, g.plies, g.adjudicated ? "adjudication" : "normal");
  std::string text = g.moves + " {" + g.ending + "} " + result;
  // Lines of at most 79 characters, broken between tokens.
  size_t line_start = 0;
  while (text.size() - line_start > 79) {
    size_t cut = text.rfind(' ', line_start + 79);
    if (cut == std::string::npos || cut <= line_start) cut = text.find(' ', line_start + 79);
    if (cut == std::string::npos) break;
    text[cut] = '\n';
    line_start = cut + 1;
  }
  std::fprintf(f, "%s\n\n", text.c_str());
}

// The files and the counts, shared by the threads. Games are written in
// the order of their numbers, once per game under the lock.
struct Output {
  std::mutex mutex;
  FileHandle pgn, positions;
  std::map<int, GameRecord> pending;
  int next_to_write = 0;
  int games = 0, total_games = 0;
  long long positions_written = 0;
  int wins = 0, draws = 0, losses = 0;
  std::chrono::steady_clock::time_point start, last_report;
};

void report_progress(Output& out) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - out.start).count();
  std::fprintf(stderr, "games %d/%d  positions %lld  W %d D %d L %d  %.2f games/s  %.0f pos/s\n",
               out.games, out.total_games, out.positions_written, out.wins, out.draws, out.losses,
               seconds > 0 ? out.games / seconds : 0.0,
               seconds > 0 ? double(out.positions_written) / seconds : 0.0);
}

void finish_game(Output& out, GameRecord&& game) {
  std::lock_guard<std::mutex> lock(out.mutex);
  const int index = game.index;
  out.pending.emplace(index, std::move(game));
  while (!out.pending.empty() && out.pending.begin()->first == out.next_to_write) {
    const GameRecord& g = out.pending.begin()->second;
    write_pgn(out.pgn.get(), g);
    const char* result = g.white_score == 2 ? "1.0" : g.white_score == 0 ? "0.0" : "0.5";
    for (const std::string& fen : g.fens)
      std::fprintf(out.positions.get(), "%s;%s\n", fen.c_str(), result);
    out.positions_written += static_cast<long long>(g.fens.size());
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
       integer_option("-nodes", 1, 1000000000, o.nodes),
       integer_option("-random-plies", 0, 100, o.random_plies),
       integer_option("-seed", 0, INT64_MAX, o.seed)});
}

}  // namespace

bool quiet_position(Position& p, int wtm) {
  if (king_in_check(p, wtm)) return false;
  Move moves[MAX_MOVES_PER_POSITION];
  const int n = legal_moves(p, wtm, moves);
  for (int i = 0; i < n; i++) {
    const Move m = moves[i];
    if (!captured_piece(m) && !promoted_piece(m)) continue;
    const int from = from_square(m), to = to_square(m);
    int gain = static_exchange(p, from, to, wtm);
    // En passant: the captured pawn does not stand on the target square.
    if (captured_piece(m) && p.board[to] == EMPTY) gain += PAWN_VALUE;
    if (promoted_piece(m) ? gain >= 0 : gain > 0) return false;
  }
  return true;
}

GameEnd game_end(Position& p, int wtm) {
  Move moves[MAX_MOVES_PER_POSITION];
  if (legal_moves(p, wtm, moves) == 0)
    return king_in_check(p, wtm) ? GAME_CHECKMATE : GAME_STALEMATE;
  switch (draw_check(p, wtm)) {
    case DRAW_BY_REPETITION:
      return GAME_REPETITION;
    case DRAW_BY_FIFTY_MOVES:
      return GAME_FIFTY_MOVES;
    case NOT_DRAWN:
      break;
  }
  return no_mating_material(p) ? GAME_NO_MATING_MATERIAL : GAME_GOES_ON;
}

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

  // The standard start, the first occurrence of itself.
  for (PositionStatus& s : position.position_status) s = {};
  reset_repetition_lists(position);
  set_standard_position(position.position_status[0]);
  append_repetition_key(position, 1, position.hash_key);
  const Position start = position;
  const Evaluation evaluation_template = evaluation;

  const int threads = o.threads < o.games ? o.threads : o.games;
  std::vector<std::unique_ptr<Engine>> engines;
  for (int i = 0; i < threads; i++) {
    auto e = make_engine(TABLE_BYTES, PAWN_TABLE_BYTES);
    if (!e) {
      std::fprintf(stderr, "vorlan-tune play: out of memory\n");
      return 1;
    }
    engines.push_back(std::move(e));
  }

  std::fprintf(stderr,
               "vorlan-tune play: %d games, %d threads, %" PRIu64
               " nodes a move, %d random plies, seed %" PRIu64 ", into %s\n",
               o.games, threads, o.nodes, o.random_plies, o.seed, o.out_dir.c_str());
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
        GameRecord g;
        if (!play_game(e, o, start, evaluation_template, index, g)) {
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
