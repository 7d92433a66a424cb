// The designed move selectors: the phased selector of a node not in check
// and the evasion selector of a node in check.
#pragma once

struct SearchContext;

namespace classic {

// The selector's phases. Their numbers are printed in the messages of a bad
// phase and returned with each move, so they never change.
enum Phase : int {
  kHashMove = 1,
  kGenerateCaptures = 2,
  kGoodCaptures = 3,
  kKiller1 = 4,
  kKiller2 = 5,
  kGenerateRest = 6,
  kEvasionsToSort = 7,  // evasions only: the hash move was tried
  kFirstHistoryMove = 8,
  kMoreHistoryMoves = 9,
  kRemainingMoves = 10,
};

// A node starts with next_status[ply].phase = kHashMove and its list empty
// (move_list_end[ply] = move_list_end[ply - 1]). Each call puts the next
// move in current_move[ply] and returns the phase that produced it, or 0
// when the node has no more moves.
int next_move(SearchContext& c, int ply, int wtm);
int next_evasion(SearchContext& c, int ply, int wtm);

}  // namespace classic
