// The state the search shares: the score scale, the principal-variation
// record, the per-ply arrays, the search-wide counters and flags, the move
// ordering tables, and what one search leaves for the next.
#pragma once

#include <cstdint>

#include "core/types.h"
#include "eval/eval_state.h"

// Score scale: a value beyond MATE_BOUND is a mate score encoding the ply of
// the mate counted from the root (ply 1).
constexpr int MATE_BOUND = MATE - 100;   // 262044
constexpr int ROOT_INFINITY = MATE + 1;  // 262145, the open root window
constexpr int MATED_AT_ROOT = 1 - MATE;  // -262143

// The deepest ply the search enters; beyond it a node returns beta.
constexpr int MAX_SEARCH_PLY = 62;

// A line of moves: moves[i] is the move at ply i. A line stored in pv[p] is
// valid from index p - 1 to last_ply.
struct PvLine {
  Move moves[PLY_SLOTS];
  uint8_t source;     // 0 search or terminal position, 1 exact hash hit, 2 tablebase hit
  uint8_t last_ply;   // index of the last valid move
  uint8_t iteration;  // iteration_depth when the line was stored
};

// The state of the move selector at one ply.
struct NextStatus {
  int phase;
  Move* next;  // next move to hand out in a sequential phase
  int remaining;
};

// Per-ply state, indexed by ply (0 is the game position).
extern Move current_move[PLY_SLOTS];
extern uint8_t in_check[PLY_SLOTS];
extern uint8_t recapture_extended[PLY_SLOTS];
extern Move hash_move[PLY_SLOTS];
extern Move killer_move1[PLY_SLOTS], killer_move2[PLY_SLOTS];
extern int killer_count1[PLY_SLOTS], killer_count2[PLY_SLOTS];
extern NextStatus next_status[PLY_SLOTS];
extern PvLine pv[PLY_SLOTS];

// Ordering scores of the node being sorted, in parallel with its list.
constexpr int SORT_SIZE = 256;
extern int sort_value[SORT_SIZE];

// History counters by (move & 0xfff), one table per side to move; they
// persist across searches.
extern int history_white[4096], history_black[4096];

// Piece values for ordering and pruning, by piece type 0..7.
inline constexpr int search_piece_value[8] = {0, 1000, 3300, 400000, 0, 3300, 5000, 9500};

// Search-wide state, reset by iterate before a search.
extern uint64_t nodes_searched;
extern int next_time_check;
extern int nodes_between_time_checks;
extern int time_abort;
extern int abort_search;
extern int iteration_depth;
extern int root_alpha, root_beta, root_value;
extern int root_move_index;
constexpr int ROOT_MOVES = 256;
extern uint64_t root_move_nodes[ROOT_MOVES];
extern uint8_t root_move_searched[ROOT_MOVES];
extern int check_extensions, recapture_extensions, passed_pawn_extensions, one_reply_extensions;
extern int tb_probes, tb_hits;

// What the driver keeps and reports.
extern PvLine last_pv;  // the previous search's line, kept by game control
extern int last_mate_score;
extern int last_search_value;
extern int previous_search_value;
extern int book_move_played;
extern int root_failed_high, root_failed_low;
extern int easy_move;
extern int search_begin_time, search_end_time, start_time;
extern int nps;
extern int cpu_percent;
extern int predicted;  // moves of the opponent that the engine predicted

// The modes the search runs in: the engine thinking on its move, pondering,
// analyzing or annotating; a chess server or a front end on the other side;
// the book choosing among its moves (booking is the search type it uses).
extern int thinking, pondering, analyze_mode, annotate_mode;
extern int ics_mode, xboard_mode;
extern int booking;
// Set when a search was ended by an input line that its caller still has to
// carry out.
extern int input_pending;

// Engine moves since the book last supplied one.
extern int moves_out_of_book;

// Settings: the depth limit in plies (0 = none) and the node count below
// which no line is printed.
extern int search_depth;
extern int noise_level;

// Empties the remembered variation that pondering continues from.
void clear_ponder_variation();

// Clears the history and killer tables, the remembered lines and the last
// mate score (a new position was set up).
void clear_search_memory();

// The kinds of search iterate runs; set_time_limit budgets each.
enum SearchType : int {
  SEARCH_MOVE = 1,         // the engine's move, a ponder search, analysis, a test position
  SEARCH_PONDER_MOVE = 2,  // the short search for a move to ponder on
  SEARCH_ANNOTATION = 4,   // annotation: the caller owns the root list
  SEARCH_SILENT = 11,      // a budget that prints nothing
};

// Puts the search state back to its start-up values.
void reset_search();
