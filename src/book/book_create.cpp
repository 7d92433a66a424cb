// Book creation: parsing the games into occurrence records, the external
// merge sort over the files "sort.N", and the merge into the indexed book.
#include "book/book_create.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "book/book_files.h"
#include "core/display.h"
#include "core/position.h"
#include "core/tables.h"
#include "core/text.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "search/time_control.h"

// Builds an opening book from game text in three passes, with the global book_file as both scratch
// space and output. Parsing replays each game on the global position and appends one unsorted
// record per stored move. Sorting cuts that file into chunks held in numbered sort files. Merging
// empties the output file, writes a placeholder index, then clusters of combined records, and last
// the real index. A record whose book_key is 0 means "no more records" throughout the merge.
BookBuildCounters book_build_counters;

namespace {

// Records collected in memory before a write. Parser::batch has exactly this size, so the batch
// has to be flushed as soon as it is full.
constexpr int PARSE_BATCH = 100;
// Records sorted in memory at a time and therefore the most one sort file holds. With 99 files the
// merge takes at most 99 * 200000 = 19,800,000 records.
constexpr int SORT_CHUNK = 200000;
constexpr int MERGE_BUFFER = 1000;
// The merge keeps its per-file state in 100 slots numbered from 1.
constexpr int MAX_SORT_FILES = 99;
// Size of the buffer a caller hands to WordReader::next, terminator included; next() writes up to
// index 255 without being told the size.
constexpr int WORD_SIZE = 256;
constexpr const char* NUMBER_CHARACTERS = "0123456789/-.*";

struct FileCloser {
  void operator()(FILE* f) const { fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;
// The buffers come from malloc, so they have to be released with free and not with the default
// delete[].
struct Freer {
  void operator()(void* p) const { free(p); }
};
using RecordBuffer = std::unique_ptr<BookRecord[], Freer>;

// The memory is uninitialized and the result is null when malloc fails, so callers test it before
// use.
RecordBuffer allocate_records(size_t count) {
  return RecordBuffer(static_cast<BookRecord*>(malloc(count * sizeof(BookRecord))));
}

std::string sort_file_name(int number) { return "sort." + std::to_string(number); }

// Words of the source, separated by white space; a word longer than
// WORD_SIZE - 1 characters keeps its first WORD_SIZE - 2 and its last one,
// so that the "]" that ends a tag still ends it. A byte-order mark at the
// start of the file is passed over. In move text a comment ({ ... } or ; to
// the end of the line), a variation (( ... ), nested, with comments inside
// it) and an escape line (% in its first column) also separate words and are
// skipped character by character, whatever the length of their words; a
// comment or variation still open at the end of the file is remembered in
// unclosed(). The word "end" in move text or a tag ends the input.
class WordReader {
 public:
  explicit WordReader(FILE* file) : file_(file) {}

  // Fills word and returns true, or returns false for good once the input has ended. Tags are read
  // with move_text false, so that brackets, semicolons and percent signs inside a tag value stay
  // ordinary characters.
  bool next(char* word, bool move_text = false) {
    if (ended_) return false;
    int length = 0;
    for (int c = get(); c != EOF; c = get()) {
      if (is_space(c)) {
        if (length) break;
        continue;
      }
      if (move_text &&
          (c == '{' || c == '(' || c == ')' || c == ';' || (c == '%' && at_line_start_))) {
        // A comment may touch the word before it. For "e4{good}" the word e4 is returned first and
        // the brace waits in pending_, where the next call finds it and skips the comment.
        if (length) {
          pending_ = c;
          break;
        }
        skip(c);
        continue;
      }
      // The index stops at 254, leaving 255 for the terminator. In a word of 300 characters,
      // characters 255 to 300 overwrite one another in slot 254, so the last one remains.
      if (length < WORD_SIZE - 1)
        word[length++] = char(c);
      else
        word[WORD_SIZE - 2] = char(c);  // a cut word keeps its last character
    }
    word[length] = 0;
    if (!length) return end();
    if (!strcmp(word, "end")) {
      console_print(0, "end record read\n");
      return end();
    }
    return true;
  }

  // '{' or '(' when the input ended inside a comment or variation, else 0.
  char unclosed() const { return unclosed_; }

 private:
  static bool is_space(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  }
  // Returns the next character or EOF. A pending character is handed out without touching
  // at_line_start_, which still describes that same character because nothing was read after it.
  int get() {
    if (pending_ != EOF) {
      const int c = pending_;
      pending_ = EOF;
      return c;
    }
    // A loop rather than a single test, because a first block that holds only the byte-order mark
    // leaves pos_ equal to len_ again and needs another read.
    while (pos_ == len_) {
      len_ = fread(buffer_, 1, sizeof buffer_, file_);
      pos_ = 0;
      if (len_ == 0) return EOF;
      if (first_read_ && len_ >= 3 && !memcmp(buffer_, "\xEF\xBB\xBF", 3)) pos_ = 3;
      first_read_ = false;
    }
    // Without the cast a byte of 0xFF could become -1 where char is signed and be taken for EOF.
    const int c = static_cast<unsigned char>(buffer_[pos_++]);
    at_line_start_ = last_ == '\n';
    last_ = c;
    return c;
  }
  // Reads up to and including the character that closes what c opened.
  bool skip_to(int close) {
    for (int c = get(); c != EOF; c = get())
      if (c == close) return true;
    return false;
  }
  // Skips what c opened; c itself is already consumed. Comments inside a variation are passed over
  // whole, so a parenthesis within them does not change the depth. For "(a (b) c)" the depth runs
  // 1, 2, 1, 0.
  void skip(int c) {
    if (c == ')') return;  // a variation that was never opened
    if (c == '{') {
      if (!skip_to('}')) unclosed_ = '{';
      return;
    }
    // Running into the end of the file here is not recorded in unclosed_, since a last line
    // without a newline is complete. Consuming the newline also lets a % that opens the next line
    // be recognized.
    if (c == ';' || c == '%') {
      skip_to('\n');
      return;
    }
    int depth = 1;
    while (depth > 0) {
      c = get();
      if (c == EOF) {
        unclosed_ = '(';
        return;
      }
      if (c == '(') depth++;
      if (c == ')') depth--;
      if (c == '{' && !skip_to('}')) {
        unclosed_ = '{';
        return;
      }
      if (c == ';') skip_to('\n');
    }
  }
  // Makes the end sticky: text after the word "end" is never read, even if next() is called again.
  bool end() {
    ended_ = true;
    return false;
  }
  FILE* file_;
  char buffer_[1 << 16];
  size_t pos_ = 0, len_ = 0;
  int pending_ = EOF;
  int last_ = '\n';  // the last character read
  bool first_read_ = true, at_line_start_ = true;
  char unclosed_ = 0;
  bool ended_ = false;
};

// True for move numbers and results such as "12.", "1-0" and "1/2-1/2"; an empty word gives false.
bool only_number_characters(const char* word) {
  return word[0] && strspn(word, NUMBER_CHARACTERS) == strlen(word);
}

// "ep" or "e.p." written apart from its move (exd6 e.p.); the notation
// reader takes it after the square.
bool is_en_passant_word(const char* word) { return !strcmp(word, "ep") || !strcmp(word, "e.p."); }

bool ends_with_bracket(const char* word) {
  const size_t n = strlen(word);
  return n > 0 && word[n - 1] == ']';
}

// Removes the sort files and, unless the build finished, the half-built book.
struct BuildCleanup {
  int sort_files = 0;
  const char* output = nullptr;
  bool finished = false;
  ~BuildCleanup() {
    for (int i = 1; i <= sort_files; i++) remove(sort_file_name(i).c_str());
    if (!finished && output) {
      if (book_file) fclose(book_file);
      book_file = nullptr;
      remove(output);
    }
  }
};

// Turns tags and moves into records. The result fields outlive a single tag: read_tag sets them
// and read_moves stamps them on every record until another tag changes them.
struct Parser {
  Parser(WordReader& r, FILE* o, int m) : reader(r), out(o), maxply(m) {}
  WordReader& reader;
  FILE* out;
  int maxply;
  int white_won = 0, black_won = 0, drawn = 0;
  BookRecord batch[PARSE_BATCH] = {};
  int batch_count = 0;
  bool write_failed = false;
  char word[WORD_SIZE] = {};

  void echo(const char* w) const {
    if (verbosity) printf("%s ", w);
  }

  // Writes the collected records. A failure is remembered in write_failed, so later calls also
  // return false and the final flush in create_book reports an error from any earlier batch.
  bool flush_batch() {
    if (batch_count && write_book_records(out, batch, size_t(batch_count)) != size_t(batch_count))
      write_failed = true;
    batch_count = 0;
    return !write_failed;
  }

  // Examines one word of a tag; true when the tag ended with its result word.
  bool examine() {
    echo(word);
    // The Site tag puts the result back to its starting state, in which both sides are credited
    // with a win. A result word that matches none of the three scores below, such as "*", leaves
    // that state in place.
    if (strstr(word, "Site")) {
      white_won = 1;
      black_won = 1;
      drawn = 0;
    } else if (strstr(word, "esult")) {
      // The score is the word after the tag name. It normally carries the closing bracket too, as
      // in "1-0"], and then the tag is finished here.
      if (!reader.next(word)) return true;
      echo(word);
      if (strstr(word, "1-0")) {
        white_won = 1;
        black_won = 0;
      } else if (strstr(word, "0-1")) {
        white_won = 0;
        black_won = 1;
      } else if (strstr(word, "1/2-1/2")) {
        drawn = 1;
        white_won = 0;
        black_won = 0;
      }
      if (strchr(word, ']')) return true;
    }
    return false;
  }

  // Reads a tag that starts with the current word; false at the end of input.
  bool read_tag() {
    bool more = true;
    bool ended = examine();
    while (!ended && !ends_with_bracket(word)) {
      if (!reader.next(word)) {
        more = false;
        break;
      }
      if (ends_with_bracket(word)) {
        echo(word);  // the word that ends the tag is not examined
        break;
      }
      ended = examine();
    }
    if (verbosity) printf("\n");
    return more;
  }

  // Reads the moves of one game; returns true with the first word of the
  // next tag in word, false at the end of input.
  bool read_moves() {
    // Every move is parsed at ply 2 and made into ply 3, and ply 3 is then copied back to ply 2,
    // so a game of any length uses the same two slots. Between two tags of one header this
    // function returns at once, without a move.
    BookBuildCounters& k = book_build_counters;
    int side = 1, number = 1, ply = 0;
    bool capture_run = true;
    position.position_status[2] = position.position_status[1];
    while (reader.next(word, true)) {
      if (word[0] == '[') return true;
      // A glyph such as $1 may follow the move directly; marks come after.
      if (char* glyph = strchr(word, '$')) *glyph = 0;
      int flags = 0;
      char* slash = strchr(word, '/');
      // Annotation marks start after a slash, or at the first ? or !. "Nf3!?" gives flags 8 | 2 =
      // 10 and the word "Nf3"; "Nf3/=" gives flags 4. The number test keeps the slashes of
      // "1/2-1/2" from being read as marks.
      char* cut = slash && !only_number_characters(word) ? slash : strpbrk(word, "?!");
      if (cut) {
        const char* mark = cut == slash ? cut + 1 : cut;
        flags = parse_book_mask(mark);
        *cut = 0;
      }
      // A word that was only a glyph or a mark, such as "$1", is empty by now.
      if (!word[0] || strchr(word, '*') || is_en_passant_word(word)) continue;
      const int m = parse_game_move(position, word, 2, side);
      if (m > 0) {
        const Move move = Move(m);
        ply++;
        k.deepest = std::max(k.deepest, ply);
        k.parsed++;
        if (k.parsed % 10000 == 0) {
          printf(".");
          if (k.parsed % 600000 == 0) printf(" (%d)\n", k.parsed);
          fflush(stdout);
        }
        // The key is built from the hash before and after the move, so the old value has to be
        // saved before make_move changes it.
        const uint64_t before = position.hash_key;
        make_move(position, 2, move, side);
        position.position_status[2] = position.position_status[3];
        // Beyond maxply, moves are still stored while they are captures or promotions, and the
        // first other move ends this for the rest of the game. With maxply 20, captures at plies
        // 21 and 22 are stored, a quiet move at 23 is discarded, and so is a capture at 24.
        if (ply > maxply && capture_run && !captured_piece(move) && !promoted_piece(move))
          capture_run = false;
        if (ply <= maxply || capture_run) {
          BookRecord& r = batch[batch_count++];
          r.book_key = book_key(before, position.hash_key, side);
          r.status = book_status(flags, white_won, drawn, black_won);
          r.learn = LEARN_ZERO;
          r.reserved = 0;
          if (batch_count == PARSE_BATCH && !flush_batch()) return false;
        } else {
          k.discarded++;
        }
        // Side 1 moves first, so the move number rises after side 0 has replied.
        if (side == 0) number++;
        side = 1 - side;
        continue;
      }
      // Tested only after the move parser has refused the word, so a move written with just these
      // characters would not be dropped as a number.
      if (only_number_characters(word)) continue;
      k.errors++;
      console_print(0, "ERROR!  move %d: %s is illegal\n", number, word);
      display_board(stdout, position);
      // The rest of the game is given up. The offending word goes to read_tag, which consumes
      // words until one ends with "]", and parsing resumes after that.
      return true;
    }
    if (reader.unclosed()) {
      k.errors++;
      console_print(0, "ERROR!  move %d: %s is not closed at the end of the file\n", number,
                    reader.unclosed() == '{' ? "comment" : "variation");
    }
    return false;
  }
};

// Slot 0 stays unused so that index 0 can mean "no file" in the search for the smallest key. For
// each file, used is the next record to hand out and filled the number in its buffer.
struct MergeState {
  File files[MAX_SORT_FILES + 1];
  RecordBuffer buffers[MAX_SORT_FILES + 1];
  size_t used[MAX_SORT_FILES + 1] = {}, filled[MAX_SORT_FILES + 1] = {};
  int count = 0;
  bool failed = false;
};
MergeState merge;

// Reads the next block of one sort file. A file that is not open yields 0 records and so looks
// exhausted.
void fill_merge_buffer(int i) {
  merge.used[i] = 0;
  merge.filled[i] =
      merge.files[i] ? read_book_records(merge.files[i].get(), merge.buffers[i].get(), MERGE_BUFFER)
                     : 0;
}

void close_merge_files() {
  for (int i = 1; i <= MAX_SORT_FILES; i++) {
    merge.files[i].reset();
    merge.buffers[i].reset();
    merge.used[i] = merge.filled[i] = 0;
  }
}

// Stores each entry with its low byte first, whatever the byte order of the machine: -1 becomes FF
// FF FF FF and 0x12345 becomes 45 23 01 00. The stream is left just behind the index.
bool write_all_index(FILE* file, const int32_t* index) {
  unsigned char bytes[BOOK_INDEX_BYTES];
  for (int i = 0; i < BOOK_INDEX_ENTRIES; i++)
    for (int b = 0; b < 4; b++)
      bytes[4 * i + b] = static_cast<unsigned char>(uint32_t(index[i]) >> (8 * b));
  return fseek(file, 0, SEEK_SET) == 0 && fwrite(bytes, 1, sizeof bytes, file) == sizeof bytes;
}

}  // namespace

bool merge_failed() { return merge.failed; }

// Hands out the records of all sort files in ascending key order, one per call. start 1 opens the
// files and returns the first record; other values continue. An empty record comes back at the end
// or after a failed open, and merge_failed() tells the two apart.
BookRecord next_merged_record(int files, int start) {
  if (start == 1) {
    close_merge_files();
    merge.failed = false;
    merge.count = std::min(files, MAX_SORT_FILES);
    for (int i = 1; i <= merge.count; i++) {
      merge.files[i].reset(fopen(sort_file_name(i).c_str(), "rb"));
      if (!merge.files[i]) {
        printf("unable to open sort.%d file, may be too many files open.\n", i);
        merge.failed = true;
      }
      merge.buffers[i] = allocate_records(MERGE_BUFFER);
      if (!merge.buffers[i]) {
        printf("out of memory.  aborting. \n");
        fatal_exit();
      }
      fill_merge_buffer(i);
    }
    if (merge.failed) {
      close_merge_files();
      return BookRecord{};
    }
  }
  // Picks the smallest key at the head of any buffer. The comparison is strict, so of equal keys
  // the one in the lowest-numbered file comes first.
  int best = 0;
  for (int i = 1; i <= merge.count; i++) {
    if (merge.used[i] >= merge.filled[i]) continue;
    if (!best ||
        merge.buffers[i][merge.used[i]].book_key < merge.buffers[best][merge.used[best]].book_key)
      best = i;
  }
  if (!best) {
    close_merge_files();
    return BookRecord{};
  }
  const BookRecord r = merge.buffers[best][merge.used[best]++];
  // Only a completely filled buffer can have more records behind it; a short one was the end of
  // its file.
  if (merge.used[best] >= merge.filled[best] && merge.filled[best] == MERGE_BUFFER)
    fill_merge_buffer(best);
  return r;
}

int parse_book_mask(const char* text) {
  int bits = 0;
  for (size_t i = 0; text[i]; i++) {
    const char c = text[i];
    if (c == '?' || c == '!') {
      if (text[i + 1] == c) {
        bits |= c == '?' ? 1 : 16;
        i++;
      } else {
        bits |= c == '?' ? 2 : 8;
      }
    } else if (c == '=') {
      bits |= 4;
    } else if (c >= '0' && c <= '9') {
      bits |= 1 << (8 + c - '0');
    } else if (c >= 'a' && c <= 'f') {
      bits |= 1 << (18 + c - 'a');
    } else if (c >= 'A' && c <= 'F') {
      bits |= 1 << (18 + c - 'A');
    } else if (c == '*') {
      bits = -1;
    } else {
      printf("unknown book mask character -%c- ignored.\n", c);
    }
  }
  return bits;
}

// On success book_file is left open on the new book. On failure after the output was opened, the
// cleanup object closes and removes it.
void create_book(const char* file_name, const char* source_name, int maxply) {
  File source(fopen(source_name, "r"));
  if (!source) {
    printf("file %s does not exist.\n", source_name);
    return;
  }
  BookBuildCounters& k = book_build_counters;
  k = BookBuildCounters{};
  set_initial_position(position.position_status[1]);
  const Position start_position = position;
  const PositionStatus start_status = position.position_status[1];

  if (book_file) fclose(book_file);
  // Opening truncates the file. It first serves as scratch space for the unsorted records and is
  // truncated again before the merge.
  book_file = fopen(file_name, "wb+");
  if (!book_file) return;
  BuildCleanup cleanup;
  cleanup.output = file_name;

  printf("parsing pgn move file (10000 moves/dot)\n");
  const int start_cpu = read_clock(), start_elapsed = read_clock();
  fflush(stdout);

  // Parsing: one occurrence record per stored move, unsorted.
  {
    auto reader = std::make_unique<WordReader>(source.get());
    auto parser = std::make_unique<Parser>(*reader, book_file, maxply);
    // Text before the first tag is read as move text, so a bracket inside a leading comment is not
    // mistaken for a tag.
    bool more = reader->next(parser->word, true);
    while (more && parser->word[0] != '[') more = reader->next(parser->word, true);
    while (more) {
      more = parser->read_tag();
      if (more) more = parser->read_moves();
      // read_moves plays on the global position, so the starting position has to be restored
      // before the next game.
      position = start_position;
      position.position_status[1] = start_status;
      if (parser->write_failed) break;
    }
    if (!parser->flush_batch() || fflush(book_file) != 0) {
      printf("ERROR.  unable to write %s\n", file_name);
      return;
    }
  }

  // Sorting: chunks of SORT_CHUNK records, each sorted into its own file.
  printf("\nsorting %d moves (%dK/dot)\n", k.parsed, SORT_CHUNK / 1000);
  fflush(stdout);
  {
    RecordBuffer chunk = allocate_records(SORT_CHUNK);
    if (!chunk) {
      printf("not enough memory for buffer.\n");
      return;
    }
    // Goes back to the first record; the C library also requires a flush or a seek between writing
    // and reading the same stream.
    if (fseek(book_file, 0, SEEK_SET) != 0) return;
    for (;;) {
      const size_t got = read_book_records(book_file, chunk.get(), SORT_CHUNK);
      if (got == 0) break;
      // Checked after the read, so the message appears only when records are really left over, not
      // when the input fills exactly 99 files.
      if (k.sort_files == MAX_SORT_FILES) {
        printf("too many moves: only the first %d are used.\n", MAX_SORT_FILES * SORT_CHUNK);
        break;
      }
      std::sort(chunk.get(), chunk.get() + got,
                [](const BookRecord& a, const BookRecord& b) { return a.book_key < b.book_key; });
      const int number = k.sort_files + 1;
      File out(fopen(sort_file_name(number).c_str(), "wb+"));
      if (!out) {
        printf("ERROR.  unable to open sort output file\n");
        return;
      }
      // Registered before the write, so that a partly written file is removed as well.
      k.sort_files = cleanup.sort_files = number;
      if (write_book_records(out.get(), chunk.get(), got) != got || fflush(out.get()) != 0) {
        printf("ERROR.  unable to write %s\n", sort_file_name(number).c_str());
        return;
      }
      if (number % 10 == 0)
        printf("(%d)", number);
      else
        printf(".");
      fflush(stdout);
      if (got < size_t(SORT_CHUNK)) break;
    }
  }
  fclose(book_file);
  // Cleared so that neither the cleanup object nor later code uses the closed handle.
  book_file = nullptr;
  printf("<done>\n");
  printf("merging sorted files (%d) (10K/dot)\n", k.sort_files);
  fflush(stdout);

  // Merging: records of one key become one, clusters are written in order.
  static int32_t index[BOOK_INDEX_ENTRIES];
  // An entry of -1 marks an index value with no cluster.
  std::fill(index, index + BOOK_INDEX_ENTRIES, -1);
  BookRecord current = next_merged_record(k.sort_files, 1);
  if (merge_failed()) return;
  book_file = fopen(file_name, "wb+");
  if (!book_file) return;
  // Reserves the space at the front, so the clusters start at BOOK_INDEX_BYTES. The true offsets
  // are known only after the last cluster.
  bool ok = write_all_index(book_file, index);
  if (ok && current.book_key != 0) {
    int i = book_index(current.book_key);
    long cluster_start = BOOK_INDEX_BYTES;
    index[i] = int32_t(cluster_start);
    // Placeholder for the record count at the head of the cluster, filled in when the cluster is
    // complete.
    ok = write_int32(book_file, 0);
    int cluster_size = 0, merged = 0;
    int flags = book_flags(current), white = white_wins(current), drawn = draws(current),
        black = black_wins(current);
    for (;;) {
      const BookRecord next = next_merged_record(k.sort_files, 0);
      merged++;
      if (merged % 10000 == 0) {
        printf(".");
        if (merged % 600000 == 0) printf("(%d)\n", merged);
        fflush(stdout);
      }
      // The same move from the same position in several games: flags are united and counts added,
      // each held at 65535. The record is written only once a different key, or the end, shows
      // that the run is over.
      if (next.book_key != 0 && next.book_key == current.book_key) {
        flags |= book_flags(next);
        white = std::min(65535, white + white_wins(next));
        drawn = std::min(65535, drawn + draws(next));
        black = std::min(65535, black + black_wins(next));
        continue;
      }
      const BookRecord out{current.book_key, book_status(flags, white, drawn, black), LEARN_ZERO,
                           0};
      // After a failure ok stays false and nothing more is written here, but the loop runs on to
      // the end of the merge, which closes the sort files before they are removed.
      ok = ok && write_book_records(book_file, &out, 1) == 1;
      k.unique++;
      cluster_size++;
      k.largest_cluster = std::max(k.largest_cluster, cluster_size);
      const bool last = next.book_key == 0;
      // A cluster ends when the index value changes. This relies on keys with the same index value
      // being neighbours in key order; otherwise a later cluster would replace the earlier offset
      // in index.
      if (last || book_index(next.book_key) != i) {
        // The end has to be noted before seeking back to store the count, because the next cluster
        // starts there.
        const long end = ftell(book_file);
        ok = ok && fseek(book_file, cluster_start, SEEK_SET) == 0 &&
             write_int32(book_file, cluster_size) && fseek(book_file, end, SEEK_SET) == 0;
        if (last) break;
        i = book_index(next.book_key);
        cluster_start = end;
        index[i] = int32_t(end);
        ok = ok && write_int32(book_file, 0);
        cluster_size = 0;
      }
      current = next;
      flags = book_flags(current);
      white = white_wins(current);
      drawn = draws(current);
      black = black_wins(current);
    }
    if (ok) ok = write_all_index(book_file, index);
  }
  if (!ok || fflush(book_file) != 0) {
    printf("ERROR.  unable to write %s\n", file_name);
    return;
  }
  // Set only after the final flush has succeeded; until then every return deletes the book.
  cleanup.finished = true;
  for (int n = 1; n <= k.sort_files; n++) remove(sort_file_name(n).c_str());
  cleanup.sort_files = 0;

  console_print(0, "\n\nparsed %d moves.\n", k.parsed);
  console_print(0, "found %d errors during parsing.\n", k.errors);
  console_print(0, "discarded %d moves (maxply=%d).\n", k.discarded, maxply);
  console_print(0, "book contains %d unique positions.\n", k.unique);
  console_print(0, "deepest book line was %d plies.\n", k.deepest);
  console_print(0, "longest cluster of moves was %d.\n", k.largest_cluster);
  console_print(0, "time used:  %s cpu  ", time_text(unsigned(read_clock() - start_cpu)));
  console_print(0, "  %s elapsed.\n", time_text(unsigned(read_clock() - start_elapsed)));
}
