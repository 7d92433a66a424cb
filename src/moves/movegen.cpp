// Move generators. White takes its pieces and their destinations from the
// highest square down, Black from the lowest up, so that each side starts
// nearest the opponent's back rank; pawn moves go destination by destination
// in the same order. Each generator is written once for both colours as a
// template on the side to move.
#include "moves/movegen.h"

#include "moves/attacks.h"

namespace {

// Square sets fixed by the numbering (square s is bit 63 - s).
constexpr Bitboard kFileA = 0x8080808080808080ULL;
constexpr Bitboard kFileH = 0x0101010101010101ULL;
// Ranks count from 0 on White's side, so rank_bits(0) is the top byte (squares 0 to 7) and
// rank_bits(7) the bottom one (squares 56 to 63).
constexpr Bitboard rank_bits(int r) { return 0xffULL << (56 - 8 * r); }

// Takes the next square out of b in the side's order: the highest square
// (last_one) for White, the lowest (first_one) for Black.
template <bool White>
inline int next_square(Bitboard& b) {
  if constexpr (White) {
    // The highest square is the lowest set bit, so counting trailing zeros finds it and b - 1
    // clears it. Neither bit count is defined for zero, so callers loop only while the set is
    // non-empty.
    int s = 63 - __builtin_ctzll(b);
    b &= b - 1;
    return s;
  } else {
    int s = __builtin_clzll(b);
    b &= ~(0x8000000000000000ULL >> s);
    return s;
  }
}

// The squares a pawn set moves to with a step of n towards the opponent.
template <bool White>
inline Bitboard pawn_step(Bitboard b, int n) {
  // Higher squares are lower bits, so White advances by shifting right: e2 is square 12 or bit 51,
  // and a step of 8 gives bit 43, square 20, e3. Steps beyond the last rank fall off the board,
  // but sideways steps wrap round, so capture callers mask out the edge file first.
  return White ? b >> n : b << n;
}

// Board codes are positive for White and negative for Black. Flipping the sign for White gives a
// positive type for an enemy piece and 0 for an empty square; an own piece would come out
// negative.
template <bool White>
inline int enemy_type(const Position& pos, int square) {
  int code = pos.board[square];
  return White ? -code : code;
}

template <int Piece>
inline Bitboard piece_attacks(const Position& pos, int from) {
  if constexpr (Piece == KNIGHT) return knight_attacks[from];
  if constexpr (Piece == BISHOP) return bishop_attacks(pos, from);
  if constexpr (Piece == ROOK) return rook_attacks(pos, from);
  if constexpr (Piece == QUEEN) return queen_attacks(pos, from);
  if constexpr (Piece == KING) return king_attacks[from];
}

// One move per destination of the piece on from; captures carry the type
// found on the destination.
template <bool White, bool Capture>
inline Move* add_moves(const Position& pos, Move* list, int from, int piece,
                       Bitboard destinations) {
  // The word holds from in bits 0 to 5, to from bit 6, the piece from bit 12 and the captured type
  // from bit 15. From and piece stay the same for the whole loop, so they are packed once.
  const Move base = Move(from) | Move(piece) << 12;
  while (destinations) {
    int to = next_square<White>(destinations);
    Move m = base | Move(to) << 6;
    // With Capture set, destinations must hold enemy pieces only: an own piece gives a negative
    // type, which would spill over the upper bits of the word. Without it the captured field stays
    // 0.
    if constexpr (Capture) m |= Move(enemy_type<White>(pos, to)) << 15;
    *list++ = m;
  }
  return list;
}

template <bool White, int Piece, bool Capture>
inline Move* add_piece_moves(const Position& pos, Move* list, Bitboard pieces, Bitboard targets) {
  while (pieces) {
    int from = next_square<White>(pieces);
    list = add_moves<White, Capture>(pos, list, from, Piece,
                                     piece_attacks<Piece>(pos, from) & targets);
  }
  return list;
}

// with_queen is false for the non-capture generator, because captures already lists queen
// promotions and they would otherwise appear twice. Evasions come from a single generator, so it
// passes true.
template <bool White>
inline Move* add_promotions(Move* list, int from, int to, int captured, bool with_queen) {
  if (with_queen) *list++ = make_move_word(from, to, PAWN, captured, QUEEN);
  *list++ = make_move_word(from, to, PAWN, captured, ROOK);
  *list++ = make_move_word(from, to, PAWN, captured, BISHOP);
  *list++ = make_move_word(from, to, PAWN, captured, KNIGHT);
  return list;
}

// The pieces seen from the side to move, so that the generators need no colour test to find them;
// king is a square, the rest are sets.
struct SidePieces {
  Bitboard pawns, knights, bishops, rooks, queens, own, enemy;
  int king;
};

template <bool White>
inline SidePieces side_pieces(const Position& pos) {
  const Position& p = pos;
  if constexpr (White) {
    // The values are assigned by position, so their order must follow the field order of
    // SidePieces in both branches.
    return {p.w_pawn,  p.w_knight,   p.w_bishop,   p.w_rook,
            p.w_queen, p.w_occupied, p.b_occupied, p.white_king};
  } else {
    return {p.b_pawn,  p.b_knight,   p.b_bishop,   p.b_rook,
            p.b_queen, p.b_occupied, p.w_occupied, p.black_king};
  }
}

// Results are pseudo-legal: neither pins nor the safety of the king's destination is tested here.
// ply serves only to read the en-passant target.
template <bool White>
Move* captures(const Position& pos, int ply, Move* list) {
  const SidePieces s = side_pieces<White>(pos);
  const Bitboard targets = s.enemy;
  const Bitboard empty = ~(s.own | s.enemy);
  constexpr Bitboard seventh = rank_bits(White ? 6 : 1);
  constexpr Bitboard last = rank_bits(White ? 7 : 0);
  constexpr int up = White ? 8 : -8;
  constexpr int up_a = White ? 7 : -9;  // capture towards the a-file
  constexpr int up_h = White ? 9 : -7;  // capture towards the h-file

  list = add_piece_moves<White, KNIGHT, true>(pos, list, s.knights, targets);
  list = add_piece_moves<White, BISHOP, true>(pos, list, s.bishops, targets);
  list = add_piece_moves<White, ROOK, true>(pos, list, s.rooks, targets);
  list = add_piece_moves<White, QUEEN, true>(pos, list, s.queens, targets);
  list = add_moves<White, true>(pos, list, s.king, KING, king_attacks[s.king] & targets);

  // Pushes to the last rank capture nothing, but their queen promotions are listed here;
  // noncaptures adds the rook, bishop and knight forms of the same pushes.
  Bitboard promotions = pawn_step<White>(s.pawns & seventh, 8) & empty;
  while (promotions) {
    int to = next_square<White>(promotions);
    *list++ = make_move_word(to - up, to, PAWN, 0, QUEEN);
  }

  int ep = pos.position_status[ply].enpassant_target;
  // An en-passant target of 0 means none, which is unambiguous because square 0 is a1, where no
  // pawn can be passed.
  Bitboard pawn_targets = targets | (ep ? set_mask[ep] : 0);
  for (int side_step : {up_a, up_h}) {
    // The edge file is removed before the shift because a step would wrap: a White pawn on a2 (8)
    // plus 7 gives 15, which is h2.
    Bitboard movers = s.pawns & ~(side_step == up_a ? kFileA : kFileH);
    // pawn_step takes a positive distance and picks the direction itself, so Black's -9 and -7 are
    // negated.
    Bitboard dests = pawn_step<White>(movers, White ? side_step : -side_step) & pawn_targets;
    while (dests) {
      int to = next_square<White>(dests);
      int from = to - side_step;
      // An empty destination among the pawn targets can only be the en-passant square, so the
      // captured type is written as PAWN there instead of being read from the board. Captures on
      // the last rank give only the queen here.
      if (set_mask[to] & last) {
        *list++ = make_move_word(from, to, PAWN, enemy_type<White>(pos, to), QUEEN);
      } else if (pos.board[to] == 0) {
        *list++ = make_move_word(from, to, PAWN, PAWN);
      } else {
        *list++ = make_move_word(from, to, PAWN, enemy_type<White>(pos, to));
      }
    }
  }
  return list;
}

// Together with captures this lists each pseudo-legal move once. The under-promotions it adds
// include capturing ones, so its output is not purely quiet moves.
template <bool White>
Move* noncaptures(const Position& pos, int ply, Move* list) {
  const SidePieces s = side_pieces<White>(pos);
  const Bitboard empty = ~(s.own | s.enemy);
  constexpr Bitboard second = rank_bits(White ? 1 : 6);
  constexpr Bitboard seventh = rank_bits(White ? 6 : 1);
  constexpr Bitboard last = rank_bits(White ? 7 : 0);
  constexpr int up = White ? 8 : -8;
  constexpr int up_a = White ? 7 : -9;
  constexpr int up_h = White ? 9 : -7;
  constexpr int enemy = White ? BLACK : WHITE;
  const int8_t* board = pos.board;

  int castle = White ? pos.position_status[ply].w_castle : pos.position_status[ply].b_castle;
  // Bit 1 is the king side and bit 2 the queen side. The sign is tested first because a negative
  // value would pass the bit tests: -1 has both bits set.
  if (castle > 0) {
    constexpr int e = White ? E1 : E8, f = White ? F1 : F8, g = White ? G1 : G8;
    constexpr int d = White ? D1 : D8, c = White ? C1 : C8, b = White ? B1 : B8;
    // The king's start, crossing and end squares are tested for attack here, so a castling move is
    // legal as soon as it is listed.
    if ((castle & 1) && board[f] == 0 && board[g] == 0 && !attacked(pos, e, enemy) &&
        !attacked(pos, f, enemy) && !attacked(pos, g, enemy)) {
      *list++ = make_move_word(e, g, KING);
    }
    // The b-file square must be empty for the rook to pass, but it may be attacked, since the king
    // never crosses it.
    if ((castle & 2) && board[b] == 0 && board[c] == 0 && board[d] == 0 &&
        !attacked(pos, c, enemy) && !attacked(pos, d, enemy) && !attacked(pos, e, enemy)) {
      *list++ = make_move_word(e, c, KING);
    }
  }

  list = add_piece_moves<White, KNIGHT, false>(pos, list, s.knights, empty);
  list = add_piece_moves<White, BISHOP, false>(pos, list, s.bishops, empty);
  list = add_piece_moves<White, ROOK, false>(pos, list, s.rooks, empty);
  list = add_piece_moves<White, QUEEN, false>(pos, list, s.queens, empty);
  list = add_moves<White, false>(pos, list, s.king, KING, king_attacks[s.king] & empty);

  // The inner mask with empty stops a pawn from jumping over a piece: e2 (12) must find e3 (20)
  // empty before it may reach e4 (28). The origin is then two steps back, 28 - 16 = 12.
  Bitboard doubles = pawn_step<White>(pawn_step<White>(s.pawns & second, 8) & empty, 8) & empty;
  while (doubles) {
    int to = next_square<White>(doubles);
    *list++ = make_move_word(to - 2 * up, to, PAWN);
  }

  Bitboard singles = pawn_step<White>(s.pawns, 8) & empty;
  while (singles) {
    int to = next_square<White>(singles);
    if (set_mask[to] & last) {
      list = add_promotions<White>(list, to - up, to, 0, false);
    } else {
      *list++ = make_move_word(to - up, to, PAWN);
    }
  }

  for (int side_step : {up_a, up_h}) {
    // Only pawns one step from promotion take part, so every destination is on the last rank and
    // no en-passant case can arise.
    Bitboard movers = s.pawns & seventh & ~(side_step == up_a ? kFileA : kFileH);
    Bitboard dests = pawn_step<White>(movers, White ? side_step : -side_step) & s.enemy;
    while (dests) {
      int to = next_square<White>(dests);
      list = add_promotions<White>(list, to - side_step, to, enemy_type<White>(pos, to), false);
    }
  }
  return list;
}

// The king's moves come first, and they are the whole answer to a double check. Against a single
// checker, the other pieces may only land on target: the checker's square or a square between it
// and the king.
template <bool White>
Move* evasions(const Position& pos, int ply, Move* list) {
  const SidePieces s = side_pieces<White>(pos);
  const Position& p = pos;
  constexpr int wtm = White ? WHITE : BLACK;
  constexpr int enemy = White ? BLACK : WHITE;
  constexpr Bitboard last = rank_bits(White ? 7 : 0);
  constexpr int up = White ? 8 : -8;
  constexpr int up_a = White ? 7 : -9;
  constexpr int up_h = White ? 9 : -7;
  const int king = s.king;
  const int enemy_king = White ? p.black_king : p.white_king;

  Bitboard checkers = attacks_to(pos, king) & s.enemy;
  const int n = pop_cnt(checkers);
  int dir1 = 0, dir2 = 0;
  int checker = 64;
  // The enemy king's square is a target from the start, so a move that captures the king is still
  // listed in an illegal position.
  Bitboard target = set_mask[enemy_king];
  if (n == 1) {
    checker = first_one(checkers);
    // A pawn checks from the next square and guards nothing behind the king, so its direction
    // stays 0. That gives no squares to interpose on and forbids no king step.
    if (enemy_type<White>(pos, checker) != PAWN) dir1 = direction[checker][king];
    target |= interpose_squares(dir1, king, checker) | set_mask[checker];
  } else if (n >= 2) {
    int first = first_one(checkers);
    // With two checkers no target is built, because one move of another piece cannot answer both;
    // only their directions matter, for the king's steps below.
    int second = first_one(checkers & clear_mask[first]);
    if (enemy_type<White>(pos, first) != PAWN) dir1 = direction[first][king];
    if (enemy_type<White>(pos, second) != PAWN) dir2 = direction[second][king];
  }

  Bitboard king_moves = king_attacks[king] & ~s.own;
  while (king_moves) {
    int to = next_square<White>(king_moves);
    int dir = direction[king][to];
    // The king still stands on the board while attacked is asked, so it shields the square behind
    // it. With a rook on e8 checking a king on e4, e3 looks free; it is refused because the step
    // from e4 to e3 has the same direction as the line from e8 to e4.
    if (dir == dir1 || dir == dir2 || attacked(pos, to, enemy)) continue;
    int captured = p.board[to] ? enemy_type<White>(pos, to) : 0;
    *list++ = make_move_word(king, to, KING, captured);
  }
  if (n != 1) return list;

  const Bitboard empty = ~(s.own | s.enemy);
  auto add_unpinned = [&](Bitboard pieces, int piece) {
    while (pieces) {
      int from = next_square<White>(pieces);
      // A pinned piece can be skipped outright: it may move only along the pin line, and the
      // checker stands on a different line, so such a move can neither block nor capture it.
      if (pinned(pos, wtm, from)) continue;
      Bitboard dests = attacks_from(pos, from, wtm) & target;
      while (dests) {
        int to = next_square<White>(dests);
        int captured = p.board[to] ? enemy_type<White>(pos, to) : 0;
        *list++ = make_move_word(from, to, piece, captured);
      }
    }
  };
  add_unpinned(s.knights, KNIGHT);
  add_unpinned(s.bishops, BISHOP);
  add_unpinned(s.rooks, ROOK);
  add_unpinned(s.queens, QUEEN);

  constexpr Bitboard second_rank = rank_bits(White ? 1 : 6);
  Bitboard doubles =
      pawn_step<White>(pawn_step<White>(s.pawns & second_rank, 8) & empty, 8) & empty & target;
  while (doubles) {
    int to = next_square<White>(doubles);
    if (!pinned(pos, wtm, to - 2 * up)) *list++ = make_move_word(to - 2 * up, to, PAWN);
  }

  Bitboard singles = pawn_step<White>(s.pawns, 8) & empty & target;
  while (singles) {
    int to = next_square<White>(singles);
    if (pinned(pos, wtm, to - up)) continue;
    if (set_mask[to] & last) {
      // All four promotions are listed, since no other generator runs for a side in check.
      list = add_promotions<White>(list, to - up, to, 0, true);
    } else {
      *list++ = make_move_word(to - up, to, PAWN);
    }
  }

  Bitboard pawn_targets = target & s.enemy;
  int ep = pos.position_status[ply].enpassant_target;
  // En passant answers a check in two ways: the pawn lands between the king and the checker, or it
  // removes the checker itself. In the second case the checking pawn stands one step behind the
  // target: for White with target e6 (44), it is on e5 (36).
  if (ep && ((target & set_mask[ep]) || checker == ep - up)) pawn_targets |= set_mask[ep];
  for (int side_step : {up_a, up_h}) {
    Bitboard movers = s.pawns & ~(side_step == up_a ? kFileA : kFileH);
    Bitboard dests = pawn_step<White>(movers, White ? side_step : -side_step) & pawn_targets;
    while (dests) {
      int to = next_square<White>(dests);
      int from = to - side_step;
      if (pinned(pos, wtm, from)) continue;
      if (set_mask[to] & last) {
        list = add_promotions<White>(list, from, to, enemy_type<White>(pos, to), true);
      } else if (p.board[to] == 0) {
        *list++ = make_move_word(from, to, PAWN, PAWN);
      } else {
        *list++ = make_move_word(from, to, PAWN, enemy_type<White>(pos, to));
      }
    }
  }
  return list;
}

}  // namespace

// wtm chooses the template instance once, so the loops carry no colour test. The returned end can
// be passed as list to generate_noncaptures to build one list. Room is not checked, so the caller
// must provide enough.
Move* generate_captures(const Position& pos, int ply, int wtm, Move* list) {
  return wtm ? captures<true>(pos, ply, list) : captures<false>(pos, ply, list);
}

Move* generate_noncaptures(const Position& pos, int ply, int wtm, Move* list) {
  return wtm ? noncaptures<true>(pos, ply, list) : noncaptures<false>(pos, ply, list);
}

Move* generate_evasions(const Position& pos, int ply, int wtm, Move* list) {
  return wtm ? evasions<true>(pos, ply, list) : evasions<false>(pos, ply, list);
}

// The tests follow the rules of the generators without building a list. A stored word may come
// from another position, so every field is checked against the board as it stands now.
int valid_move(const Position& p, int ply, int wtm, Move move) {
  const int from = from_square(move);
  const int to = to_square(move);
  const int piece = moving_piece(move);
  const int captured = captured_piece(move);
  const int8_t* board = p.board;
  const int sign = wtm ? 1 : -1;

  // An empty word has piece 0 and is refused here; without that test it would match an empty
  // origin square. The signed comparison checks type and colour together.
  if (piece == 0 || board[from] != sign * piece) return 0;

  if (piece == PAWN) {
    const int forward = wtm ? 8 : -8;
    // A pawn reaching the last rank promotes, and nowhere else.
    const bool last_rank = rank_of(to) == (wtm ? 7 : 0);
    if (last_rank != (promoted_piece(move) != 0)) return 0;
    // A push must be stored without a capture, and its destination must still be empty.
    if (to - from == forward) return captured == 0 && board[to] == 0;
    if (to - from == 2 * forward) {
      return captured == 0 && rank_of(from) == (wtm ? 1 : 6) && board[to] == 0 &&
             board[to - forward] == 0;
    }
    // Whatever is not a push must be a capture. If the destination is empty and no enemy pawn
    // stands behind it, the code falls through to the final placement test, which fails because
    // captured is not 0.
    if (captured == 0) return 0;
    if (!(attacks_from(p, from, wtm) & set_mask[to])) return 0;
    // En passant: the pawn beside the empty destination is taken.
    if (board[to] == 0 && board[to - forward] == -sign * PAWN)
      return captured == PAWN && to == p.position_status[ply].enpassant_target;
  } else if (piece == KING && (to - from == 2 || to - from == -2)) {
    const int castle = wtm ? p.position_status[ply].w_castle : p.position_status[ply].b_castle;
    if (castle <= 0) return 0;
    // Castling squares are offsets from the a-file corner: base + 4 is the king's square, base + 6
    // and base + 2 its destinations, so one set of tests serves both colours.
    const int base = wtm ? A1 : A8;
    const Bitboard enemy = wtm ? p.b_occupied : p.w_occupied;
    auto attacked_by_enemy = [&](int square) { return (attacks_to(p, square) & enemy) != 0; };
    if (from != base + 4) return 0;
    if (to == base + 6) {
      return (castle & 1) && board[base + 5] == 0 && board[base + 6] == 0 &&
             !attacked_by_enemy(base + 4) && !attacked_by_enemy(base + 5) &&
             !attacked_by_enemy(base + 6);
    }
    if (to == base + 2) {
      // As in the generator, base + 1 only has to be empty, while the three squares the king
      // touches must also be free from attack.
      return (castle & 2) && board[base + 1] == 0 && board[base + 2] == 0 && board[base + 3] == 0 &&
             !attacked_by_enemy(base + 2) && !attacked_by_enemy(base + 3) &&
             !attacked_by_enemy(base + 4);
    }
    return 0;
  }

  // What the move captures must stand on its destination, which the piece
  // must attack.
  if (board[to] != -sign * captured) return 0;
  // The attack set is taken on the present board, so a stored slider move whose path has since
  // been blocked fails here. An own piece on the destination was already refused, because captured
  // is never negative.
  return (attacks_from(p, from, wtm) & set_mask[to]) != 0;
}
