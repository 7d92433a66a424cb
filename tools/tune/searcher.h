// One thread's searcher for the tuner's commands: a worker over a
// transposition table of its own, searching with a node limit from fresh
// tables.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "eval/eval_state.h"
#include "search/hash.h"
#include "search/worker.h"

struct Engine {
  TranspositionTable table;
  TranspositionTable fresh_table;  // table as it was just after sizing
  std::atomic<int> stop{0};
  Worker worker;

  explicit Engine(long long pawn_table_bytes) : worker(table, pawn_table_bytes) {}
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine() { release_transposition_table(table); }
};

// A searcher with tables of the given sizes; nullptr when they cannot be had.
std::unique_ptr<Engine> make_engine(long long table_bytes, long long pawn_table_bytes);

// Fresh tables and a fresh evaluation record (from evaluation_template,
// without contempt), so that what follows depends only on the position.
// A table just sized is all zero; zeroing it again, with the bookkeeping it
// had then, is cheaper than mapping new memory.
void new_game(Engine& e, const Evaluation& evaluation_template);

// The search's value for side wtm, its move left in pv[1]. previous is the
// last search's value for the other side: a forced move returns it negated.
int search_move(Engine& e, int wtm, int full_move, uint64_t nodes, int previous);
