// The Universal Chess Interface.
//
// UCI lines go to a private copy of standard output; standard output itself
// is pointed at the log (or nowhere), so that no console line, prompt or
// message of the rest of the program can reach the client. The search is the
// engine's own: "go" maps the client's clock onto the engine's time control,
// and the search's input poll answers "isready", "stop", "ponderhit" and
// "quit" while it runs.
#include "game/uci.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "book/book_files.h"
#include "core/fen.h"
#include "core/position.h"
#include "eval/draw_score.h"
#include "eval/eval_state.h"
#include "eval/nnue_active.h"
#include "eval/pawn_hash.h"
#include "game/ponder.h"
#include "game/resign_draw.h"
#include "game/startup.h"
#include "interface/commands.h"
#include "interface/eval_net.h"
#include "interface/front_end.h"
#include "interface/game_state.h"
#include "interface/input.h"
#include "interface/server_report.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "platform/input_poll.h"
#include "platform/input_stream.h"
#include "platform/memory.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/mate/mate_search.h"
#include "search/next_move.h"
#include "search/report.h"
#include "search/root_lines.h"
#include "search/root_moves.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/style.h"
#include "search/threads.h"
#include "search/time_control.h"

namespace {

FILE* uci_out = nullptr;       // the client's end of standard output
FILE* held_startup = nullptr;  // start-up output kept for the log
int held_client_fd = -1;       // standard output as it was before it was held

// The client's lines are read here, not through the command reader, as a
// "position" line with a whole game in it is longer than a command line.
// A line is cut at MAX_UCI_LINE characters.
constexpr size_t MAX_UCI_LINE = 1 << 20;
std::string inbox;
bool input_ended = false;

// Moves the first complete line of the inbox into line.
bool take_line(std::string& line) {
  const size_t end = inbox.find('\n');
  if (end == std::string::npos) return false;
  line = inbox.substr(0, std::min(end, MAX_UCI_LINE));
  inbox.erase(0, end + 1);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Reads once from standard input into the inbox; false at its end.
bool read_more() {
  char buffer[4096];
  const long got = read_input_stream(0, buffer, sizeof buffer);
  if (got <= 0) {
    input_ended = true;
    return false;
  }
  inbox.append(buffer, static_cast<size_t>(got));
  // A line without end is kept only up to its limit.
  if (inbox.size() > 2 * MAX_UCI_LINE && inbox.find('\n') == std::string::npos)
    inbox.erase(MAX_UCI_LINE);
  return true;
}

// The next line, waiting for it; false at the end of the input.
bool next_line(std::string& line) {
  while (!take_line(line))
    if (input_ended || !read_more()) return false;
  return true;
}

// The memory of a hash table the loop has the system supply between two
// looks at the input.
constexpr size_t PREPARED_PER_POLL = size_t(16) << 20;

bool line_waiting() {
  return inbox.find('\n') != std::string::npos || input_ended || input_waiting(0);
}

// Lines that arrived during a search and are carried out after it.
std::deque<std::string> deferred;
bool stop_requested = false;
bool quit_requested = false;
bool ponderhit_arrived = false;
uint64_t node_limit = 0;  // 0 = none

// What the current position was built from, so that a position that only
// adds moves to it keeps the tables and the game's repetition lists.
std::string position_base;
std::vector<std::string> position_moves;
// Why the last "position" was refused; empty when it was taken. A refused
// one leaves the position before it, which "go" must not answer for.
std::string position_refused;

__attribute__((format(printf, 1, 2))) void send(const char* format, ...) {
  FILE* out = uci_out ? uci_out : stdout;
  va_list list;
  va_start(list, format);
  vfprintf(out, format, list);
  va_end(list);
  fputc('\n', out);
  fflush(out);
}

std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string coordinates(Move move) {
  return move ? lower(output_move_coordinate(move)) : std::string("0000");
}

// The client's end of standard output is client_fd (a copy of standard
// output when it is -1); standard output itself goes to the log from now
// on, or nowhere without one.
void take_over_standard_output(int client_fd) {
  fflush(stdout);
  if (client_fd < 0) client_fd = dup(STDOUT_FILENO);
  uci_out = client_fd >= 0 ? fdopen(client_fd, "w") : nullptr;
  if (!uci_out) uci_out = stdout;
  if (log_file) fflush(log_file);
  const int target = log_file ? dup(fileno(log_file)) : open("/dev/null", O_WRONLY);
  if (target >= 0 && uci_out != stdout) {
    dup2(target, STDOUT_FILENO);
    close(target);
  }
  // Everything printed reaches the log once, through standard output.
  set_log_copy_rule([] { return false; });
}

// The score the way a client reads it: centipawns, or moves to mate (negative
// when the engine is mated), from the side to move.
std::string score_of(int value) {
  char text[32];
  if (value > MATE_BOUND)
    snprintf(text, sizeof text, "mate %d", (MATE - value + 1) / 2);
  else if (value < -MATE_BOUND)
    snprintf(text, sizeof text, "mate %d", -((MATE + value + 1) / 2));
  else
    snprintf(text, sizeof text, "cp %d", value / 10);
  return text;
}

// An iteration's end (kind 5) or a new best line (kind 6), from the search's
// reports; the line is pv[2].
// The depth, score and line of the last info line sent: the end of an
// iteration repeats the line of its last new best move, which is not sent
// again.
std::string last_info_line;

void report_line(int kind, int depth, int time, int value, uint64_t nodes, int extra) {
  if (kind != 5 && kind != 6) return;
  // Several lines are sent together at the end of each iteration, each
  // with its number.
  const int number = game_search.line_reported;
  if (game_search.lines_wanted > 1 && number == 0) return;
  const PvLine& pv = number ? game_search.lines[number - 1].line : game_search.pv[2];
  std::string line;
  for (int i = 1; i <= pv.last_ply && i < PLY_SLOTS; i++) {
    line += ' ';
    line += coordinates(pv.moves[i]);
  }
  const std::string info = "depth " + std::to_string(depth) + " score " + score_of(value) +
                           (extra ? " lowerbound" : "") + line;
  if (!number) {
    if (kind == 5 && info == last_info_line) return;
    last_info_line = info;
  }
  // No rate can be given for no time.
  char rate[48] = "";
  if (time > 0)
    snprintf(rate, sizeof rate, " nps %llu",
             static_cast<unsigned long long>(nodes * 100 / static_cast<uint64_t>(time)));
  const std::string line_number = number ? " multipv " + std::to_string(number) : "";
  send("info depth %d%s score %s%s nodes %llu%s time %d pv%s", depth, line_number.c_str(),
       score_of(value).c_str(), extra ? " lowerbound" : "", static_cast<unsigned long long>(nodes),
       rate, time * 10, line.c_str());
}

void handle_during_search(const std::string& line) {
  const std::vector<std::string> words = words_of(line);
  if (words.empty()) return;
  const std::string& word = words[0];
  if (word == "isready") {
    send("readyok");
  } else if (word == "stop") {
    stop_requested = true;
    game_search.time_abort = game_search.abort_search = 1;
  } else if (word == "ponderhit") {
    ponderhit_arrived = true;
    if (modes.pondering) {
      // The search goes on as the engine's own, now under the clock.
      modes.pondering = 0;
      modes.thinking = 1;
      game_search.search_begin_time = read_clock();
    }
  } else if (word == "quit") {
    quit_requested = true;
    game_search.time_abort = game_search.abort_search = 1;
  } else {
    deferred.push_back(line);
  }
}

int input_or_node_limit() {
  return line_waiting() || (node_limit && game_search.nodes_searched >= node_limit);
}

void search_input(int) {
  if (node_limit && game_search.nodes_searched >= node_limit)
    game_search.time_abort = game_search.abort_search = 1;
  std::string line;
  for (;;) {
    if (take_line(line)) {
      handle_during_search(line);
      continue;
    }
    if (input_ended) {
      quit_requested = true;
      game_search.time_abort = game_search.abort_search = 1;
      return;
    }
    if (!input_waiting(0)) return;
    read_more();
  }
}

// Waits for the line that ends an infinite or ponder search which finished
// by itself: the client expects "bestmove" only after "stop" or "ponderhit".
void wait_for_end_of_search() {
  std::string line;
  while (!stop_requested && !quit_requested && !ponderhit_arrived) {
    if (!next_line(line)) {
      quit_requested = true;
      return;
    }
    handle_during_search(line);
  }
}

// Sets up a six-field FEN; false (and nothing changed) when it is malformed
// or no game can reach it, with the reason in *why when there is one.
bool set_up_fen(const std::vector<std::string>& fields, std::string* why) {
  int number = 1;
  if (!set_up_standard_fen(fields, &number, why)) return false;
  initial_position_fen.clear();
  move_number = number;
  return true;
}

const std::vector<std::string> kStartFen = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "w", "KQkq", "-", "0", "1"};

void position_command(const std::vector<std::string>& words) {
  size_t at = 1;
  std::vector<std::string> fen;
  if (at < words.size() && words[at] == "startpos") {
    fen = kStartFen;
    at++;
  } else if (at < words.size() && words[at] == "fen") {
    for (at++; at < words.size() && words[at] != "moves"; at++) fen.push_back(words[at]);
  } else {
    send("info string position needs startpos or fen");
    position_refused = "the position command named neither startpos nor fen";
    return;
  }
  std::vector<std::string> moves;
  if (at < words.size() && words[at] == "moves")
    moves.assign(words.begin() + static_cast<long>(at) + 1, words.end());

  position_refused.clear();
  std::string base;
  for (const std::string& field : fen) base += field + " ";
  size_t first_new = 0;
  const bool extends = base == position_base && moves.size() >= position_moves.size() &&
                       std::equal(position_moves.begin(), position_moves.end(), moves.begin());
  if (extends) {
    first_new = position_moves.size();
  } else {
    std::string why;
    if (!set_up_fen(fen, &why)) {
      if (!why.empty()) why = " (" + why + ")";
      send("info string malformed or unplayable FEN%s: %s", why.c_str(), base.c_str());
      position_refused = "malformed or unplayable FEN" + why;
      return;
    }
    position_base = base;
    position_moves.clear();
  }
  for (size_t i = first_new; i < moves.size(); i++) {
    const Move move = input_move(position, moves[i].c_str(), 0, game::wtm, 1, 0);
    if (!move) {
      send("info string illegal move %s: the position stays before it", moves[i].c_str());
      return;
    }
    make_move_root(position, move, game::wtm);
    game::wtm ^= 1;
    if (game::wtm) move_number++;
    position_moves.push_back(moves[i]);
  }
}

bool go_keyword(const std::string& word) {
  static const char* const keywords[] = {"wtime",     "btime",    "winc",   "binc",
                                         "movestogo", "depth",    "nodes",  "mate",
                                         "movetime",  "infinite", "ponder", "searchmoves"};
  for (const char* keyword : keywords)
    if (word == keyword) return true;
  return false;
}

long long number_after(const std::vector<std::string>& words, size_t& i) {
  if (i + 1 >= words.size()) return 0;
  return std::atoll(words[++i].c_str());
}

// Fixed search times in hundredths of a second: one that only depth, nodes
// or "stop" ends, and the shortest the clock knows, for a move at once.
constexpr int NO_TIME_LIMIT = INT_MAX / 8;
constexpr int AT_ONCE = 1;

// "go mate N" runs the mate prover first; its table is taken when first
// needed and kept.
std::unique_ptr<MateSearch> mate_prover;

int mate_stop_requested() {
  if (line_waiting()) search_input(0);
  return stop_requested || quit_requested;
}

void mate_progress(const MateSearch& s, int refuted_moves) {
  const int ms = (read_clock() - game_search.start_time) * 10;
  send("info depth %d nodes %llu time %d", 2 * refuted_moves,
       static_cast<unsigned long long>(s.nodes), ms);
}

// Looks for a mate in at most moves moves, beginning with one of root_moves
// (none: any), within budget hundredths of a second (0: until proven or
// stopped). A mate found becomes the game
// search's line and true is returned; otherwise the search for the move
// gets what is left: the rest of the budget, or a short search after a proof
// that there is no mate, or a glance after "stop".
bool prove_mate(int wtm, long long moves, int budget, uint64_t nodes,
                const std::vector<Move>& root_moves) {
  if (!mate_prover) mate_prover = std::make_unique<MateSearch>();
  game_search.start_time = read_clock();
  MateLimits limits;
  limits.deadline = budget ? game_search.start_time + std::max(budget * 9 / 10, 1) : 0;
  limits.node_limit = nodes;
  limits.stop_requested = mate_stop_requested;
  mate_prover->root_moves = root_moves.data();
  mate_prover->root_move_count = static_cast<int>(root_moves.size());
  const MateResult r =
      find_mate(*mate_prover, position, wtm, static_cast<int>(moves), limits, mate_progress);
  const int elapsed = read_clock() - game_search.start_time;
  if (r.moves) {
    std::string line;
    for (int i = 0; i < r.line_length; i++) {
      line += ' ';
      line += coordinates(r.line[i]);
    }
    char rate[48] = "";
    if (elapsed > 0)
      snprintf(rate, sizeof rate, " nps %llu",
               static_cast<unsigned long long>(r.nodes * 100 / static_cast<uint64_t>(elapsed)));
    send("info depth %d seldepth %d score mate %d nodes %llu%s time %d pv%s", 2 * r.moves - 1,
         r.line_length, r.moves, static_cast<unsigned long long>(r.nodes), rate, elapsed * 10,
         line.c_str());
    PvLine& pv = game_search.pv[1];
    for (int i = 0; i < r.line_length; i++) pv.moves[i + 1] = r.line[i];
    pv.last_ply = static_cast<uint8_t>(r.line_length);
    return true;
  }
  if (r.complete) {
    send("info string no mate in %lld", std::min<long long>(moves, MAX_MATE_MOVES));
    search_settings.search_depth = std::min(search_settings.search_depth, 8);
  } else if (stop_requested || quit_requested || (nodes && r.nodes >= nodes)) {
    search_settings.search_depth = 1;
  } else {
    time_control.search_time_limit = std::max(budget - elapsed, AT_ONCE);
  }
  return false;
}

void go_command(const std::vector<std::string>& words, bool search) {
  const int wtm = game::wtm;
  long long time_ms[2] = {-1, -1}, increment_ms[2] = {0, 0};
  long long moves_to_go = 0, depth = 0, nodes = 0, mate = 0, move_time = 0;
  bool clock_given[2] = {false, false};
  bool depth_given = false, nodes_given = false, mate_given = false, move_time_given = false;
  bool infinite = false, ponder_search = false;
  // The moves after "searchmoves" that are legal here; the rest are passed over.
  std::vector<Move> search_moves;
  for (size_t i = 1; i < words.size(); i++) {
    const std::string& w = words[i];
    if (w == "wtime") {
      time_ms[1] = number_after(words, i);
      clock_given[1] = true;
    } else if (w == "btime") {
      time_ms[0] = number_after(words, i);
      clock_given[0] = true;
    } else if (w == "winc") {
      increment_ms[1] = number_after(words, i);
    } else if (w == "binc") {
      increment_ms[0] = number_after(words, i);
    } else if (w == "movestogo") {
      moves_to_go = number_after(words, i);
    } else if (w == "depth") {
      depth = number_after(words, i);
      depth_given = true;
    } else if (w == "nodes") {
      nodes = number_after(words, i);
      nodes_given = true;
    } else if (w == "mate") {
      mate = number_after(words, i);
      mate_given = true;
    } else if (w == "movetime") {
      move_time = number_after(words, i);
      move_time_given = true;
    } else if (w == "infinite") {
      infinite = true;
    } else if (w == "ponder") {
      ponder_search = true;
    } else if (w == "searchmoves") {
      for (; i + 1 < words.size() && !go_keyword(words[i + 1]); i++)
        if (const Move move = input_move(position, words[i + 1].c_str(), 0, wtm, 1, 0))
          search_moves.push_back(move);
    }
  }

  // Each "go" starts from no limits and sets only those it names. A clock
  // names the engine's own time: without it, or with none left, the engine
  // moves at once. A limit of zero moves at once as well; nothing named at
  // all searches until "stop".
  const bool clock = clock_given[0] || clock_given[1];
  const bool timed = clock || move_time_given;
  if (!timed && !depth_given && !nodes_given && !mate_given && !ponder_search) infinite = true;
  bool at_once = false;

  // The clock in the engine's terms (hundredths of a second).
  auto hundredths = [](long long ms) {
    return static_cast<int>(std::clamp<long long>(ms / 10, 0, INT_MAX / 8));
  };
  if (clock) {
    time_control.engine_clock = hundredths(time_ms[wtm]);
    time_control.opponent_clock = hundredths(time_ms[1 - wtm]);
    if (!clock_given[wtm] || time_ms[wtm] <= 0) at_once = true;
  } else {
    // The clocks of an earlier "go" are not this one's (the draw score reads them).
    const TimeControl fresh;
    time_control.engine_clock = fresh.engine_clock;
    time_control.opponent_clock = fresh.opponent_clock;
  }
  time_control.tc_increment = clock ? hundredths(increment_ms[wtm]) : 0;
  if (clock && moves_to_go > 0) {
    // Moves in time: the rest of the clock for the moves to the control.
    time_control.tc_sudden_death = 0;
    time_control.tc_moves = time_control.tc_moves_to_go =
        static_cast<int>(std::min<long long>(moves_to_go, 1000));
    time_control.tc_time = time_control.engine_clock;
  } else {
    time_control.tc_sudden_death = 1;
    time_control.tc_moves = time_control.tc_moves_to_go = 1000;
  }

  time_control.search_time_limit = 0;
  if (move_time_given) {
    if (move_time > 0)
      time_control.search_time_limit = std::max(hundredths(move_time), AT_ONCE);
    else
      at_once = true;
  }
  search_settings.search_depth = 0;
  long long plies = 0;
  if (depth_given) plies = depth;
  if (mate_given) plies = depth_given ? std::min(plies, 2 * mate) : 2 * mate;
  if (depth_given || mate_given) {
    if (plies > 0)
      search_settings.search_depth = static_cast<int>(std::min<long long>(plies, 60));
    else
      at_once = true;
  }
  node_limit = 0;
  if (nodes_given) {
    if (nodes > 0)
      node_limit = static_cast<uint64_t>(nodes);
    else
      at_once = true;
  }
  if (infinite)
    time_control.search_time_limit = NO_TIME_LIMIT;
  else if (at_once)
    time_control.search_time_limit = AT_ONCE;
  else if (!timed)
    time_control.search_time_limit = NO_TIME_LIMIT;
  if (node_limit)
    game_search.nodes_between_time_checks =
        static_cast<int>(std::clamp<uint64_t>(node_limit / 16, 1, 10000));
  // An analysis (no clock, no move time) searches even where the book has a move.
  const bool analysis = !timed && !ponder_search;

  if (!search) {
    node_limit = 0;
    time_control.search_time_limit = search_settings.search_depth = 0;
    return;
  }
  stop_requested = quit_requested = ponderhit_arrived = false;
  if (!position_refused.empty()) {
    send("info string no position to search: %s", position_refused.c_str());
    node_limit = 0;
    time_control.search_time_limit = search_settings.search_depth = 0;
    if (infinite || ponder_search) wait_for_end_of_search();
    send("bestmove 0000");
    return;
  }
  position.position_status[1] = position.position_status[0];
  clear_ponder_variation(game_search);
  modes.pondering = ponder_search ? 1 : 0;
  modes.thinking = ponder_search ? 0 : 1;
  if (analysis) search_settings.book_skipped = 1;
  // A mate request without a clock searches until the proof; with one, for
  // a share of the engine's time.
  int mate_budget = 0;
  if (move_time_given)
    mate_budget = std::max(hundredths(move_time), AT_ONCE);
  else if (clock)
    mate_budget = std::max(time_control.engine_clock / 20 + time_control.tc_increment, AT_ONCE);
  const bool mate_found = mate_given && mate > 0 && !ponder_search && !at_once &&
                          prove_mate(wtm, mate, mate_budget, node_limit, search_moves);
  if (!mate_found && !quit_requested) {
    restrict_root_moves(search_moves.data(), static_cast<int>(search_moves.size()));
    iterate(game_search, wtm, SEARCH_MOVE);
    restrict_root_moves(nullptr, 0);
  } else if (!mate_found) {
    // Quit during the proof: no line of an earlier search is this position's.
    game_search.pv[1].last_ply = 0;
  }
  search_settings.book_skipped = 0;
  if ((infinite || (ponder_search && !ponderhit_arrived)) && !stop_requested && !quit_requested)
    wait_for_end_of_search();
  modes.pondering = modes.thinking = 0;
  // An analysis is no move of the game: the book's count of moves out of it stays.
  if (!analysis)
    game_search.moves_out_of_book =
        game_search.book_move_played ? 0 : game_search.moves_out_of_book + 1;
  node_limit = 0;
  time_control.search_time_limit = 0;
  search_settings.search_depth = 0;

  const PvLine& line = game_search.pv[1];
  if (line.last_ply >= 2)
    send("bestmove %s ponder %s", coordinates(line.moves[1]).c_str(),
         coordinates(line.moves[2]).c_str());
  else
    send("bestmove %s", line.last_ply >= 1 ? coordinates(line.moves[1]).c_str() : "0000");
}

// A whole number with nothing after it; false for anything else. A number
// beyond the range saturates.
bool number_value(const std::string& text, long long* number) {
  if (text.empty()) return false;
  char* end = nullptr;
  *number = std::strtoll(text.c_str(), &end, 10);
  return end != text.c_str() && *end == 0;
}

void setoption_command(const std::string& line) {
  // setoption name <name with blanks> [value <value with blanks>]: the name's
  // words are joined by one blank, the value runs to the end of the line.
  std::vector<std::pair<size_t, size_t>> spans;  // start and end of each word
  for (size_t at = 0;;) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) break;
    const size_t end = std::min(line.find_first_of(" \t", at), line.size());
    spans.emplace_back(at, end);
    at = end;
  }
  auto word = [&](size_t i) {
    return line.substr(spans[i].first, spans[i].second - spans[i].first);
  };
  size_t i = 1;
  if (i >= spans.size() || word(i) != "name") {
    send("info string setoption needs a name");
    return;
  }
  std::string name;
  for (i++; i < spans.size() && word(i) != "value"; i++) {
    if (!name.empty()) name += ' ';
    name += word(i);
  }
  std::string value;
  if (i + 1 < spans.size())
    value = line.substr(spans[i + 1].first, spans.back().second - spans[i + 1].first);
  name = lower(name);
  if (name == "hash") {
    long long mb = 0;
    if (!number_value(value, &mb) || mb < 1) {
      send("info string Hash needs a number of megabytes from 1 to %lld: the size stays",
           table_size_limit() >> 20);
      return;
    }
    mb = std::min(mb, 1LL << 40);
    if (table_size_allowed(mb << 20))
      set_hash_size(transposition_table, mb << 20);
    else
      send(
          "info string Hash %lld is more than this machine can give (at most %lld): the size "
          "stays",
          mb, table_size_limit() >> 20);
  } else if (name == "clear hash") {
    // Every table of remembered search and evaluation results, nothing of
    // the game.
    clear_hash_tables(transposition_table);
    clear_pawn_table(pawn_hash);
    clear_piece_cache(game_piece_cache);
    evaluation.pawn_results_valid = 0;
  } else if (name == "ponder") {
    // The client decides when the engine ponders ("go ponder").
  } else if (name == "ownbook") {
    execute_command_text(lower(value) == "true" ? "book on" : "book off");
  } else if (name == "bookpath") {
    book_path = value;
  } else if (name == "contempt" || name == "drawscore") {
    long long score = 0;
    if (number_value(value, &score))
      evaluation.default_draw_score = static_cast<int>(std::clamp<long long>(score, -2000, 2000));
    else
      send("info string DrawScore needs a number from -2000 to 2000");
  } else if (name == "uci_opponent") {
    // title elo computer|human name, e.g. "GM 2800 human Garry Kasparov"; an
    // empty value tells nothing of the opponent.
    if (value.empty()) return;
    const std::vector<std::string> words = words_of(value);
    const std::string kind = words.size() > 2 ? lower(words[2]) : "";
    if (kind != "computer" && kind != "human") {
      send("info string UCI_Opponent needs title elo computer|human name");
      return;
    }
    const int computer = kind == "computer";
    if (computer != evaluation.computer_opponent) {
      set_computer_opponent(evaluation, computer);
      // The evaluation weighs blocked pawns only against people: the values
      // in the transposition table were found with the other weights.
      forget_hash_values(transposition_table);
    }
  } else if (name == "evalfile") {
    send("info string %s", choose_eval_net(value == "<empty>" ? "" : value).c_str());
  } else if (name == "style") {
    if (!set_style(lower(value).c_str())) send("info string Style is modern or classic");
  } else if (name == "threads") {
    long long threads = 0;
    if (!number_value(value, &threads) ||
        !set_search_threads(static_cast<int>(std::clamp<long long>(threads, 0, 1000))))
      send("info string Threads is 1 to %d", MAX_SEARCH_THREADS);
  } else if (name == "multipv") {
    long long lines = 0;
    if (!number_value(value, &lines) || !set_multi_pv(lines))
      send("info string MultiPV needs a number of lines from 1 to %d", MAX_LINES);
  } else if (name == "uci_limitstrength") {
    const std::string choice = lower(value);
    if (choice == "true" || choice == "false")
      set_strength_limited(choice == "true");
    else
      send("info string UCI_LimitStrength is true or false");
  } else if (name == "uci_elo") {
    long long elo = 0;
    if (!number_value(value, &elo) || !set_strength_elo(elo))
      send("info string UCI_Elo needs a number from %d to %d: the level stays", LEVEL_MIN_ELO,
           LEVEL_MAX_ELO);
  } else if (name == "move overhead") {
    // Milliseconds; the clocks count hundredths of a second.
    long long ms = 0;
    if (number_value(value, &ms))
      time_control.move_overhead = static_cast<int>(std::clamp<long long>(ms, 0, 5000) / 10);
    else
      send("info string Move Overhead needs a number from 0 to 5000");
  } else {
    send("info string unknown option %s", name.c_str());
  }
}

[[noreturn]] void quit() {
  fflush(uci_out);
  execute_command_text("quit");
  exit(0);
}

void carry_out(const std::string& line, bool search = true) {
  const std::vector<std::string> words = words_of(line);
  if (words.empty()) return;
  const std::string& word = words[0];
  if (word == "uci") {
    send("id name Vorlan %s", version);
    send("id author the Vorlan developers");
    // The default is the size of the modern style's tables.
    send("option name Hash type spin default %lld min 1 max %lld",
         hash_table_bytes(MODERN_HASH_BYTES) >> 20, table_size_limit() >> 20);
    send("option name Clear Hash type button");
    send("option name Ponder type check default true");
    send("option name OwnBook type check default true");
    send("option name BookPath type string default %s", book_path.c_str());
    send("option name DrawScore type spin default 0 min -2000 max 2000");
    send("option name UCI_Opponent type string default <empty>");
    send("option name Style type combo default modern var modern var classic");
    send("option name Move Overhead type spin default 50 min 0 max 5000");
    send("option name Threads type spin default 1 min 1 max %d", MAX_SEARCH_THREADS);
    send("option name MultiPV type spin default 1 min 1 max %d", MAX_LINES);
    send("option name EvalFile type string default %s", nnue::DEFAULT_NET_NAME);
    send("option name UCI_LimitStrength type check default false");
    send("option name UCI_Elo type spin default %d min %d max %d", LEVEL_MAX_ELO, LEVEL_MIN_ELO,
         LEVEL_MAX_ELO);
    send("uciok");
  } else if (word == "isready") {
    send("readyok");
  } else if (word == "ucinewgame") {
    clear_hash_tables(transposition_table);
    clear_search_memory(game_search);
    position_base.clear();
    position_moves.clear();
  } else if (word == "position") {
    position_command(words);
  } else if (word == "go") {
    go_command(words, search);
  } else if (word == "setoption") {
    setoption_command(line);
  } else if (word == "quit") {
    if (search) quit();
  } else if (word == "stop" || word == "ponderhit" || word == "debug") {
    // Nothing runs, or nothing to change.
  } else {
    send("info string unknown command %s", word.c_str());
  }
}

}  // namespace

void uci_command(const std::string& line, bool search) { carry_out(line, search); }

void hold_startup_output() {
  fflush(stdout);
  held_startup = tmpfile();
  if (!held_startup) return;
  held_client_fd = dup(STDOUT_FILENO);
  dup2(fileno(held_startup), STDOUT_FILENO);
}

void uci_loop() {
  // A prompt may stand unfinished on the line where "uci" was typed.
  if (prompt_shown && !held_startup) {
    printf("\n");
    prompt_shown = 0;
  }
  const bool typed = !held_startup;
  take_over_standard_output(held_client_fd);
  if (held_startup) {
    // The start-up lines go where standard output goes now: the log.
    fflush(stdout);
    rewind(held_startup);
    char buffer[512];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, held_startup)) > 0)
      fwrite(buffer, 1, got, stdout);
    fflush(stdout);
    fclose(held_startup);
    held_startup = nullptr;
  }
  set_xboard_mode(0);
  front_end.ics_mode = 0;
  verbosity = 0;
  reports.post = reports.kibitz_level = reports.whisper_level = 0;
  search_settings.noise_level = 0;
  resign_threshold = 0;
  poll_non_terminal_input = true;
  register_search_input(input_or_node_limit, search_input);
  register_line_reporter(report_line);
  // Typed as a command, "uci" gets its answer; a program started for UCI
  // waits for the client's.
  if (typed) carry_out("uci");

  // What the command reader had read ahead is the client's too.
  inbox.assign(pending_input);
  pending_input[0] = 0;
  std::string line;
  for (;;) {
    if (quit_requested) quit();
    if (!deferred.empty()) {
      const std::string next = deferred.front();
      deferred.pop_front();
      carry_out(next);
      continue;
    }
    // While the client is silent, the memory of a new hash table is taken in
    // pieces of a few milliseconds, so that the first searches need not wait
    // for it.
    while (!line_waiting() && prepare_hash_memory(transposition_table, PREPARED_PER_POLL)) {
    }
    if (!next_line(line)) quit();
    carry_out(line);
  }
}
