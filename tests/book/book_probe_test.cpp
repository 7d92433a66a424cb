// The book probe on small books written here byte by byte: which moves are
// candidates, the start book's marks, the sort values and cuts of every
// selection mode, the weighted random choice, and the cases where the book
// declines (repetition, out of book, damaged files).
#include "book/book_probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "book/book_files.h"
#include "book_test_support.h"
#include "core/position.h"
#include "core/tables.h"
#include "eval/evaluate.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "search/iterate.h"
#include "search/report.h"
#include "search/root_moves.h"
#include "search/search_state.h"
#include "search/time_control.h"
#include "support/clean_state.h"

namespace {

using namespace book_test;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

int clock_reading = 0;
int fake_clock() { return clock_reading; }

// One move of a constructed book, from the start position.
struct BookMove {
  const char* text;
  int white, draws, black, flags, learned;
};

class BookProbe : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    verbosity = 0;
    search_settings.search_depth = 2;  // mode 0 searches among the book moves
    clock_reading = 0;
    set_clock_for_testing(fake_clock);
    start_position();
  }
  void TearDown() override {
    set_clock_for_testing(nullptr);
    CleanState::TearDown();
  }
  static void start_position() {
    set_initial_position(position.position_status[0]);
    position.position_status[1] = position.position_status[0];
  }
  static Move move(const char* text, int wtm = 1) {
    return input_move(position, text, 0, wtm, 1, 0);
  }
  // Writes name with the moves of the current position for wtm.
  static void write_book(const char* name, const std::vector<BookMove>& moves, int wtm = 1) {
    std::vector<Entry> entries;
    for (const BookMove& m : moves) {
      const Move mv = move(m.text, wtm);
      EXPECT_NE(mv, 0u) << m.text;
      entries.push_back({key_of(mv, wtm), m.white, m.draws, m.black, m.flags, m.learned});
    }
    write_raw_book(name, entries);
  }
  static void open_books() {
    book_file = fopen("book.bin", "rb+");
    books_file = fopen("books.bin", "rb");
  }
  // Probes the current position; the answer is pv[2].moves[1].
  static int probe(int wtm, std::string* printed = nullptr) {
    position.position_status[1] = position.position_status[0];
    pre_evaluate(position, evaluation, wtm);
    generate_root_moves(game_search, wtm);
    game_search.pv[2].moves[1] = 0;
    if (printed) CaptureStdout();
    const int result = probe_book(wtm);
    if (printed) *printed = GetCapturedStdout();
    return result;
  }
  ScratchDirectory dir;
};

struct Row {
  std::string move;
  int wins, draws, losses;
  double sortv;
};

// The rows of the statistics table.
std::vector<Row> table_rows(const std::string& printed) {
  std::vector<Row> rows;
  const std::string header =
      "  move      wins   draws  losses %play  w/l ratio    score     learn   sortv\n";
  size_t at = printed.find(header);
  if (at == std::string::npos) return rows;
  at += header.size();
  while (at < printed.size() && printed.compare(at, 15, "               ") != 0) {
    const size_t end = printed.find('\n', at);
    const std::string line = printed.substr(at, end - at);
    Row r;
    r.move = line.substr(0, 6);
    r.move.erase(0, r.move.find_first_not_of(' '));
    // The marks: two characters, then "/" and class characters, if any.
    const char* counts = line.c_str() + 8;
    if (*counts == '/') counts += strcspn(counts, " ");
    r.wins = r.draws = r.losses = -1;
    sscanf(counts, "%d %d %d", &r.wins, &r.draws, &r.losses);
    r.sortv = std::stod(line.substr(line.size() - 8));
    rows.push_back(r);
    at = end + 1;
  }
  return rows;
}

TEST_F(BookProbe, CandidatesAreMovesWonWithOrCarryingAnAcceptedFlag) {
  // d4 was never won by White and has no flag; c4 carries a class flag of
  // the accept mask; e5 is Black's move and not in this position.
  write_book("book.bin",
             {{"e4", 5, 1, 1, 0, 0}, {"d4", 0, 10, 3, 0, 0}, {"c4", 0, 0, 2, 1 << 5, 0}});
  open_books();
  book_settings.book_random = 8;  // a mode without cuts
  book_settings.show_book_statistics = 1;
  verbosity = 1;
  for (int puzzle = 0; puzzle < 2; puzzle++) {
    modes.puzzling = puzzle;
    std::string printed;
    ASSERT_EQ(probe(1, &printed), 1);
    const std::vector<Row> rows = table_rows(printed);
    ASSERT_EQ(rows.size(), 2u) << printed;
    std::map<std::string, Row> by_move;
    for (const Row& r : rows) by_move[r.move] = r;
    ASSERT_TRUE(by_move.count("e4") && by_move.count("c4")) << printed;
    EXPECT_EQ(by_move["e4"].wins, 5 + puzzle);
    EXPECT_EQ(by_move["c4"].wins, 0 + puzzle);
    EXPECT_EQ(by_move["c4"].losses, 2);
  }
  // A reject mask that takes the class bit out makes c4 no candidate either.
  modes.puzzling = 0;
  book_settings.book_reject_mask |= 1 << 5;
  std::string printed;
  ASSERT_EQ(probe(1, &printed), 1);
  EXPECT_EQ(table_rows(printed).size(), 1u);
  EXPECT_EQ(game_search.pv[2].moves[1], move("e4"));
}

TEST_F(BookProbe, DubiousMarkOfTheStartBookExcludesAMoveTheMainBookLikes) {
  write_book("book.bin", {{"e4", 100, 10, 5, 0, 0}, {"d4", 10, 2, 2, 0, 0}});
  open_books();
  for (int i = 0; i < 20; i++) {
    ASSERT_EQ(probe(1), 1);
    if (game_search.pv[2].moves[1] != move("e4")) break;
  }
  // Without the start book e4 is chosen at least once in 20 probes.
  EXPECT_EQ(game_search.pv[2].moves[1], move("e4"));
  fclose(book_file);
  book_file = nullptr;
  write_book("books.bin", {{"e4", 0, 0, 0, 2, 0}});
  open_books();
  verbosity = 1;
  for (int i = 0; i < 20; i++) {
    std::string printed;
    ASSERT_EQ(probe(1, &printed), 1);
    EXPECT_EQ(game_search.pv[2].moves[1], move("d4"));
    EXPECT_NE(printed.find("               book moves {d4}\n"), std::string::npos) << printed;
  }
  // A "!" of the start book makes its move the forced choice.
  fclose(books_file);
  books_file = nullptr;
  write_book("books.bin", {{"d4", 0, 0, 0, 8, 0}});
  open_books();
  std::string printed;
  ASSERT_EQ(probe(1, &printed), 1);
  EXPECT_EQ(game_search.pv[2].moves[1], move("d4"));
  EXPECT_NE(printed.find("               book moves {d4}\n"), std::string::npos) << printed;
}

TEST_F(BookProbe, SortValuesAndCutsOfEveryMode) {
  // wins, draws, losses for White, and learned values.
  const std::vector<BookMove> book = {{"e4", 40, 30, 20, 0, -100},
                                      {"d4", 20, 10, 10, 0, 300},
                                      {"c4", 5, 1, 2, 0, 50},
                                      {"Nf3", 2, 0, 8, 0, 0}};
  write_book("book.bin", book);
  open_books();
  book_settings.show_book_statistics = 1;
  verbosity = 1;
  struct Case {
    int mode;
    std::vector<std::pair<const char*, double>> rows;  // in printed order
  };
  // Computed by hand from the definitions: low = -100 for modes 5 and 6.
  const Case cases[] = {
      {0, {{"e4", 90}, {"d4", 40}, {"Nf3", 10}, {"c4", 8}}},
      {1, {{"e4", 2.0}, {"d4", 2.0}, {"c4", 1.25}, {"Nf3", 0.25}}},
      // c4 was played less than a fifth as often as e4: it and Nf3 are cut.
      {2, {{"e4", 60}, {"d4", 25}}},
      {3, {{"e4", 60.0 / 51 * 71}, {"d4", 25.0 / 21 * 31}}},
      // Cut like mode 2, then at the first move whose learned value is not positive.
      {4, {{"d4", 300}}},
      // Sort values of 100 and more are not cut.
      {5, {{"d4", 401.0 * 401}, {"c4", 151.0 * 151}, {"Nf3", 101.0 * 101}, {"e4", 1}}},
      {6,
       {{"d4", std::pow(20, 0.25) * std::pow(26.0 / 31, 2) * 401 * 401},
        {"c4", std::pow(5, 0.25) * std::pow(6.0 / 7, 2) * 151 * 151},
        {"Nf3", std::pow(2, 0.25) * 101 * 101},
        {"e4", std::pow(40, 0.25) * std::pow(56.0 / 71, 2)}}},
      {8, {{"e4", 100}, {"d4", 100}, {"c4", 100}, {"Nf3", 100}}},
  };
  for (const Case& c : cases) {
    book_settings.book_random = c.mode;
    std::string printed;
    probe(1, &printed);
    const std::vector<Row> rows = table_rows(printed);
    ASSERT_EQ(rows.size(), c.rows.size()) << "mode " << c.mode << "\n" << printed;
    for (size_t i = 0; i < rows.size(); i++) {
      EXPECT_EQ(rows[i].move, c.rows[i].first) << "mode " << c.mode;
      EXPECT_NEAR(rows[i].sortv, c.rows[i].second, 0.051)
          << "mode " << c.mode << " " << rows[i].move;
    }
  }
  // Mode 7: the static score; every candidate stays.
  book_settings.book_random = 7;
  std::string printed;
  probe(1, &printed);
  EXPECT_EQ(table_rows(printed).size(), 4u);

  // A "!" move gets wins = the largest sort value + 1 and escapes the cut.
  fclose(book_file);
  std::vector<BookMove> marked = book;
  marked[3].flags = 8;
  write_book("book.bin", marked);
  open_books();
  book_settings.book_random = 2;
  probe(1, &printed);
  const std::vector<Row> rows = table_rows(printed);
  ASSERT_EQ(rows.size(), 3u) << printed;
  EXPECT_EQ(rows[2].move, "Nf3");
  EXPECT_EQ(rows[2].wins, 61);
  EXPECT_NEAR(rows[2].sortv, -2, 0.01);
}

TEST_F(BookProbe, WeightedChoiceFollowsTheWins) {
  write_book("book.bin", {{"e4", 30, 0, 0, 0, 0}, {"d4", 10, 0, 0, 0, 0}});
  open_books();
  book_settings.book_random = 8;
  reset_random();
  int e4 = 0;
  const int draws = 4000;
  for (int i = 0; i < draws; i++) {
    ASSERT_EQ(probe(1), 1);
    e4 += game_search.pv[2].moves[1] == move("e4");
  }
  EXPECT_NEAR(double(e4) / draws, 0.75, 0.03);

  // The clock decides how many more numbers are drawn: 700 gives 7 more.
  reset_random();
  uint32_t expected = 0;
  for (int i = 0; i < 9; i++) expected = random32();
  reset_random();
  clock_reading = 700;
  ASSERT_EQ(probe(1), 1);
  EXPECT_EQ(random32(), expected);
}

TEST_F(BookProbe, AMoveIntoARepetitionLeavesTheBook) {
  write_book("book.bin", {{"Nf3", 30, 0, 0, 0, 0}, {"e4", 10, 0, 0, 0, 0}});
  open_books();
  ASSERT_EQ(probe(1), 1);
  // 1. Nf3 Nf6 2. Ng1 Ng8: Nf3 would repeat the position after the first move.
  int wtm = 1;
  for (const char* text : {"Nf3", "Nf6", "Ng1", "Ng8"}) {
    const Move m = move(text, wtm);
    ASSERT_NE(m, 0u) << text;
    make_move_root(position, m, wtm);
    wtm = 1 - wtm;
  }
  EXPECT_EQ(probe(1), 0);
}

TEST_F(BookProbe, FourMovesOutOfBookEndTheBook) {
  write_book("book.bin", {{"e4", 10, 0, 0, 0, 0}});
  open_books();
  game_search.moves_out_of_book = 3;
  EXPECT_EQ(probe(1), 1);
  game_search.moves_out_of_book = 4;
  EXPECT_EQ(probe(1), 0);
}

TEST_F(BookProbe, DamagedFilesAreTreatedAsEmpty) {
  write_book("book.bin", {{"e4", 10, 0, 0, 0, 0}});
  const std::vector<unsigned char> good = read_bytes("book.bin");
  const int index = int(position.hash_key >> 49);
  const size_t entry = size_t(index) * 4;
  const uint32_t offset = uint32_t(le(good, entry, 4));
  auto patch = [](std::vector<unsigned char> b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + size_t(i)] = static_cast<unsigned char>(v >> (8 * i));
    return b;
  };
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  };
  const Case cases[] = {
      {"offset past the end", patch(good, entry, uint32_t(good.size() + 100))},
      {"offset inside the index", patch(good, entry, 16)},
      {"negative count", patch(good, offset, uint32_t(-5))},
      {"count beyond the file", patch(good, offset, 2)},
      {"huge count", patch(good, offset, 0x7fffffff)},
      {"truncated cluster", std::vector<unsigned char>(good.begin(), good.end() - 10)},
      {"truncated index", std::vector<unsigned char>(good.begin(), good.begin() + 1000)},
  };
  verbosity = 1;
  for (const Case& c : cases) {
    if (book_file) fclose(book_file);
    std::ofstream("book.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
    book_file = fopen("book.bin", "rb+");
    forget_book_damage_reports();
    std::string first, second;
    EXPECT_EQ(probe(1, &first), 0) << c.what;
    EXPECT_EQ(probe(1, &second), 0) << c.what;
    EXPECT_NE(first.find("book file book.bin is damaged"), std::string::npos) << c.what;
    EXPECT_EQ(second.find("damaged"), std::string::npos) << c.what;
  }
  // The start book is read the same way.
  fclose(book_file);
  write_book("book.bin", {{"e4", 10, 0, 0, 0, 0}});
  std::ofstream("books.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(cases[0].bytes.data()),
             std::streamsize(cases[0].bytes.size()));
  open_books();
  std::string printed;
  EXPECT_EQ(probe(1, &printed), 1);
  EXPECT_EQ(game_search.pv[2].moves[1], move("e4"));
  EXPECT_NE(printed.find("book file books.bin is damaged"), std::string::npos);
}

}  // namespace

namespace {

// With random 0 the book does not search itself: it leaves its most played
// moves (book width of them) as the root list and asks for a search among
// them; iterate runs that search and plays its move as the book's.
TEST_F(BookProbe, RandomZeroAsksTheSearchToChooseAmongTheMostPlayedMoves) {
  // Games: e4 12, d4 8, c4 3; each won by White at least once.
  write_book("book.bin", {{"e4", 6, 4, 2, 0, 0}, {"d4", 4, 2, 2, 0, 0}, {"c4", 1, 1, 1, 0, 0}});
  open_books();
  book_settings.book_random = 0;
  book_settings.book_width = 2;
  EXPECT_EQ(probe(1), BOOK_SEARCH_UNLESS_LOSING);
  const std::vector<Move> root(game_search.move_list_end[0], game_search.move_list_end[1]);
  EXPECT_EQ(root, (std::vector<Move>{move("e4"), move("d4")}));

  register_book_probe(probe_book);
  search_settings.search_depth = 3;
  position.position_status[1] = position.position_status[0];
  iterate(game_search, 1, SEARCH_MOVE);
  register_book_probe(nullptr);
  const Move played = game_search.pv[1].moves[1];
  EXPECT_TRUE(played == move("e4") || played == move("d4")) << played;
  EXPECT_EQ(game_search.book_move_played, 1);
  EXPECT_EQ(modes.booking, 0);
}

}  // namespace
