// The mate prover: a search that answers only "can the side to move mate in
// at most N moves?". The attacker tries every move (checks first, then
// captures, then the rest), the defender every legal reply; the number of
// moves grows one at a time, and a table keeps the positions already proven
// or refuted. It has no evaluation, so no pruning can hide a mate: a "no" is
// a proof that none exists within N (repetitions and the fifty-move rule
// aside, which cannot stop a mate this short from a legal position).
#pragma once

#include <cstdint>
#include <vector>

#include "core/position.h"
#include "core/types.h"
#include "moves/move_list.h"

// The longest mate the prover looks for: its deepest line, 2N - 1 plies from
// ply 1 and the mated side's look for a reply after it, stays within the
// position's status stack.
constexpr int MAX_MATE_MOVES = 30;
constexpr int MATE_PLIES = 2 * MAX_MATE_MOVES + 2;

// What ends a proof early: a moment on read_clock (0: none), a node count
// (0: none), and a test the prover calls now and then (nullptr: none) that
// returns nonzero when the search must stop (a "stop" from the client).
struct MateLimits {
  int deadline = 0;
  uint64_t node_limit = 0;
  int (*stop_requested)() = nullptr;
};

// A proven or refuted position of the attacker to move: mate in at most
// `proven` moves (0: not proven) with `move`, or no mate in `refuted` moves.
struct MateTableEntry {
  uint64_t key = 0;
  Move move = 0;
  int8_t proven = 0;
  int8_t refuted = 0;
};

// The prover's working state: its table, the move lists of every ply and the
// ordering tables. Allocated once by its owner; find_mate allocates nothing.
struct MateSearch {
  std::vector<MateTableEntry> table;  // a power of two entries
  Move moves[MATE_PLIES][MAX_MOVES_PER_POSITION];
  int scores[MATE_PLIES][MAX_MOVES_PER_POSITION];
  Move killers[MATE_PLIES][2];
  int history[2][4096];
  uint64_t nodes = 0;
  bool aborted = false;
  MateLimits limits;
  int attacker = 0;  // the side that mates, 1 = White
  // Set by the owner: the root moves the mate may begin with (none: all).
  const Move* root_moves = nullptr;
  int root_move_count = 0;

  explicit MateSearch(int log_entries = 20);
};

// The answer of find_mate: the shortest mate found (moves 0: none) with its
// line (the attacker's move first, the defender's longest resistance at
// each reply, ending in mate), the deepest number of moves proven to have
// no mate, and whether the search ran to its end (a mate found, or no mate
// within the limit proven) rather than stopping at a limit.
struct MateResult {
  int moves = 0;
  Move line[MATE_PLIES] = {};
  int line_length = 0;
  int refuted_moves = 0;
  bool complete = false;
  uint64_t nodes = 0;
};

// Called after each number of moves that has no mate, with the search so far.
using MateProgress = void (*)(const MateSearch& s, int refuted_moves);

// Looks for a mate in at most max_moves (capped at MAX_MATE_MOVES) moves by
// side wtm in p, whose status for the search stands at ply 1 (as the game's
// search has it); p is as it was afterwards.
MateResult find_mate(MateSearch& s, Position& p, int wtm, int max_moves, const MateLimits& limits,
                     MateProgress progress = nullptr);

// The legal moves of side wtm in p at ply, in the generators' order; returns
// their number.
int legal_moves_at(Position& p, int ply, int wtm, Move* moves);
