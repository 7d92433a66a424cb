// The board editor: pieces placed and removed square by square, then the
// castling rights and every derived field rebuilt from the edited board.
#include <cstdio>
#include <cstring>

#include "core/display.h"
#include "core/fen.h"
#include "core/position.h"
#include "interface/command_handlers.h"
#include "interface/commands.h"
#include "interface/front_end.h"
#include "interface/game_state.h"
#include "interface/input.h"
#include "platform/console.h"
#include "search/search_state.h"

namespace {

// A letter's index divided by 2 is its piece code; the asterisks fill the
// unused code 4 and are no pieces.
constexpr char piece_letters[] = "xXPpNnKk**BbRrQq";

// The piece code of a letter (0 for x, an empty square), or -1.
int letter_code(char c) {
  if (c == '*') return -1;
  const char* found = std::strchr(piece_letters, c);
  return c && found ? int(found - piece_letters) / 2 : -1;
}

// The square of a file and a rank ("e4"), or -1.
int square_of(const char* text) {
  if (text[0] < 'a' || text[0] > 'h' || text[1] < '1' || text[1] > '8') return -1;
  return make_square(text[0] - 'a', text[1] - '1');
}

// Castling rights are given only by kings and rooks on their squares, and
// not at all when the 32 squares of ranks 1, 2, 7 and 8 are full unless both
// back ranks stand as at the start.
void derive_castling(PositionStatus& status) {
  const int8_t* b = position.board;
  static const int8_t back_rank[8] = {ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK};
  bool full = true;
  for (int rank : {0, 1, 6, 7})
    for (int file = 0; file < 8; file++)
      if (b[make_square(file, rank)] == 0) full = false;
  bool initial = true;
  for (int file = 0; file < 8; file++)
    if (b[make_square(file, 0)] != back_rank[file] || b[make_square(file, 7)] != -back_rank[file])
      initial = false;
  if (full && !initial) return;
  if (b[E1] == KING) {
    if (b[A1] == ROOK) status.w_castle |= 2;
    if (b[H1] == ROOK) status.w_castle |= 1;
  }
  if (b[E8] == -KING) {
    if (b[A8] == -ROOK) status.b_castle |= 2;
    if (b[H8] == -ROOK) status.b_castle |= 1;
  }
}

// One editor line's first token; false when the edit ends.
bool edit_token(const char* token, int* colour) {
  if (std::strcmp(token, "white") == 0) {
    *colour = 1;
  } else if (std::strcmp(token, "black") == 0) {
    *colour = 0;
  } else if (std::strcmp(token, "#") == 0) {
    for (int8_t& square : position.board) square = 0;
  } else if (std::strcmp(token, "c") == 0) {
    *colour ^= 1;
  } else if (std::strcmp(token, "d") == 0) {
    display_board(stdout, position);
  } else if (std::strcmp(token, "end") == 0 || std::strcmp(token, ".") == 0) {
    return false;
  } else if (std::strlen(token) == 3 || std::strlen(token) == 2) {
    const bool with_piece = std::strlen(token) == 3;
    const int code = with_piece ? letter_code(token[0]) : PAWN;
    if (code < 0) return true;  // no piece letter: nothing happens
    const int square = square_of(token + (with_piece ? 1 : 0));
    if (square < 0) {
      printf("unrecognized square %s\n", token);
    } else {
      position.board[square] = int8_t(*colour ? code : -code);
    }
  } else {
    printf("unrecognized piece %s\n", token);
  }
  fflush(stdout);
  return true;
}

}  // namespace

// Edits the game position until "end" or "."; the result becomes the stored
// start position. A board no game can reach, and the end of the input in
// the middle of an edit, leave the position as it was before the edit.
int cmd_edit() {
  const Position before = position;
  int colour = 1;
  char line[LINE_SIZE];
  char slots[TOKEN_SLOTS][TOKEN_SIZE];
  for (;;) {
    if (!input_from_file() && !front_end.xboard_mode) {
      printf("edit(%s): ", colour ? "white" : "black");
      fflush(stdout);
    }
    if (read_input_line(1, line) != 1) {
      position = before;
      return CMD_DONE;
    }
    if (parse_tokens(line, slots, DELIM_MOVE) == 0) continue;
    if (front_end.xboard_mode) console_print(1, "edit.command:%s\n", slots[0]);
    if (!edit_token(slots[0], &colour)) break;
  }
  if (const char* refusal = board_refusal(position.board, game::wtm)) {
    printf("%s", refusal);
    fflush(stdout);
    position = before;
    return CMD_DONE;
  }

  PositionStatus& status = position.position_status[0];
  status.w_castle = status.b_castle = 0;
  status.enpassant_target = 0;
  derive_castling(status);
  derive_position(status);
  if (log_file) display_board(log_file, position);
  // A fresh game from the edited position, with the same side to move.
  move_number = 1;
  status.rule_50_moves = 0;
  reset_repetition_lists(position);
  append_repetition_key(position, game::wtm, position.hash_key);
  setboard_move_number = 1;
  reset_game_state_for_new_position(game::wtm);
  game_search.moves_out_of_book = 0;

  ponder_move = 0;
  clear_ponder_variation(game_search);
  execute_command_text("savepos *");
  return CMD_DONE;
}
