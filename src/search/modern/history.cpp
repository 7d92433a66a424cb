// The modern move histories and counter moves.
#include "search/modern/history.h"

#include <algorithm>

#include "search/modern/params.h"

namespace modern {

int history_bonus(int depth) {
  const int d = depth / PLY;
  // Whole plies only, as the division drops a fraction: with the default params 3 plies give 32 *
  // 9 = 288, 7 give 1568, and from 8 on (2048) the cap of 1600 holds.
  return std::min(params.history_bonus_per_ply * d * d, params.history_bonus_max);
}

void update_history(int& entry, int bonus) {
  const int magnitude = bonus < 0 ? -bonus : bonus;
  // The second term pulls back in proportion to the entry: at HISTORY_MAX a positive bonus adds
  // nothing, while a negative one counts double. The bound holds only while the bonus itself is no
  // larger than HISTORY_MAX.
  entry += bonus - entry * magnitude / HISTORY_MAX;
}

void update_history(int16_t& entry, int bonus) {
  int wide = entry;
  update_history(wide, bonus);
  // Computed in int first; the narrowing loses nothing as long as HISTORY_MAX fits in 16 bits.
  entry = int16_t(wide);
}

namespace {

// The key of the move back plies before ply, by side wtm's opponent for an
// odd count; -1 when there is none.
int key_before(const SearchContext& c, int ply, int back, int wtm) {
  if (ply - back < 0) return -1;
  const Move before = c.current_move[ply - back];
  if (!before) return -1;
  return history_key(before, back & 1 ? 1 - wtm : wtm);
}

}  // namespace

const int16_t* continuation_entry(const SearchContext& c, Move move, int ply, int back, int wtm) {
  const int key = key_before(c, ply, back, wtm);
  // The key must be tested before it is used as an index, since -1 stands for no earlier move.
  return key < 0 ? nullptr : &c.modern_tables.continuation[key][history_key(move, wtm)];
}

int continuation_history(const SearchContext& c, Move move, int ply, int wtm) {
  int sum = 0;
  for (const int back : kContinuationPlies)
    if (const int16_t* entry = continuation_entry(c, move, ply, back, wtm)) sum += *entry;
  return sum;
}

void note_tried(TriedMoves& tried, Move move) {
  if (!captured_piece(move) && !promoted_piece(move) && tried.quiet_count < TriedMoves::kSize)
    tried.quiets[tried.quiet_count++] = move;
}

namespace {

// The butterfly and continuation entries of a quiet move change by bonus.
void reward_quiet(SearchContext& c, Move move, int ply, int wtm, int bonus) {
  update_history(c.modern_tables.history[wtm][move & 0xfff], bonus);
  for (const int back : kContinuationPlies) {
    const int key = key_before(c, ply, back, wtm);
    // The same keys as in continuation_entry, so the entries changed here are those
    // continuation_history sums up.
    if (key >= 0) update_history(c.modern_tables.continuation[key][history_key(move, wtm)], bonus);
  }
}

}  // namespace

void record_cut_move(SearchContext& c, Move move, const TriedMoves& tried, int ply, int depth,
                     int wtm) {
  // After a cut by a capture or promotion the quiet moves tried before it are not punished either.
  if (captured_piece(move) || promoted_piece(move)) return;
  const int bonus = history_bonus(depth);
  reward_quiet(c, move, ply, wtm, bonus);
  // The cutting move may itself be among the tried ones; without the test its penalty would undo
  // its reward.
  for (int i = 0; i < tried.quiet_count; i++)
    if (move_identity(tried.quiets[i]) != move_identity(move))
      reward_quiet(c, tried.quiets[i], ply, wtm, -bonus);
  // Reads the move at ply - 1, so ply must be at least 1; a newer counter move replaces the older.
  if (c.current_move[ply - 1])
    c.modern_tables.counter_move[wtm][c.current_move[ply - 1] & 0xfff] = move;
}

}  // namespace modern
