// The input reader and the tokenizer. Input is read from the current
// stream's descriptor into pending_input and handed out one line at a time,
// so that the search can poll it without blocking.
#include "interface/input.h"

#include <cstring>

#include "interface/output.h"
#include "platform/input_poll.h"
#include "platform/input_stream.h"

char pending_input[LINE_SIZE + 1];
char command_line[LINE_SIZE];
char args[TOKEN_SLOTS][TOKEN_SIZE];
int nargs = 0;
bool poll_non_terminal_input = true;

namespace {

int standard_fd = 0;     // the descriptor that serves as standard input
int file_fd = -1;        // the current command file, or -1
bool skip_tail = false;  // drop pending text up to the next line feed (a cut line's rest)

// Standard input that was already read when a command file became current.
// Lines typed or piped ahead of the file's end wait here, so that the file's
// lines come first; they are pending again once the file is closed.
char stdin_pending[LINE_SIZE + 1];

int current_fd() { return file_fd >= 0 ? file_fd : standard_fd; }

// A line can be handed out: a line feed is pending, or the pending text is as
// long as a line can be and is cut there.
bool line_complete() {
  return std::strchr(pending_input, '\n') != nullptr ||
         std::strlen(pending_input) >= static_cast<size_t>(LINE_SIZE - 1);
}

// Drops the rest of a cut line from the front of the pending text.
void drop_cut_tail() {
  if (!skip_tail) return;
  char* feed = std::strchr(pending_input, '\n');
  if (feed == nullptr) {
    pending_input[0] = 0;
    return;
  }
  std::memmove(pending_input, feed + 1, std::strlen(feed + 1) + 1);
  skip_tail = false;
}

// Moves the first pending line into line (LINE_SIZE chars) without its line
// feed and without a carriage return that ends it.
void hand_out_line(char* line) {
  char* feed = std::strchr(pending_input, '\n');
  size_t length = feed ? static_cast<size_t>(feed - pending_input) : std::strlen(pending_input);
  size_t consumed = feed ? length + 1 : length;
  if (length > static_cast<size_t>(LINE_SIZE - 1)) length = LINE_SIZE - 1;
  std::memcpy(line, pending_input, length);
  if (length > 0 && line[length - 1] == '\r') length--;
  line[length] = 0;
  std::memmove(pending_input, pending_input + consumed, std::strlen(pending_input + consumed) + 1);
  if (feed == nullptr) {
    skip_tail = true;
    drop_cut_tail();
  }
}

}  // namespace

bool read_input_chunk() {
  const size_t length = std::strlen(pending_input);
  const size_t room = LINE_SIZE - length;
  if (room == 0) return true;  // full: the reader hands out a cut line first
  const long got = read_input_stream(current_fd(), pending_input + length, room);
  if (got < 0) {
    console_print(0, "ERROR!  input I/O stream is unreadable, exiting.\n");
    fatal_exit();
  }
  if (got == 0) {
    close_input_file();
    return false;
  }
  // A NUL byte would end the pending text early and hide what follows it.
  for (size_t i = length; i < length + static_cast<size_t>(got); i++)
    if (pending_input[i] == 0) pending_input[i] = ' ';
  pending_input[length + got] = 0;
  drop_cut_tail();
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
      read_input_chunk();
      if (!line_complete()) return 0;
    }
  }
  hand_out_line(line);
  return 1;
}

void clear_pending_input() {
  pending_input[0] = 0;
  skip_tail = false;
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
  if (!poll_non_terminal_input && !is_terminal(standard_fd)) return 0;
  if (line_complete()) return 1;
  return input_waiting(current_fd());
}

bool open_input_file(const char* path) {
  const int fd = open_input_stream(path);
  if (fd < 0) return false;
  if (file_fd >= 0) {
    close_input_stream(file_fd);
  } else {
    std::memcpy(stdin_pending, pending_input, sizeof stdin_pending);
  }
  pending_input[0] = 0;
  file_fd = fd;
  return true;
}

int input_from_file() { return file_fd >= 0 ? 1 : 0; }

void close_input_file() {
  if (file_fd < 0) return;
  close_input_stream(file_fd);
  file_fd = -1;
  // A fragment the file left without a line feed is completed by what
  // standard input delivered next.
  const size_t length = std::strlen(pending_input);
  const size_t room = LINE_SIZE - length;
  const size_t waiting = std::strlen(stdin_pending);
  const size_t taken = waiting < room ? waiting : room;
  std::memcpy(pending_input + length, stdin_pending, taken);
  pending_input[length + taken] = 0;
  stdin_pending[0] = 0;
}

void set_input_fd_for_testing(int fd) { standard_fd = fd; }

void reset_input() {
  close_input_file();
  stdin_pending[0] = 0;
  standard_fd = 0;
  clear_pending_input();
  command_line[0] = 0;
  for (auto& slot : args) slot[0] = 0;
  nargs = 0;
  poll_non_terminal_input = true;
}
