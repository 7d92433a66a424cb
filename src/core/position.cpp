// The global position, the per-ply status array, the repetition lists of the
// game, the initial position and derive_position.
#include "core/position.h"

#include <cstring>
#include <optional>
#include <vector>

#include "core/fen.h"
#include "core/tables.h"
#include "platform/startup_values.h"

// Keeps the game's position and brings it to its start state, with the board array and a
// PositionStatus as the source from which everything else is rebuilt. set_initial_position either
// cuts the stored text into words for setboard or has set_standard_position place the pieces, and
// then enters the resulting key in the repetition lists. derive_position recomputes keys,
// bitboards, counts and material, so it has to run after both the board and the status are filled
// in. Reset hooks registered by other subsystems run while the standard position is being set up.
Position position;
int move_number = 1;
Position display_position;

std::string initial_position_fen;

void reset_repetition_lists(Position& p) {
  p.rep_end_wtm = 0;
  p.rep_end_btm = 0;
}

// With 50 keys stored, entries 1 to 49 move down to 0 to 48, the new key goes into slot 49 and the
// end is 50 again. The ranges overlap, hence memmove; slots from 50 on are not touched.
void append_repetition_key(Position& p, int wtm, uint64_t key) {
  uint64_t* list = wtm ? p.rep_list_wtm : p.rep_list_btm;
  int& end = wtm ? p.rep_end_wtm : p.rep_end_btm;
  if (end >= REP_LIST_GAME) {
    std::memmove(list, list + 1, (REP_LIST_GAME - 1) * sizeof(uint64_t));
    end = REP_LIST_GAME - 1;
  }
  list[end++] = key;
}

// ---------------------------------------------------------------------------
// Reset hooks of later subsystems.

namespace {

constexpr int MAX_RESET_HOOKS = 16;
ResetHook initial_position_resets[MAX_RESET_HOOKS];
// Static storage starts at zero before any constructor runs, so hooks can be registered from
// static initializers of other source files in whatever order those run.
int initial_position_reset_count;

}  // namespace

// A null hook, or a new one arriving when all 16 slots are taken, is not added.
void register_initial_position_reset(ResetHook hook) {
  for (int i = 0; i < initial_position_reset_count; i++)
    if (initial_position_resets[i] == hook) return;
  if (hook && initial_position_reset_count < MAX_RESET_HOOKS)
    initial_position_resets[initial_position_reset_count++] = hook;
}

void reset_evaluation_for_initial_position() {
  for (int i = 0; i < initial_position_reset_count; i++) initial_position_resets[i]();
}

// ---------------------------------------------------------------------------
// Initial position.

void set_standard_position(PositionStatus& status) {
  static const int8_t back_rank[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
  for (int s = 0; s < 64; s++) position.board[s] = EMPTY;
  for (int f = 0; f < 8; f++) {
    position.board[make_square(f, 0)] = back_rank[f];
    position.board[make_square(f, 1)] = PAWN;
    position.board[make_square(f, 6)] = -PAWN;
    position.board[make_square(f, 7)] = int8_t(-back_rank[f]);
  }
  // Square 0 is a1, which can never be an en-passant target, so 0 is free to mean none. A castling
  // value of 3 is both rights, 1 + 2.
  status.enpassant_target = 0;
  status.w_castle = 3;
  status.b_castle = 3;
  status.rule_50_moves = 0;
  // At this point the board and status are new, but the bitboards, keys and counts still describe
  // the earlier position; a hook must not read those.
  reset_evaluation_for_initial_position();
  derive_position(status);
}

namespace {
// The side to move of the start position initial_position_fen last set up.
int initial_position_wtm = 1;
}  // namespace

int set_initial_position(PositionStatus& status) {
  if (!initial_position_fen.empty()) {
    // Cut the stored text into words at blanks and semicolons.
    std::string text = initial_position_fen;
    std::vector<const char*> words;
    // Each separator becomes a terminator, so the words are C strings lying inside text. The
    // pointers hold only while text lives and is not resized.
    for (char& c : text)
      if (c == ' ' || c == ';') c = '\0';
    // A word starts at a non-zero character that is first or follows a zero, so runs of separators
    // give no empty words: "a  w;b" yields three.
    for (size_t i = 0; i < text.size(); i++)
      if (text[i] != '\0' && (i == 0 || text[i - 1] == '\0')) words.push_back(&text[i]);
    // The fifty-move count of the position it replaces must not carry over
    // into a replay: the start has the clock its text gives, 0 by default.
    position.position_status[0].rule_50_moves = 0;
    // On refusal initial_position_wtm keeps its former value, which is then what gets returned.
    if (const std::optional<int> wtm = setboard(int(words.size()), words.data(), 1))
      initial_position_wtm = *wtm;
  } else {
    set_standard_position(status);
    if (&status == &position.position_status[0]) setboard_move_number = 1;
  }
  // The standard position always has White to move, whatever side an earlier stored text left in
  // initial_position_wtm.
  const int wtm = initial_position_fen.empty() ? 1 : initial_position_wtm;
  // The start position is the first occurrence of itself.
  if (&status == &position.position_status[0])
    append_repetition_key(position, wtm, position.hash_key);
  return wtm;
}

namespace {
const StartupValues startup_values(move_number, initial_position_wtm);
}

// The order matters: the stored text must be cleared first so that set_initial_position takes the
// standard branch, the statuses are zeroed before it fills ply 0, and the display copy comes last
// to receive the finished position.
void reset_core() {
  startup_values.restore();
  initial_position_fen.clear();
  reset_setboard();
  for (PositionStatus& status : position.position_status) status = {};
  set_initial_position(position.position_status[0]);
  display_position = position;
}

// ---------------------------------------------------------------------------
// derive_position: every field but board, rebuilt from board and status.

int derive_position(const PositionStatus& status) { return derive_position(position, status); }

// Only the board and status are read, and the board is never changed. The keys are built by XOR,
// so the order in which squares are visited does not affect them.
int derive_position(Position& p, const PositionStatus& status) {
  p.hash_key = 0;
  p.pawn_hash_key = 0;
  p.w_pawn = p.w_knight = p.w_bishop = p.w_rook = p.w_queen = 0;
  p.b_pawn = p.b_knight = p.b_bishop = p.b_rook = p.b_queen = 0;
  // Without a king of a colour the king square is not meaningful;
  // it is left at 0 so that it indexes every table safely. Kings are also
  // collected as sets, so the occupancy always matches the board, whatever
  // number of kings it holds.
  p.white_king = 0;
  p.black_king = 0;
  Bitboard w_kings = 0, b_kings = 0;

  for (int s = 0; s < 64; s++) {
    Bitboard m = set_mask[s];
    switch (p.board[s]) {
      // Pawns enter both keys and all other pieces only hash_key, so pawn_hash_key is the same for
      // any two positions with equal pawn placement.
      case PAWN:
        p.w_pawn |= m;
        p.hash_key ^= w_pawn_random[s];
        p.pawn_hash_key ^= w_pawn_random[s];
        break;
      case -PAWN:
        p.b_pawn |= m;
        p.hash_key ^= b_pawn_random[s];
        p.pawn_hash_key ^= b_pawn_random[s];
        break;
      case KNIGHT:
        p.w_knight |= m;
        p.hash_key ^= w_knight_random[s];
        break;
      case -KNIGHT:
        p.b_knight |= m;
        p.hash_key ^= b_knight_random[s];
        break;
      case BISHOP:
        p.w_bishop |= m;
        p.hash_key ^= w_bishop_random[s];
        break;
      case -BISHOP:
        p.b_bishop |= m;
        p.hash_key ^= b_bishop_random[s];
        break;
      case ROOK:
        p.w_rook |= m;
        p.hash_key ^= w_rook_random[s];
        break;
      case -ROOK:
        p.b_rook |= m;
        p.hash_key ^= b_rook_random[s];
        break;
      case QUEEN:
        p.w_queen |= m;
        p.hash_key ^= w_queen_random[s];
        break;
      case -QUEEN:
        p.b_queen |= m;
        p.hash_key ^= b_queen_random[s];
        break;
      case KING:
        // With several kings of one colour the highest square wins here, while w_kings collects
        // them all for the occupancy.
        p.white_king = int8_t(s);
        w_kings |= m;
        p.hash_key ^= w_king_random[s];
        break;
      case -KING:
        p.black_king = int8_t(s);
        b_kings |= m;
        p.hash_key ^= b_king_random[s];
        break;
      default:
        break;
    }
  }

  if (status.enpassant_target) p.hash_key ^= enpassant_random[status.enpassant_target];
  // It is the missing rights that are hashed: 3 adds nothing, 1 adds entry 1 only. The
  // just-castled value -4 has both low bits clear, so it hashes the same as 0.
  if (!(status.w_castle & 1)) p.hash_key ^= w_castle_random[0];
  if (!(status.w_castle & 2)) p.hash_key ^= w_castle_random[1];
  if (!(status.b_castle & 1)) p.hash_key ^= b_castle_random[0];
  if (!(status.b_castle & 2)) p.hash_key ^= b_castle_random[1];

  p.bishops_queens = p.w_bishop | p.w_queen | p.b_bishop | p.b_queen;
  p.rooks_queens = p.w_rook | p.w_queen | p.b_rook | p.b_queen;
  p.w_occupied = p.w_pawn | p.w_knight | p.w_bishop | p.w_rook | p.w_queen | w_kings;
  p.b_occupied = p.b_pawn | p.b_knight | p.b_bishop | p.b_rook | p.b_queen | b_kings;

  // The rotated maps hold the same squares under other bit numbers, so they are filled from the
  // board square by square and must agree with w_occupied | b_occupied.
  p.occupied_rl90 = p.occupied_rl45 = p.occupied_rr45 = 0;
  for (int s = 0; s < 64; s++) {
    if (!p.board[s]) continue;
    p.occupied_rl90 |= set_mask_rl90[s];
    p.occupied_rl45 |= set_mask_rl45[s];
    p.occupied_rr45 |= set_mask_rr45[s];
  }

  p.white_pieces = p.white_pawns = p.black_pieces = p.black_pawns = 0;
  p.material_evaluation = 0;
  p.white_pawns = int8_t(pop_cnt(p.w_pawn));
  p.black_pawns = int8_t(pop_cnt(p.b_pawn));
  // A full set of pieces gives 2*2 + 3*2 + 5*2 + 9 = 29; pawns and kings are not included.
  p.white_pieces = int8_t(2 * pop_cnt(p.w_knight) + 3 * pop_cnt(p.w_bishop) +
                          5 * pop_cnt(p.w_rook) + 9 * pop_cnt(p.w_queen));
  p.black_pieces = int8_t(2 * pop_cnt(p.b_knight) + 3 * pop_cnt(p.b_bishop) +
                          5 * pop_cnt(p.b_rook) + 9 * pop_cnt(p.b_queen));
  p.material_evaluation = PAWN_VALUE * (pop_cnt(p.w_pawn) - pop_cnt(p.b_pawn)) +
                          KNIGHT_VALUE * (pop_cnt(p.w_knight) - pop_cnt(p.b_knight)) +
                          BISHOP_VALUE * (pop_cnt(p.w_bishop) - pop_cnt(p.b_bishop)) +
                          ROOK_VALUE * (pop_cnt(p.w_rook) - pop_cnt(p.b_rook)) +
                          QUEEN_VALUE * (pop_cnt(p.w_queen) - pop_cnt(p.b_queen));

  p.TotalPieces = int8_t(pop_cnt(p.w_occupied | p.b_occupied));

  // The test is on the address, not the contents: the lists are emptied only when status is p's
  // own ply 0 slot. A status held elsewhere, even an equal one, leaves the game's repetition
  // history in place.
  if (&status == &p.position_status[0]) reset_repetition_lists(p);
  return p.TotalPieces;
}
