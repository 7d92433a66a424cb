// Training positions of the network evaluation in the `.vdata` format of
// docs/nnue.md: a 16-byte header, then 32-byte records of the board, the
// search score, the game's result, the side to move and the move number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr size_t NET_DATA_HEADER_BYTES = 16;
constexpr size_t NET_DATA_RECORD_BYTES = 32;
constexpr int NET_DATA_MAX_SCORE = 32000;

// One training position.
struct NetDataRecord {
  int8_t board[64] = {};  // Vorlan's piece codes, White positive
  int black_to_move = 0;  // the side to move as the file has it: 0 White, 1 Black
  int score = 0;          // White's side, thousandths of a pawn
  int result = 0;         // from White's side: 1 won, 0 drawn, -1 lost
  int full_move = 1;
};

// The header every data file starts with.
void write_net_data_header(uint8_t out[NET_DATA_HEADER_BYTES]);
// False, with the reason, when the 16 bytes are no data file's header.
bool check_net_data_header(const uint8_t* bytes, std::string* why);

// The record's 32 bytes. False, out untouched, for what the format cannot
// hold: more than 32 pieces, a code that is no piece, a score beyond
// +-32000, a result or side out of range, a move number beyond 65535.
bool encode_net_data(const NetDataRecord& r, uint8_t out[NET_DATA_RECORD_BYTES]);
// Reads 32 bytes back. False, with the reason, for bytes no encoded record
// has: a piece nibble out of range, pieces where the occupancy has none
// (nibbles past the occupied squares must be 0), more than 32 squares, not
// one king a side, a score, result or side out of range, reserved bytes
// not 0.
bool decode_net_data(const uint8_t* bytes, NetDataRecord& r, std::string* why);

// Reads a whole data file. False, with a reason naming the file (and the
// record), when it cannot be read, its size is not 16 + 32k, its header is
// wrong or a record does not decode.
bool read_net_data_file(const std::string& path, std::vector<NetDataRecord>& records,
                        std::string* why);

// vorlan-tune data -check FILE...: each file's record count, results and
// mean |score|; 1 when a file is refused.
int check_net_data_files(const std::vector<std::string>& paths);
