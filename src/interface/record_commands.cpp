// Commands that show, replay and take back the game.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/position.h"
#include "core/text.h"
#include "eval/evaluate.h"
#include "interface/command_handlers.h"
#include "interface/commands.h"
#include "interface/front_end.h"
#include "interface/game_record.h"
#include "interface/game_state.h"
#include "interface/input.h"
#include "interface/take_back.h"
#include "interface/usage.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "platform/calendar.h"
#include "platform/console.h"
#include "platform/file_handle.h"
#include "search/search_state.h"
#include "search/time_control.h"

int cmd_history() {
  printf("    white       black\n");
  const int last = 2 * move_number - game::wtm - 2;
  for (int p = 0; p <= last; p++) {
    if (p % 2 == 0) printf("%3d", p / 2 + setboard_move_number);
    printf("  %-10s", read_game_record(p).c_str());
    if (p % 2 == 1) printf("\n");
  }
  if (!game::wtm) printf("  ...\n");
  fflush(stdout);
  return CMD_DONE;
}

int played_plies() {
  const int plies = 2 * move_number - game::wtm - 1;
  return plies > 0 && read_game_record(0).empty() ? plies - 1 : plies;
}

bool can_take_back(int plies) {
  if (!history_file) {
    printf("take-backs are disabled: the game record could not be written.\n");
  } else if (played_plies() < plies) {
    printf("not enough moves to take back.\n");
  } else {
    return true;
  }
  fflush(stdout);
  return false;
}

GameSnapshot save_game() {
  GameSnapshot s;
  s.position = position;
  s.wtm = game::wtm;
  s.move_number = move_number;
  s.tc_moves_to_go = time_control.tc_moves_to_go;
  s.moves_out_of_book = game_search.moves_out_of_book;
  s.root_wtm = evaluation.root_wtm;
  s.game_over = game_over;
  s.last_mate_score = game_search.last_mate_score;
  return s;
}

void restore_game(const GameSnapshot& s) {
  position = s.position;
  game::wtm = s.wtm;
  move_number = s.move_number;
  time_control.tc_moves_to_go = s.tc_moves_to_go;
  game_search.moves_out_of_book = s.moves_out_of_book;
  evaluation.root_wtm = s.root_wtm;
  game_over = s.game_over;
  game_search.last_mate_score = s.last_mate_score;
}

namespace {

// Move numbers beyond this are beyond any game (and keep 2 * n in range).
constexpr long MAX_MOVE_NUMBER = 100000;

// Whether the game record holds the first plies half-moves of the game. The
// first record is empty in a game set up with Black to move.
bool record_holds(int plies) {
  for (int p = 1; p < plies; p++)
    if (read_game_record(p).empty()) return false;
  return true;
}

}  // namespace

// Sets the game back to move n of the side to move by replaying the game
// record from the start position.
int cmd_reset() {
  if (nargs < 2) return print_usage("usage:  reset <movenumber>\n");
  char* end = nullptr;
  const long n = std::strtol(args[1], &end, 10);
  if (end == args[1] || n < 0) return print_usage("usage:  reset <movenumber>\n");
  const int side = game::wtm;
  if (n > MAX_MOVE_NUMBER || (n > 0 && (!history_file || !record_holds(int(2 * n - side - 1))))) {
    if (!history_file)
      can_take_back(0);
    else
      printf("move %ld is beyond the end of the game.\n", n);
    fflush(stdout);
    return CMD_DONE;
  }
  ponder_move = 0;
  clear_ponder_variation(game_search);
  game_search.last_mate_score = 0;
  game_over = 0;
  move_number = int(n);
  if (n == 0) {
    move_number = 1;
    return CMD_DONE;
  }
  evaluation.root_wtm = side ^ 1;
  set_initial_position(position.position_status[0]);
  game::wtm = 1;
  move_number = 1;
  const int plies = int(2 * n - side - 1);
  for (int p = 0; p < plies; p++) {
    const std::string text = read_game_record(p);
    if (text.empty() && p == 0) {
      game::wtm = 0;
      continue;
    }
    const Move move = input_move(position, text.c_str(), 0, game::wtm, 0, 0);
    if (!move) {
      printf("ERROR!  move %s is illegal\n", text.c_str());
      break;
    }
    make_move_root(position, move, game::wtm);
    game::wtm ^= 1;
    if (game::wtm) move_number++;
  }
  game_search.moves_out_of_book = 0;
  time_control.tc_moves_to_go = time_control.tc_moves - move_number + 1;
  while (time_control.tc_moves_to_go < 0 && time_control.tc_secondary_moves > 0)
    time_control.tc_moves_to_go += time_control.tc_secondary_moves;
  if (!front_end_only())
    printf("NOTICE: %d moves to next time control\n", time_control.tc_moves_to_go);
  fflush(stdout);
  return CMD_DONE;
}

int cmd_undo() {
  if (!can_take_back(1)) return CMD_DONE;
  game::wtm ^= 1;
  if (!game::wtm) move_number--;
  char line[32];
  snprintf(line, sizeof line, "reset %d", move_number);
  return execute_command_text(line);
}

int cmd_remove() {
  if (!can_take_back(2)) return CMD_DONE;
  move_number--;
  char line[32];
  snprintf(line, sizeof line, "reset %d", move_number);
  return execute_command_text(line);
}

// Finds the record of the title in a problem file and carries out the first
// setboard line after it.
int cmd_load() {
  tokenize(command_line, DELIM_PATH);
  if (nargs < 3) return print_usage("usage:  input <filename> title\n");
  const std::string title = args[2];
  FileHandle file = open_file(args[1], "r");
  if (!file) return print_usage("file does not exist.\n");
  char line[TOKEN_SIZE];
  char slots[TOKEN_SLOTS][TOKEN_SIZE];
  bool found = false;
  while (fgets(line, sizeof line, file.get())) {
    if (parse_tokens(line, slots, DELIM_LOAD) == 0) continue;
    if (!found) {
      found = std::strcmp(slots[0], "title") == 0 && std::strstr(line, title.c_str());
    } else if (std::strcmp(slots[0], "setboard") == 0) {
      file.reset();
      line[std::strcspn(line, "\r\n")] = '\0';  // the side to move is the last word
      execute_command_text(line);
      return CMD_DONE;
    }
  }
  return CMD_DONE;
}

namespace {

// The last count lines of the log file (each cut at 127 characters), to out.
void print_log_tail(long count, FILE* out) {
  fflush(log_file);
  FileHandle log = open_file(log_filename.c_str(), "r");
  if (!log) return;
  std::vector<std::string> lines;
  char line[TOKEN_SIZE];
  std::string current;
  while (fgets(line, sizeof line, log.get())) {
    current += line;
    const bool complete = std::strchr(line, '\n') != nullptr;
    if (!complete && current.size() < TOKEN_SIZE - 1) continue;
    if (!complete) {
      // The rest of an over-long line is dropped.
      int c;
      while ((c = fgetc(log.get())) != EOF && c != '\n') {
      }
      current += '\n';
    }
    lines.push_back(current);
    if (long(lines.size()) > count) lines.erase(lines.begin());
    current.clear();
  }
  if (!current.empty() && count > 0) {
    lines.push_back(current + "\n");
    if (long(lines.size()) > count) lines.erase(lines.begin());
  }
  for (const std::string& text : lines) fputs(text.c_str(), out);
  fflush(out);
}

}  // namespace

// Logging on (a new numbered log and game record, the game so far copied
// into the new record), off (the log closed and deleted), or the log's tail.
int cmd_log() {
  tokenize(command_line, DELIM_PATH);
  if (nargs < 2) return print_usage("usage:  log on|off|n [filename]\n");
  if (std::strcmp(args[1], "on") == 0) {
    if (log_file) {
      printf("log file %s is already open.\n", log_filename.c_str());
      fflush(stdout);
      return CMD_DONE;
    }
    int n = 1;
    for (; n < 300; n++) {
      char name[32];
      snprintf(name, sizeof name, "/%03d.log", n);
      if (!open_file((log_path + name).c_str(), "r")) break;
    }
    char name[32];
    snprintf(name, sizeof name, "/%03d.log", n);
    const std::string new_log = log_path + name;
    snprintf(name, sizeof name, "/%03d.gam", n);
    const std::string new_record = log_path + name;
    FILE* log = fopen(new_log.c_str(), "w");
    FILE* record = log ? fopen(new_record.c_str(), "w+") : nullptr;
    if (!record) {
      if (log) fclose(log);
      printf("unable to open log file %s.\n", new_log.c_str());
      fflush(stdout);
      return CMD_DONE;
    }
    // The moves played so far go on in the new record.
    const int plies = 2 * move_number - game::wtm - 1;
    for (int p = 0; p < plies; p++) {
      const std::string text = read_game_record(p);
      fseek(record, long(p) * GAME_RECORD_SIZE, SEEK_SET);
      fprintf(record, "%9.9s\n", text.c_str());
    }
    fflush(record);
    if (history_file) fclose(history_file);
    history_file = record;
    log_file = log;
    log_number = n;
    log_filename = new_log;
    history_filename = new_record;
    return CMD_DONE;
  }
  if (std::strcmp(args[1], "off") == 0) {
    if (log_file) {
      fclose(log_file);
      log_file = nullptr;
      remove(log_filename.c_str());
    }
    return CMD_DONE;
  }
  const long count = std::strtol(args[1], nullptr, 10);
  if (count <= 0) return print_usage("usage:  log on|off|n [filename]\n");
  if (!log_file) return print_usage("no log file is open.\n");
  if (nargs > 2) {
    FileHandle out = open_file(args[2], "w");
    if (!out) {
      printf("unable to open %s for write.\n", args[2]);
      fflush(stdout);
      return CMD_DONE;
    }
    print_log_tail(count, out.get());
  } else {
    print_log_tail(count, stdout);
  }
  return CMD_DONE;
}

// A tag value of savegame. The names of the players and places take the
// rest of the line, each word followed by a blank.
int cmd_pgn() {
  if (nargs < 3) return print_usage("usage:  pgn <tag> <value>\n");
  const struct {
    const char* name;
    std::string* tag;
    bool words;
  } tags[] = {{"Event", &pgn_tags.event, true},         {"Site", &pgn_tags.site, true},
              {"Round", &pgn_tags.round, false},        {"White", &pgn_tags.white, true},
              {"WhiteElo", &pgn_tags.white_elo, false}, {"Black", &pgn_tags.black, true},
              {"BlackElo", &pgn_tags.black_elo, false}};
  for (const auto& t : tags) {
    if (std::strcmp(args[1], t.name) != 0) continue;
    std::string value = args[2];
    if (t.words) {
      value.clear();
      for (int i = 2; i < nargs; i++) value += std::string(args[i]) + " ";
    }
    set_pgn_tag(*t.tag, value);
  }
  return CMD_DONE;
}

namespace {

// A whole line of a file, however long; false at the end of the file.
bool read_file_line(FILE* file, std::string* line) {
  line->clear();
  int c;
  while ((c = fgetc(file)) != EOF && c != '\n') *line += char(c);
  return c != EOF || !line->empty();
}

// The value of a tag line: the text between its first double quote and the
// next one that is not escaped, with \" and \\ read as " and \; false
// without a closing quote.
bool tag_value(const std::string& line, std::string* value) {
  size_t at = line.find('"');
  if (at == std::string::npos) return false;
  value->clear();
  for (at++; at < line.size(); at++) {
    if (line[at] == '"') return true;
    if (line[at] == '\\' && at + 1 < line.size()) at++;
    *value += line[at];
  }
  return false;
}

bool is_result(const std::string& token) {
  return token == "1-0" || token == "0-1" || token == "1/2-1/2" || token == "*";
}

// Move numbers ("12." or "12..."), results, numeric annotation glyphs
// ("$1"), evaluation signs ("+-", "=", and others without a letter or a
// digit) and the "e.p." written apart from its move are passed over
// quietly. A null move ("--") is not: the moves after it would go to the
// wrong side.
bool passed_over(const std::string& token) {
  if (is_result(token) || token[0] == '$' || token == "e.p." || token == "ep") return true;
  const bool no_letter_or_digit = std::none_of(token.begin(), token.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
  });
  if (no_letter_or_digit && token.find_first_not_of('-') != std::string::npos) return true;
  size_t at = token.find_first_not_of("0123456789");
  if (at == 0) return false;
  at = token.find_first_not_of('.', at == std::string::npos ? token.size() : at);
  return at == std::string::npos;
}

// Sets the game up from the position of a FEN tag, its halfmove clock and
// move number included. False when it is refused.
bool set_up_fen_tag(const std::string& fen) {
  const std::vector<std::string> fields = split_words(fen, " \t");
  std::vector<const char*> words;
  for (size_t i = 0; i < fields.size() && i < 6; i++) words.push_back(fields[i].c_str());
  if (words.size() < 2) return false;
  const std::optional<int> wtm = setboard(int(words.size()), words.data(), 0);
  if (!wtm) return false;
  game::wtm = *wtm;
  move_number = 1;
  initial_position_fen = position_notation(game::wtm, setboard_move_number);
  return true;
}

// A tag line; false when it holds a FEN tag whose position is refused.
bool read_tag_line(const std::vector<std::string>& words, bool append) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  std::string value;
  if (!tag_value(line, &value)) return true;
  if (words[0] == "[FEN") return append || set_up_fen_tag(value);
  const struct {
    const char* name;
    std::string* tag;
  } tags[] = {{"Event", &pgn_tags.event},        {"Site", &pgn_tags.site},
              {"Round", &pgn_tags.round},        {"Date", &pgn_tags.date},
              {"WhiteElo", &pgn_tags.white_elo}, {"White", &pgn_tags.white},
              {"BlackElo", &pgn_tags.black_elo}, {"Black", &pgn_tags.black},
              {"Result", &pgn_tags.result}};
  for (const auto& t : tags) {
    if (line.find(t.name) == std::string::npos) continue;
    set_pgn_tag(*t.tag, value);
    break;
  }
  return true;
}

bool is_tag_line(const std::string& line) {
  const size_t at = line.find_first_not_of(" \t");
  return at != std::string::npos && line[at] == '[';
}

// The games that follow in lines from index first: each begins with its
// tags, or with moves after the termination marker of the one before.
// inside_game tells whether lines[first] continues a game already counted.
int count_games(const std::vector<std::string>& lines, size_t first, bool inside_game) {
  int games = 0;
  bool in_tags = false, in_moves = inside_game, in_comment = false;
  for (size_t i = first; i < lines.size(); i++) {
    const std::string& line = lines[i];
    if (!in_comment && is_tag_line(line)) {
      if (!in_tags) games++;
      in_tags = true;
      in_moves = false;
      continue;
    }
    for (const std::string& token : split_words(line, " \t\r\n")) {
      if (in_comment) {
        in_comment = token.find('}') == std::string::npos;
        continue;
      }
      if (token.find('{') != std::string::npos) {
        in_comment = token.find('}') == std::string::npos;
        continue;
      }
      if (!in_tags && !in_moves) games++;
      in_tags = false;
      in_moves = !is_result(token);
    }
  }
  return games;
}

}  // namespace

// Reads a game's moves from a file or from the input; "read" starts the
// game from its start position (or from the position of its FEN tag),
// "reada" appends to it. A move that cannot be read ends the game there;
// of a file with several games the first is read.
int cmd_read() {
  tokenize(command_line, DELIM_PATH);
  const bool append = std::strcmp(args[0], "reada") == 0;
  ponder_move = 0;
  clear_ponder_variation(game_search);
  const bool from_file = nargs > 1;
  const std::string file_name = from_file ? args[1] : "";
  // The whole file is read before the game record is emptied: the file may
  // be that record itself, as when the last game is continued.
  std::vector<std::string> lines;
  if (from_file) {
    FileHandle file = open_file(file_name.c_str(), "r");
    if (!file) {
      printf("file %s does not exist.\n", file_name.c_str());
      fflush(stdout);
      return CMD_DONE;
    }
    std::string line;
    while (read_file_line(file.get(), &line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    if (!lines.empty() && lines[0].compare(0, 3, "\xEF\xBB\xBF") == 0) lines[0].erase(0, 3);
  } else {
    printf("type \"exit\" to terminate.\n");
  }
  if (!append) {
    reset_repetition_lists(position);
    game::wtm = set_initial_position(position.position_status[0]);
    move_number = 1;
    clear_game_record();
  }
  size_t next = 0;
  std::string line;
  // The next line, from the file or from the input; false at its end.
  auto next_line = [&]() {
    if (from_file) {
      if (next >= lines.size()) return false;
      line = lines[next++];
      return true;
    }
    printf("read.%s(%d): ", game::wtm ? "White" : "Black", shown_move_number(move_number));
    fflush(stdout);
    char input[LINE_SIZE];
    if (read_input_line(1, input) != 1) return false;
    line = input;
    return true;
  };
  bool moves = false, in_comment = false, done = false, echoed = false;
  int variation_depth = 0;
  // How the game of a file ended: inside its moves (a move that cannot be
  // read), at its termination marker, or at the tags of the next game.
  enum class End { kFile, kInside, kMarker, kNextTags } end = End::kFile;

  // One token of the moves outside comments and variations.
  auto take_token = [&](std::string token) {
    // Annotation marks after the move: Nc6!?, e4!, Qxf7?? and the like.
    const size_t marks = token.find_first_of("!?");
    if (marks != std::string::npos && marks > 0) token.erase(marks);
    if (from_file && is_result(token)) {
      done = true;
      end = End::kMarker;
      return;
    }
    if (passed_over(token)) return;
    const int move = parse_game_move(position, token.c_str(), 0, game::wtm);
    if (move < 0) {
      done = true;
      return;
    }
    if (move > 0) {
      if (from_file) {
        printf("%s ", output_move(position, Move(move), 0, game::wtm));
        echoed = true;
        if (!game::wtm && move_number % 8 == 0) {
          printf("\n");
          echoed = false;
        }
      }
      write_game_record(Move(move), game::wtm, move_number);
      make_move_root(position, Move(move), game::wtm);
      game::wtm ^= 1;
      evaluation.move_number = move_number;
      set_game_phase(position, evaluation);
      if (game::wtm) move_number++;
      return;
    }
    const char* why = game_move_refusal(position, token.c_str(), 0, game::wtm);
    if (!from_file) {
      printf("%s\n", std::strcmp(why, "illegal") == 0     ? "illegal move."
                     : std::strcmp(why, "ambiguous") == 0 ? "move is ambiguous."
                                                          : "unrecognizable move.");
      return;
    }
    // The rest of the game would be played by the wrong side: it ends here.
    const size_t number = token.find_first_not_of("0123456789.");
    const std::string text = number == std::string::npos ? token : token.substr(number);
    printf("%sERROR!  move %d%s %s is %s: the game stops before it.\n", echoed ? "\n" : "",
           shown_move_number(move_number), game::wtm ? "." : "...",
           text.empty() ? token.c_str() : text.c_str(), why);
    echoed = false;
    done = true;
    end = End::kInside;
  };

  while (!done && next_line()) {
    if (!moves) {
      const std::vector<std::string> words = split_words(line, DELIM_LOAD);
      if (words.empty()) continue;
      if (words[0].find('[') != std::string::npos) {
        if (!read_tag_line(words, append)) {
          printf("the position of the FEN tag cannot be set up: the game is not read.\n");
          done = true;
        }
        continue;
      }
      moves = true;
    }
    if (from_file && !in_comment && variation_depth == 0 && is_tag_line(line)) {
      // The tags of the next game end this one.
      done = true;
      end = End::kNextTags;
      next--;
      break;
    }
    if (line.compare(0, 1, "%") == 0) continue;  // an escaped line
    // Comments in braces or after ";" to the end of the line and
    // variations in parentheses (which may nest) are skipped.
    std::string token;
    auto flush = [&]() {
      if (!token.empty() && variation_depth == 0 && !done) take_token(token);
      token.clear();
    };
    for (char c : line) {
      if (done) break;
      if (in_comment) {
        in_comment = c != '}';
        continue;
      }
      if (c == '{' || c == ';' || c == '(' || c == ')' || std::strchr(" \t\r\n", c)) {
        flush();
        if (c == '{') in_comment = true;
        if (c == ';') break;
        if (c == '(') variation_depth++;
        if (c == ')' && variation_depth > 0) variation_depth--;
        continue;
      }
      token += c;
    }
    flush();
  }
  if (from_file) {
    int more = 0;
    if (end == End::kInside) more = count_games(lines, next, true);
    if (end == End::kMarker || end == End::kNextTags) more = count_games(lines, next, false);
    if (end != End::kInside) printf("\n");
    if (more)
      printf("%s holds %d more game%s: read takes the first only.\n", file_name.c_str(), more,
             more == 1 ? "" : "s");
  }
  game_search.moves_out_of_book = 0;
  fflush(stdout);
  return CMD_DONE;
}

namespace {

// The stored start position as standard FEN, for the FEN tag of a game that
// did not begin at the initial position.
std::string standard_fen(const std::string& stored) {
  char slots[TOKEN_SLOTS][TOKEN_SIZE];
  const int count = parse_tokens(stored.c_str(), slots, DELIM_TEST);
  std::string fen;
  std::string placement = count > 0 ? slots[0] : "";
  int rank = 0, files = 0;
  auto end_rank = [&]() {
    if (files < 8) fen += char('0' + 8 - files);
    files = 0;
    if (++rank < 8) fen += '/';
  };
  int empty = 0;
  for (char c : placement) {
    if (rank >= 8) break;
    if (c == '/') {
      if (empty) fen += char('0' + empty);
      files += empty;
      empty = 0;
      end_rank();
    } else if (c >= '1' && c <= '8') {
      empty += c - '0';
    } else {
      if (empty) fen += char('0' + empty);
      files += empty + 1;
      empty = 0;
      fen += c;
    }
  }
  if (empty) {
    fen += char('0' + empty);
    files += empty;
  }
  while (rank < 8) end_rank();
  const std::string side = count > 1 ? slots[1] : "w";
  std::string castling = "-", enpassant = "-", counters = "0 1";
  if (count > 5) counters = std::string(slots[4]) + " " + slots[5];
  for (int i = 2; i < count && i < 4; i++) {
    const std::string word = slots[i];
    if (word.size() == 2 && word[0] >= 'a' && word[0] <= 'h' && word[1] >= '1' && word[1] <= '8')
      enpassant = word;
    else if (i == 2)
      castling = word;
  }
  return fen + " " + side + " " + castling + " " + enpassant + " " + counters;
}

// A tag pair: the value without leading or trailing blanks, its quotes and
// backslashes escaped.
void write_tag(FILE* out, const char* name, const std::string& value) {
  const size_t first = value.find_first_not_of(" \t");
  const size_t last = value.find_last_not_of(" \t");
  std::string text;
  if (first != std::string::npos)
    for (char c : value.substr(first, last - first + 1)) {
      if (c == '"' || c == '\\') text += '\\';
      text += c;
    }
  fprintf(out, "[%s \"%s\"]\n", name, text.c_str());
}

}  // namespace

// The game in PGN, to a file or to standard output.
int cmd_savegame() {
  tokenize(command_line, DELIM_PATH);
  FileHandle file;
  FILE* out = stdout;
  if (nargs > 1) {
    file = open_file(args[1], "w");
    if (!file) {
      printf("unable to open %s for write.\n", args[1]);
      fflush(stdout);
      return CMD_DONE;
    }
    out = file.get();
  }
  int year, month, day;
  local_date(&year, &month, &day);
  char date[16];
  snprintf(date, sizeof date, "%4d.%02d.%02d", year % 10000, month, day);
  write_tag(out, "Event", pgn_tags.event);
  write_tag(out, "Site", pgn_tags.site);
  write_tag(out, "Date", date);
  write_tag(out, "Round", pgn_tags.round);
  write_tag(out, "White", pgn_tags.white);
  write_tag(out, "WhiteElo", pgn_tags.white_elo);
  write_tag(out, "Black", pgn_tags.black);
  write_tag(out, "BlackElo", pgn_tags.black_elo);
  write_tag(out, "Result", pgn_tags.result);
  // A game set up from another position says where it began, so that a
  // reader replays its moves from there.
  if (!initial_position_fen.empty()) {
    write_tag(out, "SetUp", "1");
    write_tag(out, "FEN", standard_fen(initial_position_fen));
  }
  fprintf(out, "\n");  // PGN parts tags and moves with a blank line
  std::string buffer;
  const int last = 2 * move_number - game::wtm - 2;
  for (int p = 0; p <= last; p++) {
    const std::string text = read_game_record(p);
    if (p == 0 && text.empty()) {
      // the game began with Black to move
      buffer += std::to_string(setboard_move_number) + "... ";
      continue;
    }
    if (p % 2 == 0) buffer += std::to_string(p / 2 + setboard_move_number) + ". ";
    buffer += text + " ";
    if (buffer.size() >= 60) {
      fprintf(out, "%s\n", buffer.c_str());
      buffer.clear();
    }
  }
  // PGN readers need the game termination marker after the moves.
  buffer += pgn_tags.result;
  fprintf(out, "%s\n", buffer.c_str());
  file.reset();
  printf("PGN save complete.\n");
  fflush(stdout);
  return CMD_DONE;
}

int cmd_savepos() {
  tokenize(command_line, DELIM_PATH);
  if (nargs > 1 && std::strcmp(args[1], "*") == 0) {
    initial_position_fen = position_notation(game::wtm, shown_move_number(move_number));
    return CMD_DONE;
  }
  FILE* file = stdout;
  if (nargs > 1) {
    file = fopen(args[1], "w");
    if (!file) {
      printf("unable to open %s for write.\n", args[1]);
      fflush(stdout);
      return CMD_DONE;
    }
  }
  fprintf(file, "setboard %s\n",
          position_notation(game::wtm, shown_move_number(move_number)).c_str());
  if (file != stdout) {
    fprintf(file, "exit\n");
    fclose(file);
  }
  printf("FEN save complete.\n");
  fflush(stdout);
  return CMD_DONE;
}

// The position text keeps its slashes: the line is cut again without "/".
int cmd_setboard() {
  tokenize(command_line, DELIM_SETBOARD);
  if (front_end.xboard_mode) {
    // A front end sends standard FEN and expects a position it cannot set
    // up to be refused, the old one staying.
    const std::vector<std::string> fields(args + 1, args + std::max(nargs, 1));
    int full_move = 1;
    if (!set_up_standard_fen(fields, &full_move)) {
      // The refusal quotes the position, so that a front end can tell which
      // of its positions was refused.
      std::string fen;
      for (const std::string& field : fields) fen += (fen.empty() ? "" : " ") + field;
      printf("tellusererror Illegal position: %s\n", fen.c_str());
      fflush(stdout);
      return CMD_DONE;
    }
    setboard_move_number = full_move;
  } else {
    const char* words[TOKEN_SLOTS];
    for (int i = 1; i < nargs; i++) words[i - 1] = args[i];
    // A refused position leaves the game as it was, its record included.
    if (!setboard(nargs - 1, words, 0)) return CMD_DONE;
  }
  // A set-up position starts a new record, so that take-backs replay the
  // moves played from it.
  move_number = 1;
  clear_game_record();
  ponder_move = 0;
  clear_ponder_variation(game_search);
  game_over = 0;
  execute_command_text("savepos *");
  return CMD_DONE;
}

int cmd_wild() {
  if (nargs < 2) return print_usage("usage:  wild <value>\n");
  if (std::strtol(args[1], nullptr, 10) == 7)
    execute_command_text("setboard 4k/5ppp/////PPP/3K/ w");
  else
    print_usage("sorry, only wild7 implemented at present\n");
  return CMD_DONE;
}
