// The state the search shares.
#include "search/search_state.h"

#include <cstring>

#include "platform/startup_values.h"

Move current_move[PLY_SLOTS];
uint8_t in_check[PLY_SLOTS];
uint8_t recapture_extended[PLY_SLOTS];
Move hash_move[PLY_SLOTS];
Move killer_move1[PLY_SLOTS], killer_move2[PLY_SLOTS];
int killer_count1[PLY_SLOTS], killer_count2[PLY_SLOTS];
NextStatus next_status[PLY_SLOTS];
PvLine pv[PLY_SLOTS];
int sort_value[SORT_SIZE];
int history_white[4096], history_black[4096];

uint64_t nodes_searched = 0;
int next_time_check = 10000;
int nodes_between_time_checks = 10000;
int time_abort = 0;
int abort_search = 0;
int iteration_depth = 0;
int root_alpha = 0, root_beta = 0, root_value = 0;
int root_move_index = 0;
uint64_t root_move_nodes[ROOT_MOVES];
uint8_t root_move_searched[ROOT_MOVES];
int check_extensions = 0, recapture_extensions = 0, passed_pawn_extensions = 0,
    one_reply_extensions = 0;
int tb_probes = 0, tb_hits = 0;

PvLine last_pv = {};
int last_mate_score = 0;
int last_search_value = 0;
int previous_search_value = 0;
int book_move_played = 0;
int root_failed_high = 0, root_failed_low = 0;
int easy_move = 0;
int search_begin_time = 0, search_end_time = 0, start_time = 0;
int nps = 10000;
int cpu_percent = 0;
int predicted = 0;
int thinking = 0, pondering = 0, analyze_mode = 0, annotate_mode = 0;
int ics_mode = 0, xboard_mode = 0;
int booking = 0;
int moves_out_of_book = 0;
int input_pending = 0;
int search_depth = 0;
int noise_level = 10000;

namespace {
const StartupValues startup_values(
    current_move, in_check, recapture_extended, hash_move, killer_move1, killer_move2,
    killer_count1, killer_count2, history_white, history_black, nodes_searched, next_time_check,
    nodes_between_time_checks, time_abort, abort_search, iteration_depth, root_alpha, root_beta,
    root_value, root_move_index, root_move_nodes, root_move_searched, check_extensions,
    recapture_extensions, passed_pawn_extensions, one_reply_extensions, tb_probes, tb_hits, last_pv,
    last_mate_score, last_search_value, previous_search_value, book_move_played, root_failed_high,
    root_failed_low, easy_move, search_begin_time, search_end_time, start_time, nps, cpu_percent,
    predicted, thinking, pondering, analyze_mode, annotate_mode, ics_mode, xboard_mode, booking,
    moves_out_of_book, input_pending, search_depth, noise_level);
}

void clear_ponder_variation() {
  last_pv.last_ply = 0;
  last_pv.iteration = 0;
}

void clear_search_memory() {
  std::memset(history_white, 0, sizeof history_white);
  std::memset(history_black, 0, sizeof history_black);
  std::memset(killer_move1, 0, sizeof killer_move1);
  std::memset(killer_move2, 0, sizeof killer_move2);
  std::memset(killer_count1, 0, sizeof killer_count1);
  std::memset(killer_count2, 0, sizeof killer_count2);
  std::memset(pv, 0, sizeof pv);
  last_mate_score = 0;
  clear_ponder_variation();
}

void reset_search() { startup_values.restore(); }
