// Passed-pawn terms that depend on more than the pawns: the advance bonus
// scaled by the defender's material, king escort, blockade, far-advanced
// connected pairs, pawn races against a side without pieces (king-and-pawn
// rules and a count of unstoppable pawns) and outside passed pawns.
#include "eval/passed_pawns.h"

#include "core/position.h"
#include "core/tables.h"
#include "eval/eval_state.h"

// clang-format off
const int passed_scale[20] = {100, 100, 90, 90, 80, 80, 70, 70, 60, 60,
                              50,  50,  40, 40, 30, 30, 20, 20, 10, 10};
const int king_escort_bonus[8] = {0, 0, 0, 0, 200, 600, 1200, 0};
const int outside_passed_value[21] = {1000, 1000, 600, 600, 500, 400, 400, 400, 300, 300,
                                      300,  300,  200, 200, 200, 200, 100, 100, 100, 100,
                                      50};
// clang-format on

int outside_passed_for_weight(int weight) {
  return outside_passed_value[weight < 20 ? (weight < 0 ? 0 : weight) : 20];
}

namespace {

// The square of a pawn on s: a defending king inside catches it.
// no_tempo when the pawn's side moves first, tempo when the defender does.
Bitboard (&w_pawn_square_no_tempo)[64] = w_pawn_race_wtm;
Bitboard (&w_pawn_square_tempo)[64] = w_pawn_race_btm;
Bitboard (&b_pawn_square_no_tempo)[64] = b_pawn_race_btm;
Bitboard (&b_pawn_square_tempo)[64] = b_pawn_race_wtm;

// A won race: more than almost any material.
constexpr int race_win = 6200;

int leftmost_file(uint8_t files) { return files ? first_one_8[files] : 9; }
int rightmost_file(uint8_t files) { return files ? last_one_8[files] : -9; }

// Most advanced pawn of a side on a file, 64 when there is none (a passed-file
// mask left from a pawn structure whose key collided with this one).
int most_advanced_white(const Position& pos, int file) {
  return last_one(pos.w_pawn & file_mask[file]);
}
int most_advanced_black(const Position& pos, int file) {
  return first_one(pos.b_pawn & file_mask[file]);
}

bool holds_white(const Position& pos, int square) { return pos.board[square] > 0; }
bool holds_black(const Position& pos, int square) { return pos.board[square] < 0; }

bool on_square(Bitboard set, int square) { return (set & set_mask[square]) != 0; }

// a and b see each other along a rank, file or diagonal through empty squares;
// squares on no common line never do.
bool line_free(int a, int b, Bitboard occupied) { return (squares_between[a][b] & occupied) == 0; }

// Most advanced pawn of the side on a file, 64 when there is none.
template <bool White>
int most_advanced(const Position& pos, int file) {
  return White ? most_advanced_white(pos, file) : most_advanced_black(pos, file);
}

// Rank as the side sees it (0 = its own back rank).
template <bool White>
int relative_rank(int square) {
  return White ? rank_of(square) : 7 - rank_of(square);
}

// Connected passed pawns far advanced, from the side's view: pairs of
// neighbouring passed files, taken from the h-side leftwards, each pair's
// right file dropped after use.
template <bool White>
int connected_passed(const Position& pos, const Evaluation& e) {
  constexpr int up = White ? 8 : -8;
  const int enemy_pieces = White ? pos.black_pieces : pos.white_pieces;
  const int enemy_king = White ? pos.black_king : pos.white_king;
  const Bitboard(&no_tempo)[64] = White ? w_pawn_square_no_tempo : b_pawn_square_no_tempo;
  auto holds_enemy = [&](int square) {
    return White ? holds_black(pos, square) : holds_white(pos, square);
  };
  int v = 0;
  uint8_t files = White ? e.w_passed_files : e.b_passed_files;
  while (int right = adjacent_pair_8[files]) {
    files &= uint8_t(~file_bit(right));
    const int a = most_advanced<White>(pos, right - 1), b = most_advanced<White>(pos, right);
    if (a == 64 || b == 64 || relative_rank<White>(a) < 5 || relative_rank<White>(b) < 5) continue;
    v += 1000;
    if (enemy_pieces < 9 && !holds_enemy(a + up) && !holds_enemy(b + up)) {
      v += 1000;
      if (enemy_pieces <= 5 &&
          (!on_square(no_tempo[a], enemy_king) || !on_square(no_tempo[b], enemy_king)))
        v += 3000;
    }
  }
  return v;
}

// King and pawns against a bare king, the side with pawns to win, from its
// view; wtm the side to move.
template <bool White>
int king_and_pawn_rules(const Position& pos, int wtm) {
  const int k = White ? pos.white_king : pos.black_king;
  const int enemy_king = White ? pos.black_king : pos.white_king;
  const int p = White ? last_one(pos.w_pawn) : first_one(pos.b_pawn);
  const int back_rank = White ? 7 : 0;  // the promotion rank
  if (relative_rank<White>(k) <= relative_rank<White>(p)) return 0;
  if (file_of(p) == 0) {
    const int corner = make_square(0, back_rank);
    if (file_of(k) == 1 && distance(enemy_king, corner) > distance(k, corner)) return race_win;
  } else if (file_of(p) == 7) {
    const int corner = make_square(7, back_rank);
    if (file_of(k) == 6 && distance(enemy_king, corner) > distance(k, corner)) return race_win;
  } else {
    if (distance(enemy_king, p) >= distance(k, p) &&
        (relative_rank<White>(k) >= relative_rank<White>(p) + 2 || relative_rank<White>(k) == 5))
      return race_win;
    if (relative_rank<White>(k) == relative_rank<White>(p) + 1 &&
        has_opposition(White ? wtm : 1 - wtm, k, enemy_king))
      return race_win;
  }
  return 0;
}

// The side's passed pawns, from its view: the advance bonus scaled by the
// enemy's material, king escort, a blockader, and the connected pairs.
template <bool White>
int passed_terms(const Position& pos, const Evaluation& e) {
  constexpr int up = White ? 8 : -8;
  const int enemy_pieces = White ? pos.black_pieces : pos.white_pieces;
  const int king = White ? pos.white_king : pos.black_king;
  int v = 0;
  for (uint8_t files = White ? e.w_passed_files : e.b_passed_files; files;
       files &= uint8_t(~file_bit(first_one_8[files]))) {
    const int sq = most_advanced<White>(pos, first_one_8[files]);
    if (sq == 64) continue;
    const int r = relative_rank<White>(sq);
    if (enemy_pieces < 20) v += passed_scale[enemy_pieces] * r;
    if (distance(sq, king) < 2) v += king_escort_bonus[r];
    if (White ? holds_black(pos, sq + up) : holds_white(pos, sq + up))
      v -= (e.modern ? modern_weights(e) : classic_eval_params).passed_pawn_value[r] >> 1;
  }
  return v + connected_passed<White>(pos, e);
}

// The side that queens first wins when its new queen checks the enemy king,
// or covers the enemy promotion square that the enemy king does not guard.
// occupied: the board with both pawns on their promotion squares.
bool first_queen_wins(Bitboard occupied, int queen, int enemy_queen, int enemy_king) {
  return line_free(queen, enemy_king, occupied) ||
         (line_free(queen, enemy_queen, occupied) &&
          !on_square(king_attacks[enemy_queen], enemy_king));
}

}  // namespace

int evaluate_passed_pawns(const Position& pos, Evaluation& e) {
  return passed_terms<true>(pos, e) - passed_terms<false>(pos, e);
}

int evaluate_pawn_race(const Position& pos, Evaluation& e, int wtm) {
  const int wk = pos.white_king, bk = pos.black_king;
  const bool no_pieces = pos.white_pieces == 0 && pos.black_pieces == 0;
  if (no_pieces && pos.w_pawn && !pos.b_pawn) {
    if (int v = king_and_pawn_rules<true>(pos, wtm)) return v;
  }
  if (no_pieces && pos.b_pawn && !pos.w_pawn) {
    if (int v = king_and_pawn_rules<false>(pos, wtm)) return -v;
  }

  // Moves each side's fastest unstoppable pawn needs to queen; 8 = none.
  int bw = 8, bb = 8, pw = 0, pb = 0;
  int w_pawn_square = 64, w_queen_square = 64, b_pawn_square = 64, b_queen_square = 64;
  if (pos.white_pieces == 0 && e.b_passed_files) {
    for (uint8_t files = e.b_passed_files; files; files &= uint8_t(~file_bit(first_one_8[files]))) {
      const int f = first_one_8[files];
      const int sq = most_advanced_black(pos, f);
      if (sq == 64) continue;
      if (pos.b_pawn & w_pawn_attacks[sq]) pb = 1;
      const Bitboard square = wtm ? b_pawn_square_tempo[sq] : b_pawn_square_no_tempo[sq];
      if (on_square(square, wk)) continue;
      int m = rank_of(sq);
      if (file_of(bk) == f && rank_of(bk) < rank_of(sq)) m = (f == 0 || f == 7) ? 100 : m + 1;
      if (rank_of(sq) == 6) m--;
      if (m < bb) {
        bb = m;
        b_pawn_square = sq;
        b_queen_square = f;
      }
    }
  }
  if (pos.black_pieces == 0 && e.w_passed_files) {
    for (uint8_t files = e.w_passed_files; files; files &= uint8_t(~file_bit(first_one_8[files]))) {
      const int f = first_one_8[files];
      const int sq = most_advanced_white(pos, f);
      if (sq == 64) continue;
      if (pos.w_pawn & b_pawn_attacks[sq]) pw = 1;
      const Bitboard square = wtm ? w_pawn_square_no_tempo[sq] : w_pawn_square_tempo[sq];
      if (on_square(square, bk)) continue;
      int m = 7 - rank_of(sq);
      if (file_of(wk) == f && rank_of(wk) > rank_of(sq)) m = (f == 0 || f == 7) ? 100 : m + 1;
      if (rank_of(sq) == 1) m--;
      if (m < bw) {
        bw = m;
        w_pawn_square = sq;
        w_queen_square = make_square(f, 7);
      }
    }
  }

  if (bw < 8 && bb == 8) return race_win + 100 * bw;
  if (bb < 8 && bw == 8) return -race_win - 100 * bb;
  // With no unstoppable pawn on either side there is nothing to compare.
  if (bw < 8 && bb < 8) {
    // The comparison counts Black's moves a move sooner when Black moves
    // first; the score keeps the real count, as the mirrored race with White
    // moving first does.
    const int black_moves = bb;
    if (wtm == 0) bb--;
    if (bb > bw) return race_win + 100 * bw;
    if (bw - 1 > bb) return -race_win - 100 * black_moves;
    // One side queens a move ahead of the other.
    const Bitboard queened =
        ((pos.w_occupied & clear_mask[w_pawn_square]) | set_mask[w_queen_square]) |
        ((pos.b_occupied & clear_mask[b_pawn_square]) | set_mask[b_queen_square]);
    int v = 0;
    if (bb == bw && first_queen_wins(queened, w_queen_square, b_queen_square, bk))
      v = race_win + 100 * bw;
    if (bw - bb == 1 && first_queen_wins(queened, b_queen_square, w_queen_square, wk))
      v = -race_win - 100 * black_moves;
    if (v) return v;
  }

  if (pw && !pb) return 300;
  if (pb && !pw) return -300;
  return 0;
}

int evaluate_outside_passed(const Position& pos, Evaluation& e) {
  const int wl = leftmost_file(e.w_passed_files), wr = rightmost_file(e.w_passed_files);
  const int bl = leftmost_file(e.b_passed_files), br = rightmost_file(e.b_passed_files);
  int v = 0;
  if (e.w_passed_files && (wl < bl - 1 || wr > br + 1)) {
    if (wl <= 3 && (e.all_pawns & files_east_2[wl]) && !(pos.b_pawn & files_west[wl]))
      v = outside_passed_for_weight(pos.black_pieces);
    else if (wr >= 4 && (e.all_pawns & files_west_2[wr]) && !(pos.b_pawn & files_east[wr]))
      v = outside_passed_for_weight(pos.black_pieces);
  }
  if (e.b_passed_files && (bl < wl - 1 || br > wr + 1)) {
    if (bl <= 3 && (e.all_pawns & files_east_2[bl]) && !(pos.w_pawn & files_west[bl]))
      v -= outside_passed_for_weight(pos.white_pieces);
    else if (br >= 4 && (e.all_pawns & files_west_2[br]) && !(pos.w_pawn & files_east[br]))
      v -= outside_passed_for_weight(pos.white_pieces);
  }
  return v;
}

int has_opposition(int mover, int k, int d) {
  int fd = file_of(k) - file_of(d), rd = rank_of(k) - rank_of(d);
  if (fd < 0) fd = -fd;
  if (rd < 0) rd = -rd;
  if (rd < 2) return 1;
  if (mover) {
    if (rd > 2)
      rd--;
    else
      fd--;
  }
  return rd == 2 && (fd == 0 || fd == 2);
}
