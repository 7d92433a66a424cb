// Book learning: the learned value of a game's book line, its spreading
// over the book moves in book.bin, the book.lrn records and their import.
#include "book/book_learning.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "book/book_files.h"
#include "book/book_format.h"
#include "book/learning_text.h"
#include "book/opponent_ratings.h"
#include "core/position.h"
#include "eval/evaluate.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "platform/startup_values.h"
#include "search/search_state.h"

int learn_values[11] = {};
int learn_depths[11] = {};
int learning_wtm = 1;

namespace {

const StartupValues startup_values(learn_values, learn_depths, learning_wtm);

LearningHooks hooks = {};

// The factors by rating bucket, in hundred-thousandths, so that products
// such as 19 x 0.35 are exact.
constexpr int64_t FACTOR_UNIT = 100000;
constexpr int64_t learn_positive_factor[11] = {25000, 20000, 15000, 10000, 5000, 2500,
                                               1200,  600,   300,   100,   0};
constexpr int64_t learn_negative_factor[11] = {625,   1250,  2500,  5000,  7500, 10000,
                                               15000, 20000, 25000, 30000, 35000};

// What the 24 bits of a learned value hold.
constexpr int LEARNED_MIN = -int(LEARN_ZERO);
constexpr int LEARNED_MAX = int(0xffffff - LEARN_ZERO);

// Records of the game record file that an import blanks before each line.
constexpr int IMPORT_RECORDS = 100;

std::string read_record(int ply) { return hooks.read_record ? hooks.read_record(ply) : ""; }

const char* version_text() { return hooks.version ? hooks.version : ""; }
const char* opponent_text() { return hooks.opponent_name ? hooks.opponent_name : ""; }

// The game position with everything that playing moves on it changes, so
// that learning can replay the book line and put the game back exactly,
// whatever position the game started from.
struct GamePosition {
  Position board;
  PositionStatus status;
  uint64_t wtm_keys[REP_LIST_SIZE], btm_keys[REP_LIST_SIZE];
  int wtm_end, btm_end;
  int move_number;

  void save() {
    board = position;
    status = position.position_status[0];
    std::memcpy(wtm_keys, position.rep_list_wtm, sizeof wtm_keys);
    std::memcpy(btm_keys, position.rep_list_btm, sizeof btm_keys);
    wtm_end = position.rep_end_wtm;
    btm_end = position.rep_end_btm;
    move_number = ::move_number;
  }
  void restore() const {
    position = board;
    position.position_status[0] = status;
    std::memcpy(position.rep_list_wtm, wtm_keys, sizeof wtm_keys);
    std::memcpy(position.rep_list_btm, btm_keys, sizeof btm_keys);
    position.rep_end_wtm = wtm_end;
    position.rep_end_btm = btm_end;
    ::move_number = move_number;
  }
};

// Where the cluster of index i starts, when the index entry is positive
// and points into the file.
bool cluster_offset(FILE* file, int i, long* offset) {
  if (fseek(file, 0, SEEK_END) != 0) return false;
  const long size = ftell(file);
  int32_t entry = 0;
  if (size < BOOK_INDEX_BYTES || fseek(file, long(i) * 4, SEEK_SET) != 0 ||
      !read_int32(file, &entry))
    return false;
  if (entry < BOOK_INDEX_BYTES || long(entry) > size - 4) return false;
  *offset = entry;
  return true;
}

// One record written back in a single write of all its bytes.
bool write_record_at(FILE* file, long offset, const BookRecord& r) {
  unsigned char bytes[BOOK_RECORD_BYTES];
  encode_book_record(r, bytes);
  return fseek(file, offset, SEEK_SET) == 0 &&
         fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes && fflush(file) == 0;
}

// Every learn word of book.bin back to value 0 and count 0.
void clear_book_learning() {
  if (!book_file) return;
  std::vector<BookRecord> records;
  for (int i = 0; i < BOOK_INDEX_ENTRIES; i++) {
    long offset = 0;
    if (!cluster_offset(book_file, i, &offset)) continue;
    if (read_book_cluster(book_file, i, records) != ClusterRead::ok || records.empty()) continue;
    for (BookRecord& r : records) r.learn = LEARN_ZERO;
    if (fseek(book_file, offset + 4, SEEK_SET) == 0)
      write_book_records(book_file, records.data(), records.size());
  }
  fflush(book_file);
}

// The depth of the chosen result: the largest of depth and of the depths of
// the collected values equal to it.
int depth_of(int v, int depth, int n) {
  int d = depth;
  for (int i = 1; i <= n; i++)
    if (learn_values[i] == v) d = std::max(d, learn_depths[i]);
  return d;
}

}  // namespace

void register_learning_hooks(const LearningHooks& h) { hooks = h; }

const LearningHooks& learning_hooks() { return hooks; }

int learn_value(int value, int depth, int rating_difference, int negative) {
  depth = std::clamp(depth, 0, 19);
  const int bucket = std::clamp(rating_difference / 200, -5, 5) + 5;
  const int64_t factor =
      depth * (negative ? learn_negative_factor[bucket] : learn_positive_factor[bucket]);
  value = std::clamp(value, -6000, 6000);
  return int(value * factor / FACTOR_UNIT);
}

void update_book_learning(int side, Move move, int value) {
  if (!book_file) return;
  const int index = book_index(position.hash_key);
  long offset = 0;
  if (!cluster_offset(book_file, index, &offset)) return;
  std::vector<BookRecord> records;
  if (read_book_cluster(book_file, index, records) != ClusterRead::ok) return;
  // The move is made at ply 1 from the game position's status.
  position.position_status[1] = position.position_status[0];
  const uint64_t key = book_key_of_move(1, move, side);
  for (size_t i = 0; i < records.size(); i++) {
    BookRecord& r = records[i];
    if (r.book_key != key) continue;
    const int c = learn_count(r);
    const int64_t old = learned_value(r);
    const int64_t w = value < -1000 && c >= 5 ? 5 : c;
    const int64_t mean = (value + old * w) / (w + 1);
    const int learned = int(std::clamp<int64_t>(mean, LEARNED_MIN, LEARNED_MAX));
    const uint32_t count = uint32_t(std::min(c + 1, 255));
    r.learn = count << 24 | (uint32_t(learned + int(LEARN_ZERO)) & 0xffffff);
    write_record_at(book_file, offset + 4 + long(i) * BOOK_RECORD_BYTES, r);
    return;
  }
}

void learn_book(int side, int value, int depth, int given, int final) {
  if (game_search.moves_out_of_book < 11 && !final) {
    if (game_search.moves_out_of_book > 0) {
      learn_values[game_search.moves_out_of_book] = value;
      learn_depths[game_search.moves_out_of_book] = depth;
    }
    return;
  }
  if (game_search.moves_out_of_book != 11 && !final) return;
  book_settings.learning &= ~1;
  const int n = std::min(game_search.moves_out_of_book, 10);
  if (n < 2) return;

  int best_at = 1, worst_at = 1;
  for (int i = 2; i <= n; i++) {
    if (learn_values[i] > learn_values[best_at]) best_at = i;
    if (learn_values[i] < learn_values[worst_at]) worst_at = i;
  }
  const int best = learn_values[best_at], worst = learn_values[worst_at];
  int wab = best, baw = worst;
  for (int i = best_at; i <= n; i++) wab = std::min(wab, learn_values[i]);
  for (int i = worst_at; i <= n; i++) baw = std::max(baw, learn_values[i]);
  console_print(1, "Learning analysis ...\n");
  console_print(1, "worst=%d  best=%d  baw=%d  wab=%d\n", worst, best, baw, wab);
  for (int i = 1; i <= n; i++) console_print(1, "%d(%d) ", learn_values[i], learn_depths[i]);
  console_print(1, "\n");

  int v = 0, d = 0;
  if (baw == best) {
    v = best;
    d = depth_of(best, depth, n);
  } else if (wab == worst) {
    v = worst;
    d = depth_of(worst, depth, n);
  } else {
    int64_t sum = 0, depth_sum = 0;
    for (int i = 1; i <= n; i++) {
      sum += learn_values[i];
      depth_sum += learn_depths[i];
    }
    v = int(sum / n);
    d = int(depth_sum / n);
  }
  const int rating_difference = engine_rating - opponent_rating;
  const int learned = given ? value : learn_value(v, d, rating_difference, v < 0);

  // The plies of the book line; a count that game control cannot have meant
  // (before the first move, or beyond the game's records) is cut.
  int plies = 2 * (move_number - game_search.moves_out_of_book) - (side ? 0 : 1);
  plies = std::clamp(plies, 0, 2 * std::max(move_number, 0));

  GamePosition game;
  game.save();
  set_initial_position(position.position_status[0]);
  std::vector<std::string> line;
  int mover = 1;
  for (int k = 0; k < plies; k++, mover ^= 1) {
    const std::string text = read_record(k);
    const Move m = text.empty() ? 0 : input_move(position, text.c_str(), 0, mover, 1, 0);
    if (!m) continue;
    int64_t share = int64_t(learned) * (k + 1) / plies;
    if (mover != side) share = -share;
    update_book_learning(mover, m, int(share));
    make_move_root(position, m, mover);
    line.push_back(text);
  }

  if (book_lrn_file) {
    std::string record = learning_header(side, version_text(), opponent_text());
    std::string current;
    for (const std::string& text : line) {
      current += " " + text;
      if (current.size() > 60) {
        record += current + "\n";
        current.clear();
      }
    }
    char numbers[64];
    snprintf(numbers, sizeof numbers, " {%d %d %d}\n", learned, d, rating_difference);
    record += current + numbers;
    // One write of the whole record, so that an interruption leaves at most
    // a cut last record.
    fwrite(record.data(), 1, record.size(), book_lrn_file);
    fflush(book_lrn_file);
  }

  game.restore();
  evaluation.move_number = move_number;
  set_game_phase(position, evaluation);
}

void import_book_learning(const char* const* words, int nwords, const std::string& text) {
  if (nwords > 1 && std::strcmp(words[1], "clear") == 0) {
    if (book_lrn_file) fclose(book_lrn_file);
    const std::string path = book_path + "/book.lrn";
    book_lrn_file = fopen(path.c_str(), "w");
    if (!book_lrn_file)
      console_print(0, "unable to open book learning file [%s/book.lrn].\n", book_path.c_str());
    clear_book_learning();
  }

  // Learning changes these for each line; the game keeps its own.
  const int saved_learning = book_settings.learning;
  const int saved_engine_rating = engine_rating, saved_opponent_rating = opponent_rating;
  int saved_values[11], saved_depths[11];
  std::memcpy(saved_values, learn_values, sizeof saved_values);
  std::memcpy(saved_depths, learn_depths, sizeof saved_depths);

  TextCursor cursor(text);
  int games = 0, learned_lines = 0;
  std::string line, word;
  while (!cursor.at_end()) {
    games++;
    console_print(0, ".");
    if (games % 60 == 0) console_print(0, " (%d)\n", games);
    set_initial_position(position.position_status[0]);
    move_number = 0;
    for (int k = 0; k < IMPORT_RECORDS; k++)
      if (hooks.write_record) hooks.write_record(k, "");

    int engine_side = -1;
    bool complete = true;
    for (int i = 0; i < 3 && complete; i++) {
      complete = cursor.line(line);
      if (complete)
        read_learning_header_line(line, hooks.opponent_name, hooks.opponent_name_size,
                                  &engine_side);
    }
    if (!complete) break;

    int wtm = 1, plies = 0;
    bool numbers_follow = false;
    while (cursor.word(word)) {
      if (word[0] == '{') {
        numbers_follow = true;
        cursor.move_to(cursor.offset() - word.size() + 1);
        break;
      }
      if (wtm) move_number++;
      const Move m = input_move(position, word.c_str(), 0, wtm, 1, 0);
      if (!m) break;
      if (hooks.write_record) hooks.write_record(plies, word.c_str());
      plies++;
      game_search.moves_out_of_book = 0;
      make_move_root(position, m, wtm);
      wtm ^= 1;
    }
    if (!numbers_follow) break;

    // "{value depth rating_difference}"
    const char* at = text.c_str() + cursor.offset();
    char* end = nullptr;
    long numbers[3];
    bool read = true;
    for (long& number : numbers) {
      number = std::strtol(at, &end, 10);
      if (end == at) read = false;
      at = end;
    }
    if (!read) break;
    cursor.move_to(size_t(at - text.c_str()));
    cursor.line(line);  // the rest of the line, "}"

    // The line ends with the move that left the book, the opponent's: the
    // engine is the side to move after it unless the header names its side.
    const int side = engine_side >= 0 ? engine_side : wtm;
    const int value = int(std::clamp<long>(numbers[0], LEARNED_MIN, LEARNED_MAX));
    const int depth = int(std::clamp<long>(numbers[1], 0, 65535));
    game_search.moves_out_of_book = 11;
    // The move number at which learning counts exactly the plies read as
    // the book line.
    move_number = (plies + (side ? 0 : 1)) / 2 + 11;
    for (int i = 1; i <= 10; i++) {
      learn_values[i] = value;
      learn_depths[i] = depth;
    }
    engine_rating = int(std::clamp<long>(numbers[2], -100000, 100000));
    opponent_rating = 0;
    learn_book(side, value, depth, 1, 1);
    learned_lines++;
  }

  book_settings.learning = saved_learning;
  engine_rating = saved_engine_rating;
  opponent_rating = saved_opponent_rating;
  std::memcpy(learn_values, saved_values, sizeof saved_values);
  std::memcpy(learn_depths, saved_depths, sizeof saved_depths);
  // The game record now holds the imported lines: the game starts afresh.
  set_initial_position(position.position_status[0]);
  if (hooks.game_wtm) *hooks.game_wtm = 1;
  move_number = 1;
  game_search.moves_out_of_book = 0;
  console_print(0, "added %d learned book lines to book.bin\n", learned_lines);
}

void reset_book_learning() {
  startup_values.restore();
  hooks = {};
}
