// The help command: a three-page command summary and pages on single topics.
#include <cstdio>
#include <cstring>

#include "interface/command_handlers.h"
#include "interface/commands.h"
#include "interface/input.h"

namespace {

// A null entry separates pages; the reader is asked to go on at each one.
const char* const summary[] = {
    "alarm on|off..............turns audible alarm on/off.\n",
    "analyze...................analyze a game in progress\n",
    "annotate..................annotate game [help].\n",
    "ansi......................toggles reverse video highlighting.\n",
    "book......................controls book [help].\n",
    "black.....................sets black to move.\n",
    "clock.....................displays chess clock.\n",
    "d.........................displays chess \n",
    "draw <n>..................sets default draw score.\n",
    "echo......................echos output to display.\n",
    "edit......................edit board position. [help]\n",
    "epdhelp...................info about EPD facility.\n",
    "exit......................restores STDIN to key\n",
    "end.......................terminates program.\n",
    "force <move>..............forces specific move.\n",
    "help [command]............displays help.\n",
    "history...................display game moves.\n",
    "hash n....................sets transposition table size\n",
    "                          (n bytes, nK bytes or nM bytes)\n",
    "hashp n...................sets pawn hash table size\n",
    "info......................displays program settings.\n",
    "import <filename>.........imports learning data (.lrn files).\n",
    nullptr,
    "input <filename> [title]..sets STDIN to <filename>.\n",
    "                          (and positions to [title] record.)\n",
    "kibitz <n>................sets kibitz mode <n> on ICS.\n",
    "level <m> <t> <i>.........sets ICS time controls.\n",
    "list                      update/display GM/IM/computer lists.\n",
    "load <file> <title>       load a position from problem file.\n",
    "log on|off................turn logging on/off.\n",
    "mode normal|tournament....toggles tournament mode.\n",
    "move......................initiates search (same as go).\n",
    "name......................sets opponent's name.\n",
    "new.......................initialize and start new game.\n",
    "noise n...................no status until n nodes searched.\n",
    "operator <minutes>........allocates operator time.\n",
    "perf......................times the move generator/make_move.\n",
    "perft.....................tests the move generator/make_move.\n",
    "pgn option value..........set PGN header information. [help]\n",
    "ponder on|off.............toggle pondering off/on.\n",
    "ponder move...............ponder \"move\" as predicted move.\n",
    "read <filename>...........read moves in [from <filename>].\n",
    "reada <filename>..........read moves in [from <filename>].\n",
    "                          (appends to current game history.)\n",
    "reset n...................reset game to move n.\n",
    "resign <m> <n>............set resign threshold to <m> pawns.\n",
    "                          <n> = # of moves before resigning.\n",
    nullptr,
    "savegame <filename>.......saves game in PGN format.\n",
    "savepos <filename>........saves position in FEN string.\n",
    "score.....................print evaluation of position.\n",
    "sd n......................sets absolute search depth.\n",
    "search <move>.............search specified move only.\n",
    "setboard <FEN>............sets board position to FEN position. [help]\n",
    "settc.....................set time controls.\n",
    "show book.................toggle book statistics.\n",
    "st n......................sets absolute search time.\n",
    "style [modern|classic]....modern or the designed search and clock.\n",
    "cores <n>.................search with n threads.\n",
    "test <file> [N]...........test a suite of problems. [help]\n",
    "time......................time controls. [help]\n",
    "trace n...................display search tree below depth n.\n",
    "usage <percentage>........adjusts vorlan's time usage up or down.\n",
    "verbose n.................set verbosity level. [help]\n",
    "whisper n.................sets ICS whisper mode n.\n",
    "wild n....................sets ICS wild position (7 for now)\n",
    "white.....................sets white to move.\n",
    "xboard....................sets xboard compatibility mode.\n",
};

// There is no null entry, so the text prints without a pause. "exit" can have its own meaning here
// because cmd_exit returns CMD_NOT_COMMAND while modes.analyze_mode is set, before it touches the
// command file.
const char* const analyze_help[] = {
    "analyze:\n",
    "Vorlan searches the current position until something is entered. A\n",
    "move is played on the board and the analysis goes on from the new\n",
    "position; \"back\" takes a move back; any other line is carried out as\n",
    "a command; \"exit\" leaves analyze mode.\n",
};

// The margin compares two scores in pawns: with a margin of 0.5, a move scored 0.2 gets a comment
// when Vorlan's own choice scores 0.8, as the difference of 0.6 is larger.
const char* const annotate_help[] = {
    "annotate <file> <color> <moves> <margin> <time> [n]\n",
    "file:    the game to annotate; the comments go to <file>.can.\n",
    "color:   b, w or bw: annotate black's moves, white's moves, or both.\n",
    "moves:   n annotates from move n on; n-m from move n to move m.\n",
    "margin:  Vorlan comments on a move when its own choice is better than\n",
    "         the move played by more than this many pawns.\n",
    "time:    seconds to search each position.\n",
    "n:       how many best lines to show (default 1).\n",
};

// Two null entries make three pages: building and masking the book, choosing a move from it, and
// the format of the source file. The <maxply> limit counts half-moves, so 60 keeps 30 moves by
// each side.
const char* const book_help[] = {
    "book commands work on book.bin; books commands work on books.bin.\n",
    "book create <file> <maxply> builds the book from a file of games,\n",
    "   keeping at most <maxply> plies of each game (a run of captures\n",
    "   beyond that is kept while it lasts).\n",
    "book mask accept <chars> plays only book moves flagged with one of\n",
    "   the characters given.\n",
    "book mask reject <chars> never plays book moves flagged with one of\n",
    "   the characters given.\n",
    "book off closes the book; Vorlan then plays without one.\n",
    nullptr,
    "book random <n> chooses how book moves are selected:\n",
    "   0: play the best book line after a search.\n",
    "   1: moves with the best winning percentage.\n",
    "   2: moves that are played most frequently.\n",
    "   3: moves played most frequently, favouring winning lines.\n",
    "   4: moves with the best learned result.\n",
    "   5: all moves, favouring better learned results.\n",
    "   6: learned results and frequency of play together.\n",
    "book width <n> limits the choice to the n most played moves.\n",
    nullptr,
    "The book source is a file of games. A line that starts with \"[\"\n",
    "begins a game; the moves follow in algebraic notation. A move may\n",
    "carry flag characters after it: ! and !! mark moves to prefer, ? and\n",
    "?? moves to avoid; \"book mask\" accepts or rejects moves by flag.\n",
};

// This text has to agree with edit_token and cmd_edit. One command per line is a real limit, since
// cmd_edit passes on just the first token of a line. The case of a piece letter does not matter:
// after "black", both Ke8 and ke8 put a black king on e8, because the colour comes from the last
// white, black or c.
const char* const edit_help[] = {
    "edit enters the board editor. Commands, one per line:\n",
    "   white    the pieces that follow are white.\n",
    "   black    the pieces that follow are black.\n",
    "   #        empties the board.\n",
    "   c        switches the colour of the pieces that follow.\n",
    "   d        shows the board.\n",
    "   end      leaves the editor (\".\" does the same).\n",
    "A piece is entered as its letter and square, such as Ke1; a square\n",
    "alone puts a pawn there, and xe4 empties e4. Castling rights are set\n",
    "when kings and rooks stand on their original squares.\n",
    "A board with more than one king, no king, more pawns and promoted\n",
    "pieces than eight, or the side not to move in check is refused and\n",
    "the position stays as it was; so it does when the input ends during\n",
    "an edit.\n",
};

// This topic may be shortened, so "help li" prints it too.
const char* const list_help[] = {
    "list is used to update the GM/IM/computer/auto-kibitz lists.\n",
    "list GM|IM|C|AK shows a list; list GM +name or list GM -name adds a\n",
    "name to a list or removes it. Vorlan adapts its play when the\n",
    "opponent's name (see \"name\") is on one of the lists.\n",
};

// The default Site value quoted here repeats the initial value of PgnTags::site in game_record.h,
// so the two have to be changed together.
const char* const pgn_help[] = {
    "pgn <tag> <value> sets the value of a PGN tag used by savegame.\n",
    "The tags are Event, Site, Round, White, WhiteElo, Black, BlackElo\n",
    "and Result. Site is \"Vorlan console\" unless set. Event, Site, White\n",
    "and Black take the rest of the line. savegame ends the moves with\n",
    "the Result value, and a game that began from a position set up with\n",
    "setboard or edit gets SetUp and FEN tags.\n",
};

// The single null entry keeps the syntax on one page and the example on the next. In the example,
// 2p5 reads as two empty squares, a black pawn on c5 and five empty squares, and the counts of a
// rank must add up to eight. If that pawn had just come from c7, the en passant square would be
// c6. The FEN line and the diagram show the same board, so a change to one needs the same change
// to the other.
const char* const setboard_help[] = {
    "setboard <position> [side] [castling] [en passant]\n",
    "The position is given rank by rank, rank 8 first, ranks separated by\n",
    "\"/\". Pieces are K Q R B N P for white and k q r b n p for black; a\n",
    "digit 1-8 skips that many empty squares. The side to move is w or b.\n",
    "Castling rights are any of KQkq; the en passant square is the square\n",
    "the pawn that just moved two squares passed over.\n",
    nullptr,
    "Example: setboard rnbqkbnr/pp1ppppp/8/2p5/4P3/8/PPPP1PPP/RNBQKBNR w KQkq\n",
    "sets up this position (white to move, all castling rights):\n",
    "       +---+---+---+---+---+---+---+---+\n",
    "     8 |*R |*N |*B |*Q |*K |*B |*N |*R |\n",
    "     7 |*P |*P |   |*P |*P |*P |*P |*P |\n",
    "     6 |   |   |   |   |   |   |   |   |\n",
    "     5 |   |   |*P |   |   |   |   |   |\n",
    "     4 |   |   |   |   | P |   |   |   |\n",
    "     3 |   |   |   |   |   |   |   |   |\n",
    "     2 | P | P | P | P |   | P | P | P |\n",
    "     1 | R | N | B | Q | K | B | N | R |\n",
    "       +---+---+---+---+---+---+---+---+\n",
    "         a   b   c   d   e   f   g   h\n",
};

// Two input forms are described, the keyword form first and the one-line EPD form second. In a
// solution such as "Qh5? Nf3", both moves are to be avoided unless a ! comes between them, because
// a mark also holds for the moves after it.
const char* const test_help[] = {
    "test <file> [N] runs a suite of test positions. Each problem is:\n",
    "   title <text>\n",
    "   setboard <position>\n",
    "   solution <move> [<move> ...]\n",
    "A solution move ending in ? must be avoided; ! marks the moves after\n",
    "it as answers again. \"end\" stops the suite.\n",
    "A suite may also be in EPD form, one position a line, told apart by\n",
    "its first word being the piece placement:\n",
    "   <placement> <side> <castling> <ep> bm <moves>; am <moves>; id \"<name>\";\n",
    "bm gives the best moves, am the moves to avoid (used when there is\n",
    "no bm), id the name; moves are in short algebraic notation.\n",
    "Vorlan searches each position and counts the right and wrong\n",
    "answers; with N it stops a search after N iterations with the\n",
    "right answer.\n",
};

// The units differ by field: the time is in minutes, the increment in seconds. In the last
// example, 0:05 is five seconds for the game and 0.05 adds a twentieth of a second per move.
const char* const time_help[] = {
    "time cpu|elapsed selects the clock that measures Vorlan's time.\n",
    "time <moves>/<minutes>[/<moves>/<minutes>[/<increment>]] sets the\n",
    "primary and secondary time controls; sd instead of a number of moves\n",
    "means sudden death. The increment is in seconds. For example\n",
    "        time 60/30/sd/30\n",
    "means 60 moves in 30 minutes, then the rest of the game in 30 minutes.\n",
    "Times may also be minutes:seconds (0:30 is half a minute), as in\n",
    "level <moves> <time> <increment>, whose increment may be a decimal\n",
    "number of seconds: level 0 0:05 0.05.\n",
};

// The word for this topic must be typed in full, so "help verb" does not reach this text.
const char* const verbose_help[] = {
    "verbose <n> sets how much Vorlan prints:\n",
    "   0: no informational output except moves.\n",
    "   1: the time used for each move.\n",
    "   2: the principal variation when it changes.\n",
    "   3: the principal variation at the end of each iteration.\n",
    "   4: basic search statistics.\n",
    "   5: extension statistics.\n",
    "   6: hashing statistics.\n",
    "   9: the root moves as they are searched.\n",
};

// Prints a text; at each page break asks to go on and waits for a line.
template <size_t N>
void print_pages(const char* const (&lines)[N]) {
  // Taking the array by reference keeps its length N, so the loop runs to the real end of the
  // text. A null entry therefore cannot serve as an end mark, and a text needs none.
  for (const char* line : lines) {
    if (line) {
      // Printing through "%s" keeps the text literal, so a percent sign in a help line needs no
      // doubling.
      printf("%s", line);
      continue;
    }
    printf("more...");
    // The prompt has no line feed, so without the flush it could stay in the buffer while the
    // program already waits for input.
    fflush(stdout);
    // The reader may fill up to LINE_SIZE characters, so the buffer must be that large. A buffer
    // of its own also leaves command_line and args untouched while the help command is still
    // running.
    char discard[LINE_SIZE];
    // The first argument makes the call wait for a full line. The line comes from the current
    // input, so a command file that asks for a paged text gives up one of its lines at each break.
    // The result is ignored: at the end of the input the call returns -1 and the remaining pages
    // are still printed.
    read_input_line(1, discard);
  }
  fflush(stdout);
}

// One row of the topic table: the word to match, how strictly to match it, and the routine that
// prints its text.
struct Topic {
  const char* word;
  // When false, a leading part of the word is enough, as "set" is for setboard.
  bool exact;  // must be typed in full
  // The help texts have different lengths, and print_pages is a separate function for each length.
  // A lambda without captures hides that length and converts to this one pointer type, so all
  // topics fit in one table.
  void (*print)();
};

// The first matching row wins. The four words that may be shortened, edit, list, pgn and setboard,
// begin with different letters, so even one letter picks a single topic and their order does not
// matter. A new word that may be shortened and shares a first letter with one of them would make
// the order count.
const Topic topics[] = {
    {"analyze", true, [] { print_pages(analyze_help); }},
    {"annotate", true, [] { print_pages(annotate_help); }},
    {"book", true, [] { print_pages(book_help); }},
    {"edit", false, [] { print_pages(edit_help); }},
    {"list", false, [] { print_pages(list_help); }},
    {"pgn", false, [] { print_pages(pgn_help); }},
    {"setboard", false, [] { print_pages(setboard_help); }},
    {"test", true, [] { print_pages(test_help); }},
    {"time", true, [] { print_pages(time_help); }},
    {"verbose", true, [] { print_pages(verbose_help); }},
};

}  // namespace

int cmd_help() {
  // nargs counts the command word itself, so a value below 2 means that "help" was typed alone.
  if (nargs < 2) {
    print_pages(summary);
    return CMD_DONE;
  }
  // Only the first word after the command is looked at. The tokenizer stores no empty tokens, so
  // the topic has at least one character; an empty one would match the first row that allows a
  // shortened word.
  const char* topic = args[1];
  for (const Topic& t : topics) {
    // The prefix test compares as many characters as were typed: "ed" matches edit, while "edits"
    // fails because its fifth character meets the end of the word. Both tests respect upper and
    // lower case.
    const bool match =
        t.exact ? strcmp(t.word, topic) == 0 : strncmp(t.word, topic, strlen(topic)) == 0;
    if (match) {
      t.print();
      return CMD_DONE;
    }
  }
  // Commands that have just a summary line, such as "new", end here, and so does a shortened form
  // of an exact topic, such as "tim". The result is still CMD_DONE, because the help command
  // itself was carried out.
  printf("no help available for that command\n");
  fflush(stdout);
  return CMD_DONE;
}
