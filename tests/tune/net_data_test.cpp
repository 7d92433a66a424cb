// The .vdata format: records encoded and decoded against bytes written by
// hand from docs/nnue.md, what the encoder cannot hold, the refusal of
// damaged files, and the counts the -check command prints.
#include "net_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/position.h"
#include "core/types.h"
#include "support/clean_state.h"
#include "tune/pgn_games.h"

namespace {

// A position of a FEN with its fields, and its record as bytes.
struct HandRecord {
  const char* fen;
  int score, result;
  uint8_t bytes[32];
};

const HandRecord kRecords[] = {
    // The start: ranks 1, 2, 7 and 8 occupied; a1..h1 R N B Q K B N R are
    // types 3 1 2 4 5 2 1 3, low nibble first; Black's pieces are 8 + type.
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
     35,
     0,
     {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF,  // occupancy
      0x13, 0x42, 0x25, 0x31, 0x00, 0x00, 0x00, 0x00,  // R N B Q K B N R, P x8
      0x88, 0x88, 0x88, 0x88, 0x9B, 0xCA, 0xAD, 0xB9,  // p x8, r n b q k b n r
      0x23, 0x00,                                      // score 35
      0x00, 0x00,                                      // draw, White to move
      0x01, 0x00,                                      // move 1
      0x00, 0x00}},
    // Black to move, every kind of piece: e1 K, g2 P, h2 R, a3 r, f3 B,
    // d4 Q, a6 q, c6 n, b7 p, f7 b, b8 N, e8 k (squares 4 14 15 16 21 27
    // 40 42 49 53 57 60).
    {"1N2k3/1p3b2/q1n5/8/3Q4/r4B2/6PR/4K3 b - - 3 41",
     -1235,
     -1,
     {0x10, 0xC0, 0x21, 0x08, 0x00, 0x05, 0x22, 0x12,  // occupancy
      0x05, 0xB3, 0x42, 0x9C, 0xA8, 0xD1, 0x00, 0x00,  // K P, R r, B Q, q n, p b, N k
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // unused
      0x2D, 0xFB,                                      // score -1235
      0xFF, 0x01,                                      // Black won, Black to move
      0x29, 0x00,                                      // move 41
      0x00, 0x00}},
};

class NetData : public CleanState {
 protected:
  // The record of a hand-written case, its board set up from the FEN.
  NetDataRecord record_of(const HandRecord& h) {
    const std::vector<std::string> fields = words_of(h.fen);
    int full_move = 0;
    EXPECT_TRUE(set_up_standard_fen(fields, &full_move)) << h.fen;
    NetDataRecord r;
    for (int q = 0; q < 64; q++) r.board[q] = position.board[q];
    r.black_to_move = fields[1] == "b" ? 1 : 0;
    r.score = h.score;
    r.result = h.result;
    r.full_move = full_move;
    return r;
  }

  std::string path(const char* name) {
    return (std::filesystem::temp_directory_path() /
            ("vorlan-netdata-" + std::to_string(getpid()) + "-" + name))
        .string();
  }

  static void write(const std::string& file, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }

  // A file of the two hand-written records.
  static std::vector<uint8_t> good_file() {
    const uint8_t header[16] = {'V', 'O', 'R', 'L', 'D', 'A', 'T', '1', 1, 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> bytes(16 + 32 * 2);
    std::memcpy(bytes.data(), header, 16);
    std::memcpy(bytes.data() + 16, kRecords[0].bytes, 32);
    std::memcpy(bytes.data() + 48, kRecords[1].bytes, 32);
    return bytes;
  }
};

TEST_F(NetData, EncodesAndDecodesHandWrittenRecords) {
  for (const HandRecord& h : kRecords) {
    const NetDataRecord r = record_of(h);
    uint8_t bytes[32];
    ASSERT_TRUE(encode_net_data(r, bytes)) << h.fen;
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 32), std::vector<uint8_t>(h.bytes, h.bytes + 32))
        << h.fen;

    NetDataRecord back;
    std::string why;
    ASSERT_TRUE(decode_net_data(h.bytes, back, &why)) << h.fen << ": " << why;
    for (int q = 0; q < 64; q++) EXPECT_EQ(back.board[q], r.board[q]) << h.fen << " square " << q;
    EXPECT_EQ(back.black_to_move, r.black_to_move) << h.fen;
    EXPECT_EQ(back.score, h.score) << h.fen;
    EXPECT_EQ(back.result, h.result) << h.fen;
    EXPECT_EQ(back.full_move, r.full_move) << h.fen;
  }
  uint8_t header[16];
  write_net_data_header(header);
  const std::vector<uint8_t> file = good_file();
  EXPECT_EQ(std::vector<uint8_t>(header, header + 16),
            std::vector<uint8_t>(file.begin(), file.begin() + 16));
}

TEST_F(NetData, EncoderRefusesWhatTheFormatCannotHold) {
  struct Case {
    const char* what;
    std::function<void(NetDataRecord&)> change;
  };
  const Case cases[] = {
      {"33 pieces", [](NetDataRecord& r) { r.board[35] = -PAWN; }},
      {"no piece code 4", [](NetDataRecord& r) { r.board[20] = 4; }},
      {"score 32001", [](NetDataRecord& r) { r.score = 32001; }},
      {"score -32001", [](NetDataRecord& r) { r.score = -32001; }},
      {"result 2", [](NetDataRecord& r) { r.result = 2; }},
      {"side 2", [](NetDataRecord& r) { r.black_to_move = 2; }},
      {"move 65536", [](NetDataRecord& r) { r.full_move = 65536; }},
  };
  NetDataRecord start = record_of(kRecords[0]);
  uint8_t bytes[32];
  ASSERT_TRUE(encode_net_data(start, bytes));
  start.score = 32000;
  EXPECT_TRUE(encode_net_data(start, bytes)) << "the bound itself is held";
  for (const Case& c : cases) {
    NetDataRecord r = record_of(kRecords[0]);
    c.change(r);
    uint8_t out[32] = {0xAA};
    EXPECT_FALSE(encode_net_data(r, out)) << c.what;
    EXPECT_EQ(out[0], 0xAA) << c.what << ": out is untouched";
  }
}

TEST_F(NetData, RefusesDamagedFiles) {
  // Offsets into the file: the header, then record 1 (the start) at 16 and
  // record 2 at 48.
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    const char* reason;
  };
  const Case cases[] = {
      {"a partial record", [](auto& b) { b.resize(b.size() - 1); }, "whole 32-byte records"},
      {"a record too many bytes", [](auto& b) { b.push_back(0); }, "whole 32-byte records"},
      {"a short header", [](auto& b) { b.resize(10); }, "whole 32-byte records"},
      {"bad magic", [](auto& b) { b[3] = 'X'; }, "bad magic"},
      {"version 2", [](auto& b) { b[8] = 2; }, "version 2"},
      {"reserved header", [](auto& b) { b[15] = 1; }, "reserved header"},
      // Record 2's first nibble (the king, type 5) made 6, then 14 and 15.
      {"type 6", [](auto& b) { b[48 + 8] = 0x06; }, "record 2: piece nibble 6"},
      {"Black type 6", [](auto& b) { b[48 + 8] = 0x0E; }, "record 2: piece nibble 14"},
      {"nibble 15", [](auto& b) { b[48 + 13] = 0xF1; }, "record 2: piece nibble 15"},
      // e1 cleared from the occupancy: 11 squares, 12 pieces.
      {"a piece without a square", [](auto& b) { b[48] = 0x00; },
       "record 2: more pieces than occupied squares"},
      // a3 added to the start's 32 squares.
      {"33 squares", [](auto& b) { b[16 + 2] = 0x01; }, "record 1: 33 occupied squares"},
      {"no White king", [](auto& b) { b[48 + 8] = 0x04; }, "record 2: not one king a side"},
      {"two Black kings", [](auto& b) { b[48 + 11] = 0xDC; }, "record 2: not one king a side"},
      {"score 32001",
       [](auto& b) {
         b[16 + 24] = 0x01;
         b[16 + 25] = 0x7D;
       },
       "record 1: score 32001"},
      {"result 2", [](auto& b) { b[16 + 26] = 2; }, "record 1: result 2"},
      {"side 2", [](auto& b) { b[48 + 27] = 2; }, "record 2: side to move 2"},
      {"reserved record", [](auto& b) { b[48 + 31] = 1; }, "record 2: reserved record"},
  };
  const std::string file = path("damaged.vdata");
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good_file();
    c.damage(bytes);
    write(file, bytes);
    std::vector<NetDataRecord> records(3);
    std::string why;
    EXPECT_FALSE(read_net_data_file(file, records, &why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    EXPECT_NE(why.find(file), std::string::npos) << c.what << ": names the file: " << why;
    EXPECT_TRUE(records.empty()) << c.what;
    EXPECT_EQ(check_net_data_files({file}), 1) << c.what;
  }
  std::vector<NetDataRecord> records;
  std::string why;
  EXPECT_FALSE(read_net_data_file(path("missing.vdata"), records, &why));
  EXPECT_NE(why.find("cannot be read"), std::string::npos) << why;
  std::filesystem::remove(file);
}

TEST_F(NetData, CheckCountsResultsAndMeanScore) {
  const std::string file = path("good.vdata");
  write(file, good_file());
  std::vector<NetDataRecord> records;
  std::string why;
  ASSERT_TRUE(read_net_data_file(file, records, &why)) << why;
  EXPECT_EQ(records.size(), 2u);
  // Header only: no records, and no refusal.
  const std::string empty = path("empty.vdata");
  const std::vector<uint8_t> bytes = good_file();
  write(empty, std::vector<uint8_t>(bytes.begin(), bytes.begin() + 16));

  testing::internal::CaptureStdout();
  EXPECT_EQ(check_net_data_files({file, empty}), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  // |35| and |-1235| average 635.
  EXPECT_NE(out.find(file + ": 2 records, White won 0, drawn 1, Black won 1, mean |score| 635"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(empty + ": 0 records"), std::string::npos) << out;
  EXPECT_NE(out.find("total: 2 records, White won 0, drawn 1, Black won 1, mean |score| 635"),
            std::string::npos)
      << out;
  std::filesystem::remove(file);
  std::filesystem::remove(empty);
}

}  // namespace
