// The root move list: the legal moves at ply 1 ordered by a static score
// (evaluation after the move less what the opponent can win from the
// mover's pieces), the previous best move first, and the easy-move flag.
#include "search/root_moves.h"

#include "eval/evaluate.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "platform/startup_values.h"
#include "search/next_move.h"
#include "search/search_state.h"

namespace {

// The moves of restrict_root_moves; none while restricted_count is 0.
Move restricted_moves[ROOT_MOVES];
int restricted_count = 0;

const StartupValues startup_values(restricted_count);

constexpr int kIllegal = -4000000;
constexpr int kRemoved = -3000000;
constexpr int kPreviousBestBonus = 2000000;
constexpr int kUnderPromotion = 500;

// Scores of the pseudo-legal moves while they are sorted; a position may
// have more of them than sort_value holds.

bool restricted_to(Move m) {
  for (int i = 0; i < restricted_count; i++)
    if (move_identity(restricted_moves[i]) == move_identity(m)) return true;
  return false;
}

// Keeps the moves of the restriction among the count sorted ones, with their
// scores, in their order; the new count, or count when none of them is there.
int keep_restricted(SearchContext& c, Move* moves, int count) {
  int kept = 0;
  for (int i = 0; i < count; i++) kept += restricted_to(moves[i]);
  if (kept == 0) return count;
  kept = 0;
  for (int i = 0; i < count; i++) {
    if (!restricted_to(moves[i])) continue;
    moves[kept] = moves[i];
    c.root_scores[kept++] = c.root_scores[i];
  }
  return kept;
}

}  // namespace

void restrict_root_moves(const Move* moves, int count) {
  restricted_count = 0;
  for (int i = 0; i < count && restricted_count < ROOT_MOVES; i++)
    restricted_moves[restricted_count++] = moves[i];
}

int hanging_value(const Position& p, int square, int side) {
  const Bitboard attackers = attacks_to(p, square) & (side ? p.w_occupied : p.b_occupied);
  if (!attackers) return 0;
  return static_exchange(p, least_valuable_attacker(p, attackers, side), square, side);
}

void generate_root_moves(SearchContext& c, int wtm) {
  c.easy_move = 0;
  Move* const start = c.move_list_end[0];
  c.move_list_end[1] =
      generate_noncaptures(c.position, 1, wtm, generate_captures(c.position, 1, wtm, start));
  int count = int(c.move_list_end[1] - start);
  if (count == 1) return;

  for (int i = 0; i < count; i++) {
    const Move m = start[i];
    make_move(c.position, 1, m, wtm);
    if (king_in_check(c.position, wtm)) {
      c.root_scores[i] = kIllegal;
    } else {
      c.current_move[1] = m;
      int score = -evaluate(c.position, c.evaluation, 2, 1 - wtm, -99999, 99999);
      for (Bitboard own = wtm ? c.position.w_occupied : c.position.b_occupied; own;) {
        const int square = first_one(own);
        own &= clear_mask[square];
        const int h = hanging_value(c.position, square, 1 - wtm);
        if (h > 0) score -= h;
      }
      if (move_identity(m) == move_identity(c.last_pv.moves[1])) score += kPreviousBestBonus;
      if (promoted_piece(m) && promoted_piece(m) != QUEEN) score -= kUnderPromotion;
      c.root_scores[i] = score;
    }
    unmake_move(c.position, 1, m, wtm);
  }

  sort_moves(start, c.root_scores, count);
  while (count > 0 && c.root_scores[count - 1] <= kRemoved) count--;
  if (restricted_count > 0) count = keep_restricted(c, start, count);
  // The driver keeps per-move counts for at most ROOT_MOVES moves.
  if (count > ROOT_MOVES) count = ROOT_MOVES;
  c.move_list_end[1] = start + count;
  if (count == 0) return;
  if (c.root_scores[0] > 1000000) c.root_scores[0] -= kPreviousBestBonus;
  for (int i = 0; i < count && i < SORT_SIZE; i++) c.sort_value[i] = c.root_scores[i];

  if (count > 1 && c.root_scores[1] + 2000 < c.root_scores[0]) {
    const Move best = start[0];
    // The piece standing on the opponent's destination: the promoted piece
    // after a promotion.
    const int there = promoted_piece(c.opponent_last_move) ? promoted_piece(c.opponent_last_move)
                                                           : moving_piece(c.opponent_last_move);
    const bool recapture = captured_piece(best) &&
                           to_square(best) == to_square(c.opponent_last_move) &&
                           captured_piece(best) == there;
    if (recapture || c.root_scores[0] < 1000) c.easy_move = 1;
  }
}

void reset_root_moves() { startup_values.restore(); }
