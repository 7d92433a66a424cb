// The iterative-deepening driver: the root list, the positions with no or
// one legal move, the book, the time budget, iterations with an aspiration
// window re-searched on fail low and fail high, the line of each iteration
// stored for the next one, and the statistics.
#include "search/iterate.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/position.h"
#include "core/text.h"
#include "eval/draw_score.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"
#include "eval/pawn_hash.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/notation.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/startup_values.h"
#include "search/hash.h"
#include "search/next_move.h"
#include "search/report.h"
#include "search/root_moves.h"
#include "search/search.h"
#include "search/search_state.h"
#include "search/time_control.h"

Move test_solutions[TEST_SOLUTIONS];
int test_solution_count = 0;
int test_avoid = 0;
int test_exit_count = 99;
int hash_clearing_suppressed = 0;

namespace {

int (*book_probe)(int) = nullptr;
void (*learned_positions_loader)() = nullptr;

const StartupValues startup_values(test_solution_count, test_avoid, test_exit_count,
                                   hash_clearing_suppressed);

constexpr int MAX_ITERATIONS = 60;

int root_move_count() { return int(move_list_end[1] - move_list_end[0]); }

bool solved(Move best) {
  if (test_solution_count == 0) return false;
  bool listed = false;
  for (int i = 0; i < test_solution_count && i < TEST_SOLUTIONS; i++)
    if (move_identity(test_solutions[i]) == move_identity(best)) listed = true;
  return test_avoid ? !listed : listed;
}

// The root moves after the first, most nodes first (the counts move with
// their moves); equal counts keep their order.
void reorder_root_moves() {
  const int n = root_move_count() < ROOT_MOVES ? root_move_count() : ROOT_MOVES;
  if (n > 1) sort_moves(move_list_end[0] + 1, root_move_nodes + 1, n - 1);
}

void print_header(int level) {
  console_print(level, "              depth   time   score    variation\n");
}

}  // namespace

void register_book_probe(int (*probe)(int)) { book_probe = probe; }
void register_learned_positions_loader(void (*load)()) { learned_positions_loader = load; }

void reset_iterate() { startup_values.restore(); }

void prepare_evaluation(const Position& p, Evaluation& e, int wtm) {
  if (!pre_evaluate(p, e, wtm) || hash_clearing_suppressed) return;
  console_print(4, "              clearing transposition table\n");
  forget_hash_values(transposition_table);
  if (e.pawn_table && e.pawn_table->table) {
    console_print(4, "              clearing pawn hash tables\n");
    clear_pawn_table(*e.pawn_table);
  }
}

int iterate(int wtm, SearchType type) {
  progress_print_time = 1500;
  advance_age(transposition_table);
  time_abort = 0;
  abort_search = 0;
  search_begin_time = start_time = read_clock(1);
  cpu_percent = 0;
  int cpu_start = cpu_centiseconds();
  nodes_searched = 0;
  evaluation.evaluations = 0;
  tb_probes = tb_hits = 0;
  check_extensions = recapture_extensions = passed_pawn_extensions = one_reply_extensions = 0;
  next_time_check = nodes_between_time_checks;
  evaluation.root_wtm = wtm;
  evaluation.move_number = move_number;
  refresh_draw_clock(evaluation);
  prepare_evaluation(position, evaluation, wtm);
  // The book's own searches keep the root list the book set up.
  const bool book_search = booking && type == SEARCH_MOVE;
  if (!book_search && type != SEARCH_ANNOTATION) generate_root_moves(wtm);

  if (root_move_count() == 0) {
    search_end_time = read_clock(1);
    pv[1].last_ply = 0;
    pv[1].iteration = 10;
    const bool mated = king_in_check(position, wtm);
    root_value = last_search_value = mated ? MATED_AT_ROOT : draw_score(evaluation);
    console_print(2, "              depth   time   score    variation\n");
    console_print(1, "                                      (no moves)\n");
    nodes_searched = 1;
    return root_value;
  }
  if (root_move_count() == 1 && !book_search && !pondering && !annotate_mode) {
    search_end_time = read_clock(1);
    const Move only = move_list_end[0][0];
    pv[1].moves[1] = only;
    pv[1].last_ply = 1;
    pv[1].source = 0;
    pv[1].iteration = 10;
    nodes_searched = 1;
    const int level = analyze_mode && xboard_mode ? 0 : 2;
    print_header(2);
    console_print(level, "                       (only move)   ");
    console_print(level, " %s\n", output_move(only, 0, wtm));
    if (last_search_value > MATE - 200)
      last_search_value += 2;
    else if (last_search_value < -(MATE - 200))
      last_search_value -= 2;
    return last_search_value;
  }

  set_time_limit(type);
  iteration_depth = last_pv.iteration > 1 ? last_pv.iteration + 1 : 1;
  console_print(2, "              depth   time   score    variation (%d)\n", iteration_depth);
  book_move_played = 0;

  int material_seen = 0;
  bool finished_by_book = false;
  if (!book_search && book_probe && book_probe(wtm)) {
    root_value = last_search_value = 0;
    book_move_played = 1;
    finished_by_book = true;
  }

  if (!finished_by_book) {
    search_begin_time = start_time = read_clock(1);
    cpu_start = cpu_centiseconds();
    if (learned_positions_loader) learned_positions_loader();

    if (iteration_depth < 2) {
      root_beta = ROOT_INFINITY;
      root_value = -ROOT_INFINITY;
    } else {
      pv[1] = last_pv;
      int side = wtm;
      for (int i = 1; i <= last_pv.last_ply; i++) {
        store_pv(transposition_table, last_pv.moves[i], i, side);
        make_move(position, i, last_pv.moves[i], side);
        side = 1 - side;
      }
      for (int i = last_pv.last_ply; i >= 1; i--) {
        side = 1 - side;
        unmake_move(position, i, last_pv.moves[i], side);
      }
      root_beta = previous_search_value + 300;
      root_value = previous_search_value - 300;
    }
    root_alpha = root_value;
    // Until a root move has been searched the answer is the line continued
    // from, or the first root move: a search stopped at once must not answer
    // with the line of an earlier search in another position, nor walk it.
    if (iteration_depth >= 2) {
      pv[2] = last_pv;
    } else {
      pv[2].moves[1] = *move_list_end[0];
      pv[2].last_ply = 1;
      pv[2].source = 0;
      pv[2].iteration = 0;
    }
    std::memset(root_move_nodes, 0, sizeof root_move_nodes);
    int solved_iterations = 0;

    for (; iteration_depth <= MAX_ITERATIONS; iteration_depth++) {
      std::memset(root_move_searched, 0, sizeof root_move_searched);
      root_failed_high = root_failed_low = 0;
      if (nodes_searched) {
        int interval = nps < 200000 ? nps : 200000;
        if (analyze_mode) {
          interval = 4000;
        } else if (time_limit < 301 || auto232_link) {
          if (time_limit < 101 && !auto232_link)
            interval /= time_limit >= 51 ? 20 : 100;
          else
            interval /= 10;
        }
        nodes_between_time_checks = interval > 0 ? interval : 1;
      }

      int v = root_alpha;
      if (!time_abort) {
        while (!abort_search) {
          v = search_root(root_alpha, root_beta, wtm, PLY * iteration_depth, 1);
          if (v < root_beta) {
            if (v > root_alpha || root_failed_high) break;
            std::memset(root_move_searched, 0, sizeof root_move_searched);
            easy_move = 0;
            root_alpha = root_value = -ROOT_INFINITY;
            root_failed_low = 1;
            if (nodes_searched > uint64_t(noise_level)) {
              if (time_abort) break;
              if (!abort_search) {
                console_print(2, "               %2i   %s      --   ", iteration_depth,
                              time_text(read_clock(1) - start_time));
                console_print(2, " %s\n", output_move(move_list_end[0][0], 1, wtm));
              }
            }
          } else {
            root_move_searched[0] = 0;
            root_failed_high = 1;
            root_alpha = root_value = root_beta - 1;
            root_beta = ROOT_INFINITY;
          }
          if (time_abort) break;
        }
      }
      if (root_alpha < root_value && root_value < root_beta) last_search_value = root_value;

      const PvLine& line = pv[2];
      solved_iterations = solved(line.moves[1]) ? solved_iterations + 1 : 0;

      const int now = read_clock(1);
      int cpu = cpu_centiseconds() - cpu_start;
      if (cpu < 1) cpu = 1;
      if (cpu > 100) nps = int(nodes_searched * 100 / uint64_t(cpu));

      // The line of the iteration: printed, stored for the next one.
      std::string text;
      const bool aborted = time_abort || abort_search;
      if (v != MATED_AT_ROOT) {
        int side = wtm;
        int ply = 1;
        for (; ply <= line.last_ply; ply++) {
          const Move m = line.moves[ply];
          if (!aborted && (nodes_searched > uint64_t(noise_level) || v > MATE_BOUND ||
                           v < -MATE_BOUND || solved_iterations >= test_exit_count)) {
            text += " ";
            text += output_move(m, ply, side);
          }
          if (!aborted) store_pv(transposition_table, m, ply, side);
          make_move(position, ply, m, side);
          side = 1 - side;
        }
        material_seen = position.material_evaluation / 1000;
        for (ply = line.last_ply; ply >= 1; ply--) {
          side = 1 - side;
          unmake_move(position, ply, line.moves[ply], side);
        }
      }
      if (line.source == 1) text += " <HT>";
      if (line.source == 2) text += " <EGTB>";
      if (!aborted &&
          (nodes_searched > uint64_t(noise_level) || solved_iterations >= test_exit_count ||
           v > MATE_BOUND || line.source == 2)) {
        report_search(5, iteration_depth, now - start_time, display_value, nodes_searched, 0,
                      text.c_str());
        console_print(3, "               %2i-> %s%s   ", iteration_depth,
                      time_text(now - start_time), score_text(v));
        print_wrapped_line(2, text.c_str());
      }

      root_alpha = v - 300;
      root_beta = v + 300;
      root_value = root_alpha;
      if (iteration_depth > 1 && v > MATE_BOUND && v > last_mate_score) break;
      if (search_depth && iteration_depth >= search_depth) break;
      if (time_abort || abort_search) break;
      if (thinking && read_clock(1) - start_time >= time_limit) break;
      if (solved_iterations >= test_exit_count) break;
      reorder_root_moves();
    }

    // Statistics.
    const int now = read_clock(1);
    int elapsed = now - start_time;
    if (elapsed < 10) elapsed = 10;
    int cpu = cpu_centiseconds() - cpu_start;
    if (cpu < 1) cpu = 1;
    cpu_percent = elapsed > 0 ? (cpu * 100 / elapsed > 100 ? 100 : cpu * 100 / elapsed) : 100;
    if (elapsed > 100) nps = int(nodes_searched * 100 / uint64_t(cpu));
    if (evaluation.evaluations == 0) evaluation.evaluations = 1;
    if ((!abort_search || time_abort) && !puzzling) {
      const int mat = wtm ? material_seen : -material_seen;
      console_print(4, "              time:%s  cpu:%d%%  mat:%d", time_text(elapsed), cpu_percent,
                    mat);
      console_print(4, "  n:%llu", static_cast<unsigned long long>(nodes_searched));
      console_print(4, "  nps:%d\n", nps);
      console_print(5, "              ext-> checks:%d recaps:%d pawns:%d 1rep:%d\n",
                    check_extensions, recapture_extensions, passed_pawn_extensions,
                    one_reply_extensions);
      console_print(6, "              predicted:%d  nodes:%llu  evals:%d\n", predicted,
                    static_cast<unsigned long long>(nodes_searched), evaluation.evaluations);
      console_print(6, "              endgame tablebase-> probes done: %d  successful: %d\n",
                    tb_probes, tb_hits);
    }
  }

  search_end_time = read_clock(1);
  pv[1] = pv[2];
  return last_search_value;
}
