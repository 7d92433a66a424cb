// The position record: the initial position, derive_position
// against the key definitions, castling and en-passant keys, the
// repetition lists and the reset hooks.
#include "core/position.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/fen.h"
#include "core/tables.h"
#include "square_helpers.h"
#include "support/test_random.h"

namespace {

using namespace square_helpers;

// Takes a positive piece code and returns its table of 64 square keys. KING has no case of its own
// and is reached through the default, so zero or a negative code would also silently read the king
// table.
const uint64_t* white_keys(int type) {
  switch (type) {
    case PAWN:
      return w_pawn_random;
    case KNIGHT:
      return w_knight_random;
    case BISHOP:
      return w_bishop_random;
    case ROOK:
      return w_rook_random;
    case QUEEN:
      return w_queen_random;
    default:
      return w_king_random;
  }
}

// Expects the code with its sign removed: a black bishop stands on the board as -5 and is looked
// up here as 5.
const uint64_t* black_keys(int type) {
  switch (type) {
    case PAWN:
      return b_pawn_random;
    case KNIGHT:
      return b_knight_random;
    case BISHOP:
      return b_bishop_random;
    case ROOK:
      return b_rook_random;
    case QUEEN:
      return b_queen_random;
    default:
      return b_king_random;
  }
}

// The key definitions, computed independently from a board.
uint64_t expected_hash_key(const int8_t* board, const PositionStatus& st) {
  // XOR makes the order of squares irrelevant, and a key that enters twice cancels out.
  uint64_t key = 0;
  for (int s = 0; s < 64; s++) {
    int code = board[s];
    if (code > 0) key ^= white_keys(code)[s];
    if (code < 0) key ^= black_keys(-code)[s];
  }
  // Target 0 stands for no target, so a1 can never be one.
  if (st.enpassant_target) key ^= enpassant_random[st.enpassant_target];
  // Castling keys go in for rights that are missing. With w_castle and b_castle both 3 nothing is
  // added, while w_castle 1 adds w_castle_random[1].
  if (!(st.w_castle & 1)) key ^= w_castle_random[0];
  if (!(st.w_castle & 2)) key ^= w_castle_random[1];
  if (!(st.b_castle & 1)) key ^= b_castle_random[0];
  if (!(st.b_castle & 2)) key ^= b_castle_random[1];
  return key;
}

// Depends on pawns alone: neither castling rights nor the en-passant target enter, so a board
// without pawns gives 0.
uint64_t expected_pawn_key(const int8_t* board) {
  uint64_t key = 0;
  for (int s = 0; s < 64; s++) {
    if (board[s] == PAWN) key ^= w_pawn_random[s];
    if (board[s] == -PAWN) key ^= b_pawn_random[s];
  }
  return key;
}

// Every derived field checked against the board.
void expect_derived_fields_match_board(const PositionStatus& st) {
  // Reads the global record, so derive_position must already have run on the current board with
  // the same status as st; otherwise the hash keys differ.
  const Position& p = position;
  // Codes run from -7 to 7 and are shifted by 7 to index the array: a black queen (-7) lands in
  // slot 0, a white queen (7) in slot 14.
  Bitboard by_code[15] = {};
  Bitboard occupied = 0, rl90 = 0, rl45 = 0, rr45 = 0;
  int material = 0, wp = 0, bp = 0, wpawns = 0, bpawns = 0;
  // Both tables are indexed by piece code. Pawns and the king weigh 0 here, so white_pieces and
  // black_pieces count neither; pawns have their own counters. In the value table below a pawn
  // does count, with 1000.
  const int weight[8] = {0, 0, 2, 0, 0, 3, 5, 9};
  const int value[8] = {0, 1000, 3300, 0, 0, 3300, 5000, 9500};
  for (int s = 0; s < 64; s++) {
    int code = p.board[s];
    if (!code) continue;
    by_code[code + 7] |= bit(s);
    occupied |= bit(s);
    // The rotated boards number their bits from the top: a square whose rotated index is 0 sets
    // bit 63, and index 63 sets bit 0.
    rl90 |= Bitboard(1) << (63 - rotate_l90[s]);
    rl45 |= Bitboard(1) << (63 - rotate_l45[s]);
    rr45 |= Bitboard(1) << (63 - rotate_r45[s]);
    if (code > 0) {
      material += value[code];
      wp += weight[code];
      if (code == PAWN) wpawns++;
      if (code == KING) {
        EXPECT_EQ(p.white_king, s);
      }
    } else {
      material -= value[-code];
      bp += weight[-code];
      if (code == -PAWN) bpawns++;
      if (code == -KING) {
        EXPECT_EQ(p.black_king, s);
      }
    }
  }
  auto w = [&](int t) { return by_code[t + 7]; };
  // Black's codes are negative, so type t sits at -t + 7: black pawns in slot 6, black queens in
  // slot 0.
  auto b = [&](int t) { return by_code[7 - t]; };
  EXPECT_EQ(p.hash_key, expected_hash_key(p.board, st));
  EXPECT_EQ(p.pawn_hash_key, expected_pawn_key(p.board));
  EXPECT_EQ(p.w_pawn, w(PAWN));
  EXPECT_EQ(p.w_knight, w(KNIGHT));
  EXPECT_EQ(p.w_bishop, w(BISHOP));
  EXPECT_EQ(p.w_rook, w(ROOK));
  EXPECT_EQ(p.w_queen, w(QUEEN));
  EXPECT_EQ(p.b_pawn, b(PAWN));
  EXPECT_EQ(p.b_knight, b(KNIGHT));
  EXPECT_EQ(p.b_bishop, b(BISHOP));
  EXPECT_EQ(p.b_rook, b(ROOK));
  EXPECT_EQ(p.b_queen, b(QUEEN));
  EXPECT_EQ(p.bishops_queens, w(BISHOP) | w(QUEEN) | b(BISHOP) | b(QUEEN));
  EXPECT_EQ(p.rooks_queens, w(ROOK) | w(QUEEN) | b(ROOK) | b(QUEEN));
  Bitboard white = 0, black = 0;
  // Covers the kings too, which have no bitboard of their own among the checks above. Code 4
  // belongs to no piece used here and adds an empty board.
  for (int t = 1; t <= 7; t++) white |= w(t), black |= b(t);
  EXPECT_EQ(p.w_occupied, white);
  EXPECT_EQ(p.b_occupied, black);
  EXPECT_EQ(p.occupied_rl90, rl90);
  EXPECT_EQ(p.occupied_rl45, rl45);
  EXPECT_EQ(p.occupied_rr45, rr45);
  EXPECT_EQ(p.material_evaluation, material);
  EXPECT_EQ(p.white_pieces, wp);
  EXPECT_EQ(p.black_pieces, bp);
  EXPECT_EQ(p.white_pawns, wpawns);
  EXPECT_EQ(p.black_pawns, bpawns);
  EXPECT_EQ(p.TotalPieces, pop_cnt(occupied));
}

// Tests compare this counter before and after a call, because it keeps its value from one call to
// the next.
int initial_resets_seen = 0;
void count_initial_reset() { initial_resets_seen++; }

}  // namespace

TEST(Position, RecordLayout) {
  // Four one-byte fields without padding, which lets two statuses be compared with memcmp.
  EXPECT_EQ(sizeof(PositionStatus), 4u);
  EXPECT_EQ(offsetof(Position, hash_key), 0u);
  EXPECT_LT(offsetof(Position, board), offsetof(Position, white_pieces));
  EXPECT_GE(PLY_SLOTS, 66);  // plies 0..64 and the scratch ply 65
}

TEST(Position, InitialPosition) {
  // The start text is a global that another test may have set; clearing it selects the standard
  // starting position.
  initial_position_fen.clear();
  set_initial_position(position.position_status[0]);
  const Position& p = position;
  EXPECT_EQ(p.TotalPieces, 32);
  EXPECT_EQ(p.material_evaluation, 0);
  // Two knights, two bishops, two rooks and a queen: 4 + 6 + 10 + 9 = 29.
  EXPECT_EQ(p.white_pieces, 2 * 2 + 2 * 3 + 2 * 5 + 9);
  EXPECT_EQ(p.black_pieces, 29);
  EXPECT_EQ(p.white_pawns, 8);
  EXPECT_EQ(p.black_pawns, 8);
  EXPECT_EQ(p.white_king, E1);
  EXPECT_EQ(p.black_king, E8);
  // Piece codes from the a-file to the h-file: rook 6, knight 2, bishop 5, queen 7, king 3.
  const int8_t back[8] = {6, 2, 5, 7, 3, 5, 2, 6};
  for (int f = 0; f < 8; f++) {
    EXPECT_EQ(p.board[f], back[f]);
    EXPECT_EQ(p.board[8 + f], 1);
    EXPECT_EQ(p.board[48 + f], -1);
    EXPECT_EQ(p.board[56 + f], -back[f]);
    for (int r = 2; r < 6; r++) EXPECT_EQ(p.board[r * 8 + f], 0);
  }
  const PositionStatus& st = position.position_status[0];
  EXPECT_EQ(st.enpassant_target, 0);
  EXPECT_EQ(st.w_castle, 3);
  EXPECT_EQ(st.b_castle, 3);
  EXPECT_EQ(st.rule_50_moves, 0);
  // No castling and no en-passant key: just the pieces.
  uint64_t pieces = 0;
  for (int s = 0; s < 64; s++) {
    if (p.board[s] > 0) pieces ^= white_keys(p.board[s])[s];
    if (p.board[s] < 0) pieces ^= black_keys(-p.board[s])[s];
  }
  EXPECT_EQ(p.hash_key, pieces);
  EXPECT_EQ(p.w_occupied, mask_16);
  EXPECT_EQ(p.b_occupied, mask_112);
  expect_derived_fields_match_board(st);
}

TEST(Position, InitialPositionRunsTheRegisteredResets) {
  initial_position_fen.clear();
  register_initial_position_reset(count_initial_reset);
  register_initial_position_reset(count_initial_reset);  // added once
  // Taken after registering, so the difference shows that one call runs the hook once although it
  // was registered twice.
  int before = initial_resets_seen;
  set_initial_position(position.position_status[0]);
  EXPECT_EQ(initial_resets_seen, before + 1);
}

TEST(Position, DeriveReturnsTotalPieces) {
  initial_position_fen.clear();
  set_initial_position(position.position_status[0]);
  // Writing to the board directly leaves bitboards, keys and counts stale until derive_position
  // rebuilds them.
  position.board[E2] = 0;
  position.board[D7] = 0;
  EXPECT_EQ(derive_position(position.position_status[0]), 30);
  EXPECT_EQ(position.TotalPieces, 30);
}

TEST(Position, CastlingKeyDifferences) {
  initial_position_fen.clear();
  set_initial_position(position.position_status[0]);
  // All rights are present here, so this key holds no castling keys, and XOR with it leaves
  // exactly the keys of the missing rights.
  uint64_t full = position.hash_key;
  PositionStatus st = position.position_status[0];
  st.w_castle = 1;  // only White's queen-side right is missing
  derive_position(st);
  EXPECT_EQ(position.hash_key ^ full, w_castle_random[1]);
  for (int w = 0; w < 4; w++)
    for (int b = 0; b < 4; b++) {
      st.w_castle = int8_t(w);
      st.b_castle = int8_t(b);
      derive_position(st);
      uint64_t diff = 0;
      // For w = 2 and b = 1, White lacks bit 1 and Black lacks bit 2, so the difference is
      // w_castle_random[0] ^ b_castle_random[1].
      if (!(w & 1)) diff ^= w_castle_random[0];
      if (!(w & 2)) diff ^= w_castle_random[1];
      if (!(b & 1)) diff ^= b_castle_random[0];
      if (!(b & 2)) diff ^= b_castle_random[1];
      EXPECT_EQ(position.hash_key ^ full, diff) << w << " " << b;
      EXPECT_EQ(position.pawn_hash_key, expected_pawn_key(position.board));
    }
  // The castled state -4 carries no right.
  st.w_castle = -4;
  st.b_castle = 3;
  derive_position(st);
  // In two's complement -4 is 11111100: both low bits are clear, so both of White's keys enter,
  // while b_castle 3 adds none.
  EXPECT_EQ(position.hash_key ^ full, w_castle_random[0] ^ w_castle_random[1]);
}

TEST(Position, EnpassantKey) {
  initial_position_fen.clear();
  set_initial_position(position.position_status[0]);
  uint64_t base = position.hash_key;
  PositionStatus st = position.position_status[0];
  // Starts at 1 because 0 means no target. Squares no pawn could pass are included:
  // derive_position adds the key without checking the target against the board.
  for (int target = 1; target < 64; target++) {
    st.enpassant_target = uint8_t(target);
    derive_position(st);
    EXPECT_EQ(position.hash_key ^ base, enpassant_random[target]);
  }
}

TEST(Position, PawnKeyWithoutPawnsIsZero) {
  std::memset(position.board, 0, sizeof position.board);
  position.board[E1] = KING;
  position.board[E8] = -KING;
  position.board[D1] = QUEEN;
  position.board[A8] = -ROOK;
  position.board[C3] = KNIGHT;
  // With no rights at all the four castling keys enter hash_key, yet the pawn key must stay 0.
  PositionStatus st = {0, 0, 0, 0};
  derive_position(st);
  EXPECT_EQ(position.pawn_hash_key, 0u);
  EXPECT_NE(position.hash_key, 0u);
  expect_derived_fields_match_board(st);
}

TEST(Position, DeriveAgreesWithDefinitionsOnRandomBoards) {
  // The fixed seed makes a failing board come up again on the next run.
  TestRandom rng(0xd1b54a32d192ed03ull);
  const int codes[10] = {1, 2, 5, 6, 7, -1, -2, -5, -6, -7};
  for (int n = 0; n < 2000; n++) {
    std::memset(position.board, 0, sizeof position.board);
    int wk = int(rng.next() % 64), bk;
    do bk = int(rng.next() % 64);
    while (bk == wk);
    position.board[wk] = KING;
    position.board[bk] = -KING;
    // At most 30 more pieces, so with the two kings a board never holds over 32.
    int extra = int(rng.next() % 31);
    for (int i = 0; i < extra; i++) {
      int s = int(rng.next() % 64);
      // Skipping occupied squares protects the kings and makes extra an upper limit rather than an
      // exact count.
      if (position.board[s]) continue;
      int code = codes[rng.next() % 10];  // no further kings
      if (std::abs(code) == PAWN && (s < 8 || s >= 56)) continue;
      position.board[s] = int8_t(code);
    }
    PositionStatus st;
    st.w_castle = int8_t(rng.next() % 4);
    st.b_castle = int8_t(rng.next() % 4);
    // No target in about two cases of three, otherwise a square from 16 to 47, which is ranks 3 to
    // 6. Neither it nor the rights need to fit the pieces.
    st.enpassant_target = rng.next() % 3 ? 0 : uint8_t(16 + rng.next() % 32);
    st.rule_50_moves = 0;
    int total = derive_position(st);
    EXPECT_EQ(total, position.TotalPieces);
    expect_derived_fields_match_board(st);
    // Stops at the first bad board, so one fault does not print up to 2000 sets of failures.
    if (HasFailure()) break;
  }
}

TEST(Position, RepetitionListsResetOnlyForTheGamePosition) {
  initial_position_fen.clear();
  set_initial_position(position.position_status[0]);
  // The start position is its own first occurrence.
  EXPECT_EQ(position.rep_end_wtm, 1);
  EXPECT_EQ(position.rep_list_wtm[0], position.hash_key);
  append_repetition_key(position, 1, 11);
  append_repetition_key(position, 0, 22);
  EXPECT_EQ(position.rep_end_wtm, 2);
  EXPECT_EQ(position.rep_end_btm, 1);
  // Slot 0 is the game position, and derive_position recognises it by address, not by contents.
  // Deriving from slot 3 or from a local copy therefore leaves the lists alone.
  position.position_status[3] = position.position_status[0];
  derive_position(position.position_status[3]);  // not the game position
  EXPECT_EQ(position.rep_end_wtm, 2);
  EXPECT_EQ(position.rep_end_btm, 1);
  PositionStatus copy = position.position_status[0];
  derive_position(copy);  // equal contents, other object
  EXPECT_EQ(position.rep_end_wtm, 2);
  // Deriving from slot 0 empties both lists, so a key appended before such a call is lost.
  derive_position(position.position_status[0]);
  EXPECT_EQ(position.rep_end_wtm, 0);
  EXPECT_EQ(position.rep_end_btm, 0);
}

TEST(Position, AppendRepetitionKeyKeepsTheLastGameEntries) {
  // The count below must start from an empty list, whatever earlier tests appended.
  reset_repetition_lists(position);
  for (int i = 0; i < REP_LIST_GAME; i++) append_repetition_key(position, 1, 1000 + i);
  EXPECT_EQ(position.rep_end_wtm, REP_LIST_GAME);
  EXPECT_EQ(position.rep_list_wtm[0], 1000u);
  // The list is full, so the oldest key, 1000, drops out, the rest move down one place, and 5000
  // takes the last slot.
  append_repetition_key(position, 1, 5000);
  EXPECT_EQ(position.rep_end_wtm, REP_LIST_GAME);
  EXPECT_EQ(position.rep_list_wtm[0], 1001u);
  EXPECT_EQ(position.rep_list_wtm[REP_LIST_GAME - 1], 5000u);
  EXPECT_EQ(position.rep_end_btm, 0);
  reset_repetition_lists(position);
}

TEST(Position, ConfiguredStartPosition) {
  // Cut at blanks and semicolons, set up as the stored position.
  initial_position_fen = "4k3/8/8/8/8/8/8/R3K2R;b  KQ";
  // A non-zero count is planted so that the check for 0 below proves it was cleared; setboard on a
  // stored position would keep it.
  position.position_status[0].rule_50_moves = 7;
  // The return value is the side to move: 0 for Black here, 1 for White in the standard position
  // below.
  EXPECT_EQ(set_initial_position(position.position_status[0]), 0);
  EXPECT_EQ(position.board[A1], ROOK);
  EXPECT_EQ(position.board[E8], -KING);
  EXPECT_EQ(position.TotalPieces, 4);
  // K gives 1 and Q gives 2. This also shows that the two blanks before KQ did not produce an
  // empty castling word.
  EXPECT_EQ(position.position_status[0].w_castle, 3);
  EXPECT_EQ(position.position_status[0].b_castle, 0);
  // Black's start position is Black's first occurrence.
  EXPECT_EQ(position.rep_end_btm, 1);
  EXPECT_EQ(position.rep_end_wtm, 0);
  // The start of a game: the fifty-move count of the replaced position does
  // not carry over (a replay after a take-back would count it twice).
  EXPECT_EQ(position.position_status[0].rule_50_moves, 0);
  expect_derived_fields_match_board(position.position_status[0]);
  // Restores the global text, so that later calls get the standard position again.
  initial_position_fen.clear();
  EXPECT_EQ(set_initial_position(position.position_status[0]), 1);
  EXPECT_EQ(position.TotalPieces, 32);
}
