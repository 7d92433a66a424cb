// vorlan-tune data: self-play games of the modern style on threads, each from
// fresh tables, whose positions go to `.vdata` files with the search score
// of the move played and the game's result. Games are written whole and in
// the order of their numbers; DIR/progress.txt says how many are complete,
// so a run stopped at any point resumes where it stopped and makes the same
// files as one that was never stopped.
#include "datagen.h"

#include <atomic>
#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/position.h"
#include "core/tables.h"
#include "eval/eval_state.h"
#include "moves/attacks.h"
#include "net_data.h"
#include "options.h"
#include "platform/console.h"
#include "platform/file_handle.h"
#include "platform/signals.h"
#include "search/search_state.h"
#include "self_game.h"

namespace {

// Plays games on worker threads and stores them so that a run can be cut short at any moment. Each
// worker claims the next game number, plays the game on its own engine, filters the positions and
// hands the result to a shared output, which holds back games that finish early until their turn
// comes. A game counts only once the progress file names it, and that file is replaced last, after
// the records and the PGN are flushed. On the next start the files are cut back to the recorded
// lengths, and numbering goes on from the recorded count.
const char kUsage[] =
    "usage: vorlan-tune data -o DIR [options]\n"
    "  -games N         games to complete in DIR (default: no limit)\n"
    "  -hours H         start no game after H hours (default: no limit)\n"
    "  -threads N       games at once (default: the cores but one)\n"
    "  -nodes N         nodes a move, varied by 25% either way (default 5000)\n"
    "  -random-plies N  random opening plies, varied by 2 either way (default 8)\n"
    "  -seed S          seed of the openings and node limits (default 1)\n"
    "  -file-games N    games a data file (default 10000)\n"
    "  -o DIR           writes DIR/data-NNNN.vdata, DIR/games.pgn and\n"
    "                   DIR/progress.txt (needed: a run has no end of its own)\n"
    "  -check FILE      checks a data file and prints its counts (repeatable)\n"
    "Run again with the same DIR and options, it resumes after the last complete\n"
    "game; game i depends only on the seed, i and the build. Ctrl-C or SIGTERM\n"
    "finishes the games in flight and stops. bench/make_net_data.sh makes a set.\n";

// Also the upper bound of -games, so a game number below it fits the int that play_and_keep takes.
// report_progress compares against it to tell that no end can be estimated from games.
constexpr int NO_GAME_LIMIT = 1000000000;
// Positions whose search sees more than 10 pawns (a mate, or a game long
// decided) are left out.
constexpr int KEEP_SCORE = 10000;

struct Options {
  int games = NO_GAME_LIMIT;
  double hours = 0;
  int threads = 1;
  GameRules rules;
  int file_games = 10000;
  std::string out_dir;
  std::vector<std::string> check;
};

// What DIR/progress.txt records: the options that make the games, and how
// far the files are complete.
struct Progress {
  // These four must equal the options of a resumed run, or open_output refuses it: they decide
  // which games are played and where the data files divide.
  uint64_t seed = 0, nodes = 0;
  int random_plies = 0, file_games = 0;
  long long games = 0;         // games 0 .. games-1 are in the files
  long long file_records = 0;  // records of the last file, that of game `games`
  // The length of games.pgn after the last complete game; a resumed run cuts the file back to it.
  long long pgn_bytes = 0;
  long long positions = 0;
  // Counted from White's side, whichever side was to move in the kept positions.
  long long wins = 0, draws = 0, losses = 0;
};

// Four digits are the least width, not a limit: index 3 gives data-0003.vdata and index 12345
// gives data-12345.vdata.
std::string data_file(const std::string& dir, long long file_index) {
  char name[32];
  std::snprintf(name, sizeof name, "/data-%04lld.vdata", file_index);
  return dir + name;
}

// Writes a temporary file beside the old one and renames it over progress.txt, so a run that dies
// while writing leaves the previous record in place. False when opening, writing or renaming
// fails.
bool write_progress(const std::string& dir, const Progress& p) {
  const std::string path = dir + "/progress.txt", temporary = path + ".new";
  {
    FileHandle f = open_file(temporary.c_str(), "w");
    if (!f) return false;
    std::fprintf(f.get(),
                 "vorlan-tune data progress 1\nseed %" PRIu64 "\nnodes %" PRIu64
                 "\nrandom-plies %d\nfile-games %d\ngames %lld\nfile-records %lld\n"
                 "pgn-bytes %lld\npositions %lld\nwins %lld\ndraws %lld\nlosses %lld\n",
                 p.seed, p.nodes, p.random_plies, p.file_games, p.games, p.file_records,
                 p.pgn_bytes, p.positions, p.wins, p.draws, p.losses);
    // Buffered output may fail only when it is flushed, so this check has to come before the
    // rename; otherwise a truncated record could replace a good one.
    if (std::fflush(f.get()) != 0 || std::ferror(f.get())) return false;
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  return !error;
}

// Reads word and value pairs in whatever order they come. An unknown word, a value that does not
// parse or a missing field makes the whole file invalid, and p may then be partly filled.
bool read_progress(const std::string& path, Progress& p) {
  std::ifstream in(path);
  std::string word;
  int version = 0;
  if (!(in >> word) || word != "vorlan-tune" || !(in >> word) || word != "data" || !(in >> word) ||
      word != "progress" || !(in >> version) || version != 1)
    return false;
  const std::pair<const char*, long long*> counts[] = {
      {"games", &p.games},         {"file-records", &p.file_records},
      {"pgn-bytes", &p.pgn_bytes}, {"positions", &p.positions},
      {"wins", &p.wins},           {"draws", &p.draws},
      {"losses", &p.losses}};
  std::map<std::string, bool> seen;
  while (in >> word) {
    if (word == "seed") {
      in >> p.seed;
    } else if (word == "nodes") {
      in >> p.nodes;
    } else if (word == "random-plies") {
      in >> p.random_plies;
    } else if (word == "file-games") {
      in >> p.file_games;
    } else {
      bool known = false;
      for (const auto& [name, target] : counts)
        if (word == name) {
          in >> *target;
          known = true;
        }
      if (!known) return false;
    }
    if (!in) return false;
    seen[word] = true;
  }
  // Eleven distinct names are the four options and the seven counts, so this holds only if none is
  // missing. file_games must be positive because the callers divide by it.
  return seen.size() == 11 && p.file_games > 0 && p.games >= 0 && p.file_records >= 0 &&
         p.pgn_bytes >= 0;
}

// Cuts path back to size bytes (what the progress file says is complete);
// false when it is shorter or cannot be cut.
bool cut_to(const std::string& path, long long size, const char* what) {
  std::error_code error;
  // On an error file_size returns the largest uintmax_t, so error is tested before the size is
  // used.
  const auto actual = static_cast<long long>(std::filesystem::file_size(path, error));
  if (error || actual < size) {
    std::fprintf(stderr, "vorlan-tune data: %s %s is shorter than its progress record says\n", what,
                 path.c_str());
    return false;
  }
  if (actual == size) return true;
  const long long extra = actual - size;
  std::fprintf(
      stderr, "vorlan-tune data: %s: cut off %lld bytes written after the last complete game%s\n",
      path.c_str(), extra,
      std::string(what) == "data file" && extra % NET_DATA_RECORD_BYTES ? " (a partial record)"
                                                                        : "");
  std::filesystem::resize_file(path, static_cast<uintmax_t>(size), error);
  return !error;
}

// A game and its kept positions.
struct PlayedGame {
  GameRecord game;
  std::vector<NetDataRecord> records;
};

// Plays game index on e and fills played with the positions worth training on. The callback runs
// for the searched moves and filters them; the records get their result only after the game, when
// it is known. When this returns false the caller drops the game.
bool play_and_keep(Engine& e, const Options& o, const Position& start,
                   const Evaluation& evaluation_template, int index, PlayedGame& played) {
  played.records.clear();
  const bool ok = play_game(e, o.rules, start, evaluation_template, index, played.game,
                            [&](const SearchedMove& s) {
                              // Random opening moves say nothing about the score, and a position
                              // in check is not quiet enough for a static evaluation to learn
                              // from.
                              if (s.ply < s.opening_plies || king_in_check(s.p, s.wtm)) return;
                              // If the move played captures or promotes, the score rests on
                              // material about to change, which the board itself does not show.
                              if (captured_piece(s.move) || promoted_piece(s.move)) return;
                              if (s.value <= -KEEP_SCORE || s.value >= KEEP_SCORE) return;
                              NetDataRecord r;
                              for (int q = 0; q < 64; q++) r.board[q] = s.p.board[q];
                              r.black_to_move = s.wtm ? 0 : 1;
                              // The search value is for the side to move and the stored score is
                              // for White: 150 with Black to move is stored as -150.
                              r.score = s.wtm ? s.value : -s.value;
                              r.full_move = s.full_move;
                              played.records.push_back(r);
                            });
  // white_score counts half points, so 0, 1 and 2 become -1, 0 and 1, from White's side like the
  // score.
  const int result = played.game.white_score - 1;
  for (NetDataRecord& r : played.records) r.result = result;
  return ok;
}

// Counts the stop signals received. The workers read it before they claim a game, and the handler
// does nothing but add to this atomic or exit, as a signal handler must not take locks or write
// through stdio.
std::atomic<int> stop_signals{0};

void on_stop_signal(int) {
  // A second signal does not wait for the games in flight.
  if (stop_signals.fetch_add(1) >= 1) std::_Exit(130);
}

// The files and counts, shared by the threads; games are written in the
// order of their numbers under the lock.
struct Output {
  std::mutex mutex;
  std::string dir;
  Progress progress;
  FileHandle data, pgn;
  // It is -1 when no data file is open, which matches no real index, so the next write_game opens
  // one.
  long long data_index = -1;  // the file data is open on
  // Finished games waiting for a lower number, sorted by it, so the first entry is the next
  // candidate to write.
  std::map<long long, PlayedGame> pending;
  // Once set, finish_game writes no more games, so the files never skip over the one that failed.
  bool failed = false;
};

// Opens data file file_index. A fresh one is truncated, which discards leftovers of a game that
// was never recorded, and gets its header at once; otherwise records are appended, so the caller
// must first have cut the file to its recorded length.
bool open_data_file(Output& out, long long file_index, bool fresh) {
  const std::string path = data_file(out.dir, file_index);
  out.data = open_file(path.c_str(), fresh ? "wb" : "ab");
  if (!out.data) return false;
  out.data_index = file_index;
  if (!fresh) return true;
  uint8_t header[NET_DATA_HEADER_BYTES];
  write_net_data_header(header);
  return std::fwrite(header, 1, sizeof header, out.data.get()) == sizeof header &&
         std::fflush(out.data.get()) == 0;
}

// Appends a game's records and PGN, flushed, then records it as complete.
bool write_game(Output& out, const Options& o, const PlayedGame& played) {
  Progress& p = out.progress;
  // With 10000 games a file, game 9999 goes to file 0 and game 10000 to file 1.
  const long long file_index = p.games / o.file_games;
  if (file_index != out.data_index && !open_data_file(out, file_index, true)) return false;
  std::vector<uint8_t> bytes(played.records.size() * NET_DATA_RECORD_BYTES);
  for (size_t i = 0; i < played.records.size(); i++)
    if (!encode_net_data(played.records[i], bytes.data() + i * NET_DATA_RECORD_BYTES)) return false;
  if (std::fwrite(bytes.data(), 1, bytes.size(), out.data.get()) != bytes.size() ||
      std::fflush(out.data.get()) != 0)
    return false;
  write_pgn(out.pgn.get(), played.game);
  if (std::fflush(out.pgn.get()) != 0 || std::ferror(out.pgn.get())) return false;
  // After the flush the position is the end of the file, which is the length a resumed run cuts
  // back to.
  const long long pgn_bytes = std::ftell(out.pgn.get());
  if (pgn_bytes < 0) return false;
  p.pgn_bytes = pgn_bytes;
  p.games++;
  p.file_records += static_cast<long long>(played.records.size());
  p.positions += static_cast<long long>(played.records.size());
  const int score = played.game.white_score;
  (score == 2 ? p.wins : score == 0 ? p.losses : p.draws)++;
  // The next game opens a new file: this one is complete.
  if (p.games % o.file_games == 0) {
    // Closing here and setting the index to -1 makes the next game open its file afresh.
    // file_records must restart too, since it measures only the file in progress.
    out.data.reset();
    out.data_index = -1;
    p.file_records = 0;
  }
  return write_progress(out.dir, p);
}

// False once a write has failed.
bool finish_game(Output& out, const Options& o, PlayedGame&& finished) {
  std::lock_guard<std::mutex> lock(out.mutex);
  out.pending.emplace(finished.game.index, std::move(finished));
  while (!out.failed && !out.pending.empty() && out.pending.begin()->first == out.progress.games) {
    if (!write_game(out, o, out.pending.begin()->second)) {
      std::fprintf(stderr, "vorlan-tune data: writing in %s failed\n", out.dir.c_str());
      out.failed = true;
    }
    out.pending.erase(out.pending.begin());
  }
  return !out.failed;
}

// Opens DIR for writing: resumes from its progress file, cutting off what
// was written after the last complete game, or starts it afresh when it
// has no data yet.
bool open_output(Output& out, const Options& o) {
  const std::string& dir = out.dir;
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  const std::string progress_path = dir + "/progress.txt", pgn_path = dir + "/games.pgn";
  Progress& p = out.progress;
  if (!std::filesystem::exists(progress_path)) {
    // Without a progress record nobody can tell how much of these files is complete, so they are
    // left untouched rather than overwritten.
    if (std::filesystem::exists(pgn_path) || std::filesystem::exists(data_file(dir, 0))) {
      std::fprintf(stderr,
                   "vorlan-tune data: %s has data but no progress.txt: it cannot be resumed; "
                   "use another directory\n",
                   dir.c_str());
      return false;
    }
    p.seed = o.rules.seed;
    p.nodes = o.rules.nodes;
    p.random_plies = o.rules.random_plies;
    p.file_games = o.file_games;
    // No data file is opened here: data_index is still -1, so the first write_game creates it.
    out.pgn = open_file(pgn_path.c_str(), "wb");
    if (!out.pgn || !write_progress(dir, p)) {
      std::fprintf(stderr, "vorlan-tune data: cannot write in %s\n", dir.c_str());
      return false;
    }
    return true;
  }
  if (!read_progress(progress_path, p)) {
    std::fprintf(stderr, "vorlan-tune data: %s is damaged\n", progress_path.c_str());
    return false;
  }
  if (p.seed != o.rules.seed || p.nodes != o.rules.nodes ||
      p.random_plies != o.rules.random_plies || p.file_games != o.file_games) {
    std::fprintf(stderr,
                 "vorlan-tune data: %s was made with -seed %" PRIu64 " -nodes %" PRIu64
                 " -random-plies %d -file-games %d; resume it with the same options\n",
                 dir.c_str(), p.seed, p.nodes, p.random_plies, p.file_games);
    return false;
  }
  // Only the full files before the current one are looked for. With 25000 games and 10000 a file,
  // these are files 0 and 1, while file 2 holds the last 5000 games and is checked by its length
  // below.
  for (long long f = 0; f < p.games / o.file_games; f++)
    if (!std::filesystem::exists(data_file(dir, f))) {
      std::fprintf(stderr, "vorlan-tune data: %s is missing\n", data_file(dir, f).c_str());
      return false;
    }
  if (!cut_to(pgn_path, p.pgn_bytes, "game file")) return false;
  out.pgn = open_file(pgn_path.c_str(), "ab");
  const long long file_index = p.games / o.file_games;
  const std::string path = data_file(dir, file_index);
  // At an exact multiple the current file has no complete game yet, so it is not opened:
  // write_game creates it and truncates whatever was left there.
  if (p.games % o.file_games != 0) {
    // Records have a fixed size, so the header and the record count give the exact length of the
    // complete part.
    const long long size = static_cast<long long>(NET_DATA_HEADER_BYTES) +
                           p.file_records * static_cast<long long>(NET_DATA_RECORD_BYTES);
    if (!cut_to(path, size, "data file") || !open_data_file(out, file_index, false)) return false;
  }
  if (!out.pgn) {
    std::fprintf(stderr, "vorlan-tune data: cannot write in %s\n", dir.c_str());
    return false;
  }
  std::fprintf(stderr, "vorlan-tune data: resuming %s after game %lld (%lld positions)\n",
               dir.c_str(), p.games, p.positions);
  return true;
}

// Prints one status line. first_game and first_positions are the counts at the start of this run,
// so that rates leave out the work of earlier runs.
void report_progress(Output& out, const Options& o, long long first_game, long long first_positions,
                     double seconds) {
  Progress p;
  {
    std::lock_guard<std::mutex> lock(out.mutex);
    // Copied under the lock so that the counts belong together and printing does not hold up the
    // workers.
    p = out.progress;
  }
  const double games_done = double(p.games - first_game);
  const double rate = seconds > 0 ? double(p.positions - first_positions) / seconds : 0.0;
  // The end: the games left at this run's pace, or the hours' limit if
  // that comes first.
  double left = -1;
  if (o.games != NO_GAME_LIMIT && games_done > 0)
    left = double(o.games - p.games) * seconds / games_done;
  if (o.hours > 0 && (left < 0 || o.hours * 3600 - seconds < left)) left = o.hours * 3600 - seconds;
  char estimate[64] = "";
  if (left >= 0) {
    const long long l = static_cast<long long>(left);
    // 3725 seconds print as 1h02m05s.
    std::snprintf(estimate, sizeof estimate, "  end in %lldh%02lldm%02llds", l / 3600, l / 60 % 60,
                  l % 60);
  }
  const long long s = static_cast<long long>(seconds);
  std::fprintf(stderr,
               "games %lld  positions %lld  W %lld D %lld L %lld  %.0f pos/s  elapsed "
               "%lldh%02lldm%02llds%s\n",
               p.games, p.positions, p.wins, p.draws, p.losses, rate, s / 3600, s / 60 % 60, s % 60,
               estimate);
}

// The defaults are set before the options are read, so an option given on the command line
// replaces them.
bool parse_options(int argc, char** argv, Options& o) {
  o.threads = worker_threads();
  o.rules.nodes = 5000;
  return read_options(
      argc, argv,
      {text_option("-o", o.out_dir), text_list_option("-check", o.check),
       integer_option("-games", 1, NO_GAME_LIMIT, o.games),
       real_option("-hours", 0, 100000, o.hours), integer_option("-threads", 1, 1024, o.threads),
       integer_option("-nodes", 1, 1000000000, o.rules.nodes),
       integer_option("-random-plies", 0, 100, o.rules.random_plies),
       integer_option("-seed", 0, INT64_MAX, o.rules.seed),
       integer_option("-file-games", 1, 100000000, o.file_games)});
}

}  // namespace

int datagen_main(int argc, char** argv) {
  Options o;
  if (!parse_options(argc, argv, o)) return refuse_options(kUsage);
  // Checking works on the named files alone, so it comes before the test for -o and needs no
  // tables.
  if (!o.check.empty()) return check_net_data_files(o.check);
  if (o.out_dir.empty()) return refuse_options(kUsage);
  initialize_tables();
  verbosity = 0;

  Output out;
  out.dir = o.out_dir;
  if (!open_output(out, o)) return 1;
  const long long first_game = out.progress.games, first_positions = out.progress.positions;
  if (first_game >= o.games) {
    std::fprintf(stderr, "vorlan-tune data: %s already has %lld games\n", o.out_dir.c_str(),
                 first_game);
    return 0;
  }

  const Position start = self_play_start();
  const Evaluation evaluation_template = evaluation;

  const long long left = o.games - first_game;
  // No more threads than games left: with 3 games to go and 16 threads asked for, 3 start. The
  // cast is safe because left is then at most o.threads.
  const int threads = o.threads < left ? o.threads : int(left);
  const std::vector<std::unique_ptr<Engine>> engines = make_self_play_engines(threads);
  if (engines.empty()) {
    std::fprintf(stderr, "vorlan-tune data: out of memory\n");
    return 1;
  }

  std::fprintf(stderr,
               "vorlan-tune data: %d threads, %" PRIu64
               " nodes a move, %d random plies, seed %" PRIu64 ", into %s\n",
               threads, o.rules.nodes, o.rules.random_plies, o.rules.seed, o.out_dir.c_str());
  // The count is cleared before the handlers are installed, so a signal that arrives right after
  // is not lost.
  stop_signals.store(0);
  install_interrupt_handler(on_stop_signal);
  install_termination_handler(on_stop_signal);
  const auto start_time = std::chrono::steady_clock::now();
  const auto elapsed = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_time).count();
  };
  std::atomic<long long> next_game{first_game};
  std::atomic<bool> failed{false};
  // Each worker subtracts itself on leaving its loop, whatever the reason; the reporting loop
  // below ends at 0.
  std::atomic<int> running{threads};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; t++) {
    workers.emplace_back([&, t] {
      Engine& e = *engines[size_t(t)];
      for (;;) {
        // Stopping is tested before a number is claimed, never after. A claimed game is therefore
        // played to its end, and a normal stop leaves no gap that would strand later games in
        // pending.
        if (failed.load() || stop_signals.load() > 0 ||
            (o.hours > 0 && elapsed() >= o.hours * 3600))
          break;
        const long long index = next_game.fetch_add(1);
        if (index >= o.games) break;
        PlayedGame g;
        if (!play_and_keep(e, o, start, evaluation_template, int(index), g)) {
          failed.store(true);
          break;
        }
        if (!finish_game(out, o, std::move(g))) failed.store(true);
      }
      running.fetch_sub(1);
    });
  }
  auto last_report = std::chrono::steady_clock::now();
  while (running.load() > 0) {
    // The short sleep lets the run end within about 50 ms of the last worker, while reports still
    // come only every 5 seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (std::chrono::steady_clock::now() - last_report >= std::chrono::seconds(5)) {
      last_report = std::chrono::steady_clock::now();
      report_progress(out, o, first_game, first_positions, elapsed());
    }
  }
  // After the joins no other thread touches out, so its counts can be read below without the lock.
  for (std::thread& w : workers) w.join();
  report_progress(out, o, first_game, first_positions, elapsed());
  if (failed.load()) return 1;
  if (stop_signals.load() > 0 || out.progress.games < o.games)
    std::fprintf(stderr, "vorlan-tune data: stopped after game %lld; the same command resumes it\n",
                 out.progress.games);
  return 0;
}
