// The help command: a three-page command summary and pages on single topics.
#include <cstdio>
#include <cstring>

#include "interface/command_handlers.h"
#include "interface/commands.h"
#include "interface/input.h"
#include "platform/input_poll.h"

namespace {

// A null entry separates pages; the reader is asked to go on at each one.
const char* const summary[] = {
    "alarm on|off..............turns audible alarm on/off.\n",
    "analyze...................analyze a game in progress\n",
    "annotate..................annotate game [help].\n",
    "ansi......................toggles reverse video highlighting.\n",
    "bench [depth] [threads]...searches the bench positions, counts nodes.\n",
    "book......................controls book [help].\n",
    "black.....................sets black to move.\n",
    "clock.....................displays chess clock.\n",
    "d.........................displays chess board.\n",
    "draw......................front end's draw offer (ignored).\n",
    "drawscore <n>.............sets default draw score (1/1000 pawn).\n",
    "echo......................echos output to display.\n",
    "edit......................edit board position. [help]\n",
    "epdhelp...................info about EPD facility.\n",
    "exit......................restores STDIN to keyboard.\n",
    "end.......................terminates program.\n",
    "elo <n>|off...............plays at about Elo n, or at full strength. [help]\n",
    "evalfile [<file>].........loads an evaluation net. [help]\n",
    "force <move>..............forces specific move.\n",
    "go........................plays the side to move.\n",
    "help [command]............displays help.\n",
    "history...................display game moves.\n",
    "hash n....................sets transposition table size\n",
    "                          (n bytes, nK bytes or nM bytes)\n",
    "hashp n...................sets pawn hash table size\n",
    "info......................displays program settings.\n",
    nullptr,
    "import <filename>.........imports learning data (.lrn files).\n",
    "input <filename> [title]..sets STDIN to <filename>.\n",
    "                          (and positions to [title] record.)\n",
    "kibitz <n>................sets kibitz mode <n> on ICS.\n",
    "level <m> <t> <i>.........sets ICS time controls.\n",
    "list                      update/display GM/IM/computer lists.\n",
    "load <file> <title>       load a position from problem file.\n",
    "log on|off................turn logging on/off.\n",
    "memory <megabytes>........sets the size of all hash tables together.\n",
    "mode normal|tournament....toggles tournament mode.\n",
    "move......................initiates search (same as go).\n",
    "multipv <n>...............shows the n best lines of a search.\n",
    "name......................sets opponent's name.\n",
    "new.......................initialize and start new game.\n",
    "noise n...................no status until n nodes searched.\n",
    "operator <minutes>........allocates operator time.\n",
    "perf......................times the move generator/make_move.\n",
    "perft.....................tests the move generator/make_move.\n",
    "pgn option value..........set PGN header information. [help]\n",
    "ponder on|off.............toggle pondering off/on.\n",
    "ponder move...............ponder \"move\" as predicted move.\n",
    "quit......................terminates program (same as end).\n",
    "read <filename>...........read moves in [from <filename>].\n",
    "reada <filename>..........read moves in [from <filename>].\n",
    "                          (appends to current game history.)\n",
    "reset n...................reset game to move n.\n",
    nullptr,
    "resign <m> <n>............set resign threshold to <m> pawns.\n",
    "                          <n> = # of moves before resigning.\n",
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
    "uci.......................speaks the UCI protocol from now on.\n",
    "usage <percentage>........adjusts vorlan's time usage up or down.\n",
    "verbose n.................set verbosity level. [help]\n",
    "whisper n.................sets ICS whisper mode n.\n",
    "wild n....................sets ICS wild position (7 for now)\n",
    "white.....................sets white to move.\n",
    "xboard....................sets xboard compatibility mode.\n",
};

// Each entry carries its own line feed, as print_pages adds none. A comma left out between two
// entries would still compile and join them into one string.
const char* const analyze_help[] = {
    "analyze:\n",
    "Vorlan searches the current position until something is entered. A\n",
    "move is played on the board and the analysis goes on from the new\n",
    "position; \"back\" takes a move back; any other line is carried out as\n",
    "a command; \"exit\" leaves analyze mode.\n",
};

// A line in this form: annotate game.pgn w 10-20 0.5 30 asks for comments on White's moves 10 to
// 20 where Vorlan's choice is more than half a pawn better, with 30 seconds for each position.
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

// The two null entries split the text into three pages: building and masking, choosing moves, and
// the format of the source. A reader at a terminal is stopped at both, so a page should make sense
// without the next one.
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

// Describes the tokens of edit_token and the refusals of cmd_edit, so a change there belongs here
// too. The current colour decides whose piece is placed, not the letter's case: after white, ke1
// and Ke1 both put a white king on e1. The text leaves out one exception made by derive_castling:
// when ranks 1, 2, 7 and 8 are full, no rights are given unless both back ranks stand as at the
// start.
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

// Reached by a prefix of the word as well, so help l is enough.
const char* const list_help[] = {
    "list is used to update the GM/IM/computer/auto-kibitz lists.\n",
    "list GM|IM|C|AK shows a list; list GM +name or list GM -name adds a\n",
    "name to a list or removes it. Vorlan adapts its play when the\n",
    "opponent's name (see \"name\") is on one of the lists.\n",
};

// The Site default quoted here is the initial value in PgnTags; the two have to change together.
// Date is not offered, since savegame writes today's date itself.
const char* const pgn_help[] = {
    "pgn <tag> <value> sets the value of a PGN tag used by savegame.\n",
    "The tags are Event, Site, Round, White, WhiteElo, Black, BlackElo\n",
    "and Result. Site is \"Vorlan console\" unless set. Event, Site, White\n",
    "and Black take the rest of the line. savegame ends the moves with\n",
    "the Result value, and a game that began from a position set up with\n",
    "setboard or edit gets SetUp and FEN tags.\n",
};

// The page break keeps the example and its board together. Rank 5 shows how the digits count: 2p5
// is two empty squares, a black pawn on the c file and five more empty squares, eight in all. A
// star in the diagram marks a black piece.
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

// The best moves take precedence: in an EPD line that has both bm and am, the am moves are not
// used.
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

// The fields of the example are read in pairs: 60 moves in 30 minutes, then sudden death in 30
// minutes. A colon changes the unit of a time: 5 is five minutes but 0:05 is five seconds, while
// the increment is in seconds either way.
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

// Levels go by the number written in the entry, not by its place in the list: the entry after 6 is
// 9.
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

// The default depth of 7 is spelled out in the text, so a new default has to be entered here as
// well. The cleared state matters for the signature: hash entries left from earlier searches would
// change the node counts.
const char* const bench_help[] = {
    "bench [depth] [threads]\n",
    "Searches a fixed set of positions from a cleared state, each to the\n",
    "depth given (7 without one), with 1 thread or the number given, and\n",
    "prints the nodes of each position, then their total and the speed.\n",
    "The total is the bench signature: a change to the search or the\n",
    "evaluation shows as a change of it.\n",
};

// Only the modern style has a use for an evaluation net, which is why the evalfile page speaks of
// that style alone.
const char* const style_help[] = {
    "style [modern|classic]\n",
    "modern (the default): Vorlan's present search, evaluation and clock.\n",
    "classic: the designed search, weights and time allocation, kept node\n",
    "for node. Without an argument prints the style in use.\n",
};

// The words about the rest of the run fit game_control.uci_loop, which is declared as never
// returning; hence the text names no command that leads back to the console.
const char* const uci_help[] = {
    "uci\n",
    "Vorlan answers as a UCI engine (id, options, uciok) and speaks UCI for\n",
    "the rest of the run: position, go, stop, ponderhit, setoption,\n",
    "isready, ucinewgame and quit. A UCI front end sends it by itself.\n",
};

// The level is the number kept in front_end.xboard_mode: a nonzero value turns on the front-end
// report format, and from 2 the engine announces results and draws too.
const char* const xboard_help[] = {
    "xboard [level]\n",
    "Vorlan plays behind an xboard/winboard front end: only moves, results\n",
    "and protocol lines are printed, and input is read during a search.\n",
    "The front end's protover 2 brings the second protocol (features,\n",
    "ping, setboard, usermove, analyze); a level above 1 adds the result\n",
    "lines of the first protocol.\n",
};

// The limits 1 and 64 are plain text, tied to nothing in the program, so they have to be kept in
// step by hand.
const char* const cores_help[] = {
    "cores [n]\n",
    "Searches the engine's moves with n threads (1 to 64). Without an\n",
    "argument prints the number in use.\n",
};

// The move played remains the first line's, so a larger n serves the reader and not the choice of
// move, while more root moves have to be searched to the full depth.
const char* const multipv_help[] = {
    "multipv [n]\n",
    "Each iteration of a search shows the n best root moves (1 to 256),\n",
    "each searched to the full depth, best first; the move played is the\n",
    "first line's. On the console each line shows its number before its\n",
    "moves. Without an argument prints the number in use. A front end sets\n",
    "it with option MultiPV=n.\n",
};

// Two effects add up as n falls: the searches get smaller, and the margin for the random draw gets
// wider. The range 1000 to 2700 is plain text here and has to follow the limits of the command.
const char* const elo_help[] = {
    "elo [<n>|off]\n",
    "Plays weaker, at about Elo n (1000 to 2700): each move is searched to\n",
    "a depth and a number of nodes that grow with n, and the move played is\n",
    "drawn among the best few, within a margin that shrinks as n grows.\n",
    "elo off plays at full strength again. Without an argument prints the\n",
    "level in use. UCI clients set it with UCI_LimitStrength and UCI_Elo,\n",
    "xboard with option UCI_LimitStrength=1 and option UCI_Elo=n.\n",
};

// By this split memory 64 means 56 megabytes for the transposition table and 8 for the pawn hash
// table.
const char* const memory_help[] = {
    "memory <megabytes>\n",
    "Sets the memory of the hash tables together: seven eighths for the\n",
    "transposition table, the rest for the pawn hash table. hash and hashp\n",
    "set each table alone.\n",
};

// Matches cmd_go, which clears force_mode and returns CMD_THINK. While the engine is already
// thinking, it returns CMD_BUSY and changes nothing.
const char* const go_help[] = {
    "go (or move)\n",
    "Vorlan plays the side to move: it searches and plays its move, and\n",
    "from then on answers each of the opponent's moves. In force mode it\n",
    "leaves force mode first.\n",
};

// Follows the order of cmd_end: the learning comes before the files are closed, and only then does
// the process exit.
const char* const quit_help[] = {
    "quit (or end)\n",
    "Ends the program: the game's learning is saved and the files closed.\n",
    "The end of the input does the same.\n",
};

// Mirrors choose_eval_net. A refused file returns before the tables are cleared, so their values
// still fit the net in use. A net that is accepted, the default included, empties the
// transposition and pawn tables and also the piece cache, which the text does not mention.
const char* const evalfile_help[] = {
    "evalfile [<file>|<default>]\n",
    "Loads the evaluation net of the modern style from a net file, or with\n",
    "<default> goes back to the net built into the program (when it has\n",
    "none, the modern style uses its hand-written terms). A file that cannot\n",
    "be read or is no sound net is refused and the net in use stays. A new\n",
    "net empties the hash tables. Without an argument names the net in use.\n",
};

// For example, drawscore -500 rates a draw half a pawn below even for Vorlan, so a draw is then
// preferred only to scores worse than that.
const char* const drawscore_help[] = {
    "drawscore <n>\n",
    "Sets the score of a drawn position, in thousandths of a pawn from\n",
    "Vorlan's side: a negative number makes it avoid draws, a positive one\n",
    "seek them. drawscore 0 scores a draw as even.\n",
};

// Prints a text; at each page break asks to go on and waits for a line, when
// a person reads at a terminal. Input from a pipe or a file is not a reader's
// answer: the pages follow one another and no line is taken.
template <size_t N>
void print_pages(const char* const (&lines)[N]) {
  // Decided once, before the first line is printed. Both tests are needed: a command file can be
  // read while standard input is still a terminal, and standard input can be a pipe with no
  // command file open.
  const bool pause = !input_from_file() && is_terminal(0);
  // The array is passed by reference, so its length N ends the loop. A null is a page break and
  // not the end of the text; stopping at one would drop the later pages.
  for (const char* line : lines) {
    if (line) {
      // The separate format keeps a percent sign in a help text from being read as a conversion.
      printf("%s", line);
      continue;
    }
    // Without a pause the break leaves no trace in the output, neither a prompt nor an empty line.
    if (!pause) continue;
    printf("more...");
    // The prompt has no line feed, so a line-buffered terminal could hold it back while the
    // program waits.
    fflush(stdout);
    // What the reader types here is thrown away, not run as a command: quit at this prompt just
    // turns the page.
    char discard[LINE_SIZE];
    // The result is not looked at, so when the input has ended the remaining pages are still
    // printed.
    read_input_line(1, discard);
  }
  // Output to a pipe is usually buffered in blocks; this hands the text over at once.
  fflush(stdout);
}

// Ties a typed word to its text. The page arrays differ in length and therefore in type, so a row
// cannot hold them as one array type; instead each row has a lambda without captures, which
// converts to a plain function pointer and calls print_pages for the right length.
struct Topic {
  const char* word;
  // Keeps a row out of abbreviation: help e gives edit although elo and evalfile also begin with
  // e, and help ev finds nothing.
  bool exact;  // must be typed in full
  void (*print)();
};

// Searched from the top, and the first match wins. The four rows that accept a prefix, edit, list,
// pgn and setboard, begin with different letters, so their order does not matter among themselves;
// another prefix row with one of these letters would compete with the old one for short input. A
// command without a row, such as hash, gets the no-help message even though the summary lists it.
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
    {"bench", true, [] { print_pages(bench_help); }},
    {"style", true, [] { print_pages(style_help); }},
    {"uci", true, [] { print_pages(uci_help); }},
    {"xboard", true, [] { print_pages(xboard_help); }},
    {"cores", true, [] { print_pages(cores_help); }},
    {"memory", true, [] { print_pages(memory_help); }},
    {"multipv", true, [] { print_pages(multipv_help); }},
    {"elo", true, [] { print_pages(elo_help); }},
    {"go", true, [] { print_pages(go_help); }},
    {"quit", true, [] { print_pages(quit_help); }},
    {"drawscore", true, [] { print_pages(drawscore_help); }},
    {"evalfile", true, [] { print_pages(evalfile_help); }},
};

}  // namespace

// Prints the summary or one topic. An unknown topic also returns CMD_DONE, because CMD_NOT_COMMAND
// would have the line taken for a move or an error.
int cmd_help() {
  // The count includes the command word itself, so 1 means help typed alone.
  if (nargs < 2) {
    print_pages(summary);
    return CMD_DONE;
  }
  // Words after the first topic are ignored: help book create shows the same pages as help book.
  const char* topic = args[1];
  for (const Topic& t : topics) {
    // The prefix test compares as many characters as were typed, so the typed word may be shorter
    // than the row's word but not longer: setb compares four characters and matches setboard,
    // while setboards differs at the ninth, where the row's word has ended. Case counts in both
    // tests, so help Book finds nothing.
    const bool match =
        t.exact ? strcmp(t.word, topic) == 0 : strncmp(t.word, topic, strlen(topic)) == 0;
    if (match) {
      // Returning right after the print keeps a later row from adding a second text.
      t.print();
      return CMD_DONE;
    }
  }
  printf("no help available for that command\n");
  // This path does not go through print_pages, so it has to flush for itself.
  fflush(stdout);
  return CMD_DONE;
}
