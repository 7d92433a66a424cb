// Terms that depend on pieces and kings: bishops shut in on a7/h7 (a2/h2),
// king safety from the pawn shelters, development in the opening, and the
// per-piece terms. Every value is White-relative; each Black term is the
// mirror of the White one and is subtracted.
#include "eval/pieces.h"

#include <algorithm>
#include <cstdint>

#include "core/position.h"
#include "core/sliding.h"
#include "core/tables.h"
#include "eval/eval_params.h"
#include "eval/eval_state.h"
#include "eval/piece_tables.h"
#include "moves/attacks.h"

namespace {

// By king distance 0..7.
constexpr int distance_bonus[8] = {12, 12, 10, 8, 6, 4, 2, 0};

// The modern piece terms' middle-game and end-game sums, White's view.
struct Taper {
  int mg = 0, eg = 0;
  // Modern: the squares that the pawns of each side attack (1 White,
  // 0 Black), where a piece's mobility does not count.
  Bitboard pawn_hits[2] = {0, 0};
  // Modern king attack, by the attacking side (1 White, 0 Black): the
  // enemy king's zone, the squares a knight, bishop, rook or queen would
  // check it from, the pieces attacking the zone and the value so far.
  Bitboard king_zone[2] = {0, 0};
  Bitboard checks[2][4] = {};
  int attackers[2] = {0, 0};
  int attack[2] = {0, 0};
  // Modern threats, by the attacking side: the squares its knights and
  // bishops, its rooks, and all its pieces but pawns and king attack.
  Bitboard minor_hits[2] = {0, 0};
  Bitboard rook_hits[2] = {0, 0};
  Bitboard piece_hits[2] = {0, 0};
  void add(int sign, int middle, int end) {
    mg += sign * middle;
    eg += sign * end;
  }
};

inline bool on(Bitboard set, int square) { return (set & set_mask[square]) != 0; }

// The square of one member of *set, which loses it.
inline int next_square(Bitboard& set) {
  const int square = last_one(set);
  set &= set - 1;
  return square;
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

// The fields, tables and squares of one colour, chosen at compile time, so
// that each term is written once from the side's own view (positive is good
// for it); the caller adds White's and subtracts Black's.
template <bool White>
struct Side {
  static constexpr int sign = White ? 1 : -1;
  static Bitboard pawns(const Position& p) { return White ? p.w_pawn : p.b_pawn; }
  static Bitboard enemy_pawns(const Position& p) { return White ? p.b_pawn : p.w_pawn; }
  static Bitboard knights(const Position& p) { return White ? p.w_knight : p.b_knight; }
  static Bitboard bishops(const Position& p) { return White ? p.w_bishop : p.b_bishop; }
  static Bitboard rooks(const Position& p) { return White ? p.w_rook : p.b_rook; }
  static Bitboard queens(const Position& p) { return White ? p.w_queen : p.b_queen; }
  static Bitboard occupied(const Position& p) { return White ? p.w_occupied : p.b_occupied; }
  static Bitboard enemy_occupied(const Position& p) { return White ? p.b_occupied : p.w_occupied; }
  // Where a piece's modern mobility counts.
  static Bitboard safe_squares(const Position& p, const Taper& t) {
    return ~occupied(p) & ~t.pawn_hits[White ? 0 : 1];
  }
  static int king(const Position& p) { return White ? p.white_king : p.black_king; }
  static int enemy_king(const Position& p) { return White ? p.black_king : p.white_king; }
  static int pieces(const Position& p) { return White ? p.white_pieces : p.black_pieces; }
  static int enemy_pieces(const Position& p) { return White ? p.black_pieces : p.white_pieces; }
  static uint8_t passed_files(const Evaluation& e) {
    return White ? e.w_passed_files : e.b_passed_files;
  }
  static uint8_t enemy_passed_files(const Evaluation& e) {
    return White ? e.b_passed_files : e.w_passed_files;
  }
  static uint8_t enemy_weak_files(const Evaluation& e) {
    return White ? e.b_weak_files : e.w_weak_files;
  }
  static const uint8_t* outposts() { return (White ? knight_outpost_w : knight_outpost_b).data(); }
  // The square of the side's piece as White sees its own (the tables are
  // written for White).
  static constexpr int relative(int square) { return White ? square : square ^ 56; }
  // Ranks as the side sees them: its own back rank, the one in front of it,
  // the enemy's second rank and the enemy's back rank.
  static constexpr int back_rank = White ? 0 : 7;
  static constexpr int second_rank = White ? 1 : 6;
  static constexpr int seventh_rank = White ? 6 : 1;
  static constexpr int eighth_rank = White ? 7 : 0;
  // a is ahead of b (nearer the enemy's back rank).
  static bool ahead(int a, int b) { return White ? a > b : a < b; }
  // The side's most advanced pawn among pawns.
  static int most_advanced(Bitboard pawns) { return White ? last_one(pawns) : first_one(pawns); }
  static constexpr int forward = White ? 8 : -8;
  // No enemy pawn on a neighbouring file in front of square.
  static bool safe_from_enemy_pawns(const Position& p, int square) {
    return ((White ? adjacent_files_north : adjacent_files_south)[square] & enemy_pawns(p)) == 0;
  }
  // A pawn of the side right in front of square (none off the far rank).
  static bool pawn_in_front(const Position& p, int square) {
    return rank_of(square) != eighth_rank && on(pawns(p), square + forward);
  }
  static bool defended_by_own_pawn(const Position& p, int square) {
    return ((White ? b_pawn_attacks : w_pawn_attacks)[square] & pawns(p)) != 0;
  }
};

// Modern king attack of one piece that attacks attacks, whose squares are
// kept for the threats; kind 0 to 3 is knight, bishop, rook, queen.
template <bool White>
void add_king_attack(const Position& p, const EvalParams& w, Taper& t, int kind, Bitboard attacks) {
  using S = Side<White>;
  t.piece_hits[White] |= attacks;
  if (kind <= 1) t.minor_hits[White] |= attacks;
  if (kind == 2) t.rook_hits[White] |= attacks;
  const Bitboard zone_hits = attacks & t.king_zone[White];
  if (zone_hits) {
    t.attackers[White]++;
    t.attack[White] += w.king_zone_attack[kind] * pop_cnt(zone_hits);
  }
  t.attack[White] +=
      w.safe_check[kind] * pop_cnt(attacks & t.checks[White][kind] & S::safe_squares(p, t));
}

// Modern passed-pawn terms of the side's most advanced pawn on each passed
// file.
template <bool White>
void add_passed_pawns(const Position& p, const Evaluation& e, const EvalParams& w, Taper& t) {
  using S = Side<White>;
  const Bitboard occupied = p.w_occupied | p.b_occupied;
  for (uint8_t files = S::passed_files(e); files;) {
    const int f = first_one_8[files];
    files &= uint8_t(~file_bit(f));
    const Bitboard on_file = S::pawns(p) & file_mask[f];
    if (!on_file) continue;  // the masks of a colliding pawn-hash entry
    const int sq = S::most_advanced(on_file);
    const int r = White ? rank_of(sq) : 7 - rank_of(sq);
    const int stop = sq + S::forward;
    t.add(S::sign, w.passed_mg[r], w.passed_eg[r]);
    if (!on(occupied, stop)) t.add(S::sign, w.passed_free_mg[r], w.passed_free_eg[r]);
    t.add(S::sign, 0,
          w.passed_enemy_king[r] * distance(S::enemy_king(p), stop) +
              w.passed_own_king[r] * distance(S::king(p), stop));
  }
}

// Modern threats of the side against the enemy's pieces and pawns; kings
// count as attackers and defenders.
template <bool White>
void add_threats(const Position& p, const EvalParams& w, Taper& t) {
  using S = Side<White>;
  using E = Side<!White>;
  const Bitboard pieces = E::knights(p) | E::bishops(p) | E::rooks(p) | E::queens(p);
  const Bitboard pawn_hits = t.pawn_hits[White];
  const Bitboard attacked = pawn_hits | t.piece_hits[White] | king_attacks[S::king(p)];
  const Bitboard defended = t.pawn_hits[!White] | t.piece_hits[!White] | king_attacks[E::king(p)];
  auto add = [&](const int(&weight)[2], Bitboard targets) {
    const int n = pop_cnt(targets);
    t.add(S::sign, weight[0] * n, weight[1] * n);
  };
  add(w.threat_by_pawn, pawn_hits & pieces);
  add(w.threat_minor_on_rook, t.minor_hits[White] & E::rooks(p));
  add(w.threat_minor_on_queen, t.minor_hits[White] & E::queens(p));
  add(w.threat_rook_on_queen, t.rook_hits[White] & E::queens(p));
  add(w.hanging_piece, attacked & ~defended & pieces);
  add(w.hanging_pawn, attacked & ~defended & E::pawns(p));
  const Bitboard minors = E::knights(p) | E::bishops(p);
  add(w.threat_minor_on_minor, t.minor_hits[White] & minors);
  add(w.threat_rook_on_minor, t.rook_hits[White] & minors);
  // Square s is bit 63 - s: a push towards the enemy is a shift right for
  // White; a pawn on its third rank may go on.
  const Bitboard empty = ~(p.w_occupied | p.b_occupied);
  auto forward = [](Bitboard b) { return White ? b >> 8 : b << 8; };
  Bitboard pushes = forward(S::pawns(p)) & empty;
  pushes |= forward(pushes & rank_mask[White ? 2 : 5]) & empty;
  pushes &= ~t.pawn_hits[!White] & (~(t.piece_hits[!White] | king_attacks[E::king(p)]) | attacked);
  add(w.threat_pawn_push, pawn_attack_set(pushes, White ? 1 : 0) & pieces);
}

// Modern pawn shape of the side: each pawn with an own pawn beside it and
// each one defended by an own pawn, by its rank; in the middle game, the
// shelter of the own pawns on the king's file and its neighbours (the one
// nearest the king, not behind it, by its rank and the file's distance
// from the edge; rank 0 when there is none) and the storm of the enemy
// pawns there (the one nearest the king, by its rank from the side's view).
template <bool White>
void add_pawn_shape(const Position& p, const EvalParams& w, Taper& t) {
  using S = Side<White>;
  const Bitboard own = S::pawns(p);
  // Square s is bit 63 - s: a pawn's neighbour on the h side is one bit lower.
  const Bitboard beside = ((own & mask_not_h_file) >> 1) | ((own & mask_not_a_file) << 1);
  for (Bitboard b = own & beside; b;) {
    const int r = rank_of(S::relative(next_square(b)));
    t.add(S::sign, w.pawn_phalanx_mg[r], w.pawn_phalanx_eg[r]);
  }
  for (Bitboard b = own & t.pawn_hits[White]; b;) {
    const int r = rank_of(S::relative(next_square(b)));
    t.add(S::sign, w.pawn_supported_mg[r], w.pawn_supported_eg[r]);
  }
  const int k = S::king(p);
  const int king_rank = rank_of(S::relative(k));
  // The ranks level with the king and ahead of it; the nearest pawn there
  // is the lowest square for White, the highest for Black.
  const Bitboard ahead = White ? ~0ULL >> (8 * king_rank) : ~0ULL << (8 * king_rank);
  auto nearest_rank = [&](Bitboard pawns) {
    if (!pawns) return 0;
    return rank_of(S::relative(White ? first_one(pawns) : last_one(pawns)));
  };
  const int centre = std::clamp(file_of(k), 1, 6);
  for (int f = centre - 1; f <= centre + 1; f++) {
    const int shelter = nearest_rank(own & file_mask[f] & ahead);
    const int storm = nearest_rank(S::enemy_pawns(p) & file_mask[f] & ahead);
    t.add(S::sign, w.king_shelter_mg[8 * std::min(f, 7 - f) + shelter] + w.pawn_storm_mg[storm], 0);
  }
}

using WhiteSide = Side<true>;
using BlackSide = Side<false>;

template <bool White, bool Modern>
int king_terms(const Position& p, const EvalParams& w, Taper& t) {
  using S = Side<White>;
  int score = 0;
  const int k = S::king(p);
  if constexpr (Modern)
    t.add(S::sign, w.king_pst_mg[S::relative(k)], w.king_pst_eg[S::relative(k)]);
  else if (S::enemy_pieces(p) < 14)
    score += w.king_pst_eg[S::relative(k)];
  if (rank_of(k) == S::back_rank) {
    const Bitboard flight = king_attacks[k] & rank_mask[S::second_rank];
    if ((flight & S::pawns(p)) == flight) score -= w.king_flight_blocked;
    if ((White ? white_rook_shut_in(k) : black_rook_shut_in(k)) & S::rooks(p))
      score -= w.king_rook_shut_in;
  }
  return score;
}

template <bool White, bool Modern>
int knight_terms(const Position& p, const EvalParams& w, Taper& t) {
  using S = Side<White>;
  int score = 0;
  for (Bitboard knights = S::knights(p); knights;) {
    const int sq = next_square(knights);
    const int rel = S::relative(sq);
    // The designed evaluation gives an outpost knight neither its square
    // nor its closeness to the enemy king.
    if (S::outposts()[sq] > 0 && S::safe_from_enemy_pawns(p, sq)) {
      score += w.knight_outpost * S::outposts()[sq];
      if (S::defended_by_own_pawn(p, sq)) score += w.knight_outpost_defended;
      if constexpr (!Modern) continue;
    }
    if constexpr (Modern) {
      const int mobility = pop_cnt(knight_attacks[sq] & S::safe_squares(p, t));
      add_king_attack<White>(p, w, t, 0, knight_attacks[sq]);
      t.add(S::sign,
            w.knight_pst_mg[rel] + w.knight_mobility_mg * mobility +
                w.knight_mobility_curve_mg[mobility],
            w.knight_pst_eg[rel] + w.knight_mobility_eg * mobility +
                w.knight_mobility_curve_eg[mobility]);
      if (S::pawn_in_front(p, sq)) t.add(S::sign, w.minor_behind_pawn[0], w.minor_behind_pawn[1]);
      score += w.knight_tropism * distance_bonus[distance(sq, S::enemy_king(p))];
    } else {
      const int v = w.knight_pst_mg[rel];
      score += v;
      if (v >= 0) score += w.knight_tropism * distance_bonus[distance(sq, S::enemy_king(p))];
    }
  }
  return score;
}

// Diagonal mobility from the sliding tables' counts: the squares a bishop
// attacks along its two diagonals, the first blocker of either colour
// included.
inline int bishop_mobility(const Position& pos, int square) {
  return diag_mobility_r45(pos, square) + diag_mobility_l45(pos, square);
}

template <bool White, bool Modern>
int bishop_terms(const Position& p, const EvalParams& w, Taper& t) {
  using S = Side<White>;
  int score = 0;
  for (Bitboard bishops = S::bishops(p); bishops;) {
    const int sq = next_square(bishops);
    const int rel = S::relative(sq);
    if constexpr (Modern) {
      const Bitboard attacks = bishop_attacks(p, sq);
      const int mobility = pop_cnt(attacks & S::safe_squares(p, t));
      add_king_attack<White>(p, w, t, 1, attacks);
      t.add(S::sign,
            w.bishop_pst_mg[rel] + w.bishop_mobility_mg * mobility +
                w.bishop_mobility_curve_mg[mobility],
            w.bishop_pst_eg[rel] + w.bishop_mobility_eg * mobility +
                w.bishop_mobility_curve_eg[mobility]);
      if (S::pawn_in_front(p, sq)) t.add(S::sign, w.minor_behind_pawn[0], w.minor_behind_pawn[1]);
      const Bitboard colour = on(mask_dark_squares, sq) ? mask_dark_squares : mask_light_squares;
      const int pawns = pop_cnt(S::pawns(p) & colour);
      t.add(S::sign, w.bishop_colour_pawns[0] * pawns, w.bishop_colour_pawns[1] * pawns);
    } else {
      score += w.bishop_mobility_mg * bishop_mobility(p, sq) + w.bishop_pst_mg[rel];
    }
    if (S::outposts()[sq] > 0 && S::safe_from_enemy_pawns(p, sq)) {
      score += w.bishop_outpost * S::outposts()[sq];
      if (S::defended_by_own_pawn(p, sq)) score += w.bishop_outpost_defended;
    }
    score += w.bishop_tropism * distance_bonus[distance(sq, S::enemy_king(p))];
  }
  if (pop_cnt(S::bishops(p)) >= 2) score += w.bishop_pair;
  return score;
}

template <bool White, bool Modern>
int rook_terms(const Position& p, const Evaluation& e, const EvalParams& w, Taper& t) {
  using S = Side<White>;
  using E = Side<!White>;
  int score = 0;
  for (Bitboard rooks = S::rooks(p); rooks;) {
    const int sq = next_square(rooks);
    const int f = file_of(sq);
    const Bitboard file = file_mask[f];
    const int rel = S::relative(sq);
    if constexpr (Modern) {
      const Bitboard attacks = rook_attacks(p, sq);
      const int mobility = pop_cnt(attacks & S::safe_squares(p, t));
      add_king_attack<White>(p, w, t, 2, attacks);
      t.add(
          S::sign,
          w.rook_pst_mg[rel] + w.rook_mobility_mg * mobility + w.rook_mobility_curve_mg[mobility],
          w.rook_pst_eg[rel] + w.rook_mobility_eg * mobility + w.rook_mobility_curve_eg[mobility]);
      if (!(S::pawns(p) & file) && (E::pawns(p) & file))
        t.add(S::sign, w.rook_semi_open[0], w.rook_semi_open[1]);
    } else {
      score += w.rook_pst_mg[rel];
    }
    const bool doubled = (file_attacks(p, sq) & S::rooks(p)) != 0;
    if (!(e.all_pawns & file) ||
        (!(S::pawns(p) & file) && (S::enemy_weak_files(e) & file_bit(f)))) {
      score += w.rook_open_file;
      if (doubled) score += w.rook_doubled_open_file;
    }
    // Behind its own passed pawn, which may go on; behind the enemy's.
    if ((S::passed_files(e) & file_bit(f)) && (S::pawns(p) & file)) {
      const int pawn = S::most_advanced(S::pawns(p) & file);
      if (S::ahead(pawn, sq) && rank_of(pawn) != S::eighth_rank &&
          !on(S::enemy_occupied(p), pawn + S::forward))
        score += w.rook_behind_own_passer;
      if (doubled) score += w.rook_doubled_behind_own_passer;
    }
    if ((S::enemy_passed_files(e) & file_bit(f)) && (E::pawns(p) & file) &&
        E::ahead(E::most_advanced(E::pawns(p) & file), sq))
      score += w.rook_behind_enemy_passer;
    score += w.rook_tropism * distance_bonus[distance(sq, S::enemy_king(p))];
    if (rank_of(sq) == S::seventh_rank && ((E::pawns(p) & rank_mask[S::seventh_rank]) ||
                                           rank_of(S::enemy_king(p)) == S::eighth_rank)) {
      score += S::defended_by_own_pawn(p, sq) ? w.rook_seventh_defended : w.rook_seventh;
      if (S::enemy_pieces(p) < 14) {
        if (rank_of(S::enemy_king(p)) == S::eighth_rank) score += w.rook_seventh_king_end;
        if (S::passed_files(e) && !(S::enemy_occupied(p) & (White ? mask_b7_g7 : mask_b2_g2)))
          score += w.rook_seventh_passer_end;
      }
      if (rank_attacks(p, sq) & (S::rooks(p) | S::queens(p))) score += w.rook_seventh_doubled;
    }
  }
  return score;
}

template <bool White, bool Modern>
int queen_terms(const Position& p, const Evaluation& e, const EvalParams& w, Taper& t) {
  using S = Side<White>;
  using E = Side<!White>;
  const int own_danger = White ? e.king_danger_w : e.king_danger_b;
  const int enemy_danger = White ? e.king_danger_b : e.king_danger_w;
  int score = 0;
  for (Bitboard queens = S::queens(p); queens;) {
    const int sq = next_square(queens);
    const int rel = S::relative(sq);
    if constexpr (Modern) {
      const Bitboard attacks = queen_attacks(p, sq);
      const int mobility = pop_cnt(attacks & S::safe_squares(p, t));
      add_king_attack<White>(p, w, t, 3, attacks);
      t.add(S::sign,
            w.queen_pst_mg[rel] + w.queen_mobility_mg * mobility +
                w.queen_mobility_curve_mg[mobility],
            w.queen_pst_eg[rel] + w.queen_mobility_eg * mobility +
                w.queen_mobility_curve_eg[mobility]);
    } else {
      score += w.queen_pst_mg[rel];
    }
    if (enemy_danger > own_danger + 8) score += w.queen_attack;
    if (rank_of(sq) == S::seventh_rank &&
        ((E::pawns(p) & rank_mask[S::seventh_rank]) ||
         rank_of(S::enemy_king(p)) == S::eighth_rank) &&
        (rank_attacks(p, sq) & S::rooks(p)))
      score += w.queen_seventh;
    score += w.queen_tropism * distance_bonus[distance(sq, S::enemy_king(p))];
  }
  return score;
}

// Castling part of the development term for one side, from its own view
// (positive = good for that side): node and root castling states, the
// king's file, the side's two shelter counts, the opponent's piece weight,
// the weights of lost rights and of the shelter comparison for this side,
// and whether a castled king on the d- or e-file is compared with the
// queen side (Black) or not at all (White).
int castling_terms(int node, int root, int king_file, int kingside_defects, int queenside_defects,
                   int opponent_pieces, int lost, int factor, int uncastled,
                   bool centre_king_is_queenside) {
  int d = 0;
  if (node == 0) d -= lost;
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
  if (mine < other) d += (mine - other) * factor;
  if (node > 0) d -= uncastled;
  return d;
}

}  // namespace

namespace {

// The danger count of the side's king: its square, the shelter of its wing,
// a missing knight's-pawn cover and open files beside a central king.
template <bool White>
int king_danger(const Position& p, const Evaluation& e) {
  using S = Side<White>;
  using E = Side<!White>;
  const int k = S::king(p);
  int d = (White ? king_safety_base_w : king_safety_base_b)[k];
  // The wing's shelter and its knight's-pawn square: a fianchetto with its
  // bishop covers a missing pawn there, enemy pawns or bishops in front of
  // it with an enemy queen make it worse.
  auto wing = [&](int defects, int pawn_square, int fianchetto_square, Bitboard bishop_squares,
                  Bitboard enemy_squares) {
    d += defects;
    if (on(S::pawns(p), pawn_square)) return;
    if (on(S::pawns(p), fianchetto_square) && distance(k, pawn_square) == 1 &&
        (S::bishops(p) & bishop_squares))
      d -= 5;
    if (((E::pawns(p) | E::bishops(p)) & enemy_squares) && E::queens(p)) d += 10;
  };
  if (file_of(k) >= 4)
    wing(White ? e.w_kingside_defects : e.b_kingside_defects, White ? G2 : G7, White ? G3 : G6,
         White ? mask_f1h1g2 : mask_g7f8h8, White ? mask_f3h3 : mask_f6h6);
  else
    wing(White ? e.w_queenside_defects : e.b_queenside_defects, White ? B2 : B7, White ? B3 : B6,
         White ? mask_a1c1b2 : mask_b7a8c8, White ? mask_a3c3 : mask_a6c6);
  if (file_of(k) == 3 || file_of(k) == 4)
    for (int f = file_of(k) - 1; f <= file_of(k) + 1; f++)
      if (!(e.all_pawns & file_mask[f])) d += 5;
  return d;
}

// The pawn on from can step to the empty square to without losing material.
bool safe_pawn_step(const Position& pos, int from, int to, int side) {
  return pos.board[to] == EMPTY && static_exchange(pos, from, to, side) >= 0;
}

}  // namespace

int evaluate_trapped_bishops(const Position& pos, const Evaluation& e) {
  const Position& p = pos;
  const int trapped =
      e.modern ? modern_weights(e).trapped_bishop : classic_eval_params.trapped_bishop;
  int score = 0;
  if (on(p.w_bishop, A7) &&
      (on(p.b_pawn, B6) || (on(p.b_pawn, B7) && safe_pawn_step(pos, B7, B6, BLACK))))
    score -= trapped;
  if (on(p.w_bishop, H7) &&
      (on(p.b_pawn, G6) || (on(p.b_pawn, G7) && safe_pawn_step(pos, G7, G6, BLACK))))
    score -= trapped;
  if (on(p.b_bishop, A2) &&
      (on(p.w_pawn, B3) || (on(p.w_pawn, B2) && safe_pawn_step(pos, B2, B3, WHITE))))
    score += trapped;
  if (on(p.b_bishop, H2) &&
      (on(p.w_pawn, G3) || (on(p.w_pawn, G2) && safe_pawn_step(pos, G2, G3, WHITE))))
    score += trapped;
  return score;
}

int evaluate_king_safety(const Position& pos, Evaluation& e) {
  const Position& p = pos;
  e.king_danger_w = e.king_danger_b = 0;
  if (p.white_pieces <= 13 || p.black_pieces <= 13) return 0;

  const int w = king_danger<true>(p, e);
  const int b = king_danger<false>(p, e);

  e.king_danger_w = w;
  e.king_danger_b = b;
  if (e.modern)
    return modern_weights(e).king_safety_weight * (p.white_pieces * b - p.black_pieces * w) / 100;
  // The program's own king weighs double.
  const int k = classic_eval_params.king_safety_weight;
  if (e.root_wtm) return k * (p.white_pieces * b - 2 * p.black_pieces * w) / 100;
  return k * (2 * p.white_pieces * b - p.black_pieces * w) / 100;
}

int evaluate_development(const Position& pos, Evaluation& e, int ply) {
  const Position& p = pos;
  const bool modern = e.modern;
  const EvalParams& w = modern ? modern_weights(e) : classic_eval_params;
  const int w_now = pos.position_status[ply].w_castle, b_now = pos.position_status[ply].b_castle;
  const int w0 = pos.position_status[1].w_castle, b0 = pos.position_status[1].b_castle;
  int d = 0;

  // A c-pawn shut in by its own minor piece in a d-pawn opening, and a
  // centre pawn on its home square that cannot move: the designed
  // evaluation looks at the program's side alone (and for Black at White's
  // centre pawns), the modern one at both sides.
  auto white_blocks = [&] {
    if (!on(p.w_pawn, E4) && on(p.w_pawn, D4) && on(p.w_pawn, C2) &&
        on(p.w_knight | p.w_bishop, C3))
      d -= w.blocked_c_pawn;
    if ((on(p.w_pawn, D2) && p.board[D3]) || (on(p.w_pawn, E2) && p.board[E3]))
      d -= w.blocked_centre_pawn;
  };
  auto black_blocks = [&](Bitboard centre_pawns, int e_square, int d_square) {
    if (!on(centre_pawns, e_square) && on(centre_pawns, d_square) && on(p.b_pawn, C7) &&
        on(p.b_knight | p.b_bishop, C6))
      d += w.blocked_c_pawn;
    if ((on(p.b_pawn, D7) && p.board[D6]) || (on(p.b_pawn, E7) && p.board[E6]))
      d += w.blocked_centre_pawn;
  };
  if (modern) {
    white_blocks();
    black_blocks(p.b_pawn, E5, D5);
  } else if (e.root_wtm) {
    white_blocks();
  } else {
    black_blocks(p.w_pawn, E4, D4);
  }

  // Minor pieces at home, and the queen out early.
  const int w_home = pop_cnt((p.w_knight | p.w_bishop) & mask_b1c1f1g1);
  d -= w.minor_at_home * w_home;
  if ((w_home >= 3 || p.white_king == E1) && !on(p.w_queen, D1)) d -= w.queen_out_early;
  const int b_home = pop_cnt((p.b_knight | p.b_bishop) & mask_b8c8f8g8);
  d += w.minor_at_home * b_home;
  if ((b_home >= 3 || p.black_king == E8) && !on(p.b_queen, D8)) d += w.queen_out_early;

  // The designed evaluation weighs the program's lost rights double and
  // its shelter comparison by one more.
  auto lost = [&](bool program_side) {
    return modern || !program_side ? w.castling_lost : 2 * w.castling_lost;
  };
  auto factor = [&](bool program_side) {
    return modern || !program_side ? w.castling_shelter_factor : w.castling_shelter_factor + 1;
  };
  if (w0 > 0)
    d += castling_terms(w_now, w0, file_of(p.white_king), e.w_kingside_defects,
                        e.w_queenside_defects, p.black_pieces, lost(e.root_wtm == 1),
                        factor(e.root_wtm == 1), w.uncastled, false);
  if (b0 > 0)
    d -= castling_terms(b_now, b0, file_of(p.black_king), e.b_kingside_defects,
                        e.b_queenside_defects, p.white_pieces, lost(e.root_wtm == 0),
                        factor(e.root_wtm == 0), w.uncastled, true);

  d += w.centre_pawn * (pop_cnt(p.w_pawn & mask_centre) - pop_cnt(p.b_pawn & mask_centre));
  return d;
}

namespace {

template <bool Modern>
int piece_terms(const Position& p, const Evaluation& e, const EvalParams& w) {
  Taper t;
  if constexpr (Modern) {
    t.pawn_hits[1] = pawn_attack_set(p.w_pawn, 1);
    t.pawn_hits[0] = pawn_attack_set(p.b_pawn, 0);
    for (int side : {1, 0}) {
      const int king = side ? p.black_king : p.white_king;
      t.king_zone[side] = king_attacks[king] | set_mask[king];
      t.checks[side][0] = knight_attacks[king];
      t.checks[side][1] = bishop_attacks(p, king);
      t.checks[side][2] = rook_attacks(p, king);
      t.checks[side][3] = t.checks[side][1] | t.checks[side][2];
    }
  }
  int score = king_terms<true, Modern>(p, w, t) - king_terms<false, Modern>(p, w, t);
  score += knight_terms<true, Modern>(p, w, t) - knight_terms<false, Modern>(p, w, t);
  score += bishop_terms<true, Modern>(p, w, t) - bishop_terms<false, Modern>(p, w, t);
  score += rook_terms<true, Modern>(p, e, w, t) - rook_terms<false, Modern>(p, e, w, t);
  score += queen_terms<true, Modern>(p, e, w, t) - queen_terms<false, Modern>(p, e, w, t);
  if constexpr (Modern) {
    // The material beyond the incremental values, and the tapered sums:
    // all middle game with every piece on the board, all end game with none.
    const int counts[5] = {p.white_pawns - p.black_pawns, pop_cnt(p.w_knight) - pop_cnt(p.b_knight),
                           pop_cnt(p.w_bishop) - pop_cnt(p.b_bishop),
                           pop_cnt(p.w_rook) - pop_cnt(p.b_rook),
                           pop_cnt(p.w_queen) - pop_cnt(p.b_queen)};
    for (int i = 0; i < 5; i++) t.add(counts[i], w.material_mg[i], w.material_eg[i]);
    add_passed_pawns<true>(p, e, w, t);
    add_passed_pawns<false>(p, e, w, t);
    add_threats<true>(p, w, t);
    add_threats<false>(p, w, t);
    add_pawn_shape<true>(p, w, t);
    add_pawn_shape<false>(p, w, t);
    for (int side : {1, 0}) {
      const int n = std::min(t.attackers[side], 7);
      t.add(side ? 1 : -1, t.attack[side] * w.king_attack_scale[n] / 64 + w.king_attackers[n], 0);
    }
    const int phase = std::min(p.white_pieces + p.black_pieces, FULL_PHASE);
    score += (t.mg * phase + t.eg * (FULL_PHASE - phase)) / FULL_PHASE;
  }
  return score;
}

}  // namespace

int evaluate_pieces(const Position& pos, Evaluation& e) {
  auto compute = [&] {
    return e.modern ? piece_terms<true>(pos, e, modern_weights(e))
                    : piece_terms<false>(pos, e, classic_eval_params);
  };
  PieceCache* const cache = e.piece_cache;
  if (!cache) return compute();
  if (cache->modern != e.modern || cache->params != e.params) {
    clear_piece_cache(*cache);
    cache->modern = e.modern;
    cache->params = e.params;
  }
  PieceCacheEntry& slot = cache->entry[pos.hash_key & (PieceCache::ENTRIES - 1)];
  if (slot.key == pos.hash_key && slot.generation == cache->generation) return slot.value;
  const int value = compute();
  slot = {pos.hash_key, value, cache->generation};
  return value;
}

const int* piece_square_table(int piece) {
  switch (piece) {
    case KNIGHT:
      return classic_eval_params.knight_pst_mg;
    case BISHOP:
      return classic_eval_params.bishop_pst_mg;
    case ROOK:
      return classic_eval_params.rook_pst_mg;
    case QUEEN:
      return classic_eval_params.queen_pst_mg;
    case KING:
      return classic_eval_params.king_pst_eg;
    default:
      return nullptr;
  }
}
