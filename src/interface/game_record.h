// The log directory and its numbered files: the log and the game record, one
// 10-byte record per half-move, the move's short algebraic text right-aligned
// in nine characters and a line feed.
#pragma once

#include <cstdio>
#include <string>

#include "core/types.h"

constexpr int GAME_RECORD_SIZE = 10;

// Directory of the log and game record files.
extern std::string log_path;

extern FILE* history_file;
extern int log_number;
extern std::string log_filename;
extern std::string history_filename;

// Writes the record of move (played by side at move move_num), computing its
// text in the current position, before the move is made.
void write_game_record(Move move, int side, int move_num);

// Empties the game record: a game set up from a new position starts here.
void clear_game_record();

// Reads the text of record index ply (0 = White's first move); empty when the
// record was never written or the file is missing.
std::string read_game_record(int ply);

// PGN tag values, of any length.
struct PgnTags {
  std::string event = "Private Match";
  std::string site = "Vorlan console";
  std::string date = "????.??.??";  // set by read; savegame writes today's date
  std::string round = "1";
  std::string white = "unknown";
  std::string white_elo;
  std::string black = "unknown";
  std::string black_elo;
  std::string result = "*";
};
extern PgnTags pgn_tags;

// Sets a tag value, whole.
void set_pgn_tag(std::string& tag, const std::string& value);

// Closes the log and game record files.
void close_log_files();

// Closes the log and game record files and puts the names and the log path
// back to their start-up values.
void reset_game_record();
