// The search context: the per-ply arrays, the move lists, the ordering
// tables, the counters and what one search leaves for the next, with the
// position, evaluation and table the search works on; the score scale and
// the principal-variation record; the modes and settings the search reads.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/position.h"
#include "core/types.h"
#include "eval/eval_state.h"
#include "moves/move_list.h"
#include "platform/shared_int.h"
#include "search/clock_history.h"
#include "search/hash.h"
#include "search/style.h"

// Score scale: a value beyond MATE_BOUND is a mate score encoding the ply of
// the mate counted from the root (ply 1).
constexpr int MATE_BOUND = MATE - 100;   // 262044
constexpr int ROOT_INFINITY = MATE + 1;  // 262145, the open root window
constexpr int MATED_AT_ROOT = 1 - MATE;  // -262143

// The deepest ply the search enters; beyond it a node returns beta.
constexpr int MAX_SEARCH_PLY = 62;

// Where a line ends: in the search or a terminal position, at an exact hit
// of the transposition table, or at a tablebase hit.
enum LineSource : uint8_t { LINE_SEARCH = 0, LINE_HASH = 1, LINE_TABLEBASE = 2 };

// A line of moves: moves[i] is the move at ply i. A line stored in pv[p] is
// valid from index p - 1 to last_ply.
struct PvLine {
  Move moves[PLY_SLOTS];
  uint8_t source;     // a LineSource
  uint8_t last_ply;   // index of the last valid move
  uint8_t iteration;  // iteration_depth when the line was stored
};

// The state of the move selector at one ply.
struct NextStatus {
  int phase;
  Move* next;  // next move to hand out in a sequential phase
  int remaining;
};

// Ordering scores of the node being sorted, in parallel with its list.
constexpr int SORT_SIZE = 256;
constexpr int ROOT_MOVES = 256;
// The text of the last line the reports showed.
constexpr int PV_TEXT_SIZE = 512;

// The most lines a search shows at once: a line for every move a root list
// can hold.
constexpr int MAX_LINES = ROOT_MOVES;

// One of the best lines of an iteration: its moves from the root (moves[1]
// is the root move) and its value.
struct RootLine {
  PvLine line;
  int value;
};

// The bound of the modern history.
constexpr int HISTORY_MAX = 16384;

// A move's key in the modern continuation history: the side and piece that
// moves and the square it goes to.
constexpr int HISTORY_KEYS = 2 * 8 * 64;

// Pawn structures the evaluation's correction tells apart (a power of two).
constexpr int CORRECTION_SLOTS = 16384;

// Piece values for ordering and pruning, by piece type 0..7.
inline constexpr int search_piece_value[8] = {0, 1000, 3300, 400000, 0, 3300, 5000, 9500};

// What one search works with and leaves: the per-ply arrays, the move
// lists, the ordering tables, the counters and statistics, the root list's
// figures and what the driver keeps from one search to the next. Every
// field starts as a new search context's.
struct SearchState {
  // Per-ply state, indexed by ply (0 is the game position).
  Move current_move[PLY_SLOTS] = {};
  uint8_t in_check[PLY_SLOTS] = {};
  uint8_t recapture_extended[PLY_SLOTS] = {};
  // Set by the parent: the node is expected to fail high.
  uint8_t cut_node[PLY_SLOTS] = {};
  Move hash_move[PLY_SLOTS] = {};
  Move killer_move1[PLY_SLOTS] = {}, killer_move2[PLY_SLOTS] = {};
  int killer_count1[PLY_SLOTS] = {}, killer_count2[PLY_SLOTS] = {};
  NextStatus next_status[PLY_SLOTS] = {};
  PvLine pv[PLY_SLOTS] = {};
  int sort_value[SORT_SIZE] = {};

  // The moves of every ply: those of ply p lie from move_list_end[p - 1] to
  // move_list_end[p]; the root list is ply 1's (move_list_end[0] is the start
  // of move_list).
  Move move_list[MOVE_LIST_SIZE] = {};
  Move* move_list_end[PLY_SLOTS] = {};
  // Scores of the root moves while generate_root_moves sorts them.
  int root_scores[MAX_MOVES_PER_POSITION] = {};

  // History counters by (move & 0xfff), one table per side to move; they
  // persist across searches.
  int history_white[4096] = {}, history_black[4096] = {};

  // What only the modern search keeps: the static evaluation of each ply,
  // the quiet-move history by side to move and (move & 0xfff), within
  // -HISTORY_MAX..HISTORY_MAX, and the quiet move that refuted each move of
  // the opponent, by side to move and the opponent's (move & 0xfff). The
  // continuation history scores a quiet move by the key of a move before it
  // and its own key, within -HISTORY_MAX..HISTORY_MAX.
  struct ModernTables {
    int static_eval[PLY_SLOTS];
    int history[2][4096];
    Move counter_move[2][4096];
    int16_t continuation[HISTORY_KEYS][HISTORY_KEYS];
    // The evaluation's correction, in 256ths of a thousandth of a pawn, by
    // side to move and pawn structure.
    int correction[2][CORRECTION_SLOTS];
  } modern_tables = {};

  // Search-wide state, reset by iterate before a search.
  uint64_t nodes_searched = 0;
  int next_time_check = 10000;
  int nodes_between_time_checks = 10000;
  int time_abort = 0;
  int abort_search = 0;
  int iteration_depth = 0;
  int root_alpha = 0, root_beta = 0, root_value = 0;
  int root_move_index = 0;
  uint64_t root_move_nodes[ROOT_MOVES] = {};
  uint8_t root_move_searched[ROOT_MOVES] = {};
  int check_extensions = 0, recapture_extensions = 0, passed_pawn_extensions = 0,
      one_reply_extensions = 0;
  int tb_probes = 0, tb_hits = 0;

  // Several lines: the lines of an iteration best first, their number and
  // the number wanted in this search; the root moves the root selector passes
  // over (those of the lines already found in the iteration); the line being
  // searched (0 for the best) and the line being reported (1 for the best,
  // 0 while no line of several is reported).
  RootLine lines[MAX_LINES] = {};
  int line_count = 0;
  int lines_wanted = 1;
  Move excluded_root_moves[MAX_LINES] = {};
  int excluded_root_move_count = 0;
  int line_searched = 0;
  int line_reported = 0;

  // What the driver keeps and reports.
  PvLine last_pv = {};  // the previous search's line, kept by game control
  int last_mate_score = 0;
  int last_search_value = 0;
  int previous_search_value = 0;
  int root_failed_high = 0, root_failed_low = 0;
  int easy_move = 0;
  int search_begin_time = 0, search_end_time = 0, start_time = 0;
  int nps = 10000;
  int cpu_percent = 0;
  // The deepest iteration that ended without an abort (0: none yet).
  int completed_depth = 0;
  // The target time of the search and the limit it never passes
  // (hundredths of a second), and when a long search next prints progress.
  int time_limit = 3000;
  int absolute_time_limit = 3000;
  int progress_print_time = 1500;
  ClockHistory clock_history = {};

  // The game around the searches: the opponent's last move (the move pondered
  // on while pondering; a recapture on its square can be an easy move),
  // engine moves since the book last supplied one, whether it supplied the
  // move just played, and the opponent's moves the engine predicted.
  Move opponent_last_move = 0;
  int moves_out_of_book = 0;
  int book_move_played = 0;
  int predicted = 0;

  // What the reports leave for game control's end-of-search report: the
  // text of the last line shown, the value shown with it and the iteration
  // of the last call of show_pv.
  char pv_text[PV_TEXT_SIZE] = {};
  int display_value = 0;
  int last_displayed_depth = 0;
};

// A search: its state, and the position, evaluation record and
// transposition table it works on, which its owner gives it. Two contexts
// may share a table or use one each.
struct SearchContext : SearchState {
  Position& position;
  Evaluation& evaluation;
  TranspositionTable& transposition_table;
  // 0 for a search that neither polls the input nor reports (a helper).
  int main_search = 1;
  // A helper of a search on several threads: it shares the main search's
  // table (so it leaves the table's age alone), searches the root list it is
  // given, and stops when *stop is set.
  const std::atomic<int>* stop = nullptr;
  int root_list_given = 0;
  // A search of its own that is not the game's (main_search 0), or the
  // game's at a weaker level, stops once it has searched this many nodes; 0
  // sets no limit.
  uint64_t node_limit = 0;
  // The style of the search: which searcher, time rules and evaluation
  // weights it uses. Whoever starts a search sets it: the game's search
  // follows the style setting, a helper takes its main search's.
  Style style = Style::modern;

  SearchContext(Position& p, Evaluation& e, TranspositionTable& t)
      : position(p), evaluation(e), transposition_table(t) {
    move_list_end[0] = move_list;
  }
  SearchContext(const SearchContext&) = delete;
  SearchContext& operator=(const SearchContext&) = delete;
};

// The game's search, on the game's position, evaluation and table.
extern SearchContext game_search;

// Back to a new context's state (the position, evaluation and table stay).
void reset_search_context(SearchContext& c);

// The modes the search runs in: the engine thinking on its move, pondering,
// analyzing or annotating; the book choosing among its moves (booking is the
// search type it uses); the short search for a move to ponder on, which
// silences every report. The game's input handling changes them while the
// helper threads of a search read them (a ponder hit turns pondering into
// thinking).
struct Modes {
  SharedInt thinking = 0, pondering = 0, analyze_mode = 0, annotate_mode = 0;
  SharedInt booking = 0;
  // Set when a search was ended by an input line that its caller still has
  // to carry out.
  SharedInt input_pending = 0;
  SharedInt puzzling = 0;
};
extern Modes modes;

// Test positions: the moves that solve the current one (or, with
// test_avoid, that must not be played) and the number of solved iterations
// after which the search stops.
constexpr int TEST_SOLUTIONS = 10;

// The search's settings.
struct SearchSettings {
  int search_depth = 0;     // the depth limit in plies (0 = none)
  int threads = 1;          // the threads that search the engine's moves
  int noise_level = 10000;  // the node count below which no line is printed
  int multi_pv = 1;         // the best lines a search shows (1 to MAX_LINES)
  // The root selector's setting: 0 searches every root move, a positive
  // move word only that move, a negative one every move but that.
  int search_only_move = 0;
  Move test_solutions[TEST_SOLUTIONS] = {};
  int test_solution_count = 0;
  int test_avoid = 0;
  int test_exit_count = 99;
  // Set by the test-suite runner while a suite runs: prepare_evaluation
  // then clears no table.
  int hash_clearing_suppressed = 0;
  // Set for an analysis: the search runs even where the book has a move.
  int book_skipped = 0;
  // Set while the game's moves go over the auto232 link: the clock is
  // checked more often, and the book leaves its moves in the list of a
  // prediction.
  int moves_over_link = 0;
};
extern SearchSettings search_settings;

// Empties the remembered variation that pondering continues from.
void clear_ponder_variation(SearchContext& c);

// Clears the history and killer tables, the remembered lines and the last
// mate score (a new position was set up).
void clear_search_memory(SearchContext& c);

// The kinds of search iterate runs; set_time_limit budgets each.
enum SearchType : int {
  SEARCH_MOVE = 1,         // the engine's move, a ponder search, analysis, a test position
  SEARCH_PONDER_MOVE = 2,  // the short search for a move to ponder on
  SEARCH_ANNOTATION = 4,   // annotation: the caller owns the root list
  SEARCH_SILENT = 11,      // a budget that prints nothing
};

// Puts the search state back to its start-up values.
void reset_search();
