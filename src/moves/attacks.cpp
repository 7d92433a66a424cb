// Static exchange evaluation: plays out the captures on one square on the
// attacker sets alone, without making any move.
#include "moves/attacks.h"

Bitboard exchange_xray(const Position& pos, Bitboard attackers, int square, int dir) {
  const Position& p = pos;
  switch (dir) {
    case 1:
      return attackers | (rank_attacks(pos, square) & ray_east[square] & p.rooks_queens);
    case -1:
      return attackers | (rank_attacks(pos, square) & ray_west[square] & p.rooks_queens);
    case 8:
      return attackers | (file_attacks(pos, square) & ray_north[square] & p.rooks_queens);
    case -8:
      return attackers | (file_attacks(pos, square) & ray_south[square] & p.rooks_queens);
    case 7:
      return attackers |
             (diag_attacks_l45(pos, square) & ray_north_west[square] & p.bishops_queens);
    case -7:
      return attackers |
             (diag_attacks_l45(pos, square) & ray_south_east[square] & p.bishops_queens);
    case 9:
      return attackers |
             (diag_attacks_r45(pos, square) & ray_north_east[square] & p.bishops_queens);
    case -9:
      return attackers |
             (diag_attacks_r45(pos, square) & ray_south_west[square] & p.bishops_queens);
    default:
      return attackers;
  }
}

int least_valuable_attacker(const Position& pos, Bitboard attackers, int side) {
  const Position& p = pos;
  const Bitboard by_type[5] = {side ? p.w_pawn : p.b_pawn, side ? p.w_knight : p.b_knight,
                               side ? p.w_bishop : p.b_bishop, side ? p.w_rook : p.b_rook,
                               side ? p.w_queen : p.b_queen};
  for (Bitboard pieces : by_type) {
    if (pieces & attackers) return first_one(pieces & attackers);
  }
  Bitboard king = set_mask[side ? p.white_king : p.black_king];
  return (king & attackers) ? first_one(king) : 64;
}

int static_exchange(const Position& pos, int from, int to, int wtm) {
  // Every capture removes one attacker, and a board holds at most 32 men in
  // play; the bound also keeps an impossible set-up from running over.
  constexpr int kMaxGains = 32;
  int gain[kMaxGains];
  Bitboard attackers = attacks_to(pos, to) & clear_mask[from];
  gain[0] = piece_values[pos.board[to]];
  int at_stake = piece_values[pos.board[from]];
  if (direction[to][from] != 0)
    attackers = exchange_xray(pos, attackers, from, direction[to][from]);

  int n = 1;
  int sign = -1;
  int side = wtm;
  while (attackers && n < kMaxGains) {
    side = 1 - side;
    int square = least_valuable_attacker(pos, attackers, side);
    if (square == 64) break;
    gain[n] = gain[n - 1] + sign * at_stake;
    at_stake = piece_values[pos.board[square]];
    attackers &= clear_mask[square];
    if (direction[to][square] != 0)
      attackers = exchange_xray(pos, attackers, square, direction[to][square]);
    n++;
    sign = -sign;
  }

  // Back up: the side that made capture k chooses whether to make it.
  for (int k = n - 1; k > 0; k--) {
    if (k % 2 == 0) {
      if (gain[k] > gain[k - 1]) gain[k - 1] = gain[k];
    } else {
      if (gain[k] < gain[k - 1]) gain[k - 1] = gain[k];
    }
  }
  return gain[0];
}
