// The iterative-deepening driver: the root list, the positions with no or
// one legal move, the book, the time budget, iterations with an aspiration
// window re-searched on fail low and fail high, the line of each iteration
// stored for the next one, and the statistics.
#include "search/iterate.h"

#include <algorithm>
#include <cstdint>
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
#include "search/classic/search.h"
#include "search/hash.h"
#include "search/modern/search.h"
#include "search/next_move.h"
#include "search/report.h"
#include "search/root_moves.h"
#include "search/search.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/style.h"
#include "search/threads.h"
#include "search/time_control.h"

namespace {

BookDecision (*book_probe)(int) = nullptr;
void (*learned_positions_loader)() = nullptr;

constexpr int MAX_ITERATIONS = 60;

int root_move_count(SearchContext& c) { return int(c.move_list_end[1] - c.move_list_end[0]); }

bool solved(Move best) {
  if (search_settings.test_solution_count == 0) return false;
  bool listed = false;
  for (int i = 0; i < search_settings.test_solution_count && i < TEST_SOLUTIONS; i++)
    if (move_identity(search_settings.test_solutions[i]) == move_identity(best)) listed = true;
  return search_settings.test_avoid ? !listed : listed;
}

// The root moves after the first, most nodes first (the counts move with
// their moves); equal counts keep their order.
void reorder_root_moves(SearchContext& c) {
  const int n = root_move_count(c) < ROOT_MOVES ? root_move_count(c) : ROOT_MOVES;
  if (n > 1) sort_moves(c.move_list_end[0] + 1, c.root_move_nodes + 1, n - 1);
}

// A helper looks at its stop flag every 1024 nodes; under a node limit it
// looks often enough to stop within about 1/32 of the limit.
int helper_check_interval(const SearchContext& c) {
  if (c.node_limit == 0 || c.node_limit >= 32 * 1024) return 1024;
  return c.node_limit >= 32 ? int(c.node_limit / 32) : 1;
}

void print_header(int level) {
  console_print(level, "              depth   time   score    variation\n");
}

}  // namespace

void register_book_probe(BookDecision (*probe)(int)) { book_probe = probe; }
void register_learned_positions_loader(void (*load)()) { learned_positions_loader = load; }

void prepare_evaluation(SearchContext& c, int wtm) {
  if (!c.stop) c.style = search_style;
  Evaluation& e = c.evaluation;
  e.modern = c.style == Style::modern;
  if (!pre_evaluate(c.position, e, wtm) || search_settings.hash_clearing_suppressed) return;
  console_print(4, "              clearing transposition table\n");
  forget_hash_values(c.transposition_table);
  if (e.pawn_table && e.pawn_table->table) {
    console_print(4, "              clearing pawn hash tables\n");
    clear_pawn_table(*e.pawn_table);
  }
}

int iterate(SearchContext& c, int wtm, SearchType type) {
  // A helper searches in the style of the search it helps.
  if (!c.stop) c.style = search_style;
  c.progress_print_time = 1500;
  if (c.main_search && &c.transposition_table == &transposition_table) use_style_hash_size();
  // The main search ages the table it shares with its helpers.
  if (!c.stop) advance_age(c.transposition_table);
  c.completed_depth = 0;
  c.time_abort = 0;
  c.abort_search = 0;
  c.search_begin_time = c.start_time = read_clock();
  c.cpu_percent = 0;
  int cpu_start = cpu_centiseconds();
  c.nodes_searched = 0;
  c.evaluation.evaluations = 0;
  c.tb_probes = c.tb_hits = 0;
  c.check_extensions = c.recapture_extensions = c.passed_pawn_extensions = c.one_reply_extensions =
      0;
  if (c.stop) c.nodes_between_time_checks = helper_check_interval(c);
  c.next_time_check = c.nodes_between_time_checks;
  c.evaluation.root_wtm = wtm;
  // A helper's record is a copy of the main search's; a search of its own
  // keeps the move number its owner gave it.
  if (c.main_search) c.evaluation.move_number = move_number;
  // A helper keeps the clocks of the record it was given: the clocks may
  // change under it (an opponent's time arriving while it ponders).
  if (!c.stop) refresh_draw_clock(c.evaluation);
  prepare_evaluation(c, wtm);
  // The book's own searches keep the root list the book set up.
  const bool book_search = modes.booking && type == SEARCH_MOVE;
  if (!book_search && type != SEARCH_ANNOTATION && !c.root_list_given) generate_root_moves(c, wtm);

  if (root_move_count(c) == 0) {
    c.search_end_time = read_clock();
    c.pv[1].last_ply = 0;
    c.pv[1].iteration = 10;
    const bool mated = king_in_check(c.position, wtm);
    c.root_value = c.last_search_value = mated ? MATED_AT_ROOT : draw_score(c.evaluation);
    console_print(2, "              depth   time   score    variation\n");
    console_print(1, "                                      (no moves)\n");
    c.nodes_searched = 1;
    return c.root_value;
  }
  if (root_move_count(c) == 1 && !book_search && !modes.pondering && !modes.annotate_mode) {
    c.search_end_time = read_clock();
    const Move only = c.move_list_end[0][0];
    c.pv[1].moves[1] = only;
    c.pv[1].last_ply = 1;
    c.pv[1].source = LINE_SEARCH;
    c.pv[1].iteration = 10;
    c.nodes_searched = 1;
    const int level = modes.analyze_mode && modes.xboard_mode ? 0 : 2;
    print_header(2);
    console_print(level, "                       (only move)   ");
    console_print(level, " %s\n", output_move(c.position, only, 0, wtm));
    if (c.last_search_value > MATE - 200)
      c.last_search_value += 2;
    else if (c.last_search_value < -(MATE - 200))
      c.last_search_value -= 2;
    return c.last_search_value;
  }

  // A helper runs until the main search stops it.
  if (c.stop)
    c.time_limit = c.absolute_time_limit = INT32_MAX;
  else
    set_time_limit(c, type);
  c.iteration_depth = c.last_pv.iteration > 1 ? c.last_pv.iteration + 1 : 1;
  if (c.main_search)
    console_print(2, "              depth   time   score    variation (%d)\n", c.iteration_depth);
  if (c.main_search) c.book_move_played = 0;

  int material_seen = 0;
  bool finished_by_book = false;
  if (c.main_search && !book_search && book_probe && !search_settings.book_skipped) {
    const BookDecision decision = book_probe(wtm);
    bool taken = decision == BOOK_MOVE;
    if (decision == BOOK_SEARCH || decision == BOOK_SEARCH_UNLESS_LOSING) {
      // The book's search among its moves, over the root list it left.
      modes.booking = 1;
      const int value = iterate(c, wtm, SEARCH_MOVE);
      modes.booking = 0;
      taken = decision == BOOK_SEARCH || value >= -800;
    }
    if (taken) {
      c.root_value = c.last_search_value = 0;
      c.book_move_played = 1;
      finished_by_book = true;
    }
  }

  if (!finished_by_book) {
    c.search_begin_time = c.start_time = read_clock();
    cpu_start = cpu_centiseconds();
    if (c.main_search && learned_positions_loader) learned_positions_loader();

    if (c.iteration_depth < 2) {
      c.root_beta = ROOT_INFINITY;
      c.root_value = -ROOT_INFINITY;
    } else {
      c.pv[1] = c.last_pv;
      int side = wtm;
      for (int i = 1; i <= c.last_pv.last_ply; i++) {
        store_pv(c, c.last_pv.moves[i], i, side);
        make_move(c.position, i, c.last_pv.moves[i], side);
        side = 1 - side;
      }
      for (int i = c.last_pv.last_ply; i >= 1; i--) {
        side = 1 - side;
        unmake_move(c.position, i, c.last_pv.moves[i], side);
      }
      c.root_beta = c.previous_search_value + params_of(c.style).aspiration_window;
      c.root_value = c.previous_search_value - params_of(c.style).aspiration_window;
    }
    c.root_alpha = c.root_value;
    // Until a root move has been searched the answer is the line continued
    // from, or the first root move: a search stopped at once must not answer
    // with the line of an earlier search in another position, nor walk it.
    if (c.iteration_depth >= 2) {
      c.pv[2] = c.last_pv;
    } else {
      c.pv[2].moves[1] = *c.move_list_end[0];
      c.pv[2].last_ply = 1;
      c.pv[2].source = LINE_SEARCH;
      c.pv[2].iteration = 0;
    }
    std::memset(c.root_move_nodes, 0, sizeof c.root_move_nodes);
    int solved_iterations = 0;
    if (c.main_search && search_settings.threads > 1) start_helpers(c, wtm, type);

    for (; c.iteration_depth <= MAX_ITERATIONS; c.iteration_depth++) {
      std::memset(c.root_move_searched, 0, sizeof c.root_move_searched);
      c.root_failed_high = c.root_failed_low = 0;
      if (c.nodes_searched) {
        int interval = c.nps < 200000 ? c.nps : 200000;
        if (modes.analyze_mode) {
          interval = 4000;
        } else if (c.time_limit < 301 || auto232_link) {
          if (c.time_limit < 101 && !auto232_link)
            interval /= c.time_limit >= 51 ? 20 : 100;
          else
            interval /= 10;
        }
        c.nodes_between_time_checks = interval > 0 ? interval : 1;
        // A helper looks at the stop flag often, so that it ends at once.
        if (c.stop) c.nodes_between_time_checks = helper_check_interval(c);
      }

      int v = c.root_alpha;
      // The modern window widens step by step, doubling the step.
      int widening = params_of(c.style).aspiration_step;
      if (!c.time_abort) {
        while (!c.abort_search) {
          v = c.style == Style::classic
                  ? classic::search_root(c, c.root_alpha, c.root_beta, wtm, PLY * c.iteration_depth)
                  : modern::search_root(c, c.root_alpha, c.root_beta, wtm, PLY * c.iteration_depth);
          if (v < c.root_beta) {
            if (v > c.root_alpha || c.root_failed_high) break;
            std::memset(c.root_move_searched, 0, sizeof c.root_move_searched);
            c.easy_move = 0;
            c.root_alpha = c.root_value = -ROOT_INFINITY;
            if (widening > 0 && v - widening > -ROOT_INFINITY) {
              c.root_alpha = c.root_value = v - widening;
              widening *= 2;
            }
            c.root_failed_low = 1;
            if (c.nodes_searched > uint64_t(search_settings.noise_level)) {
              if (c.time_abort) break;
              if (!c.abort_search && c.main_search) {
                const int elapsed = read_clock() - c.start_time;
                console_print(2, "               %2i   %s      --   ", c.iteration_depth,
                              time_text(elapsed));
                char move_text[24];
                snprintf(move_text, sizeof move_text, " %s",
                         output_move(c.position, c.move_list_end[0][0], 1, wtm));
                console_print(2, "%s\n", move_text);
                report_fail_low(c.iteration_depth, elapsed, v, c.nodes_searched, move_text);
              }
            }
          } else {
            c.root_move_searched[0] = 0;
            c.root_failed_high = 1;
            c.root_alpha = c.root_value = c.root_beta - 1;
            c.root_beta = ROOT_INFINITY;
            if (widening > 0 && v + widening < ROOT_INFINITY) {
              c.root_beta = v + widening;
              widening *= 2;
            }
          }
          if (c.time_abort) break;
        }
      }
      if (c.root_alpha < c.root_value && c.root_value < c.root_beta)
        c.last_search_value = c.root_value;

      const PvLine& line = c.pv[2];
      solved_iterations = solved(line.moves[1]) ? solved_iterations + 1 : 0;

      const int now = read_clock();
      int cpu = cpu_centiseconds() - cpu_start;
      if (cpu < 1) cpu = 1;
      if (cpu > 100) c.nps = int(c.nodes_searched * 100 / uint64_t(cpu));

      // The line of the iteration: printed, stored for the next one.
      std::string text;
      const bool aborted = c.time_abort || c.abort_search;
      if (!aborted) c.completed_depth = c.iteration_depth;
      if (v != MATED_AT_ROOT) {
        int side = wtm;
        int ply = 1;
        for (; ply <= line.last_ply; ply++) {
          const Move m = line.moves[ply];
          if (!aborted &&
              (c.nodes_searched > uint64_t(search_settings.noise_level) || v > MATE_BOUND ||
               v < -MATE_BOUND || solved_iterations >= search_settings.test_exit_count)) {
            text += " ";
            text += output_move(c.position, m, ply, side);
          }
          if (!aborted) store_pv(c, m, ply, side);
          make_move(c.position, ply, m, side);
          side = 1 - side;
        }
        material_seen = c.position.material_evaluation / 1000;
        for (ply = line.last_ply; ply >= 1; ply--) {
          side = 1 - side;
          unmake_move(c.position, ply, line.moves[ply], side);
        }
      }
      if (line.source == LINE_HASH) text += " <HT>";
      if (line.source == LINE_TABLEBASE) text += " <EGTB>";
      if (!aborted && c.main_search &&
          (c.nodes_searched > uint64_t(search_settings.noise_level) ||
           solved_iterations >= search_settings.test_exit_count || v > MATE_BOUND ||
           line.source == LINE_TABLEBASE)) {
        report_search(5, c.iteration_depth, now - c.start_time, c.display_value, c.nodes_searched,
                      0, text.c_str());
        console_print(3, "               %2i-> %s%s   ", c.iteration_depth,
                      time_text(now - c.start_time), score_text(v));
        print_wrapped_line(2, text.c_str());
      }

      c.root_alpha = v - params_of(c.style).aspiration_window;
      c.root_beta = v + params_of(c.style).aspiration_window;
      c.root_value = c.root_alpha;
      // A mate ends the search; the modern one first goes on until the
      // depth is beyond the mate's length, where a shorter mate that its
      // pruning hid at a shallow depth shows.
      if (c.iteration_depth > 1 && v > MATE_BOUND && v > c.last_mate_score &&
          c.iteration_depth >= MATE - v + params_of(c.style).mate_confirm_plies)
        break;
      if (search_settings.search_depth && c.iteration_depth >= search_settings.search_depth) break;
      if (c.time_abort || c.abort_search) break;
      if (modes.thinking && read_clock() - c.start_time >= c.time_limit) break;
      if (solved_iterations >= search_settings.test_exit_count) break;
      reorder_root_moves(c);
    }

    if (c.main_search) stop_helpers(c);

    // Statistics.
    const int now = read_clock();
    int elapsed = now - c.start_time;
    if (elapsed < 10) elapsed = 10;
    int cpu = cpu_centiseconds() - cpu_start;
    if (cpu < 1) cpu = 1;
    c.cpu_percent = elapsed > 0 ? (cpu * 100 / elapsed > 100 ? 100 : cpu * 100 / elapsed) : 100;
    if (elapsed > 100) c.nps = int(c.nodes_searched * 100 / uint64_t(cpu));
    if (c.evaluation.evaluations == 0) c.evaluation.evaluations = 1;
    if ((!c.abort_search || c.time_abort) && !modes.puzzling && c.main_search) {
      const int mat = wtm ? material_seen : -material_seen;
      console_print(4, "              time:%s  cpu:%d%%  mat:%d", time_text(elapsed), c.cpu_percent,
                    mat);
      console_print(4, "  n:%llu", static_cast<unsigned long long>(c.nodes_searched));
      console_print(4, "  nps:%d\n", c.nps);
      console_print(5, "              ext-> checks:%d recaps:%d pawns:%d 1rep:%d\n",
                    c.check_extensions, c.recapture_extensions, c.passed_pawn_extensions,
                    c.one_reply_extensions);
      console_print(6, "              predicted:%d  nodes:%llu  evals:%d\n", c.predicted,
                    static_cast<unsigned long long>(c.nodes_searched), c.evaluation.evaluations);
      console_print(6, "              endgame tablebase-> probes done: %d  successful: %d\n",
                    c.tb_probes, c.tb_hits);
    }
  }

  c.search_end_time = read_clock();
  c.pv[1] = c.pv[2];
  return c.last_search_value;
}
