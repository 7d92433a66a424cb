// The trainer's positions: the 32-byte records of the `.vdata` files held
// packed in memory, and each record's inputs and label as the net sees
// them, from the side to move's point of view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PackedRecord {
  uint8_t bytes[32];
};

// The active inputs of a position for each perspective: side[0] the side to
// move's, side[1] the other side's (the indices of docs/nnue.md).
struct NetInputs {
  int count = 0;
  uint16_t side[2][32];
};

// What a record holds, seen from the side to move.
struct PositionSample {
  NetInputs inputs;
  int score = 0;    // thousandths of a pawn
  int result = 0;   // 1 won, 0 drawn, -1 lost
  int to_move = 0;  // 0 White, 1 Black
};

// The input of a piece of colour c (0 White) and type t on square q
// (a1 = 0), seen by side s.
inline int net_input(int s, int c, int t, int q) {
  return (c == s ? 0 : 384) + 64 * t + (s == 0 ? q : q ^ 56);
}

// Unpacks a record; false when its bytes are no record of the format (more
// than 32 pieces, a nibble that is no piece or a nonzero one past the
// pieces, a score, result or side out of range, reserved bytes not 0).
bool unpack_record(const PackedRecord& r, PositionSample& s);

// The record's board in the program's piece codes (White positive), for the
// engine's evaluation; the record unpacks.
void record_board(const PackedRecord& r, int8_t board[64]);

// The files a -data argument names: the file itself, or a directory's
// `.vdata` files in the order of their names. False, with the reason, when
// it is neither or the directory has none.
bool data_files_of(const std::string& path, std::vector<std::string>& files, std::string* why);

struct DataLoad {
  int64_t files = 0, records = 0, refused = 0;
  int64_t cut_files = 0;  // files that end in part of a record
};

// Appends the records of a data file that unpack, at most max_records in
// all (no limit when negative), counting the ones refused and a partial
// record at the end. False, with the reason, when the file cannot be read
// or its header is wrong.
bool load_data_file(const std::string& path, std::vector<PackedRecord>& records,
                    int64_t max_records, DataLoad& load, std::string* why);

// A 64-bit digest of the records, so that a resumed run can tell its data
// from other data.
uint64_t records_digest(const std::vector<PackedRecord>& records);
