// The game record file.
#include "interface/game_record.h"

#include "moves/notation.h"
#include "platform/console.h"
#include "platform/file_handle.h"
#include "platform/startup_values.h"

// Stores the game's moves as fixed-size records, so that a move's number and side alone give its
// place, and a move replayed overwrites the old one. Writing, reading and emptying share
// history_file and do nothing while it is null. A reset closes the files before the start-up names
// come back.
std::string log_path = "./log";
FILE* history_file = nullptr;
int log_number = 1;
std::string log_filename;
std::string history_filename;
PgnTags pgn_tags;

namespace {
const StartupValues startup_values(log_path, log_number, log_filename, history_filename,
                                   pgn_tags.event, pgn_tags.site, pgn_tags.date, pgn_tags.round,
                                   pgn_tags.white, pgn_tags.white_elo, pgn_tags.black,
                                   pgn_tags.black_elo, pgn_tags.result);
}

void write_game_record(Move move, int side, int move_num) {
  if (!history_file) return;
  // White's move 1 gives 10 * (2 - 1) - 10 = 0, Black's reply 10 * 2 - 10 = 10.
  const long offset = GAME_RECORD_SIZE * (2L * move_num - side) - GAME_RECORD_SIZE;
  // Move number 0 would land before the start of the file.
  if (offset < 0) return;
  const char* text = output_move(position, move, 0, side);
  if (fseek(history_file, offset, SEEK_SET) == 0) {
    // Pads or cuts the text to nine characters, so that the records after it keep their places.
    fprintf(history_file, "%9.9s\n", text);
    fflush(history_file);
  }
}

void clear_game_record() {
  if (history_file) empty_file(history_file);
}

std::string read_game_record(int ply) {
  if (!history_file || ply < 0) return "";
  // The extra zero byte ends the string even after a full record.
  char record[GAME_RECORD_SIZE + 1] = {};
  if (fseek(history_file, long(ply) * GAME_RECORD_SIZE, SEEK_SET) != 0) return "";
  if (fread(record, 1, GAME_RECORD_SIZE, history_file) == 0) return "";
  // A record never written reads as zero bytes (or not at all).
  std::string text(record);
  const size_t begin = text.find_first_not_of(" \n\r\t");
  if (begin == std::string::npos) return "";
  const size_t end = text.find_last_not_of(" \n\r\t");
  return text.substr(begin, end - begin + 1);
}

void set_pgn_tag(std::string& tag, const std::string& value) { tag = value; }

void close_log_files() {
  if (history_file) fclose(history_file);
  if (log_file) fclose(log_file);
  history_file = log_file = nullptr;
}

void reset_game_record() {
  close_log_files();
  startup_values.restore();
}
