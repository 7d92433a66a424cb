// Pawn structure evaluation: the pawn piece-square tables,
// isolated, doubled, backward, passed and potential passed pawns, locked
// chains and the pawn shelters, cached in the pawn hash table.
#include "eval/pawns.h"

#include <initializer_list>

#include "core/position.h"
#include "core/tables.h"
#include "eval/eval_state.h"

namespace {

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

// How backward the side's pawn on sq is: 0 when it is not, otherwise by how
// many attackers the enemy outnumbers it on the first square of its path
// where it does.
template <bool White>
int backward(const Position& pos, int sq) {
  constexpr int up = White ? 8 : -8;
  auto own = [&](int s) { return White ? white_attackers(pos, s) : black_attackers(pos, s); };
  auto enemy = [&](int s) { return White ? black_attackers(pos, s) : white_attackers(pos, s); };
  const Bitboard pawns = White ? pos.w_pawn : pos.b_pawn;
  // The pawns of the side that attack a square are found from it with the
  // enemy's pawn attack sets.
  const Bitboard(&defenders)[64] = White ? b_pawn_attacks : w_pawn_attacks;
  if (enemy(sq) < own(sq)) return 0;
  if (enemy(sq + up) < own(sq + up)) return 0;
  if (enemy(sq + up) == 0 && rank_of(sq) == (White ? 1 : 6) &&
      enemy(sq + 2 * up) < own(sq + 2 * up))
    return 0;
  for (Bitboard helpers = defenders[sq - up] & pawns; helpers;) {
    const int p = first_one(helpers);
    helpers &= clear_mask[p];
    if (enemy(p + up) <= own(p + up)) return 0;
  }
  if (rank_of(sq) == (White ? 4 : 3)) {
    for (Bitboard helpers = defenders[sq - 2 * up] & pawns; helpers;) {
      const int p = first_one(helpers);
      helpers &= clear_mask[p];
      if (enemy(p + up) > own(p + up)) break;
      if (enemy(p + 2 * up) <= own(p + 2 * up)) return 0;
    }
  }
  for (int s = sq; White ? s < 48 : s > 15; s += up)
    if (enemy(s) > own(s)) return enemy(s) - own(s);
  return 0;
}

// One side's pawn terms from its own view, with its isolated-pawn count and
// its weak and passed files.
struct PawnTerms {
  int score = 0;
  int isolated = 0;
  uint8_t weak = 0, passed = 0;
};

template <bool White>
PawnTerms pawn_terms(const Position& pos, const Evaluation& e, const EvalParams& w) {
  const Bitboard own = White ? pos.w_pawn : pos.b_pawn;
  const Bitboard enemy = White ? pos.b_pawn : pos.w_pawn;
  const int* const pst = White ? e.pawn_pst_w : e.pawn_pst_b;
  const Bitboard(&passed_mask)[64] = White ? w_passed_mask : b_passed_mask;
  const Bitboard* const file_ahead = White ? ray_north : ray_south;
  constexpr int up = White ? 8 : -8;
  PawnTerms t;
  for (Bitboard pawns = own; pawns;) {
    const int sq = first_one(pawns);
    pawns &= clear_mask[sq];
    const int f = file_of(sq), r = rank_of(sq);
    const int relative_rank = White ? r : 7 - r;
    t.score += pst[sq];
    if (!(own & adjacent_files[sq])) {
      t.isolated++;
      if (!(enemy & file_ahead[sq])) t.weak |= file_bit(f);
    } else {
      const int behind = backward<White>(pos, sq);
      if (behind == 1)
        t.score -= w.backward_penalty;
      else if (behind >= 2)
        t.score -= w.backward_far_penalty;
    }
    if (pop_cnt(own & file_mask[f]) > 1) t.score -= w.doubled_penalty;
    if (!(enemy & passed_mask[sq])) {
      t.score += w.passed_pawn_value[relative_rank];
      if (own & pawn_neighbours[sq]) t.score += w.supported_passed_bonus[relative_rank];
      t.passed |= file_bit(f);
    }
    // A potential passed pawn: blocked, with a neighbour behind it that can
    // come up and no enemy pawn ahead on the two files on that side.
    if (relative_rank >= 4 && has(enemy, sq + up) && !(enemy & passed_mask[sq + up])) {
      const Bitboard ahead = White ? ranks_from(r) : ranks_up_to(r);
      const bool east =
          f < 7 && has(own, White ? sq - 7 : sq + 9) && !(enemy & two_files(f + 1, f + 2) & ahead);
      const bool west =
          f > 0 && has(own, White ? sq - 9 : sq + 7) && !(enemy & two_files(f - 1, f - 2) & ahead);
      if (east || west) t.score += w.potential_passer;
    }
  }
  return t;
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
  return white ? backward<true>(pos, square) : backward<false>(pos, square);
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
  const EvalParams& w = e.modern ? modern_weights(e) : classic_eval_params;
  const PawnTerms white = pawn_terms<true>(pos, e, w);
  const PawnTerms black = pawn_terms<false>(pos, e, w);
  int score = white.score - black.score;
  score -= w.isolated_penalty[white.isolated];
  score += w.isolated_penalty[black.isolated];
  const uint8_t w_weak = white.weak, b_weak = black.weak;
  const uint8_t w_passed = white.passed, b_passed = black.passed;

  // Against a person the designed evaluation avoids blocked pawns of its
  // own; the modern one scores both sides alike.
  if (!e.modern && !e.computer_opponent && (b_pawn & (w_pawn >> 8))) {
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
