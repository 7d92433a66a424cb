// Book learning and position learning on files written here: the learned
// value of a game and its spreading over the book line, the running mean of
// a book record, the position.bin ring and its data word, the position.lrn
// records and their import, and damaged or cut learning files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "book/book_files.h"
#include "book/book_learning.h"
#include "book/opponent_ratings.h"
#include "book/position_learning.h"
#include "book_test_support.h"
#include "core/fen.h"
#include "core/position.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "support/clean_state.h"
#include "support/position_setup.h"

namespace {

using namespace book_test;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// The game record that learning reads, kept in memory.
std::vector<std::string> game_record;
// The learning hooks get this buffer along with its size. An import writes the opponent's name
// from a record into it, so SetUp puts "crafter" back for each test.
char opponent[64] = "";
int game_side = 1;

// A ply outside the record reads as an empty string, so learning may ask for book plies that a
// test never filled in.
std::string read_record(int ply) {
  return ply >= 0 && ply < int(game_record.size()) ? game_record[size_t(ply)] : "";
}
// Grows the record on demand. Writing ply 5 into a record of two entries makes it six long and
// leaves plies 2 to 4 as empty strings. A negative ply is ignored, as it would otherwise turn into
// a huge index.
void write_record(int ply, const char* text) {
  if (ply < 0) return;
  if (int(game_record.size()) <= ply) game_record.resize(size_t(ply) + 1);
  game_record[size_t(ply)] = text;
}

// A missing file reads as an empty string, just like an empty one, so a comparison with "" does
// not tell the two apart.
std::string read_text(const std::string& name) {
  const std::vector<unsigned char> b = read_bytes(name);
  return std::string(b.begin(), b.end());
}

// Plays moves from the start position and returns the keys of each move.
std::vector<uint64_t> keys_of_line(const std::vector<const char*>& line) {
  set_initial_position(position.position_status[0]);
  std::vector<uint64_t> keys;
  int side = 1;
  for (const char* text : line) {
    const Move m = input_move(position, text, 0, side, 1, 0);
    EXPECT_NE(m, 0u) << text;
    // key_of makes the move at ply 1 and so works on the status of ply 1. That has to be the
    // root's status before each move, or the key would be computed from the state left by an
    // earlier one.
    position.position_status[1] = position.position_status[0];
    keys.push_back(key_of(m, side));
    // key_of has taken its move back by now. The move is played again at the root so that the next
    // one is read and keyed in the position after it.
    make_move_root(position, m, side);
    side ^= 1;
  }
  // Callers go on to read moves such as e4 with input_move, which needs the start position back on
  // the board.
  set_initial_position(position.position_status[0]);
  return keys;
}

// The header of position.bin followed by its slots. Count is the number of entries in use, last
// the index of the newest one. Slot n begins at byte 8 + 16 x n, with the data word before the
// key.
struct PositionBin {
  int32_t count, last;
  std::vector<LearnedPosition> slots;
};

// The file must hold at least the 8 header bytes: le reads with at(), which throws on a missing or
// shorter file. An incomplete slot at the end is left out.
PositionBin read_position_bin(const std::string& name) {
  const std::vector<unsigned char> b = read_bytes(name);
  PositionBin bin{int32_t(uint32_t(le(b, 0, 4))), int32_t(uint32_t(le(b, 4, 4))), {}};
  for (size_t at = 8; at + 16 <= b.size(); at += 16)
    bin.slots.push_back({le(b, at, 8), le(b, at + 8, 8)});
  return bin;
}

// Writes count and last exactly as given and fills the slots with zeros. Nothing ties the three
// arguments together, which is what lets a test build a header that contradicts the length of its
// file.
void write_position_bin(const std::string& name, int32_t count, int32_t last, size_t slots) {
  std::vector<unsigned char> b(8 + 16 * slots, 0);
  for (int i = 0; i < 4; i++) {
    b[size_t(i)] = static_cast<unsigned char>(uint32_t(count) >> (8 * i));
    b[size_t(4 + i)] = static_cast<unsigned char>(uint32_t(last) >> (8 * i));
  }
  std::ofstream(name, std::ios::binary)
      .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// Fixture that gives each test its own directory with an lbook folder, an empty game record and
// fresh learning hooks. The book files are not opened here, since many tests first write the files
// that open_files is to find.
class Learning : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    game_record.clear();
    std::strcpy(opponent, "crafter");
    game_side = 1;
    register_learning_hooks(
        {read_record, write_record, opponent, int(sizeof opponent), "1.0", &game_side});
    std::filesystem::create_directory("lbook");
    book_path = "./lbook";
    verbosity = 0;
    set_initial_position(position.position_status[0]);
  }
  // The files are closed before the base class resets the state and before the scratch directory,
  // a member, is removed with the fixture.
  void TearDown() override {
    close_book_files();
    CleanState::TearDown();
  }
  // Opens the learning files of the book directory as start-up does.
  static std::string open_files(int bits = 3) {
    // Bit 1 stands for book learning and bit 2 for position learning, so the default of 3 turns
    // both on. What opening prints is returned, because the report of a damaged file appears
    // there.
    CaptureStdout();
    open_book_files(bits);
    return GetCapturedStdout();
  }
  // Takes a plain function pointer, so the lambda passed in cannot capture anything. Tests that
  // need local variables call CaptureStdout themselves.
  static std::string quietly(void (*action)()) {
    CaptureStdout();
    action();
    return GetCapturedStdout();
  }
  // Built before SetUp runs, so the relative paths used there already lead into the scratch
  // directory. Its destructor runs after TearDown, when the files are closed.
  ScratchDirectory scratch;
};

TEST_F(Learning, LearnValueWeighsByDepthAndRatingDifference) {
  struct Case {
    // The expected results fit a bucket of rating_difference / 200 + 5, held within 0 to 10: 1200
    // gives 11 and is cut to 10. The negative flag selects a separate row of factors, so bucket 0
    // multiplies a gain by 0.25 but a loss by 0.00625.
    int value, depth, rating_difference, negative, expected;
  };
  const Case cases[] = {
      {3000, 12, 0, 0, 900},         // 3000 x 12 x 0.025
      {-3000, 25, 1200, 1, -19950},  // depth 19, bucket 10: 19 x 0.35
      {9000, 10, 0, 0, 1500},        // the value is cut to 6000
      {-500, -4, 0, 1, 0},           // a negative depth counts as 0
      {1000, 10, -1000, 0, 2500},    // bucket 0: 0.25
      {1000, 10, -199, 0, 250},      // -199 / 200 truncates to 0: bucket 5
      {1000, 10, -5000, 0, 2500},    // beyond 1000 points below: still bucket 0
      {1000, 10, 5000, 0, 0},        // bucket 10 rewards nothing
      {-1000, 10, -1000, 1, -62},    // 0.00625: -62.5 truncates towards zero
  };
  for (const Case& c : cases)
    EXPECT_EQ(learn_value(c.value, c.depth, c.rating_difference, c.negative), c.expected)
        << c.value << " " << c.depth << " " << c.rating_difference;
}

// The result chosen from the collected values, seen in the book.lrn record
// (learned value, depth, rating difference) and in the analysis lines.
TEST_F(Learning, TheCollectedValuesGiveOneResult) {
  struct Case {
    // Entry i of both vectors goes into slot i + 1 of the learning arrays, which are filled from
    // 1.
    std::vector<int> values, depths;
    const char* analysis;
    const char* numbers;
  };
  const Case cases[] = {
      // worst after best: the worst value, -1500 x 10 x 0.1.
      {{50, 200, -300, -900, -1500},
       {4, 6, 8, 8, 10},
       "worst=-1500  best=200  baw=-1500  wab=-1500\n50(4) 200(6) -300(8) -900(8) -1500(10) \n",
       "{-1500 10 0}\n"},
      // best after worst: the best value at the largest depth it was seen
      // at, 300 x 9 x 0.025 = 67.
      {{-100, 300, 200, 300},
       {5, 7, 8, 9},
       "worst=-100  best=300  baw=300  wab=200\n",
       "{67 9 0}\n"},
  };
  for (const Case& c : cases) {
    open_files();
    // The learn_book call of the round before has cleared bit 1, so both kinds of learning are
    // switched on again.
    book_settings.learning = 3;
    for (size_t i = 0; i < c.values.size(); i++) {
      learn_values[i + 1] = c.values[i];
      learn_depths[i + 1] = c.depths[i];
    }
    game_search.moves_out_of_book = int(c.values.size());
    move_number = game_search.moves_out_of_book + 1;
    verbosity = 9;
    CaptureStdout();
    // The last argument makes learning conclude now, with fewer than ten values collected. The
    // value and depth passed here are zeros and do not appear in the expected analysis lines.
    learn_book(1, 0, 0, 0, 1);
    const std::string out = GetCapturedStdout();
    EXPECT_NE(out.find(c.analysis), std::string::npos) << out;
    EXPECT_EQ(book_settings.learning, 2) << "book learning switches itself off";
    close_book_files();
    const std::string lrn = read_text("lbook/book.lrn");
    EXPECT_NE(lrn.find(c.numbers), std::string::npos) << lrn;
    // Learning appends to book.lrn. Without the removal the next round could find its numbers in a
    // record of this one.
    std::filesystem::remove("lbook/book.lrn");
  }
}

TEST_F(Learning, FewerThanTwoValuesLearnNothingButSwitchLearningOff) {
  open_files();
  // One value is too few even when the call asks for a conclusion, and even when that value is as
  // bad as -5000. Bit 1 is still cleared, so the game does not try again.
  game_search.moves_out_of_book = 1;
  learn_values[1] = -5000;
  EXPECT_EQ(quietly([] { learn_book(1, 0, 0, 0, 1); }), "");
  EXPECT_EQ(book_settings.learning & 1, 0);
  close_book_files();
  EXPECT_EQ(read_text("lbook/book.lrn"), "");
}

TEST_F(Learning, ValuesAreCollectedUntilTheEleventhMoveOutOfBook) {
  open_files();
  for (int k = 1; k <= 10; k++) {
    // Call k stores its value and depth in slot k: move 3 puts -300 and depth 3 into slot 3. Book
    // learning has to stay on through the tenth call.
    game_search.moves_out_of_book = k;
    learn_book(1, -100 * k, k, 0, 0);
    EXPECT_EQ(learn_values[k], -100 * k);
    EXPECT_EQ(learn_depths[k], k);
    EXPECT_EQ(book_settings.learning, 3) << k;
  }
  game_search.moves_out_of_book = 11;
  move_number = 12;
  // The eleventh call concludes from the ten stored values without being asked to. Its own 12345
  // must not reach the arrays, which the check of slot 10 confirms for the last one filled.
  quietly([] { learn_book(1, 12345, 3, 0, 0); });
  EXPECT_EQ(book_settings.learning, 2);
  EXPECT_EQ(learn_values[10], -1000) << "the eleventh value is not collected";
}

TEST_F(Learning, ALargeLossCountsAtLeastOneSixth) {
  const std::vector<uint64_t> keys = keys_of_line({"e4"});
  write_raw_book("lbook/book.bin", {{keys[0], 10, 0, 0, 0, 0}});
  open_files();
  const Move e4 = input_move(position, "e4", 0, 1, 1, 0);
  for (int i = 0; i < 200; i++) update_book_learning(1, e4, 0);
  // The learn word holds the number of results in its top 8 bits and the mean plus 8388607 in the
  // low 24. A mean of 0 after 200 results is therefore 200 << 24 | 8388607.
  EXPECT_EQ(read_raw_book("lbook/book.bin").records[keys[0]].learn, 200u << 24 | 8388607u);
  update_book_learning(1, e4, -5000);
  uint32_t learn = read_raw_book("lbook/book.bin").records[keys[0]].learn;
  // A plain mean over 201 results would give -5000 / 201 = -24. With a weight of one sixth the
  // result is -5000 / 6 = -833, while the count still rises by one.
  EXPECT_EQ(int(learn & 0xffffff) - 8388607, -833);
  EXPECT_EQ(learn >> 24, 201u);
  // -1000 is no large loss: the plain running mean over 202 results.
  update_book_learning(1, e4, -1000);
  learn = read_raw_book("lbook/book.bin").records[keys[0]].learn;
  // The plain mean is -168433 / 202 = -833 after truncation. A weight of one sixth would have
  // moved it to about -860, so the two rules can be told apart here.
  EXPECT_EQ(int(learn & 0xffffff) - 8388607, (-1000 - 833 * 201) / 202);
  // The count stops at 255.
  for (int i = 0; i < 60; i++) update_book_learning(1, e4, 0);
  // 202 results plus 60 more make 262, which does not fit into 8 bits. Without the stop the count
  // would wrap round to 6 and later results would weigh far too much.
  EXPECT_EQ(read_raw_book("lbook/book.bin").records[keys[0]].learn >> 24, 255u);
}

TEST_F(Learning, AMoveMissingFromTheBookOrAClosedBookIsNotUpdated) {
  const std::vector<uint64_t> keys = keys_of_line({"e4"});
  write_raw_book("lbook/book.bin", {{keys[0], 10, 0, 0, 0, 0}});
  const std::vector<unsigned char> before = read_bytes("lbook/book.bin");
  update_book_learning(1, input_move(position, "e4", 0, 1, 1, 0), -3000);  // not open
  open_files();
  // The top 16 bits of a move's key come from the position before the move, so d4 belongs to the
  // same cluster as e4. The search reaches a cluster that exists and must still change nothing in
  // it.
  update_book_learning(1, input_move(position, "d4", 0, 1, 1, 0), -3000);  // not in the book
  EXPECT_EQ(read_bytes("lbook/book.bin"), before);
}

// A 10-ply book line learned with value 1000 for White: ply k gets
// 1000 x (k + 1) / 10, Black's plies the negated amount.
TEST_F(Learning, TheLearnedValueIsSpreadOverTheBookLine) {
  const std::vector<const char*> line = {"e4", "e5",  "Nf3", "Nc6", "Bb5",
                                         "a6", "Ba4", "Nf6", "O-O", "Be7"};
  const std::vector<uint64_t> keys = keys_of_line(line);
  std::vector<Entry> entries;
  // Each record starts with a learned value of 0 and a count of 0, so the first result becomes the
  // mean as it stands and the count becomes 1.
  for (uint64_t k : keys) entries.push_back({k, 1, 0, 0, 0, 0});
  write_raw_book("lbook/book.bin", entries);
  open_files();
  // Learning reads the book line back from the game record by ply, so the entries must be in
  // playing order from ply 0.
  for (const char* m : line) game_record.push_back(m);
  // The game goes on eleven moves after the book: keep a position to check
  // that learning puts it back.
  test_position::setup_fen("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
  // To find the key of each book move the line has to be replayed from the start position. This
  // key shows afterwards whether the game position was restored.
  const uint64_t game_key = position.hash_key;
  game_search.moves_out_of_book = 11;
  move_number = 16;  // 2 x (16 - 11) = 10 plies of book line
  for (int i = 1; i <= 10; i++) learn_values[i] = 1000, learn_depths[i] = 0;
  // The fourth argument is 1 here, and the record shows 1000 unweighted. Weighing by depth would
  // have given 0, since the depths are all 0.
  quietly([] { learn_book(1, 1000, 0, 1, 1); });
  const RawBook book = read_raw_book("lbook/book.bin");
  // Ply 0 gets 1000 x 1 / 10 = 100 and ply 1, a move of Black's, gets -(1000 x 2 / 10) = -200. The
  // last book move carries the full amount, as it led most directly to the result.
  const int expected[10] = {100, -200, 300, -400, 500, -600, 700, -800, 900, -1000};
  for (size_t k = 0; k < keys.size(); k++) {
    const uint32_t learn = book.records.at(keys[k]).learn;
    EXPECT_EQ(int(learn & 0xffffff) - 8388607, expected[k]) << line[k];
    EXPECT_EQ(learn >> 24, 1u) << line[k];
  }
  EXPECT_EQ(position.hash_key, game_key);
  EXPECT_EQ(move_number, 16);
  close_book_files();
  const std::string lrn = read_text("lbook/book.lrn");
  EXPECT_NE(lrn.find("[White \"Vorlan v1.0\"]\n[Black \"crafter\"]\n[Date \""), std::string::npos)
      << lrn;
  EXPECT_NE(lrn.find("\"]\n e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7 {1000 0 0}\n"), std::string::npos)
      << lrn;
}

TEST_F(Learning, ABookLrnFileIsReplayedIntoAnotherBook) {
  const std::vector<const char*> line = {"d4", "d5", "c4", "e6"};
  const std::vector<uint64_t> keys = keys_of_line(line);
  std::vector<Entry> entries;
  for (uint64_t k : keys) entries.push_back({k, 1, 0, 0, 0, 0});
  write_raw_book("lbook/book.bin", entries);
  // Learned by an engine playing Black, rated 400 above its opponent: the
  // book line ends with White's move that left the book.
  write_text("games.lrn",
             "[White \"someone\"]\n[Black \"Vorlan v1.0\"]\n[Date \"2024.01.02\"]\n"
             " d4 d5 c4 {-800 7 400}\n"
             "[White \"Vorlan v1.0\"]\n[Black \"other\"]\n[Date \"2024.01.02\"]\n"
             " d4 d5 c4 e6 {400 5 0}\n");
  open_files();
  // The difference of 100 set here occurs in neither record (400 and 0), so the checks below
  // notice if the import leaves a record's ratings behind.
  engine_rating = 2100;
  opponent_rating = 2000;
  const char* words[] = {"games.lrn"};
  CaptureStdout();
  import_learning(words, 1);
  const std::string out = GetCapturedStdout();
  EXPECT_NE(out.find("..added 2 learned book lines to book.bin\n"), std::string::npos) << out;
  const RawBook book = read_raw_book("lbook/book.bin");
  // Drops the count in the top 8 bits and takes off the bias of 8388607, leaving the signed mean.
  auto learned = [&](size_t k) { return int(book.records.at(keys[k]).learn & 0xffffff) - 8388607; };
  // Line 1 for Black, 3 plies: d4 gets +800/3, d5 -1600/3, c4 +800. Line 2
  // for White, 4 plies: 100, -200, 300, -400, folded into the running mean.
  EXPECT_EQ(learned(0), (100 + 266) / 2);
  EXPECT_EQ(learned(1), (-200 - 533) / 2);
  EXPECT_EQ(learned(2), (300 + 800) / 2);
  // Only the second line contains e6, so its count was 0 and the value enters whole instead of
  // being averaged.
  EXPECT_EQ(learned(3), -400);
  // The name comes from the last record: its White is the engine, so its Black is the opponent.
  EXPECT_EQ(std::string(opponent), "other");
  // The game's own ratings and learning switches stay; the game starts afresh.
  EXPECT_EQ(engine_rating, 2100);
  EXPECT_EQ(opponent_rating, 2000);
  EXPECT_EQ(book_settings.learning, 3);
  EXPECT_EQ(move_number, 1);
  // The lines are appended to book.lrn with the same numbers.
  close_book_files();
  const std::string lrn = read_text("lbook/book.lrn");
  EXPECT_NE(lrn.find(" d4 d5 c4 {-800 7 400}\n"), std::string::npos) << lrn;
  EXPECT_NE(lrn.find(" d4 d5 c4 e6 {400 5 0}\n"), std::string::npos) << lrn;
}

TEST_F(Learning, ImportClearEmptiesBookLearningFirst) {
  const std::vector<uint64_t> keys = keys_of_line({"e4"});
  write_raw_book("lbook/book.bin", {{keys[0], 1, 0, 0, 0, -3000}});
  write_text("lbook/book.lrn", "[White \"x\"]\n[Black \"y\"]\n[Date \"z\"]\n e4 {5 1 0}\n");
  open_files();
  // The file being cleared is the one imported: its line is still learned.
  const char* words[] = {"lbook/book.lrn", "clear"};
  CaptureStdout();
  import_learning(words, 2);
  EXPECT_NE(GetCapturedStdout().find("added 1 learned book lines"), std::string::npos);
  close_book_files();
  // The line ends with White's move: the engine played Black, and White's
  // move gets the negated value.
  EXPECT_EQ(read_raw_book("lbook/book.bin").records[keys[0]].learn, 1u << 24 | (8388607u - 5));
  const std::string lrn = read_text("lbook/book.lrn");
  // Comparing everything from the moves to the end of the file shows that exactly one record
  // follows the clearing. The next check shows that the old header went with the old contents.
  EXPECT_EQ(lrn.substr(lrn.find("\"]\n e4")), "\"]\n e4 {5 1 0}\n");
  EXPECT_EQ(lrn.find("[White \"x\"]"), std::string::npos) << lrn;
}

TEST_F(Learning, WhenAPositionIsLearned) {
  struct Case {
    int previous, value, out_of_book;
    bool learned;
  };
  // Together the cases give the rule: a drop of at least 333, a previous value of at least -2000,
  // and at most 10 moves out of book.
  const Case cases[] = {
      {100, -233, 1, true},      // a drop of exactly 333
      {100, -232, 1, false},     // one short
      {-2001, -9000, 1, false},  // already below two pawns down
      {-2000, -2333, 1, true},   // the floor itself
      {100, -500, 10, true},     // the last move of the window
      {100, -500, 11, false},    // past it
  };
  for (const Case& c : cases) {
    // The count must start from 0 in each round, or an entry learned by an earlier case would be
    // counted again.
    std::filesystem::remove("lbook/position.bin");
    open_files();
    game_search.moves_out_of_book = c.out_of_book;
    game_search.pv[1].iteration = 5;
    CaptureStdout();
    learn_position(1, c.previous, c.value);
    const std::string printed = GetCapturedStdout();
    close_book_files();
    // Opening the files has already written a header with count 0, so the file can be read even
    // when nothing was learned.
    EXPECT_EQ(read_position_bin("lbook/position.bin").count, c.learned ? 1 : 0)
        << c.previous << " " << c.value;
    EXPECT_EQ(printed,
              c.learned ? "learning position, wtm=1  value=" + std::to_string(c.value) + "\n" : "");
  }
}

TEST_F(Learning, TheDataWordAndTextRecordOfALearnedPosition) {
  test_position::setup_fen("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  const Move m = input_move(position, "Bb5", 0, 1, 1, 0);
  ASSERT_NE(m, 0u);
  open_files();
  game_search.pv[1].moves[1] = m;
  game_search.pv[1].iteration = 9;
  quietly([] { learn_position(1, 0, -450); });
  // position_file is a stdio stream, so closing it writes out whatever may still be buffered
  // before the test reads the file.
  close_book_files();
  const PositionBin bin = read_position_bin("lbook/position.bin");
  EXPECT_EQ(bin.count, 1);
  EXPECT_EQ(bin.last, 0);
  // Bit 63 is set for White to move. The value is stored with 262144 added, 262144 - 450 = 261694,
  // from bit 43 up. The move starts at bit 16, and the depth in the low bits is (9 - 1) x 60 =
  // 480.
  const uint64_t expected = 1ull << 63 | 261694ull << 43 | uint64_t(m) << 16 | 480;
  EXPECT_EQ(bin.slots.at(0).data, expected);
  EXPECT_EQ(bin.slots.at(0).key, position.hash_key);
  const std::string lrn = read_text("lbook/position.lrn");
  EXPECT_EQ(lrn.substr(0, 9), "position\n");
  EXPECT_NE(lrn.find("[White \"Vorlan v1.0\"]\n[Black \"crafter\"]\n[Date \""), std::string::npos);
  // Each rank ends with a slash and drops the count of its trailing empty squares, so 2n5 becomes
  // 2n, while the 1 inside pppp1ppp stays. The depth in the text is 9 x 60 = 540, one ply more
  // than in the data word.
  const std::string tail =
      "\nsetboard r1bqkbnr/pppp1ppp/2n/4p/4P/5N/PPPP1PPP/RNBQKB1R/ w KQkq\n{-450 " +
      std::to_string(m) + " 540}\n";
  EXPECT_EQ(lrn.substr(lrn.size() - tail.size()), tail) << lrn;
}

TEST_F(Learning, NoNegativeDepthIsWritten) {
  open_files();
  // One ply less than iteration 0 would be -60, which the unsigned depth bits below the move
  // cannot hold, so 0 is stored.
  game_search.pv[1].iteration = 0;
  quietly([] { learn_position(1, 0, -1000); });
  close_book_files();
  EXPECT_EQ(learned_depth(read_position_bin("lbook/position.bin").slots.at(0).data), 0);
}

TEST_F(Learning, TheRingKeepsTheNewest65536Positions) {
  struct Case {
    int32_t count, last;
    size_t slots;
    int32_t new_count, new_last;
  };
  // The new index is last + 1, going back to 0 after 65535, and the count stops at 65536. With
  // last = 40 in a full ring, slot 41 holds the oldest entry and is the one replaced.
  const Case cases[] = {
      {0, -1, 0, 1, 0},  // the first entry: slot 0 at offset 8
      {65535, 65534, 65535, 65536, 65535},
      {65536, 65535, 65536, 65536, 0},  // full: the 65537th replaces slot 0
      {65536, 40, 65536, 65536, 41},
  };
  for (const Case& c : cases) {
    write_position_bin("lbook/position.bin", c.count, c.last, c.slots);
    open_files();
    FILE* file = position_file;
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(append_learned_position(file, {0x1122334455667788ull, 0x99aabbccddeeff00ull}));
    close_book_files();
    const PositionBin bin = read_position_bin("lbook/position.bin");
    EXPECT_EQ(bin.count, c.new_count);
    EXPECT_EQ(bin.last, c.new_last);
    EXPECT_EQ(bin.slots.at(size_t(c.new_last)).data, 0x1122334455667788ull);
    EXPECT_EQ(bin.slots.at(size_t(c.new_last)).key, 0x99aabbccddeeff00ull);
  }
}

TEST_F(Learning, DamagedPositionFilesAreNotUsed) {
  struct Case {
    const char* what;
    int32_t count, last;
    size_t slots;
  };
  // Each case breaks one rule of the header: count lies within 0 to 65536, last is count - 1 while
  // the ring is not full (2 for a count of 3), and the file holds all counted slots. Five entries
  // need 88 bytes, but two slots make only 40.
  const Case cases[] = {
      {"count beyond the ring", 70000, 5, 10},
      {"negative count", -3, 5, 10},
      {"last out of step with count", 3, 7, 10},
      {"entries missing", 5, 4, 2},
  };
  for (const Case& c : cases) {
    write_position_bin("lbook/position.bin", c.count, c.last, c.slots);
    const std::vector<unsigned char> before = read_bytes("lbook/position.bin");
    const std::string out = open_files();
    EXPECT_NE(out.find("position learning file [./lbook/position.bin] is damaged"),
              std::string::npos)
        << c.what;
    EXPECT_EQ(position_file, nullptr) << c.what;
    // A drop of 5000 just out of book would be learned, and a limit of 1000 lies in the loader's
    // window. So it is the closed file alone that keeps both calls from doing anything.
    game_search.moves_out_of_book = 0;
    quietly([] { learn_position(1, 0, -5000); });
    game_search.time_limit = 1000;
    load_learned_positions();
    close_book_files();
    EXPECT_EQ(read_bytes("lbook/position.bin"), before) << c.what;
  }
  // A file shorter than its header.
  write_text("lbook/position.bin", "abc");
  EXPECT_NE(open_files().find("is damaged"), std::string::npos);
}

TEST_F(Learning, ALearnedPositionIsInTheTranspositionTableAtTheNextSearch) {
  test_position::setup_fen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
  open_files();
  game_search.pv[1].moves[1] = input_move(position, "e4", 0, 1, 1, 0);
  game_search.pv[1].iteration = 6;
  quietly([] { learn_position(1, 500, -700); });
  // After this an entry for the position can only come from load_learned_positions reading
  // position.bin.
  clear_hash_tables(transposition_table);
  ASSERT_GT(transposition_table.hash_entries, 0);
  game_search.moves_out_of_book = 3;
  game_search.time_limit = 100;
  load_learned_positions();
  int alpha = -10000, beta = 10000;
  // The entry holds depth 300 (five plies): a search of that depth takes its value.
  EXPECT_EQ(probe_hash(game_search, 1, 300, 1, &alpha, &beta), 3);
  EXPECT_EQ(alpha, -700);
  const HashEntry e = depth_preferred_entry(transposition_table, 1, position.hash_key);
  EXPECT_EQ(hash_entry_type(e), HASH_EXACT);
  EXPECT_EQ(hash_entry_depth(e), 300);
  EXPECT_EQ(hash_entry_age(e), 0);
  // The move e4 was stored in the data word, but the loader leaves the hash move empty and passes
  // on only value and depth.
  EXPECT_EQ(hash_entry_move(e), 0u);
  // Outside its window the loader leaves the table alone.
  struct Window {
    int out_of_book, limit;
  };
  // Ten moves out of book is already too late for loading, although learn_position still accepts
  // it. The second pair keeps the move count valid and falls one short of the smallest time limit.
  for (const Window w : {Window{10, 100}, Window{3, 99}}) {
    clear_hash_tables(transposition_table);
    game_search.moves_out_of_book = w.out_of_book;
    game_search.time_limit = w.limit;
    load_learned_positions();
    // probe_hash writes through both pointers and has left alpha at -700, so the bounds are opened
    // again for each probe.
    alpha = -10000, beta = 10000;
    EXPECT_EQ(probe_hash(game_search, 1, 300, 1, &alpha, &beta), 0)
        << w.out_of_book << " " << w.limit;
  }
}

TEST_F(Learning, AnEnPassantPositionReadsBackToTheSameKey) {
  test_position::setup_fen("4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1");
  ASSERT_EQ(position.position_status[0].enpassant_target, 20);  // e3
  const uint64_t key = position.hash_key;
  open_files();
  game_search.pv[1].iteration = 3;
  game_search.moves_out_of_book = 0;
  quietly([] { learn_position(0, 0, -1000); });
  const std::string lrn = read_text("lbook/position.lrn");
  // With no castling rights the field is empty, which leaves two spaces between the side to move
  // and the en passant square. Empty ranks are written as nothing between their slashes.
  EXPECT_NE(lrn.find("setboard 4k////3pP///4K/ b  e3\n"), std::string::npos) << lrn;
  // Read back through the import into a fresh file: the same key.
  close_book_files();
  std::filesystem::rename("lbook/position.lrn", "learned.lrn");
  std::filesystem::remove("lbook/position.bin");
  // Puts another position on the board, so the key compared after the import can only come from
  // reading the record.
  set_initial_position(position.position_status[0]);
  open_files();
  const char* words[] = {"learned.lrn"};
  CaptureStdout();
  import_learning(words, 1);
  EXPECT_EQ(GetCapturedStdout(),
            "added 1 new positions to position.bin\n      1 total positions in position.bin\n");
  EXPECT_EQ(position.hash_key, key);
  close_book_files();
  const PositionBin bin = read_position_bin("lbook/position.bin");
  EXPECT_EQ(bin.slots.at(0).key, key);
  EXPECT_EQ(learned_wtm(bin.slots.at(0).data), 0);
  // The import stores the text's 3 x 60 = 180 unchanged, whereas the data word written by
  // learn_position itself holds one ply less.
  EXPECT_EQ(learned_depth(bin.slots.at(0).data), 180) << "the text record's depth, as read";
}

TEST_F(Learning, ImportGoesByTheFirstWordOfTheFile) {
  struct Case {
    const char* text;
    const char* output;
  };
  // Only the exact word "position" selects the position import. Anything else, even "positions",
  // is read as book lines, and a file of white space prints nothing. A record without moves still
  // counts as a learned line.
  const Case cases[] = {
      {"position\n",
       "added 0 new positions to position.bin\n      0 total positions in position.bin\n"},
      {"[White \"x\"]\n[Black \"y\"]\n[Date \"z\"]\n {0 0 0}\n",
       ".added 1 learned book lines to book.bin\n"},
      {"positions\n", ".added 0 learned book lines to book.bin\n"},
      {"  \n\n", ""},
  };
  for (const Case& c : cases) {
    open_files();
    write_text("in.lrn", c.text);
    const char* words[] = {"in.lrn"};
    CaptureStdout();
    import_learning(words, 1);
    EXPECT_EQ(GetCapturedStdout(), c.output) << c.text;
    close_book_files();
  }
  const char* missing[] = {"nowhere.lrn"};
  CaptureStdout();
  import_learning(missing, 1);
  EXPECT_EQ(GetCapturedStdout(), "unable to open nowhere.lrn for input\n");
}

// Two records, one without its setboard word.
const char* const kTwoPositions =
    "position\n"
    "[White \"Vorlan v1.0\"]\n[Black \"alpha\"]\n[Date \"2024.01.01\"]\n"
    "setboard 4k////3pP///4K/ w\n{-400 12 240}\n"
    "[White \"beta\"]\n[Black \"Vorlan v1.0\"]\n[Date \"2024.01.01\"]\n"
    "board 4k/8/8/8/8/8/4P/4K/ b\n{-900 0 60}\n";

TEST_F(Learning, ImportingPositions) {
  write_text("two.lrn", kTwoPositions);
  open_files();
  const char* words[] = {"two.lrn"};
  CaptureStdout();
  import_learning(words, 1);
  // The second record says "board" where setboard is expected. That prints the error, but the
  // record is set up and stored all the same, so both are counted.
  EXPECT_EQ(GetCapturedStdout(),
            "ERROR.  missing setboard command in file.\n"
            "added 2 new positions to position.bin\n      2 total positions in position.bin\n");
  EXPECT_EQ(std::string(opponent), "beta");
  // The game position is the last one imported, Black to move.
  EXPECT_EQ(position.rep_end_btm, 1);
  EXPECT_EQ(position.rep_end_wtm, 0);
  close_book_files();
  const PositionBin bin = read_position_bin("lbook/position.bin");
  // The value field carries a bias of 262144, so -400 is stored as 261744. Move 12 and depth 240
  // are taken over as they stand in the text.
  EXPECT_EQ(learned_value_field(bin.slots.at(0).data), 262144 - 400);
  EXPECT_EQ(learned_move(bin.slots.at(0).data), 12u);
  EXPECT_EQ(learned_depth(bin.slots.at(0).data), 240);
  EXPECT_EQ(learned_wtm(bin.slots.at(0).data), 1);
  EXPECT_EQ(learned_value_field(bin.slots.at(1).data), 262144 - 900);
  EXPECT_EQ(bin.slots.at(1).key, position.hash_key);
}

TEST_F(Learning, ImportingPositionsWithLearningOffStoresNothing) {
  write_text("two.lrn", kTwoPositions);
  // Only bit 1 is set, so the position files stay closed. The import must then stop before it sets
  // up a position or creates a file.
  open_files(1);
  const uint64_t key = position.hash_key;
  const char* words[] = {"two.lrn"};
  CaptureStdout();
  import_learning(words, 1);
  EXPECT_EQ(GetCapturedStdout(), "position learning files are not open, no positions imported.\n");
  EXPECT_EQ(position.hash_key, key);
  EXPECT_FALSE(std::filesystem::exists("lbook/position.bin"));
}

TEST_F(Learning, ImportingTheFileThatLearningAppendsTo) {
  write_text("lbook/position.lrn", kTwoPositions);
  open_files();
  const char* words[] = {"lbook/position.lrn", nullptr};
  // Without clear every record is appended once more: no endless reading.
  CaptureStdout();
  // Reading and appending go to the same file, so the records must all be taken in before the
  // first is written. The two records become four.
  import_learning(words, 1);
  EXPECT_NE(GetCapturedStdout().find("added 2 new positions"), std::string::npos);
  // With clear the file is emptied, but its records were read first.
  words[1] = "clear";
  CaptureStdout();
  import_learning(words, 2);
  // Clearing empties position.bin as well: the total is 4, not the 2 from before plus 4.
  EXPECT_NE(GetCapturedStdout().find("added 4 new positions to position.bin\n      4 total"),
            std::string::npos);
  close_book_files();
  const std::string lrn = read_text("lbook/position.lrn");
  size_t records = 0;
  // The line of numbers starts with a brace once per record, which makes it a count of the records
  // in the text.
  for (size_t at = lrn.find("\n{"); at != std::string::npos; at = lrn.find("\n{", at + 1))
    records++;
  EXPECT_EQ(records, 4u);
  EXPECT_EQ(lrn.substr(0, 9), "position\n");
}

TEST_F(Learning, ACutOrDamagedLearningFileEndsTheImport) {
  const std::string full = kTwoPositions;
  // Cut anywhere: at most the complete records are taken, and nothing breaks.
  for (size_t cut = 0; cut < full.size(); cut += 7) {
    // Both files are removed in every round, because entries from earlier cuts would add up and
    // break the limit of 2.
    std::filesystem::remove("lbook/position.bin");
    std::filesystem::remove("lbook/position.lrn");
    write_text("cut.lrn", full.substr(0, cut));
    open_files();
    const char* words[] = {"cut.lrn"};
    CaptureStdout();
    import_learning(words, 1);
    // The output does not matter here, but the capture has to be ended, as Google Test allows only
    // one at a time.
    GetCapturedStdout();
    close_book_files();
    EXPECT_LE(read_position_bin("lbook/position.bin").count, 2) << cut;
  }
  const std::string book = "[White \"x\"]\n[Black \"y\"]\n[Date \"z\"]\n e4 e5 Nf3 {30 4 0}\n";
  // In turn: a cut in the middle of the second move, a cut just after the opening brace, headers
  // without closing brackets together with an impossible move, one word of 5000 characters, and a
  // brace with nothing after it. None of them may count as a learned line.
  for (const std::string& text : {book.substr(0, 40), book.substr(0, book.size() - 8),
                                  std::string("[a\n[b\n[c\n e4 zz9 {1 2 3}\n"),
                                  std::string(5000, 'x'), std::string("[\"\n\n\n{")}) {
    write_text("bad.lrn", text);
    open_files();
    const char* words[] = {"bad.lrn"};
    CaptureStdout();
    import_learning(words, 1);
    EXPECT_NE(GetCapturedStdout().find("added 0 learned book lines"), std::string::npos) << text;
    close_book_files();
  }
}

}  // namespace
