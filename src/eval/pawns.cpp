// Pawn structure evaluation: the pawn piece-square tables,
// isolated, doubled, backward, passed and potential passed pawns, locked
// chains and the pawn shelters, cached in the pawn hash table.
#include "eval/pawns.h"

#include <initializer_list>

#include "core/position.h"
#include "core/tables.h"
#include "eval/eval_state.h"

namespace {

// Indexed by the rank as the pawn's owner sees it (0 = own first rank).
const int supported_passed_bonus[8] = {0, 10, 25, 50, 100, 200, 400, 0};
// Indexed by the number of isolated pawns of one side.
const int isolated_penalty[9] = {0, 100, 300, 500, 800, 1000, 1200, 1400, 1600};
// Indexed by the blocked-pawn count, 0..9. A fully interlocked chain can
// reach 14: counts of 10 or more take the largest penalty (that of 8), as
// such a structure is locked at least as badly as any the table lists.
const int blocked_pawn_penalty[10] = {0, 0, 350, 525, 875, 1225, 2275, 2625, 3150, 0};

// Squares of ranks r..7 and of ranks 0..r (square s is bit 63 - s).
inline Bitboard ranks_from(int r) { return ~Bitboard(0) >> (8 * r); }
inline Bitboard ranks_up_to(int r) { return ~Bitboard(0) << (56 - 8 * r); }

// The squares of files a and b, where a file off the board holds nothing.
inline Bitboard two_files(int a, int b) {
  return (a >= 0 && a < 8 ? file_mask[a] : 0) | (b >= 0 && b < 8 ? file_mask[b] : 0);
}

inline bool has(Bitboard set, int square) { return (set & set_mask[square]) != 0; }

// White pawns that attack s (from s - 7 and s - 9) and Black pawns that
// attack s (from s + 7 and s + 9). For a White pawn they are Wdef and Batt,
// for a Black pawn Watt and Bdef.
inline int white_attackers(const Position& pos, int s) {
  return pop_cnt(b_pawn_attacks[s] & pos.w_pawn);
}
inline int black_attackers(const Position& pos, int s) {
  return pop_cnt(w_pawn_attacks[s] & pos.b_pawn);
}

int white_backward(const Position& pos, int sq) {
  const Bitboard w_pawn = pos.w_pawn;
  if (black_attackers(pos, sq) < white_attackers(pos, sq)) return 0;
  if (black_attackers(pos, sq + 8) < white_attackers(pos, sq + 8)) return 0;
  if (black_attackers(pos, sq + 8) == 0 && rank_of(sq) == 1 &&
      black_attackers(pos, sq + 16) < white_attackers(pos, sq + 16))
    return 0;
  for (Bitboard helpers = b_pawn_attacks[sq - 8] & w_pawn; helpers;) {
    const int p = first_one(helpers);
    helpers &= clear_mask[p];
    if (black_attackers(pos, p + 8) <= white_attackers(pos, p + 8)) return 0;
  }
  if (rank_of(sq) == 4) {
    for (Bitboard helpers = b_pawn_attacks[sq - 16] & w_pawn; helpers;) {
      const int p = first_one(helpers);
      helpers &= clear_mask[p];
      if (black_attackers(pos, p + 8) > white_attackers(pos, p + 8)) break;
      if (black_attackers(pos, p + 16) <= white_attackers(pos, p + 16)) return 0;
    }
  }
  for (int s = sq; s < 48; s += 8)
    if (black_attackers(pos, s) > white_attackers(pos, s))
      return black_attackers(pos, s) - white_attackers(pos, s);
  return 0;
}

int black_backward(const Position& pos, int sq) {
  const Bitboard b_pawn = pos.b_pawn;
  if (white_attackers(pos, sq) < black_attackers(pos, sq)) return 0;
  if (white_attackers(pos, sq - 8) < black_attackers(pos, sq - 8)) return 0;
  if (white_attackers(pos, sq - 8) == 0 && rank_of(sq) == 6 &&
      white_attackers(pos, sq - 16) < black_attackers(pos, sq - 16))
    return 0;
  for (Bitboard helpers = w_pawn_attacks[sq + 8] & b_pawn; helpers;) {
    const int p = first_one(helpers);
    helpers &= clear_mask[p];
    if (white_attackers(pos, p - 8) <= black_attackers(pos, p - 8)) return 0;
  }
  if (rank_of(sq) == 3) {
    for (Bitboard helpers = w_pawn_attacks[sq + 16] & b_pawn; helpers;) {
      const int p = first_one(helpers);
      helpers &= clear_mask[p];
      if (white_attackers(pos, p - 8) > black_attackers(pos, p - 8)) break;
      if (white_attackers(pos, p - 16) <= black_attackers(pos, p - 16)) return 0;
    }
  }
  for (int s = sq; s > 15; s -= 8)
    if (white_attackers(pos, s) > black_attackers(pos, s))
      return white_attackers(pos, s) - black_attackers(pos, s);
  return 0;
}

// The defect count of one wing's pawn shelter. outer, middle and inner are
// the files (a, b, c or h, g, f); home is the side's second rank and step
// the direction of its pawns (+1 White, -1 Black); enemy storm pawns are
// counted on home + 2 * step.
int shelter_defects(Bitboard own, Bitboard enemy, int outer, int middle, int inner, int home,
                    int step) {
  const Bitboard all = own | enemy;
  auto at = [&](int file, int k) { return has(own, make_square(file, home + k * step)); };
  int defects = 0;
  if (at(outer, 0)) {
  } else if (at(outer, 1)) {
    defects += 1;
  } else if (at(outer, 2)) {
    defects += 3;
  } else if (own & file_mask[outer]) {
    defects += 4;
  } else {
    defects += 5;
  }
  if (!(all & file_mask[outer])) defects += 5;
  if (at(middle, 0)) {
  } else if (at(middle, 1)) {
    defects += 2;
  } else if (at(middle, 2)) {
    defects += 4;
  } else {
    defects += 5;
  }
  if (!(all & file_mask[middle])) defects += 5;
  if (defects) {
    if (at(inner, 0)) {
    } else if (at(inner, 1)) {
      defects += 1;
    } else if (at(inner, 2)) {
      defects += 2;
    } else {
      defects += 3;
    }
  }
  if (!(all & file_mask[inner])) defects += 2;
  const int storm_rank = home + 2 * step;
  for (int file : {outer, middle, inner})
    if (has(enemy, make_square(file, storm_rank))) defects += 3;
  return defects;
}

}  // namespace

int backward_pawn(const Position& pos, int square, int white) {
  return white ? white_backward(pos, square) : black_backward(pos, square);
}

int blocked_pawn_count(const Position& pos, int program_side) {
  Bitboard blocked = pos.b_pawn & (pos.w_pawn >> 8);
  int n = pop_cnt(blocked);
  if (n < 2) return n;
  const Bitboard own = program_side ? pos.w_pawn : pos.b_pawn;
  int a = first_one(blocked);
  blocked &= clear_mask[a];
  while (blocked) {
    const int b = first_one(blocked);
    blocked &= clear_mask[b];
    if (rank_of(a) == rank_of(b) && b - a == 2 && (own & file_mask[file_of(a) + 1])) n++;
    a = b;
  }
  return n;
}

int blocked_pawn_penalty_for(int n) { return n < 10 ? blocked_pawn_penalty[n] : 3150; }

PawnHashEntry pack_pawn_entry(Evaluation& e, uint64_t pawn_key) {
  PawnHashEntry entry;
  entry.word[0] = (pawn_key >> 21) | (uint64_t((e.pawn_score + 16384) & 0x7fff) << 49);
  entry.word[1] = uint64_t(e.b_weak_files) | uint64_t(e.w_weak_files) << 8 |
                  uint64_t(e.b_passed_files) << 16 | uint64_t(e.w_passed_files) << 24 |
                  uint64_t(e.b_kingside_defects) << 32 | uint64_t(e.b_queenside_defects) << 40 |
                  uint64_t(e.w_kingside_defects) << 48 | uint64_t(e.w_queenside_defects) << 56;
  return entry;
}

void unpack_pawn_entry(Evaluation& e, const PawnHashEntry& entry) {
  e.pawn_score = int(entry.word[0] >> 49) - 16384;
  const uint64_t facts = entry.word[1];
  e.b_weak_files = uint8_t(facts);
  e.w_weak_files = uint8_t(facts >> 8);
  e.b_passed_files = uint8_t(facts >> 16);
  e.w_passed_files = uint8_t(facts >> 24);
  e.b_kingside_defects = uint8_t(facts >> 32);
  e.b_queenside_defects = uint8_t(facts >> 40);
  e.w_kingside_defects = uint8_t(facts >> 48);
  e.w_queenside_defects = uint8_t(facts >> 56);
  e.w_weak_count = pop_cnt(e.w_weak_files);
  e.b_weak_count = pop_cnt(e.b_weak_files);
}

int probe_pawn_hash(Evaluation& e, uint64_t pawn_key) {
  const PawnHashEntry* slot = e.pawn_table ? pawn_hash_slot(*e.pawn_table, pawn_key) : nullptr;
  if (!slot || !pawn_hash_verifies(*slot, pawn_key)) return 0;
  unpack_pawn_entry(e, *slot);
  return 1;
}

void store_pawn_hash(Evaluation& e, uint64_t pawn_key) {
  PawnHashEntry* slot = e.pawn_table ? pawn_hash_slot(*e.pawn_table, pawn_key) : nullptr;
  if (slot) *slot = pack_pawn_entry(e, pawn_key);
}

int evaluate_pawns(const Position& pos, Evaluation& e) {
  const uint64_t key = pos.pawn_hash_key;
  e.pawn_score_key = uint32_t(key);
  e.pawn_results_valid = 1;
  if (probe_pawn_hash(e, key)) return e.pawn_score;

  const Bitboard w_pawn = pos.w_pawn, b_pawn = pos.b_pawn;
  int score = 0;
  int iso_w = 0, iso_b = 0;
  uint8_t w_weak = 0, b_weak = 0, w_passed = 0, b_passed = 0;

  for (Bitboard pawns = w_pawn; pawns;) {
    const int sq = first_one(pawns);
    pawns &= clear_mask[sq];
    const int f = file_of(sq), r = rank_of(sq);
    score += e.pawn_pst_w[sq];
    if (!(w_pawn & adjacent_files[sq])) {
      iso_w++;
      if (!(b_pawn & ray_north[sq])) w_weak |= file_bit(f);
    } else {
      const int backward = white_backward(pos, sq);
      if (backward == 1)
        score -= 250;
      else if (backward >= 2)
        score -= 300;
    }
    if (pop_cnt(w_pawn & file_mask[f]) > 1) score -= 50;
    if (!(b_pawn & w_passed_mask[sq])) {
      score += passed_pawn_value[r];
      if (w_pawn & pawn_neighbours[sq]) score += supported_passed_bonus[r];
      w_passed |= file_bit(f);
    }
    if (r >= 4 && has(b_pawn, sq + 8) && !(b_pawn & w_passed_mask[sq + 8])) {
      const bool east =
          f < 7 && has(w_pawn, sq - 7) && !(b_pawn & two_files(f + 1, f + 2) & ranks_from(r));
      const bool west =
          f > 0 && has(w_pawn, sq - 9) && !(b_pawn & two_files(f - 1, f - 2) & ranks_from(r));
      if (east || west) score += 500;
    }
  }

  for (Bitboard pawns = b_pawn; pawns;) {
    const int sq = first_one(pawns);
    pawns &= clear_mask[sq];
    const int f = file_of(sq), r = rank_of(sq);
    score -= e.pawn_pst_b[sq];
    if (!(b_pawn & adjacent_files[sq])) {
      iso_b++;
      if (!(w_pawn & ray_south[sq])) b_weak |= file_bit(f);
    } else {
      const int backward = black_backward(pos, sq);
      if (backward == 1)
        score += 250;
      else if (backward >= 2)
        score += 300;
    }
    if (pop_cnt(b_pawn & file_mask[f]) > 1) score += 50;
    if (!(w_pawn & b_passed_mask[sq])) {
      score -= passed_pawn_value[7 - r];
      if (b_pawn & pawn_neighbours[sq]) score -= supported_passed_bonus[7 - r];
      b_passed |= file_bit(f);
    }
    if (r <= 3 && has(w_pawn, sq - 8) && !(w_pawn & b_passed_mask[sq - 8])) {
      const bool east =
          f < 7 && has(b_pawn, sq + 9) && !(w_pawn & two_files(f + 1, f + 2) & ranks_up_to(r));
      const bool west =
          f > 0 && has(b_pawn, sq + 7) && !(w_pawn & two_files(f - 1, f - 2) & ranks_up_to(r));
      if (east || west) score -= 500;
    }
  }

  score -= isolated_penalty[iso_w];
  score += isolated_penalty[iso_b];

  if (!e.computer_opponent && (b_pawn & (w_pawn >> 8))) {
    const int penalty = blocked_pawn_penalty_for(blocked_pawn_count(pos, e.root_wtm));
    score += e.root_wtm ? -penalty : penalty;
  }

  e.w_passed_files = w_passed;
  e.b_passed_files = b_passed;
  e.w_weak_files = w_weak;
  e.b_weak_files = b_weak;
  // The weak counts are taken one per file of the weak-file mask: the hash
  // entry holds only the masks, and a hit must give what a miss gives, so
  // two weak pawns on one file count once.
  e.w_weak_count = pop_cnt(w_weak);
  e.b_weak_count = pop_cnt(b_weak);
  e.b_queenside_defects = uint8_t(shelter_defects(b_pawn, w_pawn, 0, 1, 2, 6, -1));
  e.b_kingside_defects = uint8_t(shelter_defects(b_pawn, w_pawn, 7, 6, 5, 6, -1));
  e.w_queenside_defects = uint8_t(shelter_defects(w_pawn, b_pawn, 0, 1, 2, 1, 1));
  e.w_kingside_defects = uint8_t(shelter_defects(w_pawn, b_pawn, 7, 6, 5, 1, 1));

  e.pawn_score = score;
  store_pawn_hash(e, key);
  return score;
}
