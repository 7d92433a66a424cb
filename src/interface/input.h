// The input reader and the tokenizer: lines from standard input or from a
// command file, handed out one at a time from a buffer of pending input, and
// cut into tokens at a caller's set of delimiters.
//
// Damaged input is made safe rather than refused: a NUL byte read from the
// stream becomes a blank; a line longer than LINE_SIZE - 1 characters is cut
// there and the rest of it, up to and including its line feed, is dropped; a
// carriage return that ends a line (CR LF) is removed. Other bytes pass
// through unchanged.
#pragma once

constexpr int LINE_SIZE = 512;   // line buffers, with room for the NUL
constexpr int TOKEN_SLOTS = 32;  // at most this many tokens per line
constexpr int TOKEN_SIZE = 128;  // a token holds at most TOKEN_SIZE - 1 chars

// Delimiter sets of the tokenizer's callers.
inline constexpr char DELIM_MOVE[] = " \t;";       // moves, book, channel, analyze, edit
inline constexpr char DELIM_COMMAND[] = " \t;=/";  // first pass over a command line
inline constexpr char DELIM_SETBOARD[] = " \t;=";  // import, setboard
inline constexpr char DELIM_PATH[] = " \t=";       // input, load, read, *path commands
inline constexpr char DELIM_LOAD[] = " \t;\n";     // problem-file lines, read
inline constexpr char DELIM_READ[] = " \t;\n\r";   // move lines of a game file
inline constexpr char DELIM_TEST[] = " ;";         // test suites, stored start position

// Text read but not yet handed out, NUL-terminated; at most LINE_SIZE chars.
extern char pending_input[LINE_SIZE + 1];
// The current command line, shared by the main loop, the pondering input
// check and the command interpreter.
extern char command_line[LINE_SIZE];
// Token slots of tokenize and their count.
extern char args[TOKEN_SLOTS][TOKEN_SIZE];
extern int nargs;

// When clear, check_input reports nothing while standard input is not a
// terminal: input from a file or a pipe is then not polled during a search
// (the plain console mode). Set it in the xboard and ics modes. Initially set.
extern bool poll_non_terminal_input;

// Empties line (LINE_SIZE chars including the NUL) and stores the next
// complete pending line in it, without its line feed: returns 1. With wait
// set it reads until a line is complete and returns -1 when a stream ends
// first. With wait clear it returns 0 at once unless check_input reports
// input, and otherwise reads once: 1 if that completed a line, -1 if the
// stream ended (a command file has then given way to standard input), else 0.
int read_input_line(int wait, char* line);

// Reads once from the current input stream and appends to pending_input.
// False at the end of the stream (a command file is then closed and standard
// input becomes current again), true otherwise. Standard input set aside
// for a command file is taken before standard input itself is read again. An
// unreadable stream ends the program.
bool read_input_chunk();

// Right after a command file has ended (read_input_line returned -1), moves
// the fragment it left without a line feed into line (LINE_SIZE chars) as a
// complete line: true if there was one. For a file whose last line counts
// even without its line feed.
bool take_final_fragment(char* line);

// Discards everything pending on the current stream (while standard input is
// current, that includes standard input set aside for a command file).
void clear_pending_input();

// Cuts a copy of line (at most LINE_SIZE - 1 chars) into tokens separated by
// runs of delimiter characters and copies them into slots, which must have
// TOKEN_SLOTS entries. Slots 0..15 are emptied first. Returns the number of
// tokens, at most TOKEN_SLOTS; longer tokens are cut to TOKEN_SIZE - 1 chars.
int parse_tokens(const char* line, char slots[][TOKEN_SIZE], const char* delimiters);

// parse_tokens into args; sets nargs and returns it.
int tokenize(const char* line, const char* delimiters);

// Nonzero when input is waiting: a complete line is pending, standard input
// set aside for a command file is waiting, or the current stream has bytes
// waiting (or has ended). Never blocks.
int check_input();

// At most this many command files are read one from another (each opened
// while the previous one was current) before standard input is current again.
constexpr int MAX_FILE_CHAIN = 16;

// What open_input_file did: opened the file, or refused it and changed
// nothing. A file already in the chain, or one the program writes its output
// or its log to, would be read for ever.
enum class InputFileOpen {
  opened,
  missing,     // cannot be opened, or is a directory
  being_read,  // already read in the current chain of command files
  own_output,  // the file the program's output goes to
  too_deep,    // the chain already holds MAX_FILE_CHAIN files
};

// Makes the file at path the current input stream, closing a command file
// that was current (its unread lines are dropped). Standard input already
// read is set aside, however much there is, and becomes pending again once
// the file is closed, so the file's lines come first. Files are told apart by
// identity, not by name.
InputFileOpen open_input_file(const char* path);

// 1 while a command file is the current input stream.
int input_from_file();

// Closes the current command file, if any; standard input becomes current
// and the chain of command files is forgotten. What the file left pending
// stays, followed by the standard input that was set aside when the file was
// opened. The rest of an over-long line ends with its stream: a cut line of
// the file does not reach into standard input, nor one of standard input into
// the file.
void close_input_file();

// The descriptor that serves as standard input (normally 0); tests use a pipe.
void set_input_fd_for_testing(int fd);

// Back to the start-up state: nothing pending, no command file, standard
// input on descriptor 0, empty command line and token slots.
void reset_input();
