// The network trainer: records unpacked and files read as docs/nnue.md
// lays them out, the gradient against finite differences, Adam's first step
// and the bounds, the exported bytes against the document, a tiny net
// trained on positions of random games scored by their material, and a
// resumed run against one never stopped.
#include "train.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fen.h"
#include "core/position.h"
#include "eval/nnue.h"
#include "support/clean_state.h"
#include "support/position_setup.h"
#include "support/test_random.h"

namespace {

namespace fs = std::filesystem;

// A piece as the data format writes it: type 0..5 (pawn .. king), colour 0
// White, on square q (a1 = 0).
struct Piece {
  int q, colour, type;
};

// The 32 bytes of a record, written from the document's table.
PackedRecord encode(std::vector<Piece> pieces, int white_score, int white_result, int to_move,
                    int full_move = 1) {
  // The nibbles follow the squares in ascending order, so the list is sorted first and callers may
  // give pieces in any order. It is a by-value parameter, so the caller's list keeps its own
  // order.
  std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.q < b.q; });
  // The zero start matters twice: the nibbles below are or-ed in, and bytes 30 and 31 stay 0,
  // since a record with a nonzero reserved byte is refused.
  PackedRecord r = {};
  uint64_t occupancy = 0;
  for (size_t k = 0; k < pieces.size(); k++) {
    occupancy |= uint64_t(1) << pieces[k].q;
    // Bit 3 holds the colour: a Black queen is 4 + 8 = 12, a White one 4.
    const int nibble = pieces[k].type + 8 * pieces[k].colour;
    // Two pieces share a byte, the lower square in the low nibble: piece 0 goes to the low half of
    // byte 8, piece 1 to its high half, piece 2 to the low half of byte 9. Thirty-two pieces fill
    // bytes 8 to 23 exactly.
    r.bytes[8 + k / 2] |= uint8_t(nibble << (4 * (k % 2)));
  }
  // Written byte by byte, lowest first, so the layout does not depend on the machine's byte order.
  for (int i = 0; i < 8; i++) r.bytes[i] = uint8_t(occupancy >> (8 * i));
  // Sixteen bits in two's complement, low byte first: -300 is 0xFED4, stored as 0xD4 and then
  // 0xFE.
  r.bytes[24] = uint8_t(white_score & 255);
  r.bytes[25] = uint8_t((white_score >> 8) & 255);
  // A Black win, -1, is stored as the byte 0xFF.
  r.bytes[26] = uint8_t(int8_t(white_result));
  r.bytes[27] = uint8_t(to_move);
  r.bytes[28] = uint8_t(full_move & 255);
  r.bytes[29] = uint8_t(full_move >> 8);
  return r;
}

// Writes a 16-byte header (eight bytes of magic, then the version and zeros) followed by the
// records, so record k starts at byte 16 + 32 k. The magic and version can be replaced to make
// files that the loader must refuse.
void write_data_file(const fs::path& path, const std::vector<PackedRecord>& records,
                     const char* magic = "VORLDAT1", uint32_t version = 1) {
  std::ofstream out(path, std::ios::binary);
  out.write(magic, 8);
  // Just the low byte of the version is written, which is enough for versions up to 255.
  const uint8_t rest[8] = {uint8_t(version), 0, 0, 0, 0, 0, 0, 0};
  out.write(reinterpret_cast<const char*>(rest), 8);
  for (const PackedRecord& r : records) out.write(reinterpret_cast<const char*>(r.bytes), 32);
}

// Stream buffer iterators take the bytes raw, without skipping whitespace. A file that cannot be
// opened gives an empty vector, so compare the result with bytes known not to be empty.
std::vector<uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// A directory that lives as long as the object. The process id keeps test processes running at the
// same time apart, and the counter keeps apart several objects within one process.
class TempDir {
 public:
  TempDir() {
    path_ = fs::temp_directory_path() /
            ("vorlan_train_" + std::to_string(getpid()) + "_" + std::to_string(counter_++));
    fs::create_directories(path_);
  }
  ~TempDir() { fs::remove_all(path_); }
  fs::path operator/(const std::string& name) const { return path_ / name; }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  static inline int counter_ = 0;
};

// The document's input index, written out: own pieces first, Black's view
// with the ranks mirrored.
int doc_index(int side, int colour, int type, int q) {
  // Mirroring swaps the ranks and keeps the file: for Black, e8 (60) becomes (7 - 7) * 8 + 4 = 4,
  // the square e1 has for White.
  const int square = side == 0 ? q : (7 - q / 8) * 8 + q % 8;
  // The other side's pieces start at 384 = 6 types of 64 squares.
  return (colour == side ? 0 : 384) + 64 * type + square;
}

// The tests compare which inputs are active, not their order. Sorting a copy allows that and still
// shows an input listed twice.
std::vector<int> sorted_inputs(const NetInputs& in, int side) {
  std::vector<int> v(in.side[side], in.side[side] + in.count);
  std::sort(v.begin(), v.end());
  return v;
}

// A random position and its record.
struct FixturePosition {
  std::string fen;
  PackedRecord record;
};

// Random positions that a game can reach (each side's pieces drawn from its
// first sixteen, the side not to move not in check), each scored by its
// material for White (within the format's 32000) (pawn 1000, knight and bishop 3000, rook 5000,
// queen 9000) and given the result its material points to.
std::vector<FixturePosition> random_positions(int count, uint64_t seed) {
  // This table, codes and letters are all indexed by the format's piece type, 0 for a pawn to 5
  // for a king, so their orders must agree.
  static const int values[] = {1000, 3000, 3000, 5000, 9000, 0};
  static const int codes[] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING};
  static const char letters[] = "pnbrqk";
  // The fifteen pieces beside the king: eight pawns, two knights, two bishops, two rooks and a
  // queen.
  static const int set[15] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4};
  TestRandom random(seed);
  std::vector<FixturePosition> out;
  while (int(out.size()) < count) {
    int8_t board[64] = {};
    // Left unset on empty squares; it is read only where board is nonzero.
    int type_at[64];
    std::vector<Piece> pieces;
    // Draws squares until one fits: it must be empty, and a pawn may not stand on the first or
    // last rank. At most 26 pieces are placed on a board, so a free square remains to be found.
    auto place = [&](int colour, int type) {
      for (;;) {
        const int q = int(random.next() % 64);
        if (board[q] || (type == 0 && (q < 8 || q >= 56))) continue;
        board[q] = int8_t(colour == 0 ? codes[type] : -codes[type]);
        type_at[q] = type;
        pieces.push_back({q, colour, type});
        return;
      }
    };
    int material = 0;
    for (int colour = 0; colour < 2; colour++) {
      place(colour, 5);
      int bag[15];
      std::copy(set, set + 15, bag);
      // A Fisher-Yates shuffle. The modulus i + 1 lets an element stay where it is, without which
      // some orders could never come up.
      for (int i = 14; i > 0; i--) std::swap(bag[i], bag[random.next() % (i + 1)]);
      // Between 0 and 12 pieces are taken from the front of the shuffled bag. Drawing without
      // replacement keeps each side within its original set, with no second queen or ninth pawn.
      const int extra = int(random.next() % 13);
      for (int i = 0; i < extra; i++) {
        place(colour, bag[i]);
        material += colour == 0 ? values[bag[i]] : -values[bag[i]];
      }
    }
    const int wtm = int(random.next() % 2);
    // A refused board is dropped whole and a new one drawn further along the same random stream,
    // so the seed and count still determine the list.
    if (board_refusal(board, wtm)) continue;
    std::string fen;
    for (int rank = 7; rank >= 0; rank--) {
      int empty = 0;
      for (int file = 0; file < 8; file++) {
        const int q = 8 * rank + file;
        if (!board[q]) {
          empty++;
          continue;
        }
        // A run of empty squares is at most 8 long, so one digit is enough. It is written before
        // the piece that ends it, or after the loop at the end of the rank.
        if (empty) fen += char('0' + empty);
        empty = 0;
        const char letter = letters[type_at[q]];
        fen += board[q] > 0 ? char(letter - 'a' + 'A') : letter;
      }
      if (empty) fen += char('0' + empty);
      if (rank) fen += '/';
    }
    fen += wtm ? " w - - 0 1" : " b - - 0 1";
    // Both limits are strict: two pawns ahead (2000) still counts as a draw, a knight ahead (3000)
    // as a win.
    const int result = material > 2000 ? 1 : material < -2000 ? -1 : 0;
    // The clamp is needed: a queen, two rooks, four minor pieces and five pawns against a bare
    // king come to 9000 + 10000 + 12000 + 5000 = 36000, and a score above 32000 would make the
    // record refused.
    out.push_back({fen, encode(pieces, std::clamp(material, -32000, 32000), result, wtm ? 0 : 1)});
  }
  return out;
}

std::vector<PackedRecord> records_of(const std::vector<FixturePosition>& positions) {
  std::vector<PackedRecord> records;
  for (const FixturePosition& p : positions) records.push_back(p.record);
  return records;
}

TrainSettings tiny_settings() {
  TrainSettings s;
  s.hidden = 16;
  s.batch = 32;
  s.epochs = 12;
  s.drop_epoch = 9;
  s.lr = 0.01;
  // The tests that split the records by hand count the last fifth as held out, so this 20 and
  // their division by 5 must change together.
  s.holdout = 20;
  s.loss.eval_scale = 1000;
  return s;
}

// The tests that draw random positions run on this fixture; those working on hand-made records and
// nets use plain TEST.
class Train : public CleanState {};

}  // namespace

TEST(TrainData, UnpacksARecordAsTheDocumentSays) {
  // White: king e1, rook h1, pawn e2; Black: king e8, queen d8. White's
  // score +1500, White won.
  const std::vector<Piece> pieces = {{4, 0, 5}, {7, 0, 3}, {12, 0, 0}, {60, 1, 5}, {59, 1, 4}};
  // The same board is read with either side to move. The record stores score and result for White,
  // while the sample holds them for the side to move, so both change sign when Black moves.
  for (int to_move = 0; to_move < 2; to_move++) {
    PositionSample s;
    ASSERT_TRUE(unpack_record(encode(pieces, 1500, 1, to_move), s));
    EXPECT_EQ(s.inputs.count, 5);
    EXPECT_EQ(s.to_move, to_move);
    EXPECT_EQ(s.score, to_move ? -1500 : 1500);
    EXPECT_EQ(s.result, to_move ? -1 : 1);
    for (int view = 0; view < 2; view++) {
      // View 0 belongs to the side to move and view 1 to its opponent, whatever their colours.
      const int side = view == 0 ? to_move : 1 - to_move;
      std::vector<int> expected;
      for (const Piece& p : pieces) expected.push_back(doc_index(side, p.colour, p.type, p.q));
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(sorted_inputs(s.inputs, view), expected) << "to move " << to_move;
    }
  }
  // By hand: a king on e1 is input 5 * 64 + 4 = 324 for its own side and
  // 384 + 320 + 60 = 764 for the other; so is a king on e8 with the sides
  // the other way round.
  PositionSample s;
  ASSERT_TRUE(unpack_record(encode({{4, 0, 5}, {60, 1, 5}}, 0, 0, 0), s));
  EXPECT_EQ(sorted_inputs(s.inputs, 0), (std::vector<int>{324, 764}));
  EXPECT_EQ(sorted_inputs(s.inputs, 1), (std::vector<int>{324, 764}));
  // Kings on e1 and e8 look alike from both sides, so they cannot show swapped views. With Black's
  // king on e7 the views differ: White sees it at 384 + 320 + 52 = 756, while Black sees it
  // mirrored to square 12, at 320 + 12 = 332.
  ASSERT_TRUE(unpack_record(encode({{4, 0, 5}, {52, 1, 5}}, 0, 0, 0), s));
  EXPECT_EQ(sorted_inputs(s.inputs, 0), (std::vector<int>{324, 384 + 320 + 52}));
  EXPECT_EQ(sorted_inputs(s.inputs, 1), (std::vector<int>{320 + 12, 764}));
}

TEST(TrainData, RefusesBytesNoRecordHas) {
  const PackedRecord good = encode({{4, 0, 5}, {60, 1, 5}, {12, 0, 0}}, -300, 0, 1);
  PositionSample s;
  // The untouched record must be accepted first; otherwise the refusals below would prove nothing
  // about the changed byte.
  ASSERT_TRUE(unpack_record(good, s));
  struct Case {
    const char* what;
    int byte, value;
  };
  // The record has three pieces, so byte 9 holds the third nibble in its low half and must have 0
  // in its high half. The value 0x10 sets that unused half.
  const Case cases[] = {
      {"a piece type 6", 9, 0x06},  // the third nibble: White type 6
      {"a piece type 15", 9, 0x0f}, {"a nibble past the pieces", 9, 0x10},
      {"score 32001", 24, -1},  // written below
      {"result 2", 26, 2},          {"side 2", 27, 2},
      {"reserved bytes", 30, 1},
  };
  for (const Case& c : cases) {
    PackedRecord r = good;
    // A score covers two bytes, so this case cannot be made by changing one: 32001 is 0x7D01,
    // stored as 0x01 and 0x7D.
    if (c.byte == 24) {
      r.bytes[24] = 32001 & 255;
      r.bytes[25] = 32001 >> 8;
    } else {
      r.bytes[c.byte] = uint8_t(c.value);
    }
    EXPECT_FALSE(unpack_record(r, s)) << c.what;
  }
  PackedRecord crowded = good;
  // Sixty-four occupied squares would need 32 bytes of nibbles, but the record has room for 16.
  for (int i = 0; i < 8; i++) crowded.bytes[i] = 0xff;  // 64 pieces
  EXPECT_FALSE(unpack_record(crowded, s));
}

TEST(TrainData, ReadsFilesAndDirectories) {
  TempDir dir;
  const PackedRecord a = encode({{4, 0, 5}, {60, 1, 5}}, 100, 0, 0);
  const PackedRecord b = encode({{5, 0, 5}, {61, 1, 5}}, 200, 1, 1);
  PackedRecord bad = a;
  // A result of 7 spoils this one record. The loader is expected to count it as refused and keep
  // the rest of its file.
  bad.bytes[26] = 7;
  fs::create_directories(dir / "set");
  write_data_file(dir / "set" / "2.vdata", {b, bad});
  // Written after 2.vdata, so the order checked below must come from sorting the names. The text
  // file must be left out because of its extension.
  write_data_file(dir / "set" / "1.vdata", {a});
  write_data_file(dir / "set" / "notes.txt", {b});

  std::vector<std::string> files;
  std::string why;
  ASSERT_TRUE(data_files_of((dir / "set").string(), files, &why)) << why;
  ASSERT_EQ(files.size(), 2u);
  std::vector<PackedRecord> records;
  DataLoad load;
  // A limit of -1 reads all records. Both records and the counts in load grow from file to file,
  // so they are reset by hand before the next part.
  for (const std::string& f : files) ASSERT_TRUE(load_data_file(f, records, -1, load, &why)) << why;
  EXPECT_EQ(load.files, 2);
  EXPECT_EQ(load.records, 2);
  EXPECT_EQ(load.refused, 1);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(std::memcmp(records[0].bytes, a.bytes, 32), 0);  // 1.vdata first
  EXPECT_EQ(std::memcmp(records[1].bytes, b.bytes, 32), 0);

  records.clear();
  load = {};
  // 2.vdata begins with b, so a limit of 1 is reached before the bad record.
  ASSERT_TRUE(load_data_file(files[1], records, 1, load, &why));
  EXPECT_EQ(records.size(), 1u);

  EXPECT_FALSE(data_files_of((dir / "missing").string(), files, &why));
  fs::create_directories(dir / "empty");
  EXPECT_FALSE(data_files_of((dir / "empty").string(), files, &why));

  write_data_file(dir / "magic.vdata", {a}, "VORLNET1");
  write_data_file(dir / "version.vdata", {a}, "VORLDAT1", 2);
  // A file cut inside a record (still being written) gives its whole records.
  write_data_file(dir / "cut.vdata", {a, b});
  // The header, one whole record and 31 of the second record's 32 bytes remain.
  fs::resize_file(dir / "cut.vdata", 16 + 32 + 31);
  records.clear();
  load = {};
  ASSERT_TRUE(load_data_file((dir / "cut.vdata").string(), records, -1, load, &why)) << why;
  EXPECT_EQ(load.records, 1);
  EXPECT_EQ(load.cut_files, 1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(std::memcmp(records[0].bytes, a.bytes, 32), 0);

  // Only the magic, half a header. The temporary stream is closed at the end of this statement, so
  // the bytes are on file before the loader opens it.
  std::ofstream(dir / "header.vdata", std::ios::binary).write("VORLDAT1", 8);
  for (const char* name : {"magic.vdata", "version.vdata", "header.vdata", "absent.vdata"}) {
    // Cleared so that a message left from the previous file cannot pass the check that the reason
    // names this one.
    why.clear();
    EXPECT_FALSE(load_data_file((dir / name).string(), records, -1, load, &why)) << name;
    EXPECT_NE(why.find(name), std::string::npos) << why;
  }
}

// Compares the computed gradient with central differences of sample_loss on a spread of weights
// from each layer, then checks that an inactive input receives none.
TEST(TrainNet, GradientMatchesFiniteDifferences) {
  FloatNet net = initial_net(16, 3);
  // Lift the accumulators so that most neurons sit inside (0, 1).
  for (size_t j = net_b1(16); j < net_w2(16); j++) net.weights[j] = 0.3f;
  net.weights[net_b2(16)] = 0.2f;
  const PackedRecord record =
      encode({{4, 0, 5}, {7, 0, 3}, {12, 0, 0}, {13, 0, 0}, {60, 1, 5}, {59, 1, 4}, {52, 1, 0}},
             800, 0, 1);
  PositionSample s;
  ASSERT_TRUE(unpack_record(record, s));
  LossSettings loss;
  loss.eval_scale = 1000;
  std::vector<float> grad(net_size(16), 0.0f);
  GradientScratch scratch;
  const double l = add_gradient(net, s, loss, 1.0f, grad, scratch);
  EXPECT_NEAR(l, sample_loss(net, s, loss), 1e-6);

  // Six neurons (0, 3, up to 15) with five weights each, and b2, make 31 weights. Neurons of the
  // side to move use the first 16 weights of W2, the other side's the next 16.
  std::vector<size_t> checked = {net_b2(16)};
  for (int j = 0; j < 16; j += 3) {
    checked.push_back(size_t(s.inputs.side[0][2]) * 16 + j);  // W1 of the side to move
    checked.push_back(size_t(s.inputs.side[1][4]) * 16 + j);  // W1 of the other side
    checked.push_back(net_b1(16) + j);
    checked.push_back(net_w2(16) + j);
    checked.push_back(net_w2(16) + 16 + j);
  }
  int compared = 0;
  for (size_t i : checked) {
    // The old value is put back exactly after the two probes; otherwise each later difference
    // would be taken on a slightly different net.
    const float kept = net.weights[i];
    const float step = 1e-3f;
    net.weights[i] = kept + step;
    const double up = sample_loss(net, s, loss);
    net.weights[i] = kept - step;
    const double down = sample_loss(net, s, loss);
    net.weights[i] = kept;
    const double numeric = (up - down) / (2 * step);
    // The relative part allows for the error of the difference itself; the fixed 2e-5 covers
    // gradients near zero, where float rounding dominates.
    EXPECT_NEAR(grad[i], numeric, 1e-3 * std::fabs(numeric) + 2e-5) << "weight " << i;
    if (std::fabs(numeric) > 1e-4) compared++;
  }
  // A neuron outside (0, 1) gives zero on both sides and would agree trivially, so enough
  // comparisons must have a real slope.
  EXPECT_GT(compared, 10);
  // Inputs not in the position get no gradient.
  const size_t absent = size_t(doc_index(1, 0, 4, 27)) * 16;  // a White queen on d4
  for (int j = 0; j < 16; j++) EXPECT_EQ(grad[absent + j], 0.0f);
}

TEST(TrainNet, AdamFirstStepAndTheBounds) {
  FloatNet net;
  net.hidden = 16;
  net.weights.assign(net_size(16), 0.0f);
  AdamMoments adam;
  adam.first.assign(net_size(16), 0.0f);
  adam.second.assign(net_size(16), 0.0f);
  std::vector<float> grad(net_size(16), 0.0f);
  // The first step of Adam moves every weight with a gradient by the rate
  // against its sign, whatever the gradient's size.
  grad[5] = 3.0f;
  grad[net_w2(16)] = -1e-4f;
  // One step would take it to 2.01, above 511 / 255 = 2.0039, so it must stop at the bound.
  net.weights[net_b1(16)] = 2.0f;
  grad[net_b1(16)] = -1.0f;  // pushed beyond 511 / 255
  // Here 1.98 + 0.01 = 1.99 passes 127 / 64 = 1.984375.
  net.weights[net_w2(16) + 1] = 1.98f;
  grad[net_w2(16) + 1] = -1.0f;  // beyond 127 / 64
  // The 1 is the step number, which Adam's bias correction needs: at step 1 the corrected means
  // are the gradient and its square, so their quotient leaves only the sign. The last two
  // arguments are the range of weights to update.
  adam_update(net, adam, grad.data(), 0.01, 1, 0, net_size(16));
  EXPECT_NEAR(net.weights[5], -0.01f, 1e-6);
  EXPECT_NEAR(net.weights[net_w2(16)], 0.01f, 1e-6);
  EXPECT_EQ(net.weights[net_b1(16)], 511.0f / 255);
  EXPECT_EQ(net.weights[net_w2(16) + 1], 127.0f / 64);
  EXPECT_EQ(net.weights[6], 0.0f);
}

TEST(TrainNet, ExportFollowsTheDocument) {
  const int h = 16;
  FloatNet net = initial_net(h, 9);
  // Rounding to nearest at each layer's scale, the bounds included.
  struct Case {
    size_t at;
    float weight;
    int expected;
  };
  const Case cases[] = {
      {0, 1.3f / 255, 1},
      {1, 1.7f / 255, 2},
      {2, -1.7f / 255, -2},
      {3, 511.0f / 255, 511},
      {net_b1(h), -511.0f / 255, -511},
      {net_w2(h), 126.6f / 64, 127},
      {net_w2(h) + 2 * h - 1, -0.4f / 64, 0},
  };
  for (const Case& c : cases) net.weights[c.at] = c.weight;
  net.weights[net_b2(h)] = -1.25f;
  std::vector<uint8_t> bytes;
  std::string why;
  ASSERT_TRUE(export_net_bytes(net, 1234, bytes, &why)) << why;
  // For h = 16 this is 64 + 2 * 12336 + 4 = 24740 bytes: a header, 16-bit weights and the 32-bit
  // b2.
  ASSERT_EQ(bytes.size(), 64 + 2 * (768 * h + h + 2 * h) + 4u);
  auto u32 = [&](size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
  };
  // Takes a weight's index, not a byte offset. This works because the file keeps the weights in
  // the order of net.weights.
  auto i16 = [&](size_t index) {
    return int(int16_t(bytes[64 + 2 * index] | bytes[65 + 2 * index] << 8));
  };
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "VORLNET1");
  // These six fields fill bytes 8 to 31, the checksum follows at 32, and the rest of the header
  // must be zero.
  const uint32_t header[] = {1, 768, uint32_t(h), 255, 64, 1234};
  for (int i = 0; i < 6; i++) EXPECT_EQ(u32(8 + 4 * i), header[i]) << "field " << i;
  for (size_t i = 36; i < 64; i++) EXPECT_EQ(bytes[i], 0) << i;
  // FNV-1a over all bytes after the header: xor first, then multiply, with the product wrapping at
  // 32 bits.
  uint32_t fnv = 2166136261u;
  for (size_t i = 64; i < bytes.size(); i++) fnv = (fnv ^ bytes[i]) * 16777619u;
  EXPECT_EQ(u32(32), fnv);
  for (const Case& c : cases) EXPECT_EQ(i16(c.at), c.expected) << "weight " << c.at;
  for (size_t i = 0; i < net_b2(h); i++) {
    const int scale = i < net_w2(h) ? 255 : 64;
    EXPECT_EQ(i16(i), int(std::lround(double(net.weights[i]) * scale))) << i;
  }
  // b2 is added to products of both layers' values, so it carries both scales: -1.25 * 255 * 64 =
  // -20400.
  EXPECT_EQ(int32_t(u32(bytes.size() - 4)), -1.25 * 255 * 64);

  struct Refusal {
    size_t at;
    float weight;
  };
  // Each weight rounds past its layer's limit: 2.1 * 255 = 535.5 is above 511, -2.01 * 255 =
  // -512.55 is below -511, and 2 * 64 = 128 is above 127. Each case starts from a fresh copy, so
  // one bad weight alone causes the refusal.
  for (const Refusal& r :
       {Refusal{10, 2.1f}, Refusal{net_b1(h), -2.01f}, Refusal{net_w2(h), 128.0f / 64}}) {
    FloatNet broken = net;
    broken.weights[r.at] = r.weight;
    EXPECT_FALSE(export_net_bytes(broken, 1234, bytes, &why)) << r.at;
  }
  // A width of 24 is refused even though the weights are freshly initialised.
  FloatNet odd = initial_net(24, 1);
  EXPECT_FALSE(export_net_bytes(odd, 1234, bytes, &why));
}

TEST_F(Train, TinyNetLearnsTheMaterial) {
  const std::vector<PackedRecord> records = records_of(random_positions(800, 0x7a11));
  TrainState state = start_training(tiny_settings(), records);
  // The held-out records are the last fifth: 160 of 800, after 640 trained ones.
  const size_t held = records.size() / 5;
  const size_t trained = records.size() - held;
  const LossSettings& loss = state.settings.loss;
  const double train_before = mean_loss(records, 0, trained, state.net, loss, 1);
  const double held_before = mean_loss(records, trained, records.size(), state.net, loss, 1);
  TrainRun run;
  run.threads = 2;
  run.quiet = true;
  std::string why;
  ASSERT_TRUE(run_training(records, state, run, &why)) << why;
  EXPECT_EQ(state.epoch, 12);
  const double train_after = mean_loss(records, 0, trained, state.net, loss, 1);
  const double held_after = mean_loss(records, trained, records.size(), state.net, loss, 1);
  EXPECT_LT(train_after, 0.5 * train_before);
  EXPECT_LT(held_after, 0.5 * held_before);
  // The sign of the material, where it decides, on the held-out positions.
  int decided = 0, agreed = 0;
  for (size_t i = trained; i < records.size(); i++) {
    PositionSample s;
    ASSERT_TRUE(unpack_record(records[i], s));
    // Positions within less than a minor piece are left out. Score and output are both from the
    // side to move, so their signs can be compared directly.
    if (std::abs(s.score) < 3000) continue;
    decided++;
    agreed += (net_output(state.net, s.inputs) > 0) == (s.score > 0);
  }
  // Without a minimum, the percentage below could pass on a handful of positions or on none.
  EXPECT_GE(decided, 20);
  EXPECT_GE(agreed * 100, decided * 85);
}

// The engine's integer evaluation of the exported net against the trainer's
// float one. The file holds q = round(w * 255) for W1 and b1 and round(w * 64)
// for W2, so for neuron j an accumulator differs from the float one by
// e = |sum of (q / 255 - w) over b1 and the active rows| exactly, and its
// clipped value c (clipping moves nothing closer apart) by at most e; then
// |cq^2 - c^2| <= e (2c + e), and the neuron's term cq^2 W2q / 64 differs
// from c^2 W2 by at most e (2c + e) |W2q| / 64 + c^2 |W2q / 64 - W2|. Add
// b2's rounding (half a unit of 1 / (255 * 64)), the truncation after the
// sums (a unit), the final truncation (1) and the float sums' own error.
TEST_F(Train, ExportedNetScoresAsTheFloatNetWithinItsRounding) {
  const std::vector<FixturePosition> positions = random_positions(800, 0x7a11);
  const std::vector<PackedRecord> records = records_of(positions);
  TrainState state = start_training(tiny_settings(), records);
  TrainRun run;
  run.threads = 2;
  run.quiet = true;
  std::string why;
  ASSERT_TRUE(run_training(records, state, run, &why)) << why;
  const double scale = state.settings.loss.eval_scale;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(export_net_bytes(state.net, int(scale), bytes, &why)) << why;
  auto engine_net = std::make_unique<nnue::Net>();
  ASSERT_TRUE(nnue::load_net(bytes.data(), bytes.size(), *engine_net, &why)) << why;

  const int h = state.net.hidden;
  const std::vector<float>& w = state.net.weights;
  // Keeps the sign, because errors of the active rows may cancel when summed; the absolute value
  // is taken once per neuron, after the sum.
  auto rounding = [&](size_t i) {  // the rounded weight minus the float one
    const double q = i < net_w2(h) ? 255.0 : 64.0;
    return std::round(double(w[i]) * q) / q - double(w[i]);
  };
  double largest_score = 0, largest_bound = 0, loss_bound = 0;
  std::vector<PackedRecord> sampled;
  // Every fourth position, 200 of the 800, trained and held-out ones alike.
  for (size_t k = 0; k < positions.size(); k += 4) {
    PositionSample s;
    ASSERT_TRUE(unpack_record(positions[k].record, s));
    int wtm = 0;
    const Position pos = test_position::position_of(positions[k].fen, &wtm);
    int8_t board[64];
    record_board(positions[k].record, board);
    // The float net reads the record and the engine reads the FEN, so both must describe the same
    // board before their scores are compared.
    EXPECT_EQ(std::memcmp(board, pos.board, 64), 0) << positions[k].fen;
    const double float_score = net_output(state.net, s.inputs) * scale;
    // Half a unit for the rounding of b2 and one for the truncation after the sums.
    double out_bound = 1.5 / (255.0 * 64);
    for (int view = 0; view < 2; view++)
      for (int j = 0; j < h; j++) {
        double acc = w[net_b1(h) + j], e = rounding(net_b1(h) + j);
        for (int a = 0; a < s.inputs.count; a++) {
          const size_t i = size_t(s.inputs.side[view][a]) * h + j;
          acc += w[i];
          e += rounding(i);
        }
        // The small addition covers the float error of the trainer's own accumulator, which the
        // exact rounding sum does not contain.
        e = std::fabs(e) + 1e-5;
        const double c = std::clamp(acc, 0.0, 1.0);
        const size_t w2 = net_w2(h) + size_t(view) * h + j;
        const double w2_rounded = double(w[w2]) + rounding(w2);
        out_bound += e * (2 * c + e) * std::fabs(w2_rounded) + c * c * std::fabs(rounding(w2));
      }
    // The output bound is turned into score units; then come the final truncation and a relative
    // share for the float sums.
    const double bound = out_bound * scale + 1 + 1e-4 * std::fabs(float_score);
    const int engine_score = nnue::evaluate_full(*engine_net, pos, wtm);
    EXPECT_NEAR(engine_score, float_score, bound) << positions[k].fen;
    largest_score = std::max(largest_score, std::fabs(float_score));
    largest_bound = std::max(largest_bound, bound);
    // The logistic's slope is at most 1 / (4 K).
    const double p = 1 / (1 + std::exp(-float_score / state.settings.loss.sigmoid_scale));
    const double dp = bound / (4 * state.settings.loss.sigmoid_scale);
    // If p moves by at most dp, its squared distance from the target t moves by at most 2 |p - t|
    // dp + dp^2. Summed here and divided by the number of samples below, this bounds the
    // difference of the mean losses.
    loss_bound += 2 * std::fabs(p - sample_target(s, state.settings.loss)) * dp + dp * dp;
    sampled.push_back(positions[k].record);
  }
  // The bound is tight enough to tell a wrong side, sign or scale.
  EXPECT_LT(largest_bound * 20, largest_score);
  // The held-out loss of the engine's integer evaluation that training reports.
  EXPECT_NEAR(engine_loss(sampled, 0, sampled.size(), bytes, state.settings.loss, 2),
              mean_loss(sampled, 0, sampled.size(), state.net, state.settings.loss, 2),
              loss_bound / double(sampled.size()));
}

TEST_F(Train, ResumedRunEndsWithTheWeightsOfOneNeverStopped) {
  const std::vector<PackedRecord> records = records_of(random_positions(300, 0x2e5));
  TrainSettings settings = tiny_settings();
  settings.epochs = 4;
  // The rate drops after the stop at epoch 2, so the resumed run has to carry out the drop itself.
  settings.drop_epoch = 3;
  TempDir dir;
  std::string why;
  // Each thread count is compared with a straight run of the same count; the test does not claim
  // equal weights across counts.
  for (int threads : {1, 3}) {
    TrainRun run;
    run.threads = threads;
    run.quiet = true;
    TrainState straight = start_training(settings, records);
    ASSERT_TRUE(run_training(records, straight, run, &why)) << why;

    TrainSettings first_half = settings;
    first_half.epochs = 2;
    TrainState stopped = start_training(first_half, records);
    // With a path set, the run leaves a checkpoint, from which the second half starts instead of
    // from the state in memory.
    run.checkpoint = (dir / "run.ckpt").string();
    ASSERT_TRUE(run_training(records, stopped, run, &why)) << why;
    TrainState resumed;
    ASSERT_TRUE(load_checkpoint(run.checkpoint, resumed, &why)) << why;
    EXPECT_EQ(resumed.epoch, 2);
    // The checkpoint carries the settings of the first half, whose two epochs are already done, so
    // the total is raised to 4 to match the straight run.
    resumed.settings.epochs = 4;
    // Without a path the second half leaves the file at epoch 2, as the refusal test after the
    // loop loads it again.
    run.checkpoint.clear();
    ASSERT_TRUE(run_training(records, resumed, run, &why)) << why;

    EXPECT_EQ(resumed.adam.steps, straight.adam.steps);
    EXPECT_EQ(resumed.rng, straight.rng);
    // Equal sizes are asserted first, as memcmp takes its length from the straight run's vector.
    ASSERT_EQ(resumed.net.weights.size(), straight.net.weights.size());
    EXPECT_EQ(std::memcmp(resumed.net.weights.data(), straight.net.weights.data(),
                          4 * straight.net.weights.size()),
              0)
        << threads << " threads";
    EXPECT_EQ(std::memcmp(resumed.adam.second.data(), straight.adam.second.data(),
                          4 * straight.adam.second.size()),
              0);
    EXPECT_EQ(resumed.best_epoch, straight.best_epoch);
    EXPECT_EQ(resumed.best.weights, straight.best.weights);
  }
  // Other data are refused.
  TrainState state;
  ASSERT_TRUE(load_checkpoint((dir / "run.ckpt").string(), state, &why)) << why;
  std::vector<PackedRecord> other = records;
  // One bit of one record's score differs while the count stays the same, so the refusal has to
  // rest on the contents.
  other[7].bytes[24] ^= 1;
  TrainRun run;
  EXPECT_FALSE(run_training(other, state, run, &why));
}

TEST(TrainCheckpoint, RoundTripAndDamage) {
  std::vector<PackedRecord> records = {encode({{4, 0, 5}, {60, 1, 5}}, 10, 0, 0)};
  TrainSettings settings = tiny_settings();
  settings.lr = 0.003;
  settings.loss.lambda = 0.25;
  TrainState state = start_training(settings, records);
  // Distinct values at scattered places, so that a field dropped or swapped with another shows up
  // after reading.
  state.epoch = 3;
  state.adam.steps = 77;
  state.adam.first[5] = 0.5f;
  state.adam.second[9] = 0.25f;
  state.best.weights[11] = 1.5f;
  state.best_epoch = 2;
  state.best_loss = 0.125;
  const std::vector<uint8_t> bytes = checkpoint_bytes(state);
  TrainState back;
  std::string why;
  ASSERT_TRUE(read_checkpoint(bytes, back, &why)) << why;
  // Writing the read state again must give the same bytes, which covers every stored field,
  // including those not compared one by one below.
  EXPECT_EQ(checkpoint_bytes(back), bytes);
  EXPECT_EQ(back.epoch, 3);
  EXPECT_EQ(back.adam.steps, 77u);
  EXPECT_EQ(back.settings.lr, 0.003);
  EXPECT_EQ(back.settings.loss.lambda, 0.25);
  EXPECT_EQ(back.net.weights, state.net.weights);
  EXPECT_EQ(back.adam.first[5], 0.5f);
  EXPECT_EQ(back.best.weights, state.best.weights);
  EXPECT_EQ(back.best_epoch, 2);
  EXPECT_EQ(back.best_loss, 0.125);

  std::vector<uint8_t> damaged = bytes;
  // One flipped bit in the middle leaves the length right, so it must be noticed from the
  // contents; the two cuts below test the length, one near the end and one near the start.
  damaged[bytes.size() / 2] ^= 0x40;
  EXPECT_FALSE(read_checkpoint(damaged, back, &why));
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 5);
  EXPECT_FALSE(read_checkpoint(cut, back, &why));
  EXPECT_FALSE(
      read_checkpoint(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20), back, &why));
}

TEST_F(Train, CommandTrainsResumesAndExports) {
  TempDir dir;
  write_data_file(dir / "games.vdata", records_of(random_positions(200, 0x51)));
  // The checkpoint and nets are written into the data directory itself; the resumed run still
  // finds just games.vdata, as other extensions are passed over.
  const std::string data = dir.path().string(), ckpt = (dir / "net.ckpt").string(),
                    net = (dir / "net.vnet").string(), again = (dir / "again.vnet").string();
  // Runs the command in this process and returns its exit status. The words are a by-value copy
  // because argv points into their characters, which must live and stay in place until train_main
  // returns.
  auto run = [](std::vector<std::string> words) {
    words.insert(words.begin(), "train");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = train_main(int(argv.size()), argv.data());
    // Fetching the captured text also ends the capture, which must happen before the next run
    // starts another.
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return status;
  };
  const std::vector<std::string> common = {"-data",    data, "-hidden",     "16", "-batch",  "32",
                                           "-threads", "2",  "-checkpoint", ckpt, "-export", net};
  std::vector<std::string> words = common;
  words.insert(words.end(), {"-epochs", "2"});
  ASSERT_EQ(run(words), 0);
  TrainState state;
  std::string why;
  ASSERT_TRUE(load_checkpoint(ckpt, state, &why)) << why;
  EXPECT_EQ(state.epoch, 2);
  words = common;
  // The epochs are a total, not an addition: resuming at 2 with 3 trains one more.
  words.insert(words.end(), {"-resume", "-epochs", "3"});
  ASSERT_EQ(run(words), 0);
  ASSERT_TRUE(load_checkpoint(ckpt, state, &why)) << why;
  EXPECT_EQ(state.epoch, 3);
  std::vector<uint8_t> bytes;
  // The net of the epoch with the lowest held-out loss.
  ASSERT_GE(state.best_epoch, 1);
  ASSERT_TRUE(export_net_bytes(state.best, int(state.settings.loss.eval_scale), bytes, &why));
  EXPECT_EQ(file_bytes(net), bytes);
  // Exporting from the checkpoint alone must give the same file, so the checkpoint has to hold the
  // best net as well as the latest.
  ASSERT_EQ(run({"-export-only", "-checkpoint", ckpt, "-export", again}), 0);
  EXPECT_EQ(file_bytes(again), bytes);

  // Status 2 stands for options that cannot be used: none at all, a missing value, a width of 24,
  // -resume without a checkpoint, -export-only without a target, and an unknown name.
  for (const std::vector<std::string>& bad :
       std::vector<std::vector<std::string>>{{},
                                             {"-data"},
                                             {"-data", data, "-hidden", "24"},
                                             {"-data", data, "-resume"},
                                             {"-export-only", "-checkpoint", ckpt},
                                             {"-data", data, "-colour", "red"}})
    EXPECT_EQ(run(bad), 2);
  // Status 1 is for well-formed options whose work fails: a missing data path, and below a net
  // file given as the checkpoint.
  EXPECT_EQ(run({"-data", (dir / "none").string()}), 1);
  EXPECT_EQ(run({"-export-only", "-checkpoint", net, "-export", again}), 1);
}
