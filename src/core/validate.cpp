// The consistency check: every redundant field of the position recomputed
// and compared with the incrementally kept one.
#include "core/validate.h"

#include <cstdio>

#include "core/display.h"
#include "core/position.h"
#include "core/sliding.h"
#include "core/tables.h"
#include "platform/console.h"

namespace {

// Rays towards higher square numbers stop at their first_one, rays towards
// lower numbers at their last_one; index 64 selects the empty entry.
Bitboard ray_up(const Bitboard* ray, int square, Bitboard occupied) {
  // The nearest blocker upwards is the lowest-numbered one. Removing the ray that starts there
  // leaves the squares up to and including the blocker: from a1 north with a blocker on a4, a2 to
  // a4 remain. Without a blocker the index is 64 and the whole ray stays.
  return ray[square] & ~ray[first_one(ray[square] & occupied)];
}

Bitboard ray_down(const Bitboard* ray, int square, Bitboard occupied) {
  // Downwards the nearest blocker has the highest number, hence last_one: from a8 south with
  // pieces on a3 and a6, a6 is chosen and a7 and a6 remain.
  return ray[square] & ~ray[last_one(ray[square] & occupied)];
}

Bitboard occupied_squares() { return position.w_occupied | position.b_occupied; }

// The Zobrist keys of one piece code, indexed by square, and whether they also belong in the pawn
// key.
struct KeyTables {
  const uint64_t* random;
  bool pawn;
};

// The tables are indexed by piece type, with null pointers at 0 and 4, which are no pieces. The
// caller must rule out those codes and anything beyond 7 in magnitude before it calls.
KeyTables key_tables(int piece) {
  static const uint64_t* const white[8] = {nullptr,       w_pawn_random, w_knight_random,
                                           w_king_random, nullptr,       w_bishop_random,
                                           w_rook_random, w_queen_random};
  static const uint64_t* const black[8] = {nullptr,       b_pawn_random, b_knight_random,
                                           b_king_random, nullptr,       b_bishop_random,
                                           b_rook_random, b_queen_random};
  const int type = piece > 0 ? piece : -piece;
  return {piece > 0 ? white[type] : black[type], type == PAWN};
}

}  // namespace

Bitboard bishop_attacks_by_rays(int square, Bitboard occupied) {
  return ray_up(ray_north_east, square, occupied) | ray_up(ray_north_west, square, occupied) |
         ray_down(ray_south_east, square, occupied) | ray_down(ray_south_west, square, occupied);
}

Bitboard rook_attacks_by_rays(int square, Bitboard occupied) {
  return ray_up(ray_north, square, occupied) | ray_up(ray_east, square, occupied) |
         ray_down(ray_south, square, occupied) | ray_down(ray_west, square, occupied);
}

// The short overloads take the occupancy from the global position, using the plain occupied sets
// and not the rotated ones, so they give an independent check of the sliding attacks.
Bitboard bishop_attacks_by_rays(int square) {
  return bishop_attacks_by_rays(square, occupied_squares());
}

Bitboard rook_attacks_by_rays(int square) {
  return rook_attacks_by_rays(square, occupied_squares());
}

// Compares the global position with values recomputed from its own boards and piece sets. Each
// mismatch prints its message and sets a flag, and checking goes on, so one run reports all the
// differences it finds before it stops. Only ply affects the checks, by choosing the status entry
// for the hash key; move, caller and nodes serve the final report.
void validate_position(int ply, Move move, const char* caller, uint64_t nodes) {
  const Position& p = position;
  bool bad = false;
  auto fault = [&bad] { bad = true; };

  // The king has no bitboard of its own, so its square is turned into a mask. In the pairs printed
  // on a mismatch the recomputed set comes first and the stored one second.
  const Bitboard white =
      p.w_pawn | p.w_knight | p.w_bishop | p.w_rook | p.w_queen | set_mask[p.white_king];
  if (white != p.w_occupied) {
    console_print(1, "ERROR white occupied squares is bad!\n");
    print_bitboard_pair(white, p.w_occupied);
    fault();
  }
  const Bitboard black =
      p.b_pawn | p.b_knight | p.b_bishop | p.b_rook | p.b_queen | set_mask[p.black_king];
  if (black != p.b_occupied) {
    console_print(1, "ERROR black occupied squares is bad!\n");
    print_bitboard_pair(black, p.b_occupied);
    fault();
  }

  // The rotated sets are rebuilt from the board array and not from the piece sets, so a
  // disagreement can also come from a wrong board entry.
  Bitboard rl90 = 0, rl45 = 0, rr45 = 0;
  for (int s = 0; s < 64; s++) {
    if (!p.board[s]) continue;
    rl90 |= set_mask_rl90[s];
    rl45 |= set_mask_rl45[s];
    rr45 |= set_mask_rr45[s];
  }
  if (rl90 != p.occupied_rl90) {
    console_print(1, "ERROR occupied squares (rotated left 90) is bad!\n");
    print_bitboard_pair(rl90, p.occupied_rl90);
    fault();
  }
  if (rl45 != p.occupied_rl45) {
    console_print(1, "ERROR occupied squares (rotated left 45) is bad!\n");
    print_bitboard_pair(rl45, p.occupied_rl45);
    fault();
  }
  if (rr45 != p.occupied_rr45) {
    console_print(1, "ERROR occupied squares (rotated right 45) is bad!\n");
    print_bitboard_pair(rr45, p.occupied_rr45);
    fault();
  }

  // Both colours share this set and the next, and queens belong to both.
  const Bitboard diagonal = p.w_bishop | p.w_queen | p.b_bishop | p.b_queen;
  if (diagonal != p.bishops_queens) {
    console_print(1, "ERROR bishops_queens is bad!\n");
    print_bitboard_pair(diagonal, p.bishops_queens);
    fault();
  }
  const Bitboard orthogonal = p.w_rook | p.w_queen | p.b_rook | p.b_queen;
  if (orthogonal != p.rooks_queens) {
    console_print(1, "ERROR rooks_queens is bad!\n");
    print_bitboard_pair(orthogonal, p.rooks_queens);
    fault();
  }

  // White's sets fill entries 0 to 5 and Black's 6 to 11, in the order pawn, knight, bishop, rook,
  // queen, king. The board check further down computes its index from this order.
  const Bitboard sets[12] = {
      p.w_pawn, p.w_knight, p.w_bishop, p.w_rook, p.w_queen, set_mask[p.white_king],
      p.b_pawn, p.b_knight, p.b_bishop, p.b_rook, p.b_queen, set_mask[p.black_king]};
  // A square held by two sets cancels in the exclusive or but stays in the inclusive one, so the
  // totals differ. The occupancy checks above cannot see this, since they merge the sets with a
  // plain or.
  Bitboard xor_all = 0, or_all = 0;
  for (Bitboard b : sets) {
    xor_all ^= b;
    or_all |= b;
  }
  if (xor_all != or_all) {
    console_print(1, "ERROR two pieces on same square\n");
    fault();
  }

  // White's material minus Black's, kings left out. A White lead of one knight against one extra
  // Black pawn gives 3300 - 1000 = 2300.
  const int material = PAWN_VALUE * (pop_cnt(p.w_pawn) - pop_cnt(p.b_pawn)) +
                       KNIGHT_VALUE * (pop_cnt(p.w_knight) - pop_cnt(p.b_knight)) +
                       BISHOP_VALUE * (pop_cnt(p.w_bishop) - pop_cnt(p.b_bishop)) +
                       ROOK_VALUE * (pop_cnt(p.w_rook) - pop_cnt(p.b_rook)) +
                       QUEEN_VALUE * (pop_cnt(p.w_queen) - pop_cnt(p.b_queen));
  if (material != p.material_evaluation) {
    console_print(1, "ERROR  material_evaluation is wrong, good=%d, bad=%d\n", material,
                  p.material_evaluation);
    fault();
  }
  // These counts use small weights of their own and leave out pawns, which are counted apart. A
  // full set of pieces gives 2 * 2 + 2 * 3 + 2 * 5 + 9 = 29.
  const int white_pieces = 2 * pop_cnt(p.w_knight) + 3 * pop_cnt(p.w_bishop) +
                           5 * pop_cnt(p.w_rook) + 9 * pop_cnt(p.w_queen);
  const int black_pieces = 2 * pop_cnt(p.b_knight) + 3 * pop_cnt(p.b_bishop) +
                           5 * pop_cnt(p.b_rook) + 9 * pop_cnt(p.b_queen);
  if (white_pieces != p.white_pieces) {
    console_print(1, "ERROR  white_pieces is wrong, good=%d, bad=%d\n", white_pieces,
                  p.white_pieces);
    fault();
  }
  if (pop_cnt(p.w_pawn) != p.white_pawns) {
    console_print(1, "ERROR  white_pawns is wrong, good=%d, bad=%d\n", pop_cnt(p.w_pawn),
                  p.white_pawns);
    fault();
  }
  if (black_pieces != p.black_pieces) {
    console_print(1, "ERROR  black_pieces is wrong, good=%d, bad=%d\n", black_pieces,
                  p.black_pieces);
    fault();
  }
  if (pop_cnt(p.b_pawn) != p.black_pawns) {
    console_print(1, "ERROR  black_pawns is wrong, good=%d, bad=%d\n", pop_cnt(p.b_pawn),
                  p.black_pawns);
    fault();
  }

  // Every square of each piece set holds that piece's code; sliders attack
  // what the rays say they attack.
  struct PieceSet {
    Bitboard squares;
    int code;
  };
  const PieceSet piece_sets[10] = {
      {p.w_pawn, 1},    {p.b_pawn, -1}, {p.w_knight, 2}, {p.b_knight, -2}, {p.w_bishop, 5},
      {p.b_bishop, -5}, {p.w_rook, 6},  {p.b_rook, -6},  {p.w_queen, 7},   {p.b_queen, -7}};
  for (const PieceSet& set : piece_sets) {
    // Each pass clears the lowest-numbered square left, the same one the body handles, so the loop
    // ends once the set is empty.
    for (Bitboard b = set.squares; b; b &= ~set_mask[first_one(b)]) {
      const int s = first_one(b);
      if (p.board[s] != set.code) {
        console_print(1, "ERROR!  board[%d]=%d, should be %d\n", s, p.board[s], set.code);
        fault();
      }
      // Colour does not matter for slider attacks, so the sign is dropped. Pawns and knights get
      // only the board comparison above.
      const int type = set.code > 0 ? set.code : -set.code;
      if (type == BISHOP && bishop_attacks(position, s) != bishop_attacks_by_rays(s)) {
        console_print(1, "ERROR!  bishop attacks wrong, square=%d\n", s);
        print_bitboard_pair(bishop_attacks_by_rays(s), bishop_attacks(position, s));
        fault();
      }
      if (type == ROOK && rook_attacks(position, s) != rook_attacks_by_rays(s)) {
        console_print(1, "ERROR!  Rook attacks wrong, square=%d\n", s);
        print_bitboard_pair(rook_attacks_by_rays(s), rook_attacks(position, s));
        fault();
      }
      if (type == QUEEN) {
        const Bitboard good = bishop_attacks_by_rays(s) | rook_attacks_by_rays(s);
        if (queen_attacks(position, s) != good) {
          console_print(1, "ERROR!  queen attacks wrong, square=%d\n", s);
          print_bitboard_pair(good, queen_attacks(position, s));
          fault();
        }
      }
    }
  }
  const int kings[2][2] = {{p.white_king, 3}, {p.black_king, -3}};
  for (const auto& king : kings) {
    // The range test comes first so that a king square outside the board is never used as an index
    // into it.
    if (king[0] >= 0 && king[0] < 64 && p.board[king[0]] != king[1]) {
      console_print(1, "ERROR!  board[%d]=%d, should be %d\n", king[0], p.board[king[0]], king[1]);
      fault();
    }
  }
  if (first_one(set_mask[p.white_king]) != p.white_king) {
    console_print(1, "ERROR!  white_king is %d, should be %d\n", p.white_king,
                  first_one(set_mask[p.white_king]));
    fault();
  }
  if (first_one(set_mask[p.black_king]) != p.black_king) {
    console_print(1, "ERROR!  black_king is %d, should be %d\n", p.black_king,
                  first_one(set_mask[p.black_king]));
    fault();
  }

  // Every piece on the board is in its set.
  static const char* const names[15] = {"b_queen",  "b_rook", "b_bishop", "",       "b_king",
                                        "b_knight", "b_pawn", "",         "w_pawn", "w_knight",
                                        "w_king",   "",       "w_bishop", "w_rook", "w_queen"};
  // This goes the opposite way to the loop over the sets: a piece that stands on the board but is
  // missing from its set would not be met there. Codes that stand for no piece are skipped here,
  // which also keeps the lookup in names, at code + 7, within its 15 entries.
  for (int s = 0; s < 64; s++) {
    const int code = p.board[s];
    if (code == 0 || code == 4 || code == -4 || code < -7 || code > 7) continue;
    const int type = code > 0 ? code : -code;
    bool present;
    if (type == KING) {
      // Kings are compared by square, as the position stores a king square and no king set.
      present = s == (code > 0 ? p.white_king : p.black_king);
    } else {
      // Black's sets start at 6, so a black rook, code -6, gives 6 + 3 = 9, the entry of b_rook.
      const int index = (code > 0 ? 0 : 6) + (type == PAWN     ? 0
                                              : type == KNIGHT ? 1
                                              : type == BISHOP ? 2
                                              : type == ROOK   ? 3
                                                               : 4);
      const Bitboard set = sets[index];
      present = (set & set_mask[s]) != 0;
    }
    if (!present) {
      console_print(1, "ERROR!  %s/board[%d] don't agree!\n", names[code + 7], s);
      fault();
    }
  }
  // Squares in no piece set must hold 0. This also catches the codes the loop above skipped, such
  // as 4, when they stand on an empty square.
  for (int s = 0; s < 64; s++) {
    if (!(or_all & set_mask[s]) && p.board[s] != 0) {
      console_print(1, "ERROR!  board[%d]=%d, should be 0\n", s, p.board[s]);
      fault();
    }
  }

  // Kings and pawns are included in this total.
  const int total = pop_cnt(p.w_occupied | p.b_occupied);
  if (total != p.TotalPieces) {
    console_print(1, "ERROR!  TotalPieces is wrong, correct=%d  bad=%d\n", total, p.TotalPieces);
    fault();
  }

  // Both keys are built from zero by exclusive or, so the order of the squares does not matter.
  // The pawn key takes pawns alone, without en passant or castling terms. The side to move enters
  // neither key here.
  uint64_t key = 0, pawn_key = 0;
  for (int s = 0; s < 64; s++) {
    const int code = p.board[s];
    if (code == 0 || code == 4 || code == -4 || code < -7 || code > 7) continue;
    const KeyTables keys = key_tables(code);
    key ^= keys.random[s];
    if (keys.pawn) pawn_key ^= keys.random[s];
  }
  const PositionStatus& status = position.position_status[ply];
  // A target of 0 means that there is none, and then nothing is mixed in.
  if (status.enpassant_target) key ^= enpassant_random[status.enpassant_target];
  // Castling keys go in for rights that are missing, not for those present: a w_castle of 3 adds
  // nothing, 2 adds w_castle_random[0], and 0 adds both. Code that updates hash_key step by step
  // must follow the same convention.
  if (!(status.w_castle & 1)) key ^= w_castle_random[0];
  if (!(status.w_castle & 2)) key ^= w_castle_random[1];
  if (!(status.b_castle & 1)) key ^= b_castle_random[0];
  if (!(status.b_castle & 2)) key ^= b_castle_random[1];
  if (key != p.hash_key) {
    console_print(1, "ERROR!  hash_key is bad.\n");
    fault();
  }
  if (pawn_key != p.pawn_hash_key) {
    console_print(1, "ERROR!  pawn_hash_key is bad.\n");
    fault();
  }

  // A consistent position returns without any output. Otherwise the move, the board and the place
  // of the call are printed before fatal_exit, so that the messages above can be read in context.
  if (!bad) return;
  console_print(0, "current move:\n");
  print_move_fields("move=", move);
  display_board(stdout, position);
  console_print(0, "called from %s, ply=%d\n", caller, ply);
  console_print(0, "node=%llu\n", static_cast<unsigned long long>(nodes));
  fatal_exit();
}
