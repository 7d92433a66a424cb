// Repetition and fifty-move tests. The search stores the position of ply p
// at index (p - 1) / 2 beyond the game part of the list of the side to move,
// without moving the end pointer, so its entries vanish when it returns.
#include "moves/draw.h"

#include "core/position.h"

bool no_mating_material(const Position& p) {
  return p.white_pawns == 0 && p.black_pawns == 0 && p.white_pieces < 5 && p.black_pieces < 5;
}

int repetition_check(Position& pos, int ply, int wtm) {
  const Position& p = pos;
  if (no_mating_material(p)) return 1;
  uint64_t* list = wtm ? pos.rep_list_wtm : pos.rep_list_btm;
  const int game_end = wtm ? pos.rep_end_wtm : pos.rep_end_btm;
  const int slot = game_end + (ply - 1) / 2;
  if (slot < 0 || slot >= REP_LIST_SIZE) return 0;
  list[slot] = p.hash_key;
  // Only positions since the last capture or pawn move can repeat: one
  // entry per two plies. The root position stands in the list twice (as the
  // last game entry and again in the slot of ply 1), so on the root side's
  // later plies the window is one entry wider to reach the oldest position.
  int look_back = pos.position_status[ply].rule_50_moves / 2;
  if (ply >= 3 && (ply & 1)) look_back++;
  if (look_back > slot) look_back = slot;
  for (int i = slot - 1; i >= slot - look_back; i--) {
    if (list[i] == p.hash_key) return 1;
  }
  return 0;
}

GameDraw draw_check(const Position& pos, int wtm) {
  if (pos.position_status[0].rule_50_moves >= 100) return DRAW_BY_FIFTY_MOVES;
  const uint64_t* list = wtm ? pos.rep_list_wtm : pos.rep_list_btm;
  const int end = wtm ? pos.rep_end_wtm : pos.rep_end_btm;
  int count = 0;
  for (int i = 0; i < end; i++) {
    if (list[i] == pos.hash_key) count++;
  }
  return count == 3 ? DRAW_BY_REPETITION : NOT_DRAWN;
}
