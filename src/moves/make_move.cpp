// make_move / unmake_move: every incremental field of the position is
// changed by XOR, AND and OR with precomputed masks and keys, never
// recomputed; unmake_move copies the saved keys back. Both are written once
// for both colours as templates on the moving side.
#include "moves/make_move.h"

#include <cstdio>

#include "core/display.h"
#include "core/tables.h"
#include "platform/console.h"

// The one place that prints the king-capture diagnostic.
void report_king_capture(const Position& p, int ply, Move move) {
  console_print(1, "captured a king\n");
  console_print(1, "piece=%d,from=%d,to=%d,captured=%d\n", moving_piece(move), from_square(move),
                to_square(move), captured_piece(move));
  console_print(1, "ply=%d\n", ply);
  if (log_file) display_board(log_file, p);
}

namespace {

// Piece-count weights and material values by type (index 0..7).
constexpr int kWeight[8] = {0, 0, 2, 0, 0, 3, 5, 9};
constexpr int kValue[8] = {0, PAWN_VALUE,   KNIGHT_VALUE, 0,
                           0, BISHOP_VALUE, ROOK_VALUE,   QUEEN_VALUE};

// The fields of one colour, chosen at compile time.
template <bool White>
struct Side {
  static Bitboard& occupied(Position& p) { return White ? p.w_occupied : p.b_occupied; }
  static Bitboard& pawns(Position& p) { return White ? p.w_pawn : p.b_pawn; }
  static int8_t& pieces(Position& p) { return White ? p.white_pieces : p.black_pieces; }
  static int8_t& pawn_count(Position& p) { return White ? p.white_pawns : p.black_pawns; }
  static int8_t& king(Position& p) { return White ? p.white_king : p.black_king; }
  static int8_t& castle(PositionStatus& s) { return White ? s.w_castle : s.b_castle; }
  static const uint64_t* castle_random() { return White ? w_castle_random : b_castle_random; }
  // Bitboard and key table by piece type (index 1..7; no king bitboard).
  static constexpr Bitboard Position::*kBoards[8] = {
      nullptr,
      White ? &Position::w_pawn : &Position::b_pawn,
      White ? &Position::w_knight : &Position::b_knight,
      nullptr,
      nullptr,
      White ? &Position::w_bishop : &Position::b_bishop,
      White ? &Position::w_rook : &Position::b_rook,
      White ? &Position::w_queen : &Position::b_queen};
  static constexpr const uint64_t* kRandom[8] = {nullptr,
                                                 White ? w_pawn_random : b_pawn_random,
                                                 White ? w_knight_random : b_knight_random,
                                                 White ? w_king_random : b_king_random,
                                                 nullptr,
                                                 White ? w_bishop_random : b_bishop_random,
                                                 White ? w_rook_random : b_rook_random,
                                                 White ? w_queen_random : b_queen_random};
  static Bitboard& of_type(Position& p, int type) { return p.*kBoards[type]; }
  static const uint64_t* random(int type) { return kRandom[type]; }
  static constexpr int sign = White ? 1 : -1;
  static constexpr int a_corner = White ? A1 : A8;
  static constexpr int h_corner = White ? H1 : H8;
};

// The rotated occupancy: a piece leaves from (which is occupied, so XOR
// clears it) and enters to (OR, as a captured piece may stand there).
inline void rotated_leave_enter(Position& p, int from, int to) {
  p.occupied_rl90 = (p.occupied_rl90 ^ set_mask_rl90[from]) | set_mask_rl90[to];
  p.occupied_rl45 = (p.occupied_rl45 ^ set_mask_rl45[from]) | set_mask_rl45[to];
  p.occupied_rr45 = (p.occupied_rr45 ^ set_mask_rr45[from]) | set_mask_rr45[to];
}

// The reverse: to is cleared, from set again.
inline void rotated_return(Position& p, int from, int to) {
  p.occupied_rl90 = (p.occupied_rl90 & ~set_mask_rl90[to]) | set_mask_rl90[from];
  p.occupied_rl45 = (p.occupied_rl45 & ~set_mask_rl45[to]) | set_mask_rl45[from];
  p.occupied_rr45 = (p.occupied_rr45 & ~set_mask_rr45[to]) | set_mask_rr45[from];
}

inline void rotated_clear(Position& p, int square) {
  p.occupied_rl90 &= ~set_mask_rl90[square];
  p.occupied_rl45 &= ~set_mask_rl45[square];
  p.occupied_rr45 &= ~set_mask_rr45[square];
}

inline void rotated_set(Position& p, int square) {
  p.occupied_rl90 |= set_mask_rl90[square];
  p.occupied_rl45 |= set_mask_rl45[square];
  p.occupied_rr45 |= set_mask_rr45[square];
}

// Moves a knight, bishop, rook or queen of the side, board squares included.
template <bool White, int Type>
inline void move_piece(Position& p, int from, int to) {
  using S = Side<White>;
  const Bitboard from_to = set_mask[from] | set_mask[to];
  rotated_leave_enter(p, from, to);
  p.board[from] = 0;
  S::of_type(p, Type) ^= from_to;
  S::occupied(p) ^= from_to;
  if constexpr ((Type & 5) == 5) p.bishops_queens ^= from_to;
  if constexpr ((Type & 6) == 6) p.rooks_queens ^= from_to;
  const uint64_t* keys = S::random(Type);
  p.hash_key ^= keys[from] ^ keys[to];
  p.board[to] = int8_t(S::sign * Type);
}

// A castling right is lost; its key goes into hash_key.
template <bool White>
inline void drop_right(Position& p, PositionStatus& status, int right) {
  using S = Side<White>;
  S::castle(status) &= int8_t(3 - right);
  p.hash_key ^= S::castle_random()[right == 1 ? 0 : 1];
}

// The rook of side White leaves or is taken on square: the right of that
// corner goes if it is still held.
template <bool White>
inline void rook_corner(Position& p, PositionStatus& status, int square) {
  using S = Side<White>;
  int8_t castle = S::castle(status);
  if (castle <= 0) return;
  if (square == S::a_corner && (castle & 2)) drop_right<White>(p, status, 2);
  if (square == S::h_corner && (castle & 1)) drop_right<White>(p, status, 1);
}

// The rare parts of make and unmake stay out of line, so that the common
// path is short and needs few registers.

// The pawn that has just advanced two squares, beside to's file, is taken
// en passant by side White's pawn now on to.
template <bool White>
__attribute__((noinline)) void take_enpassant(Position& p, int to) {
  using S = Side<White>;
  using E = Side<!White>;
  const int square = White ? to - 8 : to + 8;
  rotated_clear(p, square);
  E::pawns(p) &= clear_mask[square];
  E::occupied(p) &= clear_mask[square];
  const uint64_t enemy_key = E::random(PAWN)[square];
  p.hash_key ^= enemy_key;
  p.pawn_hash_key ^= enemy_key;
  p.board[square] = 0;
  p.material_evaluation += S::sign * PAWN_VALUE;
  E::pawn_count(p)--;
  p.TotalPieces--;
}

// The pawn that has just arrived on to becomes a promote.
template <bool White>
__attribute__((noinline)) void promote_pawn(Position& p, int to, int promote) {
  using S = Side<White>;
  S::pawn_count(p)--;
  p.material_evaluation -= S::sign * PAWN_VALUE;
  S::pawns(p) &= clear_mask[to];
  p.hash_key ^= S::random(PAWN)[to];
  p.pawn_hash_key ^= S::random(PAWN)[to];
  S::of_type(p, promote) |= set_mask[to];
  if ((promote & 5) == 5) p.bishops_queens |= set_mask[to];
  if ((promote & 6) == 6) p.rooks_queens |= set_mask[to];
  p.hash_key ^= S::random(promote)[to];
  p.board[to] = int8_t(S::sign * promote);
  S::pieces(p) += kWeight[promote];
  p.material_evaluation += S::sign * kValue[promote];
}

// The rook's part of castling; king_to is g1, c1, g8 or c8.
template <bool White>
__attribute__((noinline)) void castle_rook(Position& p, int king_to) {
  using S = Side<White>;
  if (king_to == S::h_corner - 1) {
    move_piece<White, ROOK>(p, S::h_corner, S::h_corner - 2);
  } else {
    move_piece<White, ROOK>(p, S::a_corner, S::a_corner + 3);
  }
}

template <bool White>
__attribute__((always_inline)) inline void make(Position& p, int ply, Move move) {
  using S = Side<White>;
  using E = Side<!White>;
  p.saved_hash_key[ply] = p.hash_key;
  p.saved_pawn_hash_key[ply] = p.pawn_hash_key;
  PositionStatus& next = p.position_status[ply + 1];
  next = p.position_status[ply];
  if (next.enpassant_target) {
    p.hash_key ^= enpassant_random[next.enpassant_target];
    next.enpassant_target = 0;
  }
  // The 8-bit count stops at its limit instead of wrapping to 0, which would
  // read as a capture or pawn move.
  if (next.rule_50_moves < 255) next.rule_50_moves++;

  const int from = from_square(move);
  const int to = to_square(move);
  const int promote = promoted_piece(move);
  int captured = captured_piece(move);

  switch (moving_piece(move)) {
    case KNIGHT:
      move_piece<White, KNIGHT>(p, from, to);
      break;
    case BISHOP:
      move_piece<White, BISHOP>(p, from, to);
      break;
    case ROOK:
      move_piece<White, ROOK>(p, from, to);
      rook_corner<White>(p, next, from);
      break;
    case QUEEN:
      move_piece<White, QUEEN>(p, from, to);
      break;
    case KING: {
      const Bitboard from_to = set_mask[from] | set_mask[to];
      rotated_leave_enter(p, from, to);
      p.board[from] = 0;
      S::occupied(p) ^= from_to;
      const uint64_t* keys = S::random(KING);
      p.hash_key ^= keys[from] ^ keys[to];
      p.board[to] = int8_t(S::sign * KING);
      S::king(p) = int8_t(to);
      if (S::castle(p.position_status[ply]) > 0) {
        int8_t& castle = S::castle(next);
        if (castle & 2) p.hash_key ^= S::castle_random()[1];
        if (castle & 1) p.hash_key ^= S::castle_random()[0];
        castle = (to - from == 2 || from - to == 2) ? -4 : 0;
      }
      if (to - from == 2 || from - to == 2) castle_rook<White>(p, to);
      break;
    }
    case PAWN: {
      const Bitboard from_to = set_mask[from] | set_mask[to];
      rotated_leave_enter(p, from, to);
      p.board[from] = 0;
      S::pawns(p) ^= from_to;
      S::occupied(p) ^= from_to;
      const uint64_t* keys = S::random(PAWN);
      p.hash_key ^= keys[from] ^ keys[to];
      p.pawn_hash_key ^= keys[from] ^ keys[to];
      p.board[to] = int8_t(S::sign * PAWN);
      if (captured == PAWN && !(E::pawns(p) & set_mask[to])) {
        take_enpassant<White>(p, to);
        captured = 0;
      }
      if (!promote) {
        if ((to - from == 16 || from - to == 16) && (enpassant_neighbours[to] & E::pawns(p))) {
          const int target = White ? to - 8 : to + 8;
          next.enpassant_target = uint8_t(target);
          p.hash_key ^= enpassant_random[target];
        }
      } else {
        promote_pawn<White>(p, to, promote);
      }
      next.rule_50_moves = 0;
      break;
    }
  }

  if (captured) {
    next.rule_50_moves = 0;
    p.TotalPieces--;
    const int t = promote ? promote : moving_piece(move);
    if (captured == KING) {
      report_king_capture(p, ply, move);
      return;
    }
    if (captured == BISHOP || captured == QUEEN) {
      if ((t & 5) == 5) {
        p.bishops_queens |= set_mask[to];
      } else {
        p.bishops_queens &= clear_mask[to];
      }
    }
    if (captured == ROOK || captured == QUEEN) {
      if ((t & 6) == 6) {
        p.rooks_queens |= set_mask[to];
      } else {
        p.rooks_queens &= clear_mask[to];
      }
    }
    E::of_type(p, captured) &= clear_mask[to];
    E::occupied(p) &= clear_mask[to];
    const uint64_t key = E::random(captured)[to];
    p.hash_key ^= key;
    if (captured == PAWN) {
      p.pawn_hash_key ^= key;
      E::pawn_count(p)--;
    } else {
      E::pieces(p) -= kWeight[captured];
      if (captured == ROOK && E::castle(p.position_status[ply]) > 0)
        rook_corner<!White>(p, next, to);
    }
    p.material_evaluation += S::sign * kValue[captured];
  }
}

// Puts a knight, bishop, rook or queen of the side back from to onto from.
template <bool White, int Type>
inline void unmove_piece(Position& p, int from, int to) {
  using S = Side<White>;
  const Bitboard from_to = set_mask[from] | set_mask[to];
  rotated_return(p, from, to);
  p.board[to] = 0;
  S::of_type(p, Type) ^= from_to;
  S::occupied(p) ^= from_to;
  if constexpr ((Type & 5) == 5) p.bishops_queens ^= from_to;
  if constexpr ((Type & 6) == 6) p.rooks_queens ^= from_to;
  p.board[from] = int8_t(S::sign * Type);
}

template <bool White>
__attribute__((noinline)) void untake_enpassant(Position& p, int to) {
  using S = Side<White>;
  using E = Side<!White>;
  const int square = White ? to - 8 : to + 8;
  rotated_set(p, square);
  E::pawns(p) |= set_mask[square];
  E::occupied(p) |= set_mask[square];
  p.board[square] = int8_t(-S::sign * PAWN);
  E::pawn_count(p)++;
  p.material_evaluation -= S::sign * PAWN_VALUE;
  p.TotalPieces++;
}

// The promoted piece on to becomes the pawn on from again.
template <bool White>
__attribute__((noinline)) void unpromote_pawn(Position& p, int from, int to, int promote) {
  using S = Side<White>;
  S::pawns(p) |= set_mask[from];
  S::of_type(p, promote) &= clear_mask[to];
  if ((promote & 5) == 5) p.bishops_queens &= clear_mask[to];
  if ((promote & 6) == 6) p.rooks_queens &= clear_mask[to];
  S::pieces(p) -= kWeight[promote];
  p.material_evaluation -= S::sign * kValue[promote];
  S::pawn_count(p)++;
  p.material_evaluation += S::sign * PAWN_VALUE;
}

template <bool White>
__attribute__((noinline)) void uncastle_rook(Position& p, int king_to) {
  using S = Side<White>;
  if (king_to == S::h_corner - 1) {
    unmove_piece<White, ROOK>(p, S::h_corner, S::h_corner - 2);
  } else {
    unmove_piece<White, ROOK>(p, S::a_corner, S::a_corner + 3);
  }
}

template <bool White>
__attribute__((always_inline)) inline void unmake(Position& p, int ply, Move move) {
  using S = Side<White>;
  using E = Side<!White>;
  p.hash_key = p.saved_hash_key[ply];
  p.pawn_hash_key = p.saved_pawn_hash_key[ply];

  const int from = from_square(move);
  const int to = to_square(move);
  const int promote = promoted_piece(move);
  int captured = captured_piece(move);

  switch (moving_piece(move)) {
    case KNIGHT:
      unmove_piece<White, KNIGHT>(p, from, to);
      break;
    case BISHOP:
      unmove_piece<White, BISHOP>(p, from, to);
      break;
    case ROOK:
      unmove_piece<White, ROOK>(p, from, to);
      break;
    case QUEEN:
      unmove_piece<White, QUEEN>(p, from, to);
      break;
    case KING: {
      const Bitboard from_to = set_mask[from] | set_mask[to];
      rotated_return(p, from, to);
      p.board[to] = 0;
      S::occupied(p) ^= from_to;
      p.board[from] = int8_t(S::sign * KING);
      S::king(p) = int8_t(from);
      if (to - from == 2 || from - to == 2) uncastle_rook<White>(p, to);
      break;
    }
    case PAWN: {
      const Bitboard from_to = set_mask[from] | set_mask[to];
      rotated_return(p, from, to);
      p.board[to] = 0;
      S::occupied(p) ^= from_to;
      p.board[from] = int8_t(S::sign * PAWN);
      if (promote) {
        unpromote_pawn<White>(p, from, to, promote);
      } else {
        S::pawns(p) ^= from_to;
      }
      if (captured == PAWN && to == p.position_status[ply].enpassant_target) {
        untake_enpassant<White>(p, to);
        captured = 0;
      }
      break;
    }
  }

  if (captured) {
    rotated_set(p, to);
    p.board[to] = int8_t(-S::sign * captured);
    p.TotalPieces++;
    if (captured == KING) {
      report_king_capture(p, ply, move);
      return;
    }
    E::of_type(p, captured) |= set_mask[to];
    E::occupied(p) |= set_mask[to];
    if ((captured & 5) == 5) p.bishops_queens |= set_mask[to];
    if ((captured & 6) == 6) p.rooks_queens |= set_mask[to];
    if (captured == PAWN) {
      E::pawn_count(p)++;
    } else {
      E::pieces(p) += kWeight[captured];
    }
    p.material_evaluation -= S::sign * kValue[captured];
  }
}

}  // namespace

void make_move(Position& p, int ply, Move move, int wtm) {
  if (wtm) {
    make<true>(p, ply, move);
  } else {
    make<false>(p, ply, move);
  }
}

void unmake_move(Position& p, int ply, Move move, int wtm) {
  if (wtm) {
    unmake<true>(p, ply, move);
  } else {
    unmake<false>(p, ply, move);
  }
}

void make_move_root(Position& p, Move move, int wtm) {
  make_move(p, 0, move, wtm);
  PositionStatus& next = p.position_status[1];
  if (next.rule_50_moves == 0) reset_repetition_lists(p);
  if (next.w_castle < 0) next.w_castle = 0;
  if (next.b_castle < 0) next.b_castle = 0;
  p.position_status[0] = next;
  // The game part of each list is bounded: append_repetition_key drops the
  // oldest entry when it holds REP_LIST_GAME keys, so the search slots beyond
  // it never run over. No draw test needs more, as the fifty-move rule ends a
  // stretch without capture or pawn move after 100 plies, 50 entries a side.
  append_repetition_key(p, 1 - wtm, p.hash_key);
}
