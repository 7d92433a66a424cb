// Book creation: the records and counters of small hand-written sources
// against a model computed here from the games, the parser's rules for tags,
// results, marks, comments, errors, the ply limit and "end", the external
// sort over several files, and a build that fails half-way.
#include "book/book_create.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "book/book_files.h"
#include "book_test_support.h"
#include "core/position.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "support/clean_state.h"
#include "support/position_setup.h"
#include "support/test_random.h"

namespace {

using namespace book_test;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// One game of the model: its moves in order with the flags of their marks,
// and the result the book should record for it.
struct ModelMove {
  const char* text;
  int flags;
};
struct ModelGame {
  int white, drawn, black;
  std::vector<ModelMove> moves;
  int stored;  // the moves after these are not stored
};

struct Expected {
  std::map<uint64_t, RawRecord> records;
  int parsed = 0;
};

void add_game(Expected& e, const ModelGame& g) {
  set_initial_position(position.position_status[0]);
  int wtm = 1;
  int n = 0;
  for (const ModelMove& mm : g.moves) {
    const Move m = input_move(position, mm.text, 0, wtm, 1, 0);
    ASSERT_NE(m, 0u) << mm.text;
    position.position_status[1] = position.position_status[0];
    const uint64_t key = key_of(m, wtm);
    e.parsed++;
    if (n++ < g.stored) {
      RawRecord& r = e.records[key];
      uint64_t flags = (r.status >> 48) | uint64_t(mm.flags);
      uint64_t white = ((r.status >> 32) & 0xffff) + uint64_t(g.white);
      uint64_t drawn = ((r.status >> 16) & 0xffff) + uint64_t(g.drawn);
      uint64_t black = (r.status & 0xffff) + uint64_t(g.black);
      r.status = flags << 48 | white << 32 | drawn << 16 | black;
      r.learn = 8388607;
    }
    make_move_root(position, m, wtm);
    wtm = 1 - wtm;
  }
}

class BookCreate : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    verbosity = 0;
  }
  // Builds book.bin from source and returns what was printed.
  static std::string build(const std::string& source, int maxply) {
    write_text("games.pgn", source);
    CaptureStdout();
    create_book("book.bin", "games.pgn", maxply);
    return GetCapturedStdout();
  }
  ScratchDirectory dir;
};

std::vector<ModelMove> plain(std::initializer_list<const char*> texts) {
  std::vector<ModelMove> moves;
  for (const char* t : texts) moves.push_back({t, 0});
  return moves;
}

// The marks the README offers build as it says: each mark it lists for the
// place right after the move, written so, and each of its examples.
TEST_F(BookCreate, TheReadmeMarksBuild) {
  std::ifstream readme(VORLAN_TEST_DATA "/../../README.md");
  std::string line;
  while (std::getline(readme, line))
    if (line.find("Mark moves in the source with") != std::string::npos) break;
  ASSERT_NE(line.find("Mark moves in the source with"), std::string::npos);
  std::vector<std::string> quoted;
  for (size_t at = line.find('`'); at != std::string::npos; at = line.find('`', at + 1)) {
    const size_t end = line.find('`', at + 1);
    if (end == std::string::npos) break;
    quoted.push_back(line.substr(at + 1, end - at - 1));
    at = end;
  }
  const size_t direct_end = line.find("after the move");
  std::vector<std::string> words;
  size_t position = 0;
  for (const std::string& q : quoted) {
    position = line.find("`" + q + "`", position);
    const bool direct = position < direct_end && q.find_first_not_of("!?=") == std::string::npos;
    if (direct) words.push_back("e4" + q);
    if (q.rfind("e4", 0) == 0) words.push_back(q);
    position += q.size() + 2;
  }
  ASSERT_GE(words.size(), 5u);
  for (const std::string& word : words) {
    build("[Site \"x\"]\n[Result \"1-0\"]\n1. " + word + " e5 1-0\n", 60);
    EXPECT_EQ(book_build_counters.errors, 0) << word;
    EXPECT_EQ(book_build_counters.parsed, 2) << word;
  }
}

// With verbosity on, every word of a tag is echoed once, followed by a
// blank, and the tag by a line feed.
TEST_F(BookCreate, TagWordsAreEchoedOnce) {
  verbosity = 9;
  const std::string printed = build(
      "[Event \"World Championship 1st\"]\n[Site \"New York\"]\n[Result \"1-0\"]\n1. e4 1-0\n", 60);
  EXPECT_NE(printed.find("[Event \"World Championship 1st\"] \n[Site \"New York\"] \n[Result "
                         "\"1-0\"] \n"),
            std::string::npos)
      << printed;
}

TEST_F(BookCreate, RecordsResultsMarksAndCounters) {
  const std::string source =
      "[Event \"one\"]\n[Site \"a\"]\n[Result \"1-0\"]\n"
      "1. e4 e5 2. Nf3! Nc6 {a comment that spans words} 3. Bb5 a6 $1 1-0\n\n"
      "[Event \"two\"]\n[Site \"b\"]\n[Result \"0-1\"]\n"
      "1. e4 e5 2. Nf3/! Nc6?! 3. Bc4/0 0-1\n\n"
      "[Event \"three\"]\n[Site \"c\"]\n[Result \"1/2-1/2\"]\n"
      "1.e4 c5 2.Nf3 d6 1/2-1/2\n\n"
      // An unfinished game counts as won by both sides (set by its Site tag).
      "[Event \"four\"]\n[Site \"d\"]\n[Result \"*\"]\n"
      "1. d4 d5 *\n";
  const std::string printed = build(source, 60);

  Expected e;
  add_game(e, {1, 0, 0, {{"e4", 0}, {"e5", 0}, {"Nf3", 8}, {"Nc6", 0}, {"Bb5", 0}, {"a6", 0}}, 99});
  add_game(e, {0, 0, 1, {{"e4", 0}, {"e5", 0}, {"Nf3", 8}, {"Nc6", 10}, {"Bc4", 256}}, 99});
  add_game(e, {0, 1, 0, plain({"e4", "c5", "Nf3", "d6"}), 99});
  add_game(e, {1, 0, 1, plain({"d4", "d5"}), 99});

  const RawBook book = read_raw_book("book.bin");
  EXPECT_TRUE(book.keys_ascending);
  EXPECT_TRUE(book.clusters_match_index);
  ASSERT_EQ(book.records.size(), e.records.size());
  for (const auto& [key, r] : e.records) {
    ASSERT_EQ(book.records.count(key), 1u) << std::hex << key;
    EXPECT_EQ(book.records.at(key).status, r.status) << std::hex << key;
    EXPECT_EQ(book.records.at(key).learn, r.learn);
  }
  const BookBuildCounters& k = book_build_counters;
  EXPECT_EQ(k.parsed, e.parsed);
  EXPECT_EQ(k.errors, 0);
  EXPECT_EQ(k.discarded, 0);
  EXPECT_EQ(k.unique, int(e.records.size()));
  EXPECT_EQ(k.deepest, 6);
  int largest = 0;
  std::map<int, int> clusters;
  for (const auto& [key, r] : e.records) largest = std::max(largest, ++clusters[int(key >> 49)]);
  EXPECT_EQ(k.largest_cluster, largest);
  EXPECT_NE(printed.find("parsing pgn move file (10000 moves/dot)\n"), std::string::npos);
  const std::string report = "\n\nparsed " + std::to_string(e.parsed) +
                             " moves.\nfound 0 errors during parsing.\n"
                             "discarded 0 moves (maxply=60).\nbook contains " +
                             std::to_string(e.records.size()) +
                             " unique positions.\ndeepest book line was 6 plies.\n"
                             "longest cluster of moves was " +
                             std::to_string(largest) + ".\ntime used:  ";
  EXPECT_NE(printed.find("\nsorting " + std::to_string(e.parsed) + " moves (200K/dot)\n"),
            std::string::npos);
  EXPECT_NE(printed.find("merging sorted files (1) (10K/dot)\n"), std::string::npos);
  EXPECT_NE(printed.find(report), std::string::npos) << printed;
  EXPECT_EQ(e.parsed, 17);
  EXPECT_EQ(e.records.size(), 12u);
  EXPECT_FALSE(std::filesystem::exists("sort.1"));
  // The handle stays open on the new book; the board is the initial position.
  EXPECT_NE(book_file, nullptr);
}

TEST_F(BookCreate, IllegalMoveEndsItsGameAndTheRestIsReadAsATag) {
  // After Ke3 the words up to the next one ending in "]" form a tag: its
  // "Site" word sets both wins, so the next game's moves count for both
  // sides until its Result word says 1-0.
  const std::string source =
      "[Site \"a\"]\n[Result \"0-1\"]\n"
      "1. e4 e5 2. Ke3 Nc6 3. Nf3 0-1\n"
      "[Site \"b\"]\n"
      "1. d4 Nf6 *\n"
      "[Result \"1-0\"]\n"
      "1. c4 exit\n";
  const std::string printed = build(source, 60);
  EXPECT_NE(printed.find("ERROR!  move 2: Ke3 is illegal\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("ERROR!  move 1: exit is illegal\n"), std::string::npos) << printed;
  Expected e;
  add_game(e, {0, 0, 1, plain({"e4", "e5"}), 99});
  add_game(e, {1, 0, 1, plain({"d4", "Nf6"}), 99});
  add_game(e, {1, 0, 0, plain({"c4"}), 99});
  const RawBook book = read_raw_book("book.bin");
  ASSERT_EQ(book.records.size(), e.records.size());
  for (const auto& [key, r] : e.records) EXPECT_EQ(book.records.at(key).status, r.status);
  EXPECT_EQ(book_build_counters.errors, 2);
  EXPECT_EQ(book_build_counters.parsed, 5);
}

// Game text as other programs write it: what is no main-line move is passed
// over, whatever its length, and the main line is read to its end.
TEST_F(BookCreate, VariationsCommentsAndGlyphsArePassedOver) {
  const std::string word300(300, 'x'), word70000(70000, 'y');
  struct Case {
    const char* what;
    std::string moves;  // of a game that ends in 1-0
  };
  const Case cases[] = {
      {"variation", "1. e4 e5 (2. f4 exf4 3. Nf3) 2. Nf3 Nc6 1-0"},
      {"nested variations, comments inside",
       "1. e4 e5 (1... c5 (1... e6 {a ( in a comment} 2. d4) 2. Nf3 ; ) to the line end\n"
       "d6) 2. Nf3 Nc6 1-0"},
      {"variation and comment without blanks", "1. e4 e5(1...c5)2. Nf3{good}Nc6 1-0"},
      {"comment of one 300-character word", "1. e4 e5 {" + word300 + "} 2. Nf3 Nc6 1-0"},
      {"comment word longer than the read buffer", "1. e4 e5 {" + word70000 + "} 2. Nf3 Nc6 1-0"},
      {"long word as the whole comment", "1. e4 e5 {" + word300 + "}2. Nf3 Nc6 1-0"},
      {"line comment and escape line", "1. e4 e5 ; 2. d4 d5\n%2. c4 c5\n2. Nf3 Nc6 1-0"},
      {"glyphs and marks apart or attached", "1. e4 $1 e5$2 2. Nf3 ! Nc6 !? $14 1-0"},
  };
  for (const Case& c : cases) {
    // A second game after it must be read too.
    const std::string printed = build("[Site \"a\"]\n[Result \"1-0\"]\n" + c.moves +
                                          "\n\n[Site \"b\"]\n[Result \"0-1\"]\n1. d4 d5 0-1\n",
                                      60);
    Expected e;
    add_game(e, {1, 0, 0, plain({"e4", "e5", "Nf3", "Nc6"}), 99});
    add_game(e, {0, 0, 1, plain({"d4", "d5"}), 99});
    EXPECT_EQ(book_build_counters.errors, 0) << c.what << "\n" << printed;
    EXPECT_EQ(book_build_counters.parsed, 6) << c.what;
    const RawBook book = read_raw_book("book.bin");
    EXPECT_EQ(book.records.size(), e.records.size()) << c.what;
    for (const auto& [key, r] : e.records) {
      EXPECT_EQ(book.records.count(key), 1u) << c.what;
      if (book.records.count(key)) {
        EXPECT_EQ(book.records.at(key).status, r.status) << c.what;
      }
    }
  }
}

// Promotions without "=" and captures en passant with their suffix read as
// the moves they name; a byte-order mark before the first tag is passed over.
TEST_F(BookCreate, PromotionsEnPassantAndByteOrderMarkAreRead) {
  const std::string source =
      "\xEF\xBB\xBF[Site \"a\"]\n[Result \"1-0\"]\n"
      "1. e4 d5 2. exd5 c6 3. dxc6 Nf6 4. cxb7 Nbd7 5. bxa8Q e5 1-0\n"
      "[Site \"b\"]\n[Result \"0-1\"]\n"
      "1. e4 d5 2. exd5 c6 3. dxc6 Nf6 4. cxb7 Nbd7 5. bxa8n e5 0-1\n"
      "[Site \"c\"]\n[Result \"1/2-1/2\"]\n1. e4 Nf6 2. e5 d5 3. exd6ep cxd6 4. d4 1/2-1/2\n"
      "[Site \"d\"]\n[Result \"1-0\"]\n1. e4 Nf6 2. e5 d5 3. exd6 e.p. cxd6 4. d4 1-0\n"
      "[Site \"e\"]\n[Result \"1-0\"]\n1. e4 Nf6 2. e5 d5 3. exd6e.p. cxd6 4. d4 1-0\n";
  const std::string printed = build(source, 60);
  Expected e;
  add_game(
      e, {1, 0, 0, plain({"e4", "d5", "exd5", "c6", "dxc6", "Nf6", "cxb7", "Nbd7", "bxa8=Q", "e5"}),
          99});
  add_game(
      e, {0, 0, 1, plain({"e4", "d5", "exd5", "c6", "dxc6", "Nf6", "cxb7", "Nbd7", "bxa8=N", "e5"}),
          99});
  add_game(e, {0, 1, 0, plain({"e4", "Nf6", "e5", "d5", "exd6", "cxd6", "d4"}), 99});
  add_game(e, {1, 0, 0, plain({"e4", "Nf6", "e5", "d5", "exd6", "cxd6", "d4"}), 99});
  add_game(e, {1, 0, 0, plain({"e4", "Nf6", "e5", "d5", "exd6", "cxd6", "d4"}), 99});
  EXPECT_EQ(book_build_counters.errors, 0) << printed;
  EXPECT_EQ(book_build_counters.parsed, e.parsed);
  const RawBook book = read_raw_book("book.bin");
  ASSERT_EQ(book.records.size(), e.records.size());
  for (const auto& [key, r] : e.records) {
    ASSERT_EQ(book.records.count(key), 1u);
    EXPECT_EQ(book.records.at(key).status, r.status);
  }
}

// A tag value with a word longer than the parser's word buffer still ends
// with its "]": the moves after it are read as moves.
TEST_F(BookCreate, LongTagWordEndsItsTag) {
  const std::string printed = build("[Site \"a\"]\n[Result \"1-0\"]\n[Event \"" +
                                        std::string(300, 'z') + "\"]\n1. e4 e5 2. Nf3 1-0\n",
                                    60);
  EXPECT_EQ(book_build_counters.errors, 0) << printed;
  Expected e;
  add_game(e, {1, 0, 0, plain({"e4", "e5", "Nf3"}), 99});
  EXPECT_EQ(book_build_counters.parsed, 3);
  const RawBook book = read_raw_book("book.bin");
  ASSERT_EQ(book.records.size(), e.records.size());
  for (const auto& [key, r] : e.records) {
    ASSERT_EQ(book.records.count(key), 1u);
    EXPECT_EQ(book.records.at(key).status, r.status);
  }
}

// A comment or variation that the file never closes takes the rest of the
// file with it: that is counted and said, not passed over in silence.
TEST_F(BookCreate, UnclosedCommentOrVariationIsAnError) {
  struct Case {
    const char* tail;
    const char* message;
  };
  const Case cases[] = {
      {"2. Nf3 {never closed 2... Nc6 1-0\n", "ERROR!  move 2: comment is not closed"},
      {"2. Nf3 (2. d4 {closed} exd4 1-0\n", "ERROR!  move 2: variation is not closed"},
  };
  for (const Case& c : cases) {
    const std::string printed =
        build(std::string("[Site \"a\"]\n[Result \"1-0\"]\n1. e4 e5 ") + c.tail, 60);
    EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
    EXPECT_EQ(book_build_counters.errors, 1);
    EXPECT_EQ(book_build_counters.parsed, 3);
  }
}

TEST_F(BookCreate, PliesBeyondMaxplyAreKeptOnlyInTheirCaptureRun) {
  // Plies 3 and 4 capture, ply 5 is quiet: it and every later ply (also the
  // capture at ply 8) are discarded.
  const std::string source =
      "[Site \"a\"]\n[Result \"1-0\"]\n"
      "1. e4 d5 2. exd5 Qxd5 3. Nc3 Qa5 4. d4 Qxa2 5. Rxa2 1-0\n";
  const std::string printed = build(source, 2);
  Expected e;
  add_game(e,
           {1, 0, 0, plain({"e4", "d5", "exd5", "Qxd5", "Nc3", "Qa5", "d4", "Qxa2", "Rxa2"}), 4});
  const RawBook book = read_raw_book("book.bin");
  ASSERT_EQ(book.records.size(), 4u);
  for (const auto& [key, r] : e.records) EXPECT_EQ(book.records.at(key).status, r.status);
  EXPECT_EQ(book_build_counters.parsed, 9);
  EXPECT_EQ(book_build_counters.discarded, 5);
  EXPECT_NE(printed.find("discarded 5 moves (maxply=2).\n"), std::string::npos);
}

TEST_F(BookCreate, EndWordEndsTheInputOutsideAComment) {
  const std::string source =
      "[Site \"a\"]\n[Result \"1-0\"]\n1. e4 {not the end} e5 end\n"
      "[Site \"b\"]\n[Result \"1-0\"]\n1. d4 d5\n";
  const std::string printed = build(source, 60);
  EXPECT_NE(printed.find("end record read\n"), std::string::npos);
  Expected e;
  add_game(e, {1, 0, 0, plain({"e4", "e5"}), 99});
  const RawBook book = read_raw_book("book.bin");
  ASSERT_EQ(book.records.size(), 2u);
  for (const auto& [key, r] : e.records) EXPECT_EQ(book.records.at(key).status, r.status);
}

TEST_F(BookCreate, SourceWithoutMovesGivesAnEmptyIndex) {
  build("[Event \"x\"]\nno moves here\n", 60);
  const RawBook book = read_raw_book("book.bin");
  ASSERT_EQ(book.index.size(), 32768u);
  for (int32_t offset : book.index) ASSERT_EQ(offset, -1);
  EXPECT_EQ(read_bytes("book.bin").size(), 131072u);
}

TEST_F(BookCreate, MissingSourceChangesNothing) {
  CaptureStdout();
  create_book("book.bin", "nowhere.pgn", 60);
  EXPECT_EQ(GetCapturedStdout(), "file nowhere.pgn does not exist.\n");
  EXPECT_FALSE(std::filesystem::exists("book.bin"));
}

TEST(BookMask, Characters) {
  struct Case {
    const char* text;
    int bits;
  };
  const Case cases[] = {
      {"?!", 10}, {"!?", 10},    {"??", 1},      {"!!", 16},     {"?", 2},
      {"=", 4},   {"0", 1 << 8}, {"9", 1 << 17}, {"a", 1 << 18}, {"F", 1 << 23},
      {"*", -1},  {"*!", -1},    {"!!!", 24},    {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_book_mask(c.text), c.bits) << c.text;
  CaptureStdout();
  EXPECT_EQ(parse_book_mask("!x"), 8);
  EXPECT_EQ(GetCapturedStdout(), "unknown book mask character -x- ignored.\n");
}

// Random games long enough to fill more than one sort file.
std::string random_games(int games, int plies, Expected& e) {
  TestRandom random(20240611);
  std::string text;
  for (int g = 0; g < games; g++) {
    set_initial_position(position.position_status[0]);
    text += "[Site \"r\"]\n[Result \"1-0\"]\n";
    std::vector<std::string> moves;
    int wtm = 1;
    for (int p = 0; p < plies; p++) {
      position.position_status[1] = position.position_status[0];
      const std::vector<Move> legal = test_position::legal_moves(1, wtm);
      if (legal.empty()) break;
      const Move m = legal[random.next() % legal.size()];
      moves.push_back(output_move(position, m, 1, wtm));
      text += moves.back() + " ";
      make_move_root(position, m, wtm);
      wtm = 1 - wtm;
    }
    text += "\n";
    ModelGame model{1, 0, 0, {}, 999};
    for (const std::string& m : moves) model.moves.push_back({m.c_str(), 0});
    add_game(e, model);
  }
  return text;
}

TEST_F(BookCreate, SeveralSortFilesMergeIntoTheSameBook) {
  Expected e;
  const std::string source = random_games(2100, 100, e);
  ASSERT_GT(e.parsed, 200000);
  build(source, 999);
  EXPECT_GE(book_build_counters.sort_files, 2);
  const RawBook book = read_raw_book("book.bin");
  EXPECT_TRUE(book.keys_ascending);
  EXPECT_TRUE(book.clusters_match_index);
  ASSERT_EQ(book.records.size(), e.records.size());
  size_t same = 0;
  for (const auto& [key, r] : e.records)
    same += book.records.count(key) && book.records.at(key).status == r.status;
  EXPECT_EQ(same, e.records.size());
  EXPECT_FALSE(std::filesystem::exists("sort.1"));
  EXPECT_FALSE(std::filesystem::exists("sort.2"));

  // The same source when the second sort file cannot be created: the build
  // stops and leaves neither sort files nor a half-built book behind.
  std::filesystem::create_directory("sort.2");
  const std::string printed = build(source, 999);
  EXPECT_NE(printed.find("ERROR.  unable to open sort output file\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("sort.1"));
  EXPECT_FALSE(std::filesystem::exists("book.bin"));
  EXPECT_EQ(book_file, nullptr);
}

}  // namespace
