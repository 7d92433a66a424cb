// Loading the evaluation net and emptying the tables that hold values of the
// evaluation before it.
#include "interface/eval_net.h"

#include "eval/eval_state.h"
#include "eval/nnue_active.h"
#include "search/hash.h"

std::string eval_net_description() {
  const nnue::Net* net = nnue::active_net();
  if (!net) return "no evaluation net: the modern style uses its hand-written terms.";
  return "evaluation net " + nnue::active_net_source() + " in use (" + std::to_string(net->hidden) +
         " hidden neurons a side).";
}

std::string choose_eval_net(const std::string& name, bool* refused) {
  if (refused) *refused = false;
  if (name.empty() || name == nnue::DEFAULT_NET_NAME) {
    nnue::use_default_net();
  } else {
    std::string why;
    if (!nnue::load_net_file(name, &why)) {
      if (refused) *refused = true;
      return "evaluation net " + name + " refused: " + why + "; the net in use stays.";
    }
  }
  clear_hash_tables(transposition_table);  // the pawn table with it
  clear_piece_cache(game_piece_cache);
  return eval_net_description();
}
