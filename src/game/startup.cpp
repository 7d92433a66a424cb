// The start-up sequence, new games and the end of the program's files.
#include "game/startup.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "book/book_files.h"
#include "book/book_learning.h"
#include "book/book_probe.h"
#include "book/opponent_ratings.h"
#include "book/position_learning.h"
#include "core/fen.h"
#include "core/position.h"
#include "core/tables.h"
#include "egtb/epd_kit.h"
#include "eval/draw_score.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"
#include "eval/nnue_active.h"
#include "eval/pawn_hash.h"
#include "game/ponder.h"
#include "game/resign_draw.h"
#include "game/uci.h"
#include "interface/commands.h"
#include "interface/front_end.h"
#include "interface/game_record.h"
#include "interface/game_state.h"
#include "interface/input.h"
#include "interface/opponents.h"
#include "interface/output.h"
#include "interface/server_report.h"
#include "interface/settings.h"
#include "moves/move_list.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "platform/printer_port.h"
#include "platform/startup_values.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/next_move.h"
#include "search/report.h"
#include "search/root_moves.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/time_control.h"
#include "tools/analyze.h"

namespace {

// Log numbers have three digits; the first free one is taken.
constexpr int LAST_LOG_NUMBER = 999;

// The number is padded to three digits and the slash is added here, so directory "logs", number 7
// and extension "log" give "logs/007.log".
std::string numbered_name(const std::string& dir, int number, const char* extension) {
  char name[32];
  snprintf(name, sizeof name, "/%03d.%s", number, extension);
  return dir + name;
}

// One number names both files, which keeps a log paired with its game record. Nothing is opened
// here, so files already open are unaffected.
void name_log_files(int number) {
  log_filename = numbered_name(log_path, number, "log");
  history_filename = numbered_name(log_path, number, "gam");
}

// The test is an open for reading, so a file that cannot be read counts as absent.
bool file_exists(const std::string& path) {
  FILE* file = fopen(path.c_str(), "r");
  if (!file) return false;
  fclose(file);
  return true;
}

// Both modes empty an existing file. The record also needs reading, hence "w+". A failed open
// leaves a null pointer, which users of either file have to test.
void create_log_files() {
  log_file = fopen(log_filename.c_str(), "w");
  history_file = fopen(history_filename.c_str(), "w+");
}

// Per-game settings that a game may change and a new game restores.
struct GameSettings {
  int book_width, book_random;
  int learning;
  int8_t resign_threshold, resign_count, draw_count;
  int kibitz_level, whisper_level, channel;
};
// Filled by new_game(1) and copied back by each new_game(0). Before the first fill it holds zeros,
// so the snapshot has to be taken before a new game is started.
GameSettings snapshot;
const StartupValues startup_values(snapshot);

// What a new position set up by setboard resets in game control and search.
void reset_game_for_new_position(int wtm) {
  game_search.moves_out_of_book = 0;
  first_search_pending = 1;
  game::wtm = wtm;
  clear_search_memory(game_search);
}

// Analyze mode reads its lines from the input stream, waiting.
bool read_analysis_line(char* line) { return read_input_line(1, line) > 0; }
const char* current_command_line() { return command_line; }
// The index follows the order of the table: 0 is the event, 4 the white player, 8 the result. An
// index outside 0 to 8 gives an empty string, never null.
const char* pgn_tag_value(int index) {
  const std::string* const tags[] = {&pgn_tags.event, &pgn_tags.site,      &pgn_tags.date,
                                     &pgn_tags.round, &pgn_tags.white,     &pgn_tags.white_elo,
                                     &pgn_tags.black, &pgn_tags.black_elo, &pgn_tags.result};
  return index >= 0 && index < 9 ? tags[index]->c_str() : "";
}

// A game record written by book learning's import: the text right-aligned
// in nine characters and a line feed.
void write_learning_record(int ply, const char* text) {
  if (!history_file || ply < 0) return;
  char record[GAME_RECORD_SIZE + 1];
  snprintf(record, sizeof record, "%9.9s\n", text);
  // Records have a fixed size, so a ply's place is found by multiplication and a record can be
  // rewritten without moving the others. The flush makes the text visible to anyone opening the
  // file by name.
  if (fseek(history_file, long(ply) * GAME_RECORD_SIZE, SEEK_SET) == 0) {
    fwrite(record, 1, GAME_RECORD_SIZE, history_file);
    fflush(history_file);
  }
}

// The hooks through which lower subsystems reach game control.
void connect_subsystems() {
  register_initial_position_reset([] { reset_evaluation_for_new_game(evaluation); });
  register_new_position_reset([](int) { reset_evaluation_for_new_position(evaluation); });
  register_new_position_reset(reset_game_for_new_position);
  set_log_copy_rule(log_copy_allowed);
  register_search_input(search_input_waiting, process_search_input);
  game_control = {new_game,
                  close_all_files,
                  end_of_game_learning,
                  keep_resign_threshold_for_new_games,
                  serve_interrupt_signal,
                  uci_loop};
  register_tool_hooks({read_analysis_line, current_command_line, execute_command_text,
                       write_game_record, &game::wtm, pgn_tag_value, version,
                       [] { return front_end.xboard_mode != 0; }, front_end_only});
  register_front_end_reporters({show_report_line, show_fail_low});
  register_book_probe(probe_book);
  register_learned_positions_loader(load_learned_positions);
  register_learning_hooks({read_game_record, write_learning_record, opponent_name,
                           OPPONENT_TEXT_SIZE, version, &game::wtm});
}

}  // namespace

void greet_front_end() {
  if (front_end.ics_mode) printf("*whisper Hello from Vorlan v%s !\n", version);
  // A graphical front end would show the greeting as a message of its own.
  if (front_end.xboard_mode && front_end.ics_mode)
    printf("kibitz Hello from Vorlan v%s !\n", version);
  fflush(stdout);
}

void initialize(int continue_game) {
  connect_subsystems();
  initialize_tables();
  set_initial_position(position.position_status[0]);
  start_epd_kit();
  game_search.move_list_end[0] = game_search.move_list;
  open_book_files(book_settings.learning);

  // A missing log directory is created, so that the game record can be kept.
  std::error_code ignored;
  std::filesystem::create_directories(log_path, ignored);
  // A number is free when neither its log nor its game record exists: a
  // record whose log was deleted ("log off") is not overwritten.
  int n = 1;
  for (; n < LAST_LOG_NUMBER; n++) {
    name_log_files(n);
    if (!file_exists(log_filename) && !file_exists(history_filename)) break;
  }
  name_log_files(n);
  log_number = n;

  if (continue_game) {
    log_number = n - 1;
    name_log_files(log_number);
    log_file = log_number > 0 ? fopen(log_filename.c_str(), "r+") : nullptr;
    history_file = log_number > 0 ? fopen(history_filename.c_str(), "r+") : nullptr;
    if (log_file && history_file) {
      // The log goes on after what the earlier session wrote, and the game
      // is replayed from its record in the log directory.
      fseek(log_file, 0, SEEK_END);
      execute_command_text(("read " + history_filename).c_str());
    } else {
      if (log_file) fclose(log_file);
      if (history_file) fclose(history_file);
      printf("\nsorry.  nothing to continue.\n\n");
      // The files of a fresh start, under the first free number, so that
      // no earlier game is overwritten.
      log_number = n;
      name_log_files(log_number);
      create_log_files();
    }
  } else {
    create_log_files();
  }
  // Take-backs replay the game record: without it they are refused.
  if (!history_file)
    printf("unable to create game record file [%s], take-backs are disabled.\n",
           history_filename.c_str());
}

void new_game(int first) {
  if (first) {
    snapshot = {book_settings.book_width,
                book_settings.book_random,
                book_settings.learning,
                resign_threshold,
                resign_count,
                draw_count,
                reports.kibitz_level,
                reports.whisper_level,
                reports.channel};
    return;
  }
  new_game_pending = 0;
  // Learning has to run before the resets below: it needs moves_out_of_book, which is about to
  // become zero, and the learning setting of the game just ended.
  end_of_game_learning();
  greet_front_end();

  first_search_pending = 1;
  game_over = 0;
  game_search.moves_out_of_book = 0;
  // ponder() takes a nonzero move here as its prediction without searching for one, so a move left
  // from the old game must go.
  ponder_move = 0;
  position_learning_value = 0;
  clear_ponder_variation(game_search);
  initial_position_fen.clear();
  set_initial_position(position.position_status[0]);
  clear_hash_tables(transposition_table);
  force_mode = 0;
  engine_paused = resume_with_search = 0;
  time_control.engine_clock = time_control.opponent_clock = time_control.tc_time;
  time_control.tc_moves_to_go = time_control.tc_moves;
  game::wtm = 1;
  move_number = 1;

  // Remembered before the pointer is cleared: a session running without a log stays without one,
  // and its number does not advance.
  const bool had_log = log_file != nullptr;
  if (log_file) fclose(log_file);
  if (history_file) fclose(history_file);
  log_file = history_file = nullptr;
  if (had_log) {
    // At 999 the number stays, and the same pair of files is emptied and used again.
    if (log_number < LAST_LOG_NUMBER) log_number++;
    name_log_files(log_number);
    log_file = fopen(log_filename.c_str(), "w+");
  }
  name_log_files(log_number);
  history_file = fopen(history_filename.c_str(), "w+");

  book_settings.book_width = snapshot.book_width;
  book_settings.book_random = snapshot.book_random;
  book_settings.learning = snapshot.learning;
  resign_threshold = snapshot.resign_threshold;
  resign_count = snapshot.resign_count;
  draw_count = snapshot.draw_count;
  reports.kibitz_level = snapshot.kibitz_level;
  reports.whisper_level = snapshot.whisper_level;
  reports.channel = snapshot.channel;
  resign_counter = draw_counter = 0;
  time_control.time_usage_adjust = 0;
  game_search.predicted = 0;
}

void keep_resign_threshold_for_new_games(int threshold) {
  // The value is narrowed to the setting's own small type. Zero switches resignation off in
  // resign_or_draw.
  resign_threshold = static_cast<decltype(resign_threshold)>(threshold);
  // Without this copy the next new_game(0) would bring the old threshold back.
  snapshot.resign_threshold = resign_threshold;
}

void close_all_files() {
  close_book_files();
  close_log_files();
}

void end_of_game_learning() {
  // Only the lowest bit of the setting enables book learning: 1 and 3 do, 2 does not.
  if ((book_settings.learning & 1) && game_search.moves_out_of_book)
    learn_book(learning_wtm, game_search.last_search_value, 0, 0, 1);
}

void reset_program_state() {
  // Files first, from the top down, then each subsystem's globals; the
  // position comes last, as its set-up runs the registered resets.
  reset_game_record();
  reset_game_state();
  reset_time_control();
  reset_style();
  reset_ponder();
  reset_resign_draw();
  reset_opponents();
  reset_opponent_ratings();
  reset_printer_port();
  startup_values.restore();
  reset_input();
  reset_interface_settings();
  reset_front_end();
  reset_server_report();
  reset_book();
  reset_egtb();
  reset_search();
  reset_report();
  reset_root_moves();
  reset_hash();
  reset_pawn_hash();
  reset_evaluation();
  nnue::use_default_net();
  reset_notation();
  reset_console();
  connect_subsystems();
  reset_core();
}
