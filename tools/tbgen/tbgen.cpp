// Retrograde analysis of one tablebase class. Every index slot of both
// files is a node: the slot's men stand on the squares its index decodes
// to. A forward pass with the engine's move generator scores the moves that
// leave the class (captures and promotions, read from the already generated
// smaller classes) and counts the moves that stay inside it. Then levels of
// plies are resolved in order: a slot lost in L plies makes every slot that
// can move into it a win in L + 1, and a slot whose moves inside the class
// all lead to wins becomes a loss one ply after the longest of them.
#include "tbgen.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "core/position.h"
#include "core/tables.h"
#include "egtb/tablebase_classes.h"
#include "egtb/tablebase_manifest.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "platform/file_handle.h"

namespace {

// A level byte holds either a number of plies, at most 253, or one of these two markers, so the
// markers must stay above every level.
constexpr uint8_t UNRESOLVED = 255;
constexpr uint8_t ILLEGAL = 254;
constexpr uint8_t NONE = 255;         // no winning move out of the class
constexpr uint8_t CANNOT_LOSE = 255;  // a move out of the class draws
// Even levels are losses and odd levels wins for the side to move. A win in n moves takes 2n - 1
// plies, a loss in n moves 2n, so 252 is a loss in 126.
constexpr int MAX_LEVEL = 252;        // plies; mate in 126 moves is 251

// Indexed by the tablebase's piece type, so the order has to follow the TB_ codes; tb_code goes
// the other way.
constexpr int engine_piece[6] = {PAWN, KNIGHT, BISHOP, ROOK, QUEEN, KING};

// The engine marks Black by a negative code, the tablebase by adding 6 to the type. An empty
// square becomes TB_EMPTY.
int tb_code(int engine_code) {
  const int type = engine_code < 0 ? -engine_code : engine_code;
  const int colour = engine_code < 0 ? 1 : 0;
  switch (type) {
    case PAWN:
      return colour * 6 + TB_PAWN;
    case KNIGHT:
      return colour * 6 + TB_KNIGHT;
    case BISHOP:
      return colour * 6 + TB_BISHOP;
    case ROOK:
      return colour * 6 + TB_ROOK;
    case QUEEN:
      return colour * 6 + TB_QUEEN;
    case KING:
      return colour * 6 + TB_KING;
    default:
      return TB_EMPTY;
  }
}

// The rows are White and Black, the columns the five types other than the king. The reversed
// signature lets one class serve both colourings: a lone king against king and queen finds KQK.
int find_class(const int counts[2][5]) {
  const uint32_t signature = material_signature(counts);
  for (int i = 0; i < TABLEBASE_CLASSES; i++)
    if (tablebase_classes[i].signature == signature ||
        tablebase_classes[i].reversed_signature == signature)
      return i;
  return -1;
}

// Side 0 is White to move and side 1 Black to move, the numbering used for the pairs of arrays
// below.
std::string file_name(int tb_class, int side) {
  return std::string(tablebase_classes[tb_class].name) + (side ? ".tbb" : ".tbw");
}

std::string file_path(const std::string& dir, int tb_class, int side) {
  return dir + "/" + file_name(tb_class, side);
}

bool load_file(const std::string& path, uint64_t size, std::vector<int8_t>* bytes,
               std::string* error) {
  FileHandle file = open_file(path.c_str(), "rb");
  if (!file) {
    *error = "cannot open " + path;
    return false;
  }
  bytes->assign(size, 0);
  // After the expected bytes one more read has to hit the end of the file, so a file that is too
  // long is refused like one that is too short.
  if (fread(bytes->data(), 1, size, file.get()) != size || fgetc(file.get()) != EOF) {
    *error = path + " does not hold " + std::to_string(size) + " bytes";
    return false;
  }
  return true;
}

bool write_file(const std::string& path, const std::vector<int8_t>& bytes, std::string* error) {
  return replace_file(path, bytes.data(), bytes.size(), error);
}

// Per man of the class, in order White then Black, name order.
struct Men {
  int count = 0;
  int colour[TB_MAX_MEN];
  int type[TB_MAX_MEN];
  int slot[TB_MAX_MEN];  // index within its colour
  int reduction[TB_MAX_MEN];
  uint64_t multiplier[TB_MAX_MEN];
  int reduced;
  int king[2];
  // For king and two rooks against a king this is 0, 1, 1, 3. Men with equal values are
  // interchangeable, which the sorting, comparing and permuting below build on.
  int run_start[TB_MAX_MEN];  // first man of its run of identical men
};

Men men_of(const TablebaseClass& c) {
  Men m;
  for (int side = 0; side < 2; side++)
    for (int i = 0; i < c.men[side]; i++) {
      const int k = m.count++;
      m.colour[k] = side;
      m.type[k] = c.pieces[side][i];
      m.slot[k] = i;
      m.reduction[k] = c.reduction[side][i];
      m.multiplier[k] = c.multiplier[side][i];
      if (side == c.reduced_colour && i == c.reduced_index) m.reduced = k;
      if (m.type[k] == TB_KING) m.king[side] = k;
      // Looks only at the man just before, so identical men have to be neighbours in the class's
      // piece list.
      m.run_start[k] =
          (k > 0 && m.colour[k - 1] == side && m.type[k - 1] == m.type[k]) ? m.run_start[k - 1] : k;
    }
  return m;
}

// The reduction is the number of squares a man's index digit can name. With 32 only files a to d
// count: d4, square 27, becomes 4 * 3 + 3 = 15, and e4 gives -1.
int map_square(int reduction, int square) {
  if (reduction == 10) return triangle_number(square);
  if (reduction == 32) return (square & 7) < 4 ? 4 * (square >> 3) + (square & 7) : -1;
  return square;
}

// Inverse of map_square on its valid values: with 32, value 15 returns to 8 * 3 + 3 = 27.
int unmap_square(int reduction, int value) {
  if (reduction == 10) return triangle_squares[value];
  if (reduction == 32) return 8 * (value / 4) + value % 4;
  return value;
}

// The slot whose men stand on sq exactly, or -1 when the reduced man is
// outside its region.
int64_t direct_index(const Men& m, const int* sq) {
  uint64_t index = 0;
  for (int k = 0; k < m.count; k++) {
    const int v = map_square(m.reduction[k], sq[k]);
    if (v < 0) return -1;
    // The index is a mixed-radix number with one digit per man; decode takes it apart with the
    // same multipliers.
    index += uint64_t(v) * m.multiplier[k];
  }
  return int64_t(index);
}

// The slot the probe reads for the men on sq: identical men take their
// squares in ascending order, then the board symmetry is normalized.
uint64_t probe_index(const TablebaseClass& c, const Men& m, const int* sq) {
  // Unlike direct_index this gives one slot per placement, even where several slots hold the same
  // men. retro depends on that to count a move once.
  int sorted[TB_MAX_MEN];
  std::copy(sq, sq + m.count, sorted);
  for (int k = 0; k < m.count;) {
    int end = k + 1;
    while (end < m.count && m.run_start[end] == k) end++;
    std::sort(sorted + k, sorted + end);
    k = end;
  }
  int squares[2][4];
  for (int k = 0; k < m.count; k++) squares[m.colour[k]][m.slot[k]] = sorted[k];
  return tablebase_index(c, squares, false);
}

int transform(int square, int symmetry) {
  // Bit 0 flips the ranks, bit 1 the files, and bit 2 swaps rank and file. From b1, square 1, they
  // lead to 57, 6 and 8.
  if (symmetry & 1) square ^= 56;
  if (symmetry & 2) square ^= 7;
  if (symmetry & 4) square = (square & 7) * 8 + (square >> 3);
  return square;
}

bool line_clear(Bitboard occupied, int from, int to) {
  // Says something only for squares on a common line, so callers test the direction first. Both
  // ends may be occupied.
  return (squares_between[from][to] & occupied) == 0;
}

// 1 when a man of colour attacks target, with the men on sq over occupied.
bool attacked_by(const Men& m, const int* sq, Bitboard occupied, int target, int colour) {
  for (int k = 0; k < m.count; k++) {
    // A man standing on the target does not attack it.
    if (m.colour[k] != colour || sq[k] == target) continue;
    const int from = sq[k];
    const Bitboard target_bit = set_mask[target];
    // The size of the direction tells the line: 1 along a rank, 8 along a file, 7 or 9 along a
    // diagonal, 0 when the squares share none.
    const int dir = std::abs(int(direction[from][target]));
    switch (m.type[k]) {
      case TB_PAWN:
        if ((colour == 0 ? w_pawn_attacks[from] : b_pawn_attacks[from]) & target_bit) return true;
        break;
      case TB_KNIGHT:
        if (knight_attacks[from] & target_bit) return true;
        break;
      case TB_KING:
        if (king_attacks[from] & target_bit) return true;
        break;
      case TB_BISHOP:
        if ((dir == 7 || dir == 9) && line_clear(occupied, from, target)) return true;
        break;
      case TB_ROOK:
        if ((dir == 1 || dir == 8) && line_clear(occupied, from, target)) return true;
        break;
      case TB_QUEEN:
        if (dir && line_clear(occupied, from, target)) return true;
        break;
    }
  }
  return false;
}

struct Generator {
  const TablebaseClass& c;
  int tb_class;
  Men m;
  uint64_t size;
  // One byte per slot and side to move: the resolved level, the moves inside the class not yet
  // answered by a win, the shortest win by leaving the class, and the longest loss known so far.
  std::vector<uint8_t> level[2], counter[2], win_out[2], loss_out[2];
  // Keyed by class number, one map per side to move. generate_tablebase fills both before the
  // forward pass.
  std::map<int, std::vector<int8_t>> smaller[2];
  // The highest level some slot is known to wait for. It grows while levels are resolved and tells
  // resolve_levels when to stop.
  int max_pending = 0;

  Generator(int number)
      : c(tablebase_classes[number]), tb_class(number), m(men_of(c)), size(c.size) {}

  void decode(uint64_t index, int* sq) const {
    for (int k = 0; k < m.count; k++)
      sq[k] = unmap_square(m.reduction[k], int((index / m.multiplier[k]) % m.reduction[k]));
  }

  // The index also counts arrangements that cannot occur, with two men on one square or a pawn on
  // the first or last rank. Their slots stay ILLEGAL.
  bool placeable(const int* sq) const {
    for (int k = 0; k < m.count; k++) {
      if (m.type[k] == TB_PAWN && (sq[k] < 8 || sq[k] >= 56)) return false;
      for (int j = 0; j < k; j++)
        if (sq[j] == sq[k]) return false;
    }
    return true;
  }

  // The stored byte of a position outside this class, read from the
  // generated smaller classes.
  bool lookup_smaller(int side_to_move, int* byte, std::string* error) {
    // Reads the global position as make_move left it, so it has to be called between make_move and
    // unmake_move.
    int board[64];
    for (int s = 0; s < 64; s++) board[s] = tb_code(position.board[s]);
    TablebaseLocation where;
    if (!locate_tablebase_position(board, side_to_move, &where)) {
      *error = "a move leads to material no class holds";
      return false;
    }
    // The location's own side is used, not side_to_move, since material stored with colours
    // reversed is read from the other side's file.
    auto it = smaller[where.side].find(where.tb_class);
    if (it == smaller[where.side].end() || where.index >= it->second.size()) {
      *error = std::string("missing class ") + tablebase_classes[where.tb_class].name;
      return false;
    }
    *byte = it->second[where.index];
    return true;
  }

  bool forward_pass(std::string* error) {
    for (int side = 0; side < 2; side++) {
      // Everything starts as ILLEGAL; only slots that reach score_moves become UNRESOLVED, so
      // skipped slots need no further marking.
      level[side].assign(size, ILLEGAL);
      counter[side].assign(size, 0);
      win_out[side].assign(size, NONE);
      loss_out[side].assign(size, 0);
    }
    PositionStatus status{};
    int sq[TB_MAX_MEN];
    for (uint64_t index = 0; index < size; index++) {
      decode(index, sq);
      if (!placeable(sq)) continue;
      memset(position.board, 0, sizeof position.board);
      for (int k = 0; k < m.count; k++)
        position.board[sq[k]] =
            int8_t(m.colour[k] ? -engine_piece[m.type[k]] : engine_piece[m.type[k]]);
      // Each slot starts from a zeroed status, and derive_position rebuilds the rest from the
      // board array, so nothing carries over from the slot before.
      position.position_status[1] = status;
      derive_position(position.position_status[1]);
      for (int side = 0; side < 2; side++) {
        const int wtm = side == 0 ? 1 : 0;
        // The side that has just moved may not be in check. Such a slot stays ILLEGAL for this
        // side to move but may be legal for the other.
        if (king_in_check(position, 1 - wtm)) continue;
        if (!score_moves(side, index, error)) return false;
      }
    }
    return true;
  }

  bool score_moves(int side, uint64_t index, std::string* error) {
    const int wtm = side == 0 ? 1 : 0;
    Move moves[MAX_MOVES_PER_POSITION];
    // The inner call runs first and returns the end of the captures, where the other moves are
    // then appended.
    Move* end = generate_noncaptures(position, 1, wtm, generate_captures(position, 1, wtm, moves));
    int inside = 0, legal = 0;
    uint8_t win = NONE, loss = 0;
    for (Move* mv = moves; mv < end; mv++) {
      make_move(position, 1, *mv, wtm);
      // The generated moves may leave the own king in check, so legality is settled only after the
      // move is made.
      if (!king_in_check(position, wtm)) {
        legal++;
        // A capture or promotion changes the material and so leaves the class. Its value is final
        // now, while a move inside the class has to wait for the levels.
        if (captured_piece(*mv) || promoted_piece(*mv)) {
          int byte;
          if (!lookup_smaller(1 - side, &byte, error)) {
            // The move is taken back on the error paths too, so the global position is not left in
            // the middle of a move.
            unmake_move(position, 1, *mv, wtm);
            return false;
          }
          TablebaseResult r;
          if (!decode_tablebase_byte(byte, &r)) {
            *error = "a smaller class has no value for a legal position";
            unmake_move(position, 1, *mv, wtm);
            return false;
          }
          // The result is seen by the opponent, who is to move after this move. One draw rules out
          // a loss for good, as later losing moves leave CANNOT_LOSE in place.
          if (r.draw)
            loss = CANNOT_LOSE;
          else if (r.win) {
            // An opponent's win in n moves takes 2n - 1 plies, so this side is lost in 2n. The
            // defender picks the longest, hence the maximum.
            if (loss != CANNOT_LOSE) loss = std::max<int>(loss, 2 * r.moves);
          } else {
            // An opponent lost in n moves falls after 2n plies, so this side wins in 2n + 1: a
            // capture that mates has n = 0 and gives 1. The shortest win counts.
            win = std::min<int>(win, 2 * r.moves + 1);
          }
        } else {
          inside++;
        }
      }
      unmake_move(position, 1, *mv, wtm);
    }
    level[side][index] = UNRESOLVED;
    counter[side][index] = uint8_t(inside);
    win_out[side][index] = win;
    loss_out[side][index] = loss;
    // Mate is level 0, the seed of the whole analysis. Stalemate has no moves to count either and
    // would pass for a loss at level 0, so it is marked as unable to lose.
    if (legal == 0) {
      if (king_in_check(position, wtm))
        level[side][index] = 0;
      else
        loss_out[side][index] = CANNOT_LOSE;
    }
    if (win != NONE) max_pending = std::max<int>(max_pending, win);
    // With no move inside the class nothing will ever lower the counter, so the level of such a
    // loss must be announced here.
    if (inside == 0 && loss != CANNOT_LOSE) max_pending = std::max<int>(max_pending, loss);
    return true;
  }

  // Every slot, of the side that just moved, with a move into slot index of
  // side (resolved at level): a loss there makes it a win, a win there
  // takes one of its moves inside the class off its count.
  void retro(int side, uint64_t index, int at) {
    const int mover = 1 - side;
    const bool lost_here = (at & 1) == 0;
    int home[TB_MAX_MEN];
    decode(index, home);
    int images[8][TB_MAX_MEN];
    int image_count = 0;
    // Pawns move along files, so with them only the identity and the file mirror remain,
    // symmetries 0 and 2; without them all eight apply. The images are needed because a move can
    // take the reduced man out of its region.
    for (int symmetry = 0; symmetry < (c.has_pawns ? 4 : 8); symmetry++) {
      if (c.has_pawns && (symmetry & 1)) continue;
      int* y = images[image_count];
      for (int k = 0; k < m.count; k++) y[k] = transform(home[k], symmetry);
      // A placement belongs to one probe slot, even if several slots hold it. Working back from
      // that slot alone takes each move off the mover's count once.
      if (probe_index(c, m, y) != index) continue;
      // Men on a symmetry axis, or identical men changing places, make two symmetries give the
      // same placement. Handling it twice would take the same move off the count twice.
      bool repeated = false;
      for (int i = 0; i < image_count && !repeated; i++) repeated = same_placement(images[i], y);
      if (!repeated) image_count++;
    }
    for (int i = 0; i < image_count; i++) unmove_all(images[i], mover, lost_here, at);
  }

  bool same_placement(const int* a, const int* b) const {
    // Compares each man with the whole run of identical men on the other side, so two rooks that
    // have changed squares still match.
    for (int k = 0; k < m.count; k++) {
      bool found = false;
      for (int j = m.run_start[k]; j < m.count && m.run_start[j] == m.run_start[k]; j++)
        found = found || a[k] == b[j];
      if (!found) return false;
    }
    return true;
  }

  void unmove_all(const int* y, int mover, bool lost_here, int at) {
    Bitboard occupied = 0;
    for (int k = 0; k < m.count; k++) occupied |= set_mask[y[k]];
    int p[TB_MAX_MEN];
    std::copy(y, y + m.count, p);
    for (int k = 0; k < m.count; k++) {
      // Takes back only moves that keep the material. Captures and promotions into this class
      // start in other classes and have no slot here.
      if (m.colour[k] != mover) continue;
      const int to = y[k];
      const Bitboard rest = occupied & ~set_mask[to];
      // Puts man k back on f, passes on the occupancy with its present square vacated, and
      // restores p for the next candidate.
      auto from = [&](int f) {
        p[k] = f;
        predecessor(p, rest | set_mask[f], mover, lost_here, at);
        p[k] = to;
      };
      switch (m.type[k]) {
        case TB_PAWN: {
          const int step = mover == 0 ? -8 : 8;
          const int one = to + step;
          // A pawn cannot have come from the first or last rank.
          if (one >= 8 && one < 56 && !(occupied & set_mask[one])) {
            from(one);
            const int two = one + step;
            // A double step ends on the fourth rank for White and the fifth for Black. For a White
            // pawn on e4 (28), e3 (20) and e2 (12) both have to be empty.
            if (rank_of(to) == (mover == 0 ? 3 : 4) && !(occupied & set_mask[two])) from(two);
          }
          break;
        }
        case TB_KNIGHT:
        case TB_KING: {
          // King and knight steps are the same in both directions, so the attacks from the present
          // square are also the squares it can have come from.
          Bitboard targets =
              (m.type[k] == TB_KING ? king_attacks[to] : knight_attacks[to]) & ~occupied;
          while (targets) {
            const int f = first_one(targets);
            targets &= clear_mask[f];
            from(f);
          }
          break;
        }
        default: {
          static constexpr int steps[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                              {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
          // The first four steps are the rook's and the last four the bishop's; a queen uses all
          // eight.
          const int first = m.type[k] == TB_BISHOP ? 4 : 0;
          const int last = m.type[k] == TB_ROOK ? 4 : 8;
          for (int d = first; d < last; d++) {
            int file = file_of(to) + steps[d][0], rank = rank_of(to) + steps[d][1];
            while (file >= 0 && file < 8 && rank >= 0 && rank < 8) {
              const int f = make_square(file, rank);
              // A slider moves back only over empty squares, so the first man in the way ends the
              // ray.
              if (occupied & set_mask[f]) break;
              from(f);
              file += steps[d][0];
              rank += steps[d][1];
            }
          }
        }
      }
    }
  }

  void predecessor(int* p, Bitboard occupied, int mover, bool lost_here, int at) {
    // The mover is to move in the earlier position, so the opponent's king may not already be
    // attacked there.
    if (attacked_by(m, p, occupied, p[m.king[1 - mover]], mover)) return;
    // Every slot holding this placement: identical men in either order.
    visit_orders(p, 0, mover, lost_here, at);
  }

  // Walks through the permutations within each run of identical men. Rooks on 0 and 7 are stored
  // as (0, 7) and as (7, 0), and both slots have to be updated.
  void visit_orders(int* p, int k, int mover, bool lost_here, int at) {
    if (k >= m.count || k >= TB_MAX_MEN) {
      const int64_t slot = direct_index(m, p);
      // An order whose reduced man is outside its region has no slot; another image of the
      // placement tried by retro covers it.
      if (slot >= 0) update(mover, uint64_t(slot), lost_here, at);
      return;
    }
    visit_orders(p, k + 1, mover, lost_here, at);
    for (int j = k + 1; j < m.count && j < TB_MAX_MEN && m.run_start[j] == m.run_start[k]; j++) {
      std::swap(p[k], p[j]);
      visit_orders(p, k + 1, mover, lost_here, at);
      // Undoing the swap restores p for the caller, which goes on to use it.
      std::swap(p[k], p[j]);
    }
  }

  void update(int side, uint64_t slot, bool child_lost, int at) {
    // Levels are handled in rising order, so the first value is the shortest win and later ones
    // are ignored. This also turns away ILLEGAL slots.
    if (level[side][slot] != UNRESOLVED) return;
    if (child_lost) {
      level[side][slot] = uint8_t(at + 1);
      max_pending = std::max(max_pending, at + 1);
      return;
    }
    if (counter[side][slot] == 0) return;  // a damaged count; cannot happen
    // At zero all moves inside the class lead to a win for the opponent. The slot is then lost,
    // unless a move out of the class draws; a win out of the class is left to resolve_levels.
    if (--counter[side][slot] == 0 && loss_out[side][slot] != CANNOT_LOSE) {
      // The defender takes the longest line: with a losing capture at 4 and the last inside move
      // answered by a win at 7, the loss is at 8.
      loss_out[side][slot] = uint8_t(std::max<int>(loss_out[side][slot], at + 1));
      max_pending = std::max<int>(max_pending, loss_out[side][slot]);
    }
  }

  void resolve_levels() {
    // max_pending is read again on each round because retro raises it. Handling level n sets or
    // announces only level n + 1 or later, so the order of slots within a round does not matter.
    for (int at = 0; at <= max_pending && at <= MAX_LEVEL; at++)
      for (int side = 0; side < 2; side++)
        for (uint64_t index = 0; index < size; index++) {
          uint8_t& v = level[side][index];
          if (v == UNRESOLVED) {
            if (win_out[side][index] == at)
              v = uint8_t(at);
            else if (win_out[side][index] == NONE && counter[side][index] == 0 &&
                     loss_out[side][index] == at)
              v = uint8_t(at);
          }
          // Also reaches slots that update already set to this level in the round before.
          if (v == at) retro(side, index, at);
        }
  }

  std::vector<int8_t> bytes(int side, TablebaseGenerationStats* stats) const {
    std::vector<int8_t> out(size);
    for (uint64_t index = 0; index < size; index++) {
      const uint8_t v = level[side][index];
      int8_t byte = 0;
      if (v == ILLEGAL) {
        // 127 stands for no value, used for illegal slots and for mates too long to store; 0 is a
        // draw.
        byte = 127;
      } else if (v == UNRESOLVED) {
        // Still undecided although the levels ran out: too long to store.
        const bool pending = win_out[side][index] != NONE ||
                             (counter[side][index] == 0 && loss_out[side][index] != CANNOT_LOSE);
        // A slot still waiting for a win or loss is not a draw, and storing 0 would give it a
        // false value.
        byte = pending ? 127 : 0;
        stats->draws += !pending;
      } else if (v & 1) {
        const int moves = (v + 1) / 2;
        // Wins run from 126 for mate in 1 down to 1 for mate in 126; level 7 is mate in 4 and
        // gives 123.
        byte = int8_t(moves <= 126 ? 127 - moves : 127);
        stats->wins++;
        stats->longest_mate = std::max(stats->longest_mate, moves);
      } else {
        const int moves = v / 2;
        // Losses run from -126 for being mated up to -1 for 125 moves; level 8 is a loss in 4 and
        // gives -122.
        byte = int8_t(moves <= 125 ? moves - 126 : 127);
        stats->losses++;
        stats->longest_mate = std::max(stats->longest_mate, moves);
      }
      // Counts slots, not distinct placements: two identical men in either order count twice.
      stats->legal_positions += v != ILLEGAL;
      out[index] = byte;
    }
    return out;
  }
};

bool files_present(const std::string& dir, int tb_class) {
  // An empty fault text means the file is in order. Both sides are needed, so one bad file makes
  // the whole class count as absent.
  for (int side = 0; side < 2; side++)
    if (!tablebase_file_fault(dir, file_name(tb_class, side), tablebase_classes[tb_class].size)
             .empty())
      return false;
  return true;
}

}  // namespace

// The match is exact, including upper case, and an unknown name gives -1.
int tablebase_class_number(const std::string& name) {
  for (int i = 0; i < TABLEBASE_CLASSES; i++)
    if (name == tablebase_classes[i].name) return i;
  return -1;
}

// Lists only classes one move away; callers recurse for the rest. That ends because each step
// removes a man or turns a pawn into a piece.
std::vector<int> tablebase_dependencies(int tb_class) {
  const TablebaseClass& c = tablebase_classes[tb_class];
  std::vector<int> deps;
  auto add = [&](int counts[2][5]) {
    const int d = find_class(counts);
    // Several moves can lead to the same material, so a class is added once. Material without a
    // class is passed over.
    if (d >= 0 && std::find(deps.begin(), deps.end(), d) == deps.end()) deps.push_back(d);
  };
  for (int side = 0; side < 2; side++) {
    for (int type = 0; type < 5; type++) {
      if (!c.counts[side][type]) continue;
      int counts[2][5];
      memcpy(counts, c.counts, sizeof counts);
      counts[side][type]--;
      add(counts);  // a capture
    }
    if (!c.counts[side][TB_PAWN]) continue;
    for (int promote = TB_KNIGHT; promote <= TB_QUEEN; promote++) {
      int counts[2][5];
      memcpy(counts, c.counts, sizeof counts);
      counts[side][TB_PAWN]--;
      counts[side][promote]++;
      add(counts);
      for (int type = 0; type < 5; type++) {
        if (!counts[1 - side][type]) continue;
        counts[1 - side][type]--;
        add(counts);  // a promotion with a capture
        // Puts the captured man back, so the next type is removed from the plain promotion
        // material.
        counts[1 - side][type]++;
      }
    }
  }
  return deps;
}

// Uses the engine's global position as its board and overwrites it, and needs the engine's tables
// initialized beforehand. On failure it returns false with the reason in error.
bool generate_tablebase(int tb_class, const std::string& dir, TablebaseGenerationStats* stats,
                        std::string* error) {
  const auto start = std::chrono::steady_clock::now();
  Generator g(tb_class);
  for (int d : tablebase_dependencies(tb_class)) {
    // Dependencies are made on demand, so a direct call works on an empty directory. Their
    // statistics are dropped, but their time counts towards this class's seconds.
    if (!files_present(dir, d)) {
      TablebaseGenerationStats ignored;
      if (!generate_tablebase(d, dir, &ignored, error)) return false;
    }
    for (int side = 0; side < 2; side++)
      if (!load_file(file_path(dir, d, side), tablebase_classes[d].size, &g.smaller[side][d],
                     error))
        return false;
  }
  if (!g.forward_pass(error)) return false;
  g.resolve_levels();
  *stats = TablebaseGenerationStats();
  for (int side = 0; side < 2; side++) {
    // Adds this side's counts to stats, which is why stats is cleared once before the loop and not
    // inside it.
    const std::vector<int8_t> bytes = g.bytes(side, stats);
    // The checksum is recorded only after its file is written, and is taken from the bytes in
    // memory rather than read back.
    if (!write_file(file_path(dir, tb_class, side), bytes, error) ||
        !record_tablebase_checksum(dir, file_name(tb_class, side), bytes.size(),
                                   fnv1a_64(bytes.data(), bytes.size()), error))
      return false;
  }
  stats->seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return true;
}
