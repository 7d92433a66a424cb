// The input reader and the tokenizer. Input is read from the current
// stream's descriptor into pending_input and handed out one line at a time,
// so that the search can poll it without blocking.
#include "interface/input.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/console.h"
#include "platform/input_poll.h"
#include "platform/input_stream.h"
#include "platform/startup_values.h"
#include "search/search_state.h"

char pending_input[LINE_SIZE + 1];
char command_line[LINE_SIZE];
char args[TOKEN_SLOTS][TOKEN_SIZE];
int nargs = 0;
bool poll_non_terminal_input = true;

namespace {

int standard_fd = 0;     // the descriptor that serves as standard input
int file_fd = -1;        // the current command file, or -1
bool skip_tail = false;  // drop the current stream's text up to its next line feed

// Standard input already read that is not in pending_input: what was pending
// when a command file became current, so that the file's lines come first.
// Once standard input is current again it is fed back before standard input
// is read, as much at a time as pending_input has room for.
std::vector<char> stdin_kept;
bool stdin_skip_tail = false;  // skip_tail of standard input while a file is current

// The command files read one from another since standard input was last
// current, the current one last.
FileIdentity file_chain[MAX_FILE_CHAIN];
int chain_length = 0;

const StartupValues startup_values(nargs, poll_non_terminal_input, standard_fd);

int current_fd() { return file_fd >= 0 ? file_fd : standard_fd; }

// A line can be handed out: a line feed is pending, or the pending text is as
// long as a line can be and is cut there.
bool line_complete() {
  return std::strchr(pending_input, '\n') != nullptr ||
         std::strlen(pending_input) >= static_cast<size_t>(LINE_SIZE - 1);
}

// Drops the rest of a cut line from the pending text that begins at from.
void drop_cut_tail(size_t from) {
  if (!skip_tail) return;
  char* start = pending_input + from;
  char* feed = std::strchr(start, '\n');
  if (feed == nullptr) {
    *start = 0;
    return;
  }
  std::memmove(start, feed + 1, std::strlen(feed + 1) + 1);
  skip_tail = false;
}

// Copies the first length pending characters into line (LINE_SIZE chars),
// cut to LINE_SIZE - 1 and without a carriage return that ends them, and
// removes consumed characters from the front of the pending text.
void move_out(char* line, size_t length, size_t consumed) {
  if (length > static_cast<size_t>(LINE_SIZE - 1)) length = LINE_SIZE - 1;
  std::memcpy(line, pending_input, length);
  if (length > 0 && line[length - 1] == '\r') length--;
  line[length] = 0;
  std::memmove(pending_input, pending_input + consumed, std::strlen(pending_input + consumed) + 1);
}

// Moves the first pending line into line without its line feed. A line with
// no line feed yet is cut, and the rest of it is dropped as it arrives.
void hand_out_line(char* line) {
  const char* feed = std::strchr(pending_input, '\n');
  if (feed == nullptr) {
    const size_t length = std::strlen(pending_input);
    move_out(line, length, length);
    skip_tail = true;
    return;
  }
  const size_t length = static_cast<size_t>(feed - pending_input);
  move_out(line, length, length + 1);
}

// Whether the file with this identity may become the current command file:
// opened if so, else the reason for refusing it.
InputFileOpen judge_file(const FileIdentity& identity) {
  FileIdentity output;
  if (file_identity(1, &output) && output == identity) return InputFileOpen::own_output;
  if (log_file != nullptr && file_identity(fileno(log_file), &output) && output == identity)
    return InputFileOpen::own_output;
  for (int i = 0; i < chain_length; i++)
    if (file_chain[i] == identity) return InputFileOpen::being_read;
  if (chain_length >= MAX_FILE_CHAIN) return InputFileOpen::too_deep;
  return InputFileOpen::opened;
}

}  // namespace

bool read_input_chunk() {
  const size_t length = std::strlen(pending_input);
  const size_t room = LINE_SIZE - length;
  if (room == 0) return true;  // full: the reader hands out a cut line first
  char* end = pending_input + length;
  size_t got;
  if (file_fd < 0 && !stdin_kept.empty()) {
    got = stdin_kept.size() < room ? stdin_kept.size() : room;
    std::memcpy(end, stdin_kept.data(), got);
    stdin_kept.erase(stdin_kept.begin(), stdin_kept.begin() + static_cast<std::ptrdiff_t>(got));
  } else {
    const long count = read_input_stream(current_fd(), end, room);
    if (count < 0) {
      console_print(0, "ERROR!  input I/O stream is unreadable, exiting.\n");
      fatal_exit();
    }
    if (count == 0) {
      close_input_file();
      return false;
    }
    got = static_cast<size_t>(count);
  }
  // A NUL byte would end the pending text early and hide what follows it.
  for (size_t i = 0; i < got; i++)
    if (end[i] == 0) end[i] = ' ';
  end[got] = 0;
  drop_cut_tail(length);
  return true;
}

int read_input_line(int wait, char* line) {
  line[0] = 0;
  if (!line_complete()) {
    if (wait) {
      while (!line_complete())
        if (!read_input_chunk()) return -1;
    } else {
      if (!check_input()) return 0;
      if (!read_input_chunk()) return -1;
      if (!line_complete()) return 0;
    }
  }
  hand_out_line(line);
  return 1;
}

bool take_final_fragment(char* line) {
  line[0] = 0;
  if (pending_input[0] == 0 || std::strchr(pending_input, '\n') != nullptr) return false;
  const size_t length = std::strlen(pending_input);
  move_out(line, length, length);
  return true;
}

void clear_pending_input() {
  pending_input[0] = 0;
  skip_tail = false;
  if (file_fd < 0) stdin_kept.clear();
}

int parse_tokens(const char* line, char slots[][TOKEN_SIZE], const char* delimiters) {
  // The copy lets line be one of the slots and keeps the caller's text intact.
  char work[LINE_SIZE];
  const size_t length = line ? strnlen(line, LINE_SIZE - 1) : 0;
  if (length > 0) std::memcpy(work, line, length);
  work[length] = 0;

  for (int i = 0; i < 16; i++) slots[i][0] = 0;
  int count = 0;
  const char* next = work;
  while (count < TOKEN_SLOTS) {
    next += std::strspn(next, delimiters);
    if (*next == 0) break;
    const size_t token_length = std::strcspn(next, delimiters);
    const size_t kept = token_length < TOKEN_SIZE - 1 ? token_length : TOKEN_SIZE - 1;
    std::memcpy(slots[count], next, kept);
    slots[count][kept] = 0;
    count++;
    next += token_length;
  }
  return count;
}

int tokenize(const char* line, const char* delimiters) {
  nargs = parse_tokens(line, args, delimiters);
  return nargs;
}

int check_input() {
  // Analyze mode's search ends only by input, so it polls even a script.
  if (!poll_non_terminal_input && !modes.analyze_mode && !is_terminal(standard_fd)) return 0;
  if (line_complete()) return 1;
  if (file_fd < 0 && !stdin_kept.empty()) return 1;
  return input_waiting(current_fd());
}

InputFileOpen open_input_file(const char* path) {
  const int fd = open_input_stream(path);
  if (fd < 0) return InputFileOpen::missing;
  FileIdentity identity;
  const InputFileOpen verdict =
      file_identity(fd, &identity) ? judge_file(identity) : InputFileOpen::missing;
  if (verdict != InputFileOpen::opened) {
    close_input_stream(fd);
    return verdict;
  }
  if (file_fd >= 0) {
    close_input_stream(file_fd);
  } else {
    stdin_kept.insert(stdin_kept.begin(), pending_input,
                      pending_input + std::strlen(pending_input));
    stdin_skip_tail = skip_tail;
  }
  pending_input[0] = 0;
  skip_tail = false;
  file_fd = fd;
  file_chain[chain_length++] = identity;
  return InputFileOpen::opened;
}

int input_from_file() { return file_fd >= 0 ? 1 : 0; }

void close_input_file() {
  if (file_fd < 0) return;
  close_input_stream(file_fd);
  file_fd = -1;
  chain_length = 0;
  // A cut line of the file ends with it; one of standard input is still
  // skipped. A fragment the file left without a line feed stays pending and
  // is completed by the standard input that follows it.
  skip_tail = stdin_skip_tail;
  stdin_skip_tail = false;
}

void set_input_fd_for_testing(int fd) { standard_fd = fd; }

void reset_input() {
  close_input_file();
  startup_values.restore();
  clear_pending_input();
  command_line[0] = 0;
  for (auto& slot : args) slot[0] = 0;
}
