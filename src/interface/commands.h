// The command interpreter: one ordered table of command words, each of which
// may be abbreviated to any prefix; the first row that matches wins.
#pragma once

// Result codes of execute_command.
constexpr int CMD_NOT_COMMAND = 0;  // the line is no command (a move, or an error)
constexpr int CMD_DONE = 1;         // carried out; read the next line
constexpr int CMD_THINK = -1;       // carried out; the engine should now move
constexpr int CMD_BUSY = 2;         // refused: needs an idle engine
constexpr int CMD_STOP = 3;         // carried out; any running search must stop

// Executes the current command line (command_line).
int execute_command();

// The command word of the table row that a typed word selects, or nullptr
// when it selects none.
const char* command_word(const char* typed);

// Copies text into the current command line and executes it.
int execute_command_text(const char* text);

// Behind a front end, a line that is neither a command nor a legal move:
// "Illegal move: WORD" when the word has the shape of a move, else
// "Error (unknown command): WORD".
void reject_front_end_word(const char* word);

// The pongs of the pings that arrived while the engine searched its own
// move, sent once its move is out (or its search has ended without one).
void answer_pending_pings();

// The version string shown in the banner and greetings.
extern const char* const version;
