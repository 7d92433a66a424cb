// The iterative-deepening driver: the set-up of a search, the positions with
// no or one legal move, the iteration loop and the statistics. The window of
// an iteration, its line, the time rules and the book's turn live in their
// own files.
#include "search/iterate.h"

#include <cstdint>
#include <cstring>

#include "core/position.h"
#include "core/text.h"
#include "eval/draw_score.h"
#include "eval/eval_state.h"
#include "eval/evaluate.h"
#include "eval/pawn_hash.h"
#include "moves/attacks.h"
#include "moves/notation.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "search/aspiration.h"
#include "search/hash.h"
#include "search/iteration_line.h"
#include "search/iteration_time.h"
#include "search/mate/mate_probe.h"
#include "search/next_move.h"
#include "search/report.h"
#include "search/root_lines.h"
#include "search/root_moves.h"
#include "search/search_params.h"
#include "search/search_state.h"
#include "search/strength.h"
#include "search/threads.h"
#include "search/time_control.h"

namespace {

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

// The root moves after the first (after those of the lines, with several),
// most nodes first (the counts move with their moves); equal counts keep
// their order.
void reorder_root_moves(SearchContext& c) {
  const int n = root_move_count(c) < ROOT_MOVES ? root_move_count(c) : ROOT_MOVES;
  const int kept = c.lines_wanted > 1 ? lines_to_front(c) : 1;
  if (n > kept) sort_moves(c.move_list_end[0] + kept, c.root_move_nodes + kept, n - kept);
}

void print_header(int level) {
  console_print(level, "              depth   time   score    variation\n");
}

// The counters, flags and clock readings of a new search, its evaluation
// and, unless given, its root list.
void start_search(SearchContext& c, int wtm, SearchType type, bool book_search) {
  c.progress_print_time = 1500;
  if (c.main_search && &c.transposition_table == &transposition_table) use_style_hash_size();
  // The main search ages the table it shares with its helpers.
  if (!c.stop) advance_age(c.transposition_table);
  c.completed_depth = 0;
  c.lines_wanted = 1;
  c.line_count = 0;
  c.time_abort = 0;
  c.abort_search = 0;
  c.search_begin_time = c.start_time = read_clock();
  c.cpu_percent = 0;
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
  if (!book_search && type != SEARCH_ANNOTATION && !c.root_list_given) generate_root_moves(c, wtm);
}

int no_legal_move(SearchContext& c, int wtm) {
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

// The one legal move, played without a search; a mate score comes one move
// closer.
int only_move(SearchContext& c, int wtm) {
  c.search_end_time = read_clock();
  const Move only = c.move_list_end[0][0];
  c.pv[1].moves[1] = only;
  c.pv[1].last_ply = 1;
  c.pv[1].source = LINE_SEARCH;
  c.pv[1].iteration = 10;
  c.nodes_searched = 1;
  const int level = modes.analyze_mode && report_format.front_end ? 0 : 2;
  print_header(2);
  console_print(level, "                       (only move)   ");
  console_print(level, " %s\n", output_move(c.position, only, 0, wtm));
  if (c.last_search_value > MATE - 200)
    c.last_search_value += 2;
  else if (c.last_search_value < -(MATE - 200))
    c.last_search_value -= 2;
  return c.last_search_value;
}

// Whether the iteration of value v ends the search: a mate (the modern
// search first goes on until the depth is beyond the mate's length, where a
// shorter mate that its pruning hid at a shallow depth shows), the depth
// limit, a stop, the time, or a test position solved often enough.
bool last_iteration(const SearchContext& c, int v, int solved_iterations) {
  if (c.iteration_depth > 1 && v > MATE_BOUND && v > c.last_mate_score &&
      c.iteration_depth >= MATE - v + params_of(c.style).mate_confirm_plies)
    return true;
  if (search_settings.search_depth && c.iteration_depth >= search_settings.search_depth)
    return true;
  if (level_depth_reached(c)) return true;
  if (c.time_abort || c.abort_search) return true;
  if (!time_left_for_iteration(c)) return true;
  return solved_iterations >= search_settings.test_exit_count;
}

void print_statistics(SearchContext& c, int wtm, int material_seen, int cpu_start) {
  const int now = read_clock();
  int elapsed = now - c.start_time;
  if (elapsed < 10) elapsed = 10;
  int cpu = cpu_centiseconds() - cpu_start;
  if (cpu < 1) cpu = 1;
  c.cpu_percent = elapsed > 0 ? (cpu * 100 / elapsed > 100 ? 100 : cpu * 100 / elapsed) : 100;
  if (elapsed > 100) c.nps = int(c.nodes_searched * 100 / uint64_t(cpu));
  if (c.evaluation.evaluations == 0) c.evaluation.evaluations = 1;
  if ((c.abort_search && !c.time_abort) || modes.puzzling || !c.main_search) return;
  const int mat = wtm ? material_seen : -material_seen;
  console_print(4, "              time:%s  cpu:%d%%  mat:%d", time_text(elapsed), c.cpu_percent,
                mat);
  console_print(4, "  n:%llu", static_cast<unsigned long long>(c.nodes_searched));
  console_print(4, "  nps:%d\n", c.nps);
  console_print(5, "              ext-> checks:%d recaps:%d pawns:%d 1rep:%d\n", c.check_extensions,
                c.recapture_extensions, c.passed_pawn_extensions, c.one_reply_extensions);
  console_print(6, "              predicted:%d  nodes:%llu  evals:%d\n", c.predicted,
                static_cast<unsigned long long>(c.nodes_searched), c.evaluation.evaluations);
  console_print(6, "              endgame tablebase-> probes done: %d  successful: %d\n",
                c.tb_probes, c.tb_hits);
}

// The search proper: the iterations from c.iteration_depth on, with the
// helpers of a search on several threads, and the statistics.
void search_iterations(SearchContext& c, int wtm, SearchType type) {
  c.search_begin_time = c.start_time = read_clock();
  const int cpu_start = cpu_centiseconds();
  if (c.main_search && learned_positions_loader) learned_positions_loader();
  start_from_line(c, wtm);
  open_first_window(c);
  std::memset(c.root_move_nodes, 0, sizeof c.root_move_nodes);
  int solved_iterations = 0;
  int material_seen = 0;
  // A weaker level searches alone.
  if (c.main_search && search_settings.threads > 1 && !level_search_active())
    start_helpers(c, wtm, type);
  c.lines_wanted = level_lines(c, lines_to_show(c, type));

  for (; c.iteration_depth <= MAX_ITERATIONS; c.iteration_depth++) {
    std::memset(c.root_move_searched, 0, sizeof c.root_move_searched);
    c.root_failed_high = c.root_failed_low = 0;
    if (c.nodes_searched) retune_time_checks(c);
    level_time_checks(c);
    int v = search_iteration(c, wtm);
    if (c.root_alpha < c.root_value && c.root_value < c.root_beta)
      c.last_search_value = c.root_value;
    if (c.lines_wanted > 1 && !c.time_abort && !c.abort_search) {
      const int first = v;
      v = search_other_lines(c, wtm, v);
      if (v != first) c.last_search_value = v;
    }
    solved_iterations = solved(c.pv[2].moves[1]) ? solved_iterations + 1 : 0;

    const int now = read_clock();
    int cpu = cpu_centiseconds() - cpu_start;
    if (cpu < 1) cpu = 1;
    if (cpu > 100) c.nps = int(c.nodes_searched * 100 / uint64_t(cpu));
    if (!c.time_abort && !c.abort_search) {
      c.completed_depth = c.iteration_depth;
      record_iteration(c, v);
    }
    finish_iteration_line(c, wtm, v, now - c.start_time,
                          solved_iterations >= search_settings.test_exit_count, &material_seen);
    center_window(c, v);
    if (probe_root_for_mate(c, wtm, v)) {
      finish_iteration_line(c, wtm, c.root_value, read_clock() - c.start_time, false,
                            &material_seen);
      break;
    }
    if (last_iteration(c, v, solved_iterations)) break;
    reorder_root_moves(c);
  }

  if (c.main_search) stop_helpers(c);
  print_statistics(c, wtm, material_seen, cpu_start);
}

}  // namespace

void register_learned_positions_loader(void (*load)()) { learned_positions_loader = load; }

void prepare_evaluation(SearchContext& c, int wtm) {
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
  // The book's own searches keep the root list the book set up.
  const bool book_search = modes.booking && type == SEARCH_MOVE;
  start_search(c, wtm, type, book_search);
  if (root_move_count(c) == 0) return no_legal_move(c, wtm);
  if (root_move_count(c) == 1 && !book_search && !modes.pondering && !modes.annotate_mode)
    return only_move(c, wtm);

  set_search_budget(c, type);
  c.iteration_depth = c.last_pv.iteration > 1 ? c.last_pv.iteration + 1 : 1;
  if (c.main_search)
    console_print(2, "              depth   time   score    variation (%d)\n", c.iteration_depth);
  if (c.main_search) c.book_move_played = 0;
  if (!book_supplies_move(c, wtm, book_search)) {
    begin_level_search(c, type);
    search_iterations(c, wtm, type);
    finish_level_search(c);
  }

  c.search_end_time = read_clock();
  c.pv[1] = c.pv[2];
  return c.last_search_value;
}
