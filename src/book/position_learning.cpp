// Position learning: learning a position into position.bin and
// position.lrn, loading the ring into the transposition table, and the
// import of learning files.
#include "book/position_learning.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "book/book_files.h"
#include "book/book_format.h"
#include "book/book_learning.h"
#include "book/learning_text.h"
#include "core/fen.h"
#include "core/position.h"
#include "platform/console.h"
#include "platform/startup_values.h"
#include "search/hash.h"
#include "search/search_state.h"
#include "search/time_control.h"

// Keeps positions whose search value dropped sharply, both in a fixed-size binary ring and in a
// text log that can be imported again. learn_position packs side, value, move and depth into one
// word, appends it to the ring and writes a matching text record. load_learned_positions copies
// the ring into the transposition table, and the import path rebuilds ring entries from text
// records. Both writers take the key from the global position, so that must be set up before an
// entry is made.
int position_learning_value = 0;

namespace {

const StartupValues startup_values(position_learning_value);

// A drop of exactly 333 counts: after a previous value of 50, -283 is learned and -282 is not.
constexpr int DROP_NEEDED = 333;
constexpr int LEARNING_FLOOR = -2000;
constexpr int LEARNING_WINDOW = 10;  // moves out of book

long file_size(FILE* file) {
  if (fseek(file, 0, SEEK_END) != 0) return -1;
  return ftell(file);
}

// The five lines of a position.lrn record.
std::string position_record(int wtm, int value, Move move, int depth, const char* version,
                            const char* opponent) {
  // The board text comes from the global position, so the record must be built while the learned
  // position is still set up. The numbers go out as value, move, depth, the order in which
  // import_position_learning reads them.
  std::string record = learning_header(wtm, version, opponent);
  char numbers[96];
  snprintf(numbers, sizeof numbers, "\n{%d %d %d}\n", value, int(move), depth);
  return record + "setboard " + position_notation(wtm) + numbers;
}

// One write of the whole record, so that an interruption leaves at most a
// cut last record, which an import ignores.
void append_text(FILE* file, const std::string& text) {
  fwrite(text.data(), 1, text.size(), file);
  fflush(file);
}

// A run of delimiters counts as one cut, so no empty words come out: "{-350 1234 24}" cut at
// blanks and braces gives -350, 1234 and 24.
std::vector<std::string> split(const std::string& text, const char* delimiters) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t begin = text.find_first_not_of(delimiters, at);
    if (begin == std::string::npos) break;
    size_t end = text.find_first_of(delimiters, begin);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(begin, end - begin));
    at = end;
  }
  return words;
}

const char* version_text() { return learning_hooks().version ? learning_hooks().version : ""; }
const char* opponent_text() {
  return learning_hooks().opponent_name ? learning_hooks().opponent_name : "";
}

FILE* open_in_book_directory(const char* name, const char* mode) {
  const std::string path = book_path + "/" + name;
  return fopen(path.c_str(), mode);
}

}  // namespace

uint64_t learned_position_data(int wtm, int value, Move move, int depth) {
  // Adding MATE makes the field non-negative, and the clamp before it keeps an extreme value from
  // spilling into the side-to-move bit above.
  const uint64_t field = uint64_t(std::clamp(value, -MATE, MATE - 1) + MATE);
  return uint64_t(wtm ? 1 : 0) << 63 | field << 43 | uint64_t(move & 0x1fffff) << 16 |
         uint64_t(std::clamp(depth, 0, 65535));
}

bool read_learned_header(FILE* file, int32_t* count, int32_t* last) {
  const long size = file_size(file);
  unsigned char bytes[LEARNED_HEADER_BYTES];
  if (size < LEARNED_HEADER_BYTES || fseek(file, 0, SEEK_SET) != 0 ||
      fread(bytes, 1, sizeof bytes, file) != sizeof bytes)
    return false;
  *count = int32_t(uint32_t(get_le(bytes, 4)));
  *last = int32_t(uint32_t(get_le(bytes + 4, 4)));
  if (*count < 0 || *count > LEARNED_POSITION_SLOTS) return false;
  if (*last < -1 || *last >= LEARNED_POSITION_SLOTS) return false;
  // Until the ring is full its entries are slots 0 .. count - 1.
  if (*count < LEARNED_POSITION_SLOTS && *last != *count - 1) return false;
  // The division drops a partly written last entry: a file of 48 bytes holds 40 / 16 = 2 whole
  // entries, so a header that counts 3 is refused.
  return (size - LEARNED_HEADER_BYTES) / LEARNED_ENTRY_BYTES >= *count;
}

// The entry is written before the header that counts it: an interruption
// between the two writes leaves the previous, sound header.
bool append_learned_position(FILE* file, const LearnedPosition& entry) {
  int32_t count = 0, last = 0;
  if (!read_learned_header(file, &count, &last)) return false;
  if (count < LEARNED_POSITION_SLOTS) count++;
  // An empty ring (count 0, last -1) becomes count 1, last 0. Once full, count stays at 65536 and
  // slot 65535 is followed by slot 0, where the oldest entry is overwritten.
  last = last + 1 == LEARNED_POSITION_SLOTS ? 0 : last + 1;
  unsigned char bytes[LEARNED_ENTRY_BYTES];
  put_le(bytes, entry.data, 8);
  put_le(bytes + 8, entry.key, 8);
  // Slot 2 starts at byte 8 + 16 * 2 = 40. The flush hands the entry over before the header is
  // touched.
  if (fseek(file, LEARNED_HEADER_BYTES + LEARNED_ENTRY_BYTES * long(last), SEEK_SET) != 0 ||
      fwrite(bytes, 1, sizeof bytes, file) != sizeof bytes || fflush(file) != 0)
    return false;
  unsigned char header[LEARNED_HEADER_BYTES];
  put_le(header, uint32_t(count), 4);
  put_le(header + 4, uint32_t(last), 4);
  return fseek(file, 0, SEEK_SET) == 0 && fwrite(header, 1, sizeof header, file) == sizeof header &&
         fflush(file) == 0;
}

void learn_position(int wtm, int previous_value, int value) {
  if (!position_file || !position_lrn_file) return;
  if (previous_value < LEARNING_FLOOR || value > previous_value - DROP_NEEDED) return;
  // Ten moves out of the book still learn here, while load_learned_positions already stops at ten.
  if (game_search.moves_out_of_book > LEARNING_WINDOW) return;
  console_print(0, "learning position, wtm=%d  value=%d\n", wtm, value);
  const Move move = game_search.pv[1].moves[1];
  // A line from no iteration at all gives depth 0, never a negative depth.
  const int iteration = std::max(int(game_search.pv[1].iteration), 1);
  const LearnedPosition entry{learned_position_data(wtm, value, move, PLY * (iteration - 1)),
                              position.hash_key};
  append_learned_position(position_file, entry);
  append_text(position_lrn_file,
              position_record(wtm, value, move, PLY * iteration, version_text(), opponent_text()));
}

void load_learned_positions() {
  if (!position_file || game_search.time_limit < 100 ||
      game_search.moves_out_of_book >= LEARNING_WINDOW)
    return;
  if (transposition_table.hash_entries <= 0) return;
  int32_t count = 0, last = 0;
  if (!read_learned_header(position_file, &count, &last)) return;
  if (fseek(position_file, LEARNED_HEADER_BYTES, SEEK_SET) != 0) return;
  // Entries come in blocks of 256, or 4096 bytes: a count of 600 is read as 256, 256 and 88.
  constexpr int CHUNK = 256;
  unsigned char bytes[CHUNK * LEARNED_ENTRY_BYTES];
  for (int done = 0; done < count;) {
    const int want = std::min(CHUNK, count - done);
    const size_t got = fread(bytes, LEARNED_ENTRY_BYTES, size_t(want), position_file);
    for (size_t i = 0; i < got; i++) {
      const uint64_t data = get_le(bytes + i * LEARNED_ENTRY_BYTES, 8);
      const uint64_t key = get_le(bytes + i * LEARNED_ENTRY_BYTES + 8, 8);
      // The value field is moved over undecoded, still offset by MATE, and marked as an exact
      // score. The learned move is not part of the table entry.
      put_depth_preferred_entry(
          transposition_table, learned_wtm(data), key,
          {uint64_t(learned_value_field(data)) << 21 | uint64_t(HASH_EXACT) << 59,
           hash_key_field(key) | uint64_t(learned_depth(data)) << 48});
    }
    if (int(got) < want) break;
    done += want;
  }
}

void import_position_learning(const char* const* words, int nwords, const std::string& text) {
  const char* dir = book_path.c_str();
  if (nwords > 1 && std::strcmp(words[1], "clear") == 0) {
    if (position_file) fclose(position_file);
    if (position_lrn_file) fclose(position_lrn_file);
    // Set to null before reopening, because learn_position and load_learned_positions take a
    // non-null pointer for an open file; a failed open would otherwise leave them a closed one.
    position_file = position_lrn_file = nullptr;
    position_lrn_file = open_in_book_directory("position.lrn", "w");
    if (!position_lrn_file) {
      console_print(0, "unable to open position learning file [%s/position.lrn].\n", dir);
      return;
    }
    append_text(position_lrn_file, "position\n");
    position_file = open_in_book_directory("position.bin", "wb+");
    // Count 0 and last slot -1 are the empty ring that read_learned_header accepts; a last slot of
    // 0 would be refused.
    const unsigned char empty[LEARNED_HEADER_BYTES] = {0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff};
    if (position_file && (fwrite(empty, 1, sizeof empty, position_file) != sizeof empty ||
                          fflush(position_file) != 0)) {
      fclose(position_file);
      position_file = nullptr;
    }
    if (!position_file) {
      console_print(0, "unable to open position learning file [%s/position.bin].\n", dir);
      return;
    }
  } else if (!position_file || !position_lrn_file) {
    // Position learning was off at start-up (or its files could not be
    // opened): there is nowhere to store the positions.
    console_print(0, "position learning files are not open, no positions imported.\n");
    return;
  }

  TextCursor cursor(text);
  std::string line;
  cursor.line(line);  // "position"
  int added = 0;
  for (;;) {
    bool complete = true;
    int engine_side = -1;
    for (int i = 0; i < 3 && complete; i++) {
      complete = cursor.line(line);
      // An opponent named in the record goes into the shared name buffer, from which opponent_text
      // takes it when the record is written again below.
      if (complete)
        read_learning_header_line(line, learning_hooks().opponent_name,
                                  learning_hooks().opponent_name_size, &engine_side);
    }
    std::string board_line, numbers_line;
    if (!complete || !cursor.line(board_line) || !cursor.line(numbers_line)) break;

    std::vector<std::string> board_words = split(board_line, " \t;\n");
    if (board_words.empty() || board_words[0] != "setboard")
      console_print(0, "ERROR.  missing setboard command in file.\n");
    const std::vector<std::string> numbers =
        split(numbers_line.size() > 1 ? numbers_line.substr(1) : "", " \t,;{}\n");
    // A record cut short by an interruption has no numbers: the import ends.
    if (numbers.size() < 3) break;
    const char* setboard_words[64];
    int n = 0;
    for (size_t i = 1; i < board_words.size() && n < 64; i++)
      setboard_words[n++] = board_words[i].c_str();
    // setboard makes the record's position the game position, which supplies the hash_key and the
    // board text used below. The 0 also has it reset the repetition lists and run the registered
    // new-position resets. Nothing in this function puts the previous position back.
    const std::optional<int> side = setboard(n, setboard_words, 0);
    // All five lines are already consumed, so a refused position costs only its own record.
    if (!side) continue;
    const int wtm = *side;
    // The limits apply while the number is still a long, since narrowing first could turn a huge
    // value into an ordinary one. Text that is no number becomes 0.
    const int value =
        int(std::clamp(std::strtol(numbers[0].c_str(), nullptr, 10), -long(MATE), long(MATE) - 1));
    const Move move = Move(std::strtoul(numbers[1].c_str(), nullptr, 10)) & 0x1fffff;
    const int depth = int(std::clamp(std::strtol(numbers[2].c_str(), nullptr, 10), 0L, 65535L));
    // The ring comes first: when this fails, no text record follows and the position is not
    // counted as added.
    if (!append_learned_position(
            position_file, {learned_position_data(wtm, value, move, depth), position.hash_key}))
      break;
    added++;
    append_text(position_lrn_file,
                position_record(wtm, value, move, depth, version_text(), opponent_text()));
  }
  // The total is read back from the file; on a full ring it stays at 65536 however many were
  // added.
  int32_t count = 0, last = 0;
  if (!read_learned_header(position_file, &count, &last)) count = 0;
  console_print(0, "added %d new positions to position.bin\n", added);
  console_print(0, "      %d total positions in position.bin\n", count);
  fflush(position_file);
  fflush(position_lrn_file);
}

void import_learning(const char* const* words, int nwords) {
  std::string text;
  bool too_large = false;
  if (!read_learning_file(words[0], text, &too_large)) {
    if (too_large)
      console_print(0, "file %s is too large to import.\n", words[0]);
    else
      console_print(0, "unable to open %s for input\n", words[0]);
    return;
  }
  // This cursor only looks at the first word to choose the importer; import_position_learning
  // walks the text again from its start. Text of white space alone imports nothing.
  TextCursor cursor(text);
  std::string first;
  if (!cursor.word(first)) return;
  if (first == "position")
    import_position_learning(words, nwords, text);
  else
    import_book_learning(words, nwords, text);
}

// Only position_learning_value goes back; the open files and the ring are untouched.
void reset_position_learning() { startup_values.restore(); }
