// Helpers of the search on several threads.
#include "search/threads.h"

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "eval/pawn_hash.h"
#include "search/iterate.h"
#include "search/worker.h"

namespace {

// A helper: a worker with a pawn table as large as the game's, and its
// thread.
struct Helper {
  std::unique_ptr<Worker> worker;
  std::thread thread;

  explicit Helper(TranspositionTable& table)
      : worker(std::make_unique<Worker>(table, 16LL * pawn_hash.entries)) {}
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;
  ~Helper() {
    if (thread.joinable()) thread.join();
  }
};

std::vector<std::unique_ptr<Helper>> helpers;
std::atomic<int> stop_flag{0};
// Set by a helper whose search ended on its own, at the depth limit.
std::atomic<int> finished_flag{0};

// The program may end while the helpers search (a quit read during a ponder
// search): they stop and are waited for before any static object goes. (A
// helper that ends the program itself, at a fatal fault, is not waited for.)
void stop_helpers_at_exit() {
  stop_flag.store(1, std::memory_order_relaxed);
  for (const std::unique_ptr<Helper>& h : helpers)
    if (h->thread.joinable() && h->thread.get_id() != std::this_thread::get_id()) h->thread.join();
}

}  // namespace

bool set_search_threads(int threads) {
  if (threads < 1 || threads > MAX_SEARCH_THREADS) return false;
  search_settings.threads = threads;
  return true;
}

void start_helpers(SearchContext& main, int wtm, SearchType type) {
  const int wanted = search_settings.threads - 1;
  if (wanted <= 0) return;
  [[maybe_unused]] static const bool stopped_at_exit = std::atexit(stop_helpers_at_exit) == 0;
  // Helpers are kept from one search to the next (their history and killer
  // tables go on learning); they are made again for another table.
  if (!helpers.empty() &&
      &helpers.front()->worker->context.transposition_table != &main.transposition_table)
    helpers.clear();
  while (int(helpers.size()) < wanted)
    helpers.push_back(std::make_unique<Helper>(main.transposition_table));
  stop_flag.store(0, std::memory_order_relaxed);
  finished_flag.store(0, std::memory_order_relaxed);
  for (int i = 0; i < wanted; i++) {
    Helper& h = *helpers[size_t(i)];
    Worker& w = *h.worker;
    SearchContext& c = w.context;
    w.position = main.position;
    w.evaluation = main.evaluation;
    use_own_caches(w);
    c.stop = &stop_flag;
    c.style = main.style;
    c.root_list_given = 1;
    const int count = int(main.move_list_end[1] - main.move_list_end[0]);
    std::copy(main.move_list_end[0], main.move_list_end[1], c.move_list);
    c.move_list_end[0] = c.move_list;
    c.move_list_end[1] = c.move_list + count;
    c.last_pv = main.last_pv;
    c.previous_search_value = main.previous_search_value;
    c.last_search_value = main.last_search_value;
    c.last_mate_score = main.last_mate_score;
    c.opponent_last_move = main.opponent_last_move;
    c.completed_depth = 0;
    // Half the helpers start an iteration deeper, so that the threads
    // spread over two depths and fill the table for each other.
    if (i % 2 == 0 && c.last_pv.iteration >= 1) c.last_pv.iteration++;
    h.thread = std::thread([&c, wtm, type] {
      iterate(c, wtm, type);
      if (!stop_flag.load(std::memory_order_relaxed))
        finished_flag.store(1, std::memory_order_relaxed);
    });
  }
}

int stop_helpers(SearchContext& main) {
  if (helpers.empty() || !helpers.front()->thread.joinable()) return 0;
  stop_flag.store(1, std::memory_order_relaxed);
  const SearchContext* deepest = nullptr;
  for (const std::unique_ptr<Helper>& h : helpers) {
    if (!h->thread.joinable()) continue;
    h->thread.join();
    const SearchContext& c = h->worker->context;
    main.nodes_searched += c.nodes_searched;
    if (c.completed_depth > main.completed_depth &&
        (!deepest || c.completed_depth > deepest->completed_depth))
      deepest = &c;
  }
  if (!deepest || deepest->pv[2].last_ply < 1) return 0;
  main.pv[2] = deepest->pv[2];
  main.last_search_value = deepest->last_search_value;
  main.completed_depth = deepest->completed_depth;
  return 1;
}

int helper_finished() {
  return search_settings.threads > 1 && finished_flag.load(std::memory_order_relaxed);
}

void reset_helpers() {
  stop_flag.store(1, std::memory_order_relaxed);
  helpers.clear();
  search_settings.threads = 1;
}
