// Terms that depend on pieces and kings: bishops shut in on a7/h7 (a2/h2),
// king safety from the pawn shelters, development in the opening, and the
// per-piece terms. Every value is White-relative; each Black term is the
// mirror of the White one and is subtracted.
#include "eval/pieces.h"

#include <cstdint>

#include "core/position.h"
#include "core/sliding.h"
#include "core/tables.h"
#include "eval/eval_state.h"
#include "moves/attacks.h"

namespace {

// Tables by square, rows rank 1 first (square = 8 * rank + file).

// clang-format off
constexpr int knight_pst[64] = {
  -200, -100, -100, -100, -100, -100, -100, -200,
  -100,    0,    0,    0,    0,    0,    0, -100,
  -100,    0,   50,   50,   50,   50,    0, -100,
  -100,    0,   50,  100,  100,   50,    0, -100,
  -100,    0,   50,  100,  100,   50,    0, -100,
  -100,    0,   50,   50,   50,   50,    0, -100,
  -100,    0,    0,    0,    0,    0,    0, -100,
  -200, -100, -100, -100, -100, -100, -100, -200};

constexpr int bishop_pst[64] = {
  -100, -100, -100, -100, -100, -100, -100, -100,
  -100,    0,    0,    0,    0,    0,    0, -100,
  -100,    0,   50,   50,   50,   50,    0, -100,
  -100,    0,   50,  100,  100,   50,    0, -100,
  -100,    0,   50,  100,  100,   50,    0, -100,
  -100,    0,   50,   50,   50,   50,    0, -100,
  -100,    0,    0,    0,    0,    0,    0, -100,
  -100, -100, -100, -100, -100, -100, -100, -100};

constexpr int queen_pst[64] = {
     0,    0,    0,    0,    0,    0,    0,    0,
     0,   40,   40,   40,   40,   40,   40,    0,
     0,   40,   80,   80,   80,   80,   40,    0,
     0,   40,   80,  120,  120,   80,   40,    0,
     0,   40,   80,  120,  120,   80,   40,    0,
     0,   40,   80,   80,   80,   80,   40,    0,
     0,   40,   40,   40,   40,   40,   40,    0,
     0,    0,    0,    0,    0,    0,    0,    0};

constexpr int rook_pst[64] = {
     0,   40,   80,  100,  100,   80,   40,    0,
     0,   40,   80,  100,  100,   80,   40,    0,
     0,   40,   80,  100,  100,   80,   40,    0,
     0,   40,   80,  100,  100,   80,   40,    0,
     0,   40,   80,  100,  100,   80,   40,    0,
     0,   40,   80,  100,  100,   80,   40,    0,
     0,   40,   80,  100,  100,   80,   40,    0,
     0,   40,   80,  100,  100,   80,   40,    0};

constexpr int king_end_pst[64] = {
  -200, -100, -100, -100, -100, -100, -100, -200,
  -100,    0,  100,  100,  100,  100,    0, -100,
  -100,  100,  200,  300,  300,  200,  100, -100,
  -100,  100,  300,  400,  400,  300,  100, -100,
  -100,  100,  300,  400,  400,  300,  100, -100,
  -100,  100,  200,  300,  300,  200,  100, -100,
  -100,    0,  100,  100,  100,  100,    0, -100,
  -200, -100, -100, -100, -100, -100, -100, -200};

constexpr int8_t king_safety_base_w[64] = {
  3, 1, 3, 6, 6, 2, 0, 1,
  1, 1, 3, 7, 7, 3, 1, 1,
  6, 4, 6, 7, 7, 6, 4, 6,
  8, 5, 6, 8, 8, 6, 5, 8,
  8, 5, 6, 8, 8, 6, 5, 8,
  8, 5, 6, 8, 8, 6, 5, 8,
  8, 5, 6, 8, 8, 6, 5, 8,
  8, 5, 6, 8, 8, 6, 5, 8};

constexpr int8_t king_safety_base_b[64] = {
  8, 5, 6, 8, 8, 6, 5, 8,
  8, 5, 6, 8, 8, 6, 5, 8,
  8, 5, 6, 8, 8, 6, 5, 8,
  8, 5, 6, 8, 8, 6, 5, 8,
  8, 5, 6, 8, 8, 6, 5, 8,
  6, 4, 6, 7, 7, 6, 4, 6,
  1, 1, 3, 7, 7, 3, 1, 1,
  3, 1, 3, 6, 6, 2, 0, 1};

// Outpost weights, for knights and bishops.
constexpr uint8_t knight_outpost_w[64] = {
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 1, 1, 0, 0, 0,
  0, 0, 2, 3, 3, 2, 0, 0,
  0, 0, 2, 3, 3, 2, 0, 0,
  0, 0, 0, 1, 1, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0};

constexpr uint8_t knight_outpost_b[64] = {
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 1, 1, 0, 0, 0,
  0, 0, 2, 3, 3, 2, 0, 0,
  0, 0, 2, 3, 3, 2, 0, 0,
  0, 0, 0, 1, 1, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0,
  0, 0, 0, 0, 0, 0, 0, 0};
// clang-format on

// By king distance 0..7.
constexpr int distance_bonus[8] = {12, 12, 10, 8, 6, 4, 2, 0};

inline bool on(Bitboard set, int square) { return (set & set_mask[square]) != 0; }

// The square of one member of *set, which loses it.
inline int next_square(Bitboard& set) {
  const int square = last_one(set);
  set &= set - 1;
  return square;
}

// Safe from enemy pawns: no enemy pawn on a neighbouring file in front.
inline bool safe_from_black_pawns(const Position& pos, int square) {
  return (adjacent_files_north[square] & pos.b_pawn) == 0;
}
inline bool safe_from_white_pawns(const Position& pos, int square) {
  return (adjacent_files_south[square] & pos.w_pawn) == 0;
}
inline bool defended_by_white_pawn(const Position& pos, int square) {
  return (b_pawn_attacks[square] & pos.w_pawn) != 0;
}
inline bool defended_by_black_pawn(const Position& pos, int square) {
  return (w_pawn_attacks[square] & pos.b_pawn) != 0;
}

// The squares where a rook of the king's colour is shut in by a king that
// stands on its back rank on a wing.
Bitboard white_rook_shut_in(int king) {
  switch (king) {
    case F1:
      return mask_g1h1h2;
    case G1:
      return mask_h1h2;
    case H1:
      return mask_h2;
    case C1:
      return mask_a1b1a2;
    case B1:
      return mask_a1a2;
    case A1:
      return mask_a2;
    default:
      return 0;
  }
}
Bitboard black_rook_shut_in(int king) {
  switch (king) {
    case F8:
      return mask_h7g8h8;
    case G8:
      return mask_h7h8;
    case H8:
      return mask_h7;
    case C8:
      return mask_a7a8b8;
    case B8:
      return mask_a7a8;
    case A8:
      return mask_a7;
    default:
      return 0;
  }
}

int king_terms(const Position& pos) {
  const Position& p = pos;
  int score = 0;
  const int wk = p.white_king, bk = p.black_king;
  if (p.black_pieces < 14) score += king_end_pst[wk];
  if (rank_of(wk) == 0) {
    const Bitboard flight = king_attacks[wk] & rank_mask[1];
    if ((flight & p.w_pawn) == flight) score -= 50;
    if (white_rook_shut_in(wk) & p.w_rook) score -= 300;
  }
  if (p.white_pieces < 14) score -= king_end_pst[bk];
  if (rank_of(bk) == 7) {
    const Bitboard flight = king_attacks[bk] & rank_mask[6];
    if ((flight & p.b_pawn) == flight) score += 50;
    if (black_rook_shut_in(bk) & p.b_rook) score += 300;
  }
  return score;
}

int knight_terms(const Position& pos) {
  const Position& p = pos;
  int score = 0;
  for (Bitboard knights = p.w_knight; knights;) {
    const int sq = next_square(knights);
    if (knight_outpost_w[sq] > 0 && safe_from_black_pawns(pos, sq)) {
      score += 50 * knight_outpost_w[sq];
      if (defended_by_white_pawn(pos, sq)) score += 50;
      continue;
    }
    const int v = knight_pst[sq];
    score += v;
    if (v >= 0) score += 12 * distance_bonus[distance(sq, p.black_king)];
  }
  for (Bitboard knights = p.b_knight; knights;) {
    const int sq = next_square(knights);
    if (knight_outpost_b[sq] > 0 && safe_from_white_pawns(pos, sq)) {
      score -= 50 * knight_outpost_b[sq];
      if (defended_by_black_pawn(pos, sq)) score -= 50;
      continue;
    }
    const int v = knight_pst[sq];
    score -= v;
    if (v >= 0) score -= 12 * distance_bonus[distance(sq, p.white_king)];
  }
  return score;
}

// Diagonal mobility from the sliding tables' counts: the squares a bishop
// attacks along its two diagonals, the first blocker of either colour
// included.
inline int bishop_mobility(const Position& pos, int square) {
  return diag_mobility_r45(pos, square) + diag_mobility_l45(pos, square);
}

int bishop_terms(const Position& pos) {
  const Position& p = pos;
  int score = 0;
  for (Bitboard bishops = p.w_bishop; bishops;) {
    const int sq = next_square(bishops);
    score += 15 * bishop_mobility(pos, sq);
    if (knight_outpost_w[sq] > 0 && safe_from_black_pawns(pos, sq)) {
      score += 30 * knight_outpost_w[sq];
      if (defended_by_white_pawn(pos, sq)) score += 30;
    }
    score += bishop_pst[sq] + 8 * distance_bonus[distance(sq, p.black_king)];
  }
  for (Bitboard bishops = p.b_bishop; bishops;) {
    const int sq = next_square(bishops);
    score -= 15 * bishop_mobility(pos, sq);
    if (knight_outpost_b[sq] > 0 && safe_from_white_pawns(pos, sq)) {
      score -= 30 * knight_outpost_b[sq];
      if (defended_by_black_pawn(pos, sq)) score -= 30;
    }
    score -= bishop_pst[sq] + 8 * distance_bonus[distance(sq, p.white_king)];
  }
  if (pop_cnt(p.w_bishop) >= 2) score += 100;
  if (pop_cnt(p.b_bishop) >= 2) score -= 100;
  return score;
}

int rook_terms(const Position& pos, Evaluation& e) {
  const Position& p = pos;
  int score = 0;
  for (Bitboard rooks = p.w_rook; rooks;) {
    const int sq = next_square(rooks);
    const int f = file_of(sq);
    const Bitboard file = file_mask[f];
    score += rook_pst[sq];
    const bool doubled = (file_attacks(pos, sq) & p.w_rook) != 0;
    if (!(e.all_pawns & file) || (!(p.w_pawn & file) && (e.b_weak_files & file_bit(f)))) {
      score += 100;
      if (doubled) score += 50;
    }
    if ((e.w_passed_files & file_bit(f)) && (p.w_pawn & file)) {
      const int pawn = last_one(p.w_pawn & file);
      if (pawn > sq && pawn < 56 && !on(p.b_occupied, pawn + 8)) score += 50;
      if (doubled) score -= 25;
    }
    if ((e.b_passed_files & file_bit(f)) && (p.b_pawn & file) && first_one(p.b_pawn & file) < sq)
      score += 50;
    score += 8 * distance_bonus[distance(sq, p.black_king)];
    if (rank_of(sq) == 6 && ((p.b_pawn & rank_mask[6]) || rank_of(p.black_king) == 7)) {
      score += defended_by_white_pawn(pos, sq) ? 500 : 200;
      if (p.black_pieces < 14) {
        if (rank_of(p.black_king) == 7) score += 200;
        if (e.w_passed_files && !(p.b_occupied & mask_b7_g7)) score += 300;
      }
      if (rank_attacks(pos, sq) & (p.w_rook | p.w_queen)) score += 100;
    }
  }
  for (Bitboard rooks = p.b_rook; rooks;) {
    const int sq = next_square(rooks);
    const int f = file_of(sq);
    const Bitboard file = file_mask[f];
    score -= rook_pst[sq];
    const bool doubled = (file_attacks(pos, sq) & p.b_rook) != 0;
    if (!(e.all_pawns & file) || (!(p.b_pawn & file) && (e.w_weak_files & file_bit(f)))) {
      score -= 100;
      if (doubled) score -= 50;
    }
    if ((e.b_passed_files & file_bit(f)) && (p.b_pawn & file)) {
      const int pawn = first_one(p.b_pawn & file);
      if (pawn < sq && pawn >= 8 && !on(p.w_occupied, pawn - 8)) score -= 50;
      if (doubled) score += 25;
    }
    if ((e.w_passed_files & file_bit(f)) && (p.w_pawn & file) && last_one(p.w_pawn & file) > sq)
      score -= 50;
    score -= 8 * distance_bonus[distance(sq, p.white_king)];
    if (rank_of(sq) == 1 && ((p.w_pawn & rank_mask[1]) || rank_of(p.white_king) == 0)) {
      score -= defended_by_black_pawn(pos, sq) ? 500 : 200;
      if (p.white_pieces < 14) {
        if (rank_of(p.white_king) == 0) score -= 200;
        if (e.b_passed_files && !(p.w_occupied & mask_b2_g2)) score -= 300;
      }
      if (rank_attacks(pos, sq) & (p.b_rook | p.b_queen)) score -= 100;
    }
  }
  return score;
}

int queen_terms(const Position& pos, Evaluation& e) {
  const Position& p = pos;
  int score = 0;
  for (Bitboard queens = p.w_queen; queens;) {
    const int sq = next_square(queens);
    score += queen_pst[sq];
    if (e.king_danger_b > e.king_danger_w + 8) score += 100;
    if (rank_of(sq) == 6 && ((p.b_pawn & rank_mask[6]) || rank_of(p.black_king) == 7) &&
        (rank_attacks(pos, sq) & p.w_rook))
      score += 200;
    score += 16 * distance_bonus[distance(sq, p.black_king)];
  }
  for (Bitboard queens = p.b_queen; queens;) {
    const int sq = next_square(queens);
    score -= queen_pst[sq];
    if (e.king_danger_w > e.king_danger_b + 8) score -= 100;
    if (rank_of(sq) == 1 && ((p.w_pawn & rank_mask[1]) || rank_of(p.white_king) == 0) &&
        (rank_attacks(pos, sq) & p.b_rook))
      score -= 200;
    score -= 16 * distance_bonus[distance(sq, p.white_king)];
  }
  return score;
}

// Castling part of the development term for one side, from its own view
// (positive = good for that side): node and root castling states, the
// king's file, the side's two shelter counts, the opponent's piece weight,
// whether the program plays this side, and whether a castled king on the
// d- or e-file is compared with the queen side (Black) or not at all
// (White).
int castling_terms(int node, int root, int king_file, int kingside_defects, int queenside_defects,
                   int opponent_pieces, bool program_side, bool centre_king_is_queenside) {
  int d = 0;
  if (node == 0) d -= program_side ? 800 : 400;
  const int k = -15 - (opponent_pieces >> 1);
  int mine = 0, other = 0;
  if (node < 0) {
    if (king_file >= 5) {
      mine = kingside_defects * k;
      other = queenside_defects * k;
    } else if (king_file <= 2 || centre_king_is_queenside) {
      mine = queenside_defects * k;
      other = kingside_defects * k;
    }
  }
  if (root == 3 && (node == 1 || node == 2)) {
    mine = (node == 1 ? kingside_defects : queenside_defects) * k;
    other = (node == 1 ? queenside_defects : kingside_defects) * k;
  }
  if (mine < other) d += (mine - other) * (program_side ? 3 : 2);
  if (node > 0) d -= 200;
  return d;
}

}  // namespace

namespace {

// The pawn on from can step to the empty square to without losing material.
bool safe_pawn_step(const Position& pos, int from, int to, int side) {
  return pos.board[to] == EMPTY && static_exchange(pos, from, to, side) >= 0;
}

}  // namespace

int evaluate_trapped_bishops(const Position& pos) {
  const Position& p = pos;
  int score = 0;
  if (on(p.w_bishop, A7) &&
      (on(p.b_pawn, B6) || (on(p.b_pawn, B7) && safe_pawn_step(pos, B7, B6, BLACK))))
    score -= 1500;
  if (on(p.w_bishop, H7) &&
      (on(p.b_pawn, G6) || (on(p.b_pawn, G7) && safe_pawn_step(pos, G7, G6, BLACK))))
    score -= 1500;
  if (on(p.b_bishop, A2) &&
      (on(p.w_pawn, B3) || (on(p.w_pawn, B2) && safe_pawn_step(pos, B2, B3, WHITE))))
    score += 1500;
  if (on(p.b_bishop, H2) &&
      (on(p.w_pawn, G3) || (on(p.w_pawn, G2) && safe_pawn_step(pos, G2, G3, WHITE))))
    score += 1500;
  return score;
}

int evaluate_king_safety(const Position& pos, Evaluation& e) {
  const Position& p = pos;
  e.king_danger_w = e.king_danger_b = 0;
  if (p.white_pieces <= 13 || p.black_pieces <= 13) return 0;

  const int wk = p.white_king;
  int w = king_safety_base_w[wk];
  if (file_of(wk) >= 4) {
    w += e.w_kingside_defects;
    if (!on(p.w_pawn, G2)) {
      if (on(p.w_pawn, G3) && distance(wk, G2) == 1 && (p.w_bishop & mask_f1h1g2)) w -= 5;
      if (((p.b_pawn | p.b_bishop) & mask_f3h3) && p.b_queen) w += 10;
    }
  } else {
    w += e.w_queenside_defects;
    if (!on(p.w_pawn, B2)) {
      if (on(p.w_pawn, B3) && distance(wk, B2) == 1 && (p.w_bishop & mask_a1c1b2)) w -= 5;
      if (((p.b_pawn | p.b_bishop) & mask_a3c3) && p.b_queen) w += 10;
    }
  }
  if (file_of(wk) == 3 || file_of(wk) == 4)
    for (int f = file_of(wk) - 1; f <= file_of(wk) + 1; f++)
      if (!(e.all_pawns & file_mask[f])) w += 5;

  const int bk = p.black_king;
  int b = king_safety_base_b[bk];
  if (file_of(bk) >= 4) {
    b += e.b_kingside_defects;
    if (!on(p.b_pawn, G7)) {
      if (on(p.b_pawn, G6) && distance(bk, G7) == 1 && (p.b_bishop & mask_g7f8h8)) b -= 5;
      if (((p.w_pawn | p.w_bishop) & mask_f6h6) && p.w_queen) b += 10;
    }
  } else {
    b += e.b_queenside_defects;
    if (!on(p.b_pawn, B7)) {
      if (on(p.b_pawn, B6) && distance(bk, B7) == 1 && (p.b_bishop & mask_b7a8c8)) b -= 5;
      if (((p.w_pawn | p.w_bishop) & mask_a6c6) && p.w_queen) b += 10;
    }
  }
  if (file_of(bk) == 3 || file_of(bk) == 4)
    for (int f = file_of(bk) - 1; f <= file_of(bk) + 1; f++)
      if (!(e.all_pawns & file_mask[f])) b += 5;

  e.king_danger_w = w;
  e.king_danger_b = b;
  // The program's own king weighs double.
  if (e.root_wtm) return 2 * (p.white_pieces * b - 2 * p.black_pieces * w);
  return 2 * (2 * p.white_pieces * b - p.black_pieces * w);
}

int evaluate_development(const Position& pos, Evaluation& e, int ply) {
  const Position& p = pos;
  const int w = pos.position_status[ply].w_castle, b = pos.position_status[ply].b_castle;
  const int w0 = pos.position_status[1].w_castle, b0 = pos.position_status[1].b_castle;
  int d = 0;

  // A c-pawn shut in by its own minor piece in a d-pawn opening, and a
  // centre pawn on its home square that cannot move.
  if (e.root_wtm) {
    if (!on(p.w_pawn, E4) && on(p.w_pawn, D4) && on(p.w_pawn, C2) &&
        on(p.w_knight | p.w_bishop, C3))
      d = -50;
    if ((on(p.w_pawn, D2) && p.board[D3]) || (on(p.w_pawn, E2) && p.board[E3])) d -= 150;
  } else {
    if (!on(p.w_pawn, E4) && on(p.w_pawn, D4) && on(p.b_pawn, C7) &&
        on(p.b_knight | p.b_bishop, C6))
      d = 50;
    if ((on(p.b_pawn, D7) && p.board[D6]) || (on(p.b_pawn, E7) && p.board[E6])) d += 150;
  }

  // Minor pieces at home, and the queen out early.
  const int w_home = pop_cnt((p.w_knight | p.w_bishop) & mask_b1c1f1g1);
  d -= 100 * w_home;
  if ((w_home >= 3 || p.white_king == E1) && !on(p.w_queen, D1)) d -= 200;
  const int b_home = pop_cnt((p.b_knight | p.b_bishop) & mask_b8c8f8g8);
  d += 100 * b_home;
  if ((b_home >= 3 || p.black_king == E8) && !on(p.b_queen, D8)) d += 200;

  if (w0 > 0)
    d += castling_terms(w, w0, file_of(p.white_king), e.w_kingside_defects, e.w_queenside_defects,
                        p.black_pieces, e.root_wtm == 1, false);
  if (b0 > 0)
    d -= castling_terms(b, b0, file_of(p.black_king), e.b_kingside_defects, e.b_queenside_defects,
                        p.white_pieces, e.root_wtm == 0, true);

  d += 100 * (pop_cnt(p.w_pawn & mask_centre) - pop_cnt(p.b_pawn & mask_centre));
  return d;
}

int evaluate_pieces(const Position& pos, Evaluation& e) {
  return king_terms(pos) + knight_terms(pos) + bishop_terms(pos) + rook_terms(pos, e) +
         queen_terms(pos, e);
}

const int* piece_square_table(int piece) {
  switch (piece) {
    case KNIGHT:
      return knight_pst;
    case BISHOP:
      return bishop_pst;
    case ROOK:
      return rook_pst;
    case QUEEN:
      return queen_pst;
    case KING:
      return king_end_pst;
    default:
      return nullptr;
  }
}
