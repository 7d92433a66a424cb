// The singular test of the table move: a reduced search of the other moves
// below the table's value tells whether the table move is the only good one
// (searched deeper), one of several (searched shallower), or whether the
// other moves alone beat beta (the node is cut).
#pragma once

namespace modern {

// Whether a node of depth tests its table move: from singular_min_depth,
// with an entry that is a lower bound or exact value, at most
// singular_entry_plies shallower than the node, and no mate score.
bool singular_test_applies(int depth, int entry_type, int entry_depth, int entry_value);

// The null window of the test sits at the table value less singular_margin
// a ply of the node's depth; the other moves are searched at half the depth.
int singular_beta(int entry_value, int depth);
inline constexpr int singular_depth(int depth) { return depth / 2; }

// What the value v of the test says: the plies the table move is searched
// deeper (2, 1, 0 or -1), or cut when the other moves beat beta.
struct SingularVerdict {
  int plies = 0;
  bool cut = false;
};
// Two plies when v is singular_double_margin further below and the line has
// had fewer than singular_double_limit double extensions (never on the
// principal variation); one less when the table value beats beta or
// another move reaches it.
SingularVerdict singular_verdict(int v, int singular_beta, int entry_value, int beta, bool pv_node,
                                 int double_extensions);

}  // namespace modern
