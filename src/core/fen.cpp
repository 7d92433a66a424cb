// setboard: the game position from the program's dialect of FEN.
#include "core/fen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/display.h"
#include "core/position.h"
#include "core/tables.h"
#include "core/validate.h"
#include "platform/console.h"
#include "platform/startup_values.h"

int setboard_move_number = 1;

namespace {

const StartupValues startup_values(setboard_move_number);

constexpr int MAX_RESET_HOOKS = 16;
NewPositionReset new_position_resets[MAX_RESET_HOOKS];
int new_position_reset_count;

// Every message of setboard goes through here, so that it can be switched
// to console_print in one place.
void setboard_message(const char* text) { std::printf("%s", text); }

bool is_square_name(const char* word) {
  return word[0] >= 'a' && word[0] <= 'h' && word[1] >= '1' && word[1] <= '8' && word[2] == '\0';
}

int square_from_name(const char* word) { return make_square(word[0] - 'a', word[1] - '1'); }

// A move counter of standard FEN: digits only, at most four of them.
bool read_counter(const char* word, int* value) {
  const size_t length = std::strlen(word);
  if (length == 0 || length > 4 || std::strspn(word, "0123456789") != length) return false;
  *value = std::atoi(word);
  return true;
}

int piece_code(char c) {
  // clang-format off
  switch (c) {
    case 'P': return PAWN;
    case 'N': return KNIGHT;
    case 'B': return BISHOP;
    case 'R': return ROOK;
    case 'Q': return QUEEN;
    case 'K': return KING;
    case 'p': return -PAWN;
    case 'n': return -KNIGHT;
    case 'b': return -BISHOP;
    case 'r': return -ROOK;
    case 'q': return -QUEEN;
    case 'k': return -KING;
    default: return 0;
  }
  // clang-format on
}

// True when the pawn that has just advanced two squares past target stands
// beyond it and a pawn of the side to move stands beside it on its rank.
bool enpassant_possible(const int8_t* board, int target, int wtm) {
  int own_pawn = wtm ? PAWN : -PAWN;
  if (rank_of(target) != (wtm ? 5 : 2)) return false;
  int pawn = wtm ? target - 8 : target + 8;
  if (board[pawn] != -own_pawn) return false;
  int f = file_of(pawn);
  return (f > 0 && board[pawn - 1] == own_pawn) || (f < 7 && board[pawn + 1] == own_pawn);
}

// At most one king and sixteen men a side, and no more pieces than the eight
// pawns could have promoted to. The move stack of the search is sized for
// the moves of such positions, so richer set-ups are refused.
bool material_reachable(const int8_t* board) {
  for (int colour : {1, -1}) {
    int count[8] = {};
    for (int s = 0; s < 64; s++)
      if (board[s] * colour > 0) count[board[s] * colour]++;
    auto beyond = [&count](int type, int initial) {
      return count[type] > initial ? count[type] - initial : 0;
    };
    const int promoted = beyond(QUEEN, 1) + beyond(ROOK, 2) + beyond(BISHOP, 2) + beyond(KNIGHT, 2);
    if (count[KING] > 1 || count[PAWN] + promoted > 8) return false;
  }
  return true;
}

// Pawns never stand on the first or last rank: the pawn tables have no
// entries there, and no move could have brought them there.
bool pawn_on_back_rank(const int8_t* board) {
  for (int file = 0; file < 8; file++)
    if (std::abs(board[make_square(file, 0)]) == PAWN ||
        std::abs(board[make_square(file, 7)]) == PAWN)
      return true;
  return false;
}

// Whether the side (1 = White) has a piece on board that attacks square. It
// reads the board array alone, so that a placement can be judged before it
// becomes the game position.
bool attacked_on_board(const int8_t* board, int square, int side) {
  Bitboard occupied = 0;
  for (int s = 0; s < 64; s++)
    if (board[s]) occupied |= set_mask[s];
  const int sign = side ? 1 : -1;
  for (int s = 0; s < 64; s++) {
    Bitboard reach = 0;
    // clang-format off
    switch (board[s] * sign) {
      case PAWN: reach = side ? w_pawn_attacks[s] : b_pawn_attacks[s]; break;
      case KNIGHT: reach = knight_attacks[s]; break;
      case KING: reach = king_attacks[s]; break;
      case BISHOP: reach = bishop_attacks_by_rays(s, occupied); break;
      case ROOK: reach = rook_attacks_by_rays(s, occupied); break;
      case QUEEN:
        reach = bishop_attacks_by_rays(s, occupied) | rook_attacks_by_rays(s, occupied);
        break;
      default: break;
    }
    // clang-format on
    if (reach & set_mask[square]) return true;
  }
  return false;
}

// The square of the side's king on board, or -1 when it has none.
int king_square(const int8_t* board, int side) {
  for (int s = 0; s < 64; s++)
    if (board[s] == (side ? KING : -KING)) return s;
  return -1;
}

}  // namespace

const char PAWN_RANK_REFUSAL[] = "no pawn can stand on the first or last rank\n";

void reset_setboard() { startup_values.restore(); }

const char* board_refusal(const int8_t* board, int wtm) {
  if (!material_reachable(board)) return "too many pieces for one side\n";
  if (pawn_on_back_rank(board)) return PAWN_RANK_REFUSAL;
  if (king_square(board, 1) < 0) return "White has no king\n";
  if (king_square(board, 0) < 0) return "Black has no king\n";
  if (attacked_on_board(board, king_square(board, !wtm), wtm))
    return "side not to move is in check\n";
  return nullptr;
}

void register_new_position_reset(NewPositionReset hook) {
  for (int i = 0; i < new_position_reset_count; i++)
    if (new_position_resets[i] == hook) return;
  if (hook && new_position_reset_count < MAX_RESET_HOOKS)
    new_position_resets[new_position_reset_count++] = hook;
}

void reset_game_state_for_new_position(int wtm) {
  // The core has none of these resets itself; the later subsystems register
  // theirs (see register_new_position_reset).
  for (int i = 0; i < new_position_reset_count; i++) new_position_resets[i](wtm);
}

std::optional<int> setboard(int nargs, const char* const* words, int from_stored) {
  // The placement, rank 8 first, into a work board.
  int8_t work[64] = {};
  const char* placement = nargs > 0 && words[0] ? words[0] : "";
  int rank = 7, square = make_square(0, 7), count = 0;
  for (const char* c = placement; *c; c++) {
    if (int code = piece_code(*c)) {
      if (count + 1 > 8) {
        setboard_message("more than 8 squares on one rank\n");
        return std::nullopt;
      }
      work[square++] = int8_t(code);
      count++;
    } else if (*c >= '0' && *c <= '9') {  // "9" is a digit too: too many squares
      int n = *c - '0';
      if (count + n > 8) {
        setboard_message("more than 8 squares on one rank\n");
        return std::nullopt;
      }
      square += n;
      count += n;
    } else if (*c == '/') {
      if (rank == 0) break;
      rank--;
      square = make_square(0, rank);
      count = 0;
    } else {
      break;
    }
  }
  if (!material_reachable(work)) {
    setboard_message("too many pieces for one side\n");
    return std::nullopt;
  }
  if (pawn_on_back_rank(work)) {
    setboard_message(PAWN_RANK_REFUSAL);
    return std::nullopt;
  }
  // Every move needs both kings on the board.
  if (king_square(work, 1) < 0) {
    setboard_message("White has no king\n");
    return std::nullopt;
  }
  if (king_square(work, 0) < 0) {
    setboard_message("Black has no king\n");
    return std::nullopt;
  }

  // Side to move.
  int wtm = 0;
  const char* side = nargs > 1 && words[1] ? words[1] : "";
  if (std::strcmp(side, "w") == 0) {
    wtm = 1;
  } else if (std::strcmp(side, "b") != 0) {
    setboard_message("side to move is bad\n");
  }
  // The side to move could capture a king that stands in check.
  if (attacked_on_board(work, king_square(work, !wtm), wtm)) {
    setboard_message("side not to move is in check\n");
    return std::nullopt;
  }

  // Castling rights or en-passant square, then en-passant square.
  // Standard FEN's "-" stands for no rights and for no square. The rights
  // may also be spelled by the files of the rooks (H, A, h, a).
  int w_castle = 0, b_castle = 0, enpassant_target = 0;
  if (nargs > 2 && words[2] && words[2][0] && std::strcmp(words[2], "-") != 0) {
    if (is_square_name(words[2])) {
      enpassant_target = square_from_name(words[2]);
    } else {
      for (const char* c = words[2]; *c; c++) {
        // clang-format off
        switch (*c) {
          case 'K': case 'H': w_castle |= 1; break;
          case 'Q': case 'A': w_castle |= 2; break;
          case 'k': case 'h': b_castle |= 1; break;
          case 'q': case 'a': b_castle |= 2; break;
          default: setboard_message("castling status is bad.\n"); break;
        }
        // clang-format on
      }
    }
  }
  if (nargs > 3 && words[3] && words[3][0] && std::strcmp(words[3], "-") != 0) {
    if (is_square_name(words[3]))
      enpassant_target = square_from_name(words[3]);
    else
      setboard_message("enpassant status is bad.\n");
  }

  // The halfmove clock and the move number of standard FEN; words that are
  // no counters are passed over.
  int halfmove_clock = -1, full_move = 1;
  if (nargs <= 4 || !words[4] || !read_counter(words[4], &halfmove_clock)) halfmove_clock = -1;
  if (nargs <= 5 || !words[5] || !read_counter(words[5], &full_move) || full_move < 1)
    full_move = 1;
  halfmove_clock = std::min(halfmove_clock, 100);

  // Into the game position.
  std::memcpy(position.board, work, sizeof work);
  PositionStatus& status = position.position_status[0];
  status.w_castle = int8_t(w_castle);
  status.b_castle = int8_t(b_castle);
  status.enpassant_target = uint8_t(enpassant_target);

  // Castling rights need their rooks.
  const int8_t* b = position.board;
  if (((w_castle & 2) && b[A1] != ROOK) || ((w_castle & 1) && b[H1] != ROOK) ||
      ((b_castle & 2) && b[A8] != -ROOK) || ((b_castle & 1) && b[H8] != -ROOK)) {
    setboard_message("ERROR-- castling status does not match board position\n");
    set_standard_position(status);
  }

  // An en-passant target stays only when the capture is possible.
  if (status.enpassant_target && !enpassant_possible(b, status.enpassant_target, wtm))
    status.enpassant_target = 0;

  // The derived fields; the log gets the new board.
  derive_position(status);
  if (log_file) display_board(log_file, position);

  // A fresh game state for the new position.
  setboard_move_number = full_move;
  if (halfmove_clock >= 0)
    status.rule_50_moves = static_cast<decltype(status.rule_50_moves)>(halfmove_clock);
  if (!from_stored) {
    reset_repetition_lists(position);
    append_repetition_key(position, wtm, position.hash_key);
    if (halfmove_clock < 0) status.rule_50_moves = 0;
    reset_game_state_for_new_position(wtm);
  }
  return wtm;
}

namespace {

// The board of a standard placement, or false when it is malformed: every
// rank must hold exactly eight squares.
bool read_placement(const std::string& placement, int8_t board[64]) {
  static const char letters[] = "pnkbrq";
  static const int8_t codes[] = {PAWN, KNIGHT, KING, BISHOP, ROOK, QUEEN};
  std::fill(board, board + 64, 0);
  int rank = 7, file = 0;
  for (char c : placement) {
    if (c == '/') {
      if (file != 8 || rank == 0) return false;
      rank--;
      file = 0;
    } else if (c >= '1' && c <= '8') {
      file += c - '0';
      if (file > 8) return false;
    } else {
      const char* at = std::strchr(letters, std::tolower(static_cast<unsigned char>(c)));
      if (!at || !*at || file > 7) return false;
      const int8_t code = codes[at - letters];
      board[make_square(file, rank)] =
          std::isupper(static_cast<unsigned char>(c)) ? code : int8_t(-code);
      file++;
    }
  }
  return rank == 0 && file == 8;
}

}  // namespace

std::optional<int> set_up_standard_fen(const std::vector<std::string>& fields, int* full_move,
                                       std::string* why) {
  if (fields.size() < 2) return std::nullopt;
  int8_t board[64];
  if (!read_placement(fields[0], board)) return std::nullopt;
  if (fields[1] != "w" && fields[1] != "b") return std::nullopt;
  const int wtm = fields[1] == "w";
  if (const char* refusal = board_refusal(board, wtm)) {
    if (why) *why = std::string(refusal, std::strlen(refusal) - 1);  // without the line feed
    return std::nullopt;
  }
  std::string castling = fields.size() > 2 ? fields[2] : "-";
  if (castling != "-") {
    // Rights whose king or rook has left its square are dropped.
    std::string kept;
    for (char c : castling) {
      // Rights spelled by the files of the rooks: H and A, h and a.
      if (c == 'H' || c == 'A' || c == 'h' || c == 'a')
        c = c == 'H' ? 'K' : c == 'A' ? 'Q' : c == 'h' ? 'k' : 'q';
      if (!std::strchr("KQkq", c)) return std::nullopt;
      const bool white = c == 'K' || c == 'Q';
      const int king = white ? E1 : E8;
      const int rook = c == 'K' ? H1 : c == 'Q' ? A1 : c == 'k' ? H8 : A8;
      if (board[king] == (white ? KING : -KING) && board[rook] == (white ? ROOK : -ROOK)) kept += c;
    }
    castling = kept.empty() ? "-" : kept;
  }
  std::vector<std::string> words = {fields[0], fields[1]};
  if (castling != "-") words.push_back(castling);
  if (fields.size() > 3 && fields[3] != "-") {
    const std::string& ep = fields[3];
    if (ep.size() != 2 || ep[0] < 'a' || ep[0] > 'h' || (ep[1] != '3' && ep[1] != '6'))
      return std::nullopt;
    words.push_back(ep);
  }
  std::vector<const char*> pointers;
  for (const std::string& word : words) pointers.push_back(word.c_str());
  if (!setboard(static_cast<int>(pointers.size()), pointers.data(), 0)) return std::nullopt;
  if (fields.size() > 4)
    position.position_status[0].rule_50_moves =
        static_cast<decltype(position.position_status[0].rule_50_moves)>(
            std::clamp(std::atoi(fields[4].c_str()), 0, 100));
  if (full_move)
    *full_move = fields.size() > 5 ? std::clamp(std::atoi(fields[5].c_str()), 1, 9999) : 1;
  return wtm;
}

namespace {

// The placement of board, ranks 8 to 1: in standard FEN, or in the
// program's dialect, where trailing empty squares are left out and every
// rank ends in "/".
void append_placement(std::string& text, const int8_t* board, bool standard) {
  static const char letters[] = "qrb?knp PNK?BRQ";  // by piece code + 7
  for (int rank = 7; rank >= 0; rank--) {
    int empty = 0;
    for (int file = 0; file < 8; file++) {
      const int piece = board[make_square(file, rank)];
      if (piece == 0) {
        empty++;
        continue;
      }
      if (empty) text += char('0' + empty);
      empty = 0;
      text += letters[piece + 7];
    }
    if (standard && empty) text += char('0' + empty);
    if (!standard || rank) text += '/';
  }
}

// The castling letters of status, none when no right is left.
void append_castling(std::string& text, const PositionStatus& status) {
  if (status.w_castle > 0 && (status.w_castle & 1)) text += 'K';
  if (status.w_castle > 0 && (status.w_castle & 2)) text += 'Q';
  if (status.b_castle > 0 && (status.b_castle & 1)) text += 'k';
  if (status.b_castle > 0 && (status.b_castle & 2)) text += 'q';
}

void append_square(std::string& text, int square) {
  text += char('a' + file_of(square));
  text += char('1' + rank_of(square));
}

// The five fields of a standard FEN after the placement: side, castling,
// en-passant square ("-" for none), halfmove clock and move number.
void append_standard_fields(std::string& text, int wtm, const PositionStatus& status,
                            int full_move) {
  text += wtm ? " w " : " b ";
  const size_t castling = text.size();
  append_castling(text, status);
  if (text.size() == castling) text += '-';
  text += ' ';
  if (status.enpassant_target)
    append_square(text, status.enpassant_target);
  else
    text += '-';
  text += ' ' + std::to_string(status.rule_50_moves) + ' ' + std::to_string(full_move);
}

}  // namespace

std::string position_notation(int wtm) {
  std::string text;
  append_placement(text, position.board, false);
  text += wtm ? " w " : " b ";
  const PositionStatus& status = position.position_status[0];
  append_castling(text, status);
  if (status.enpassant_target) {
    text += ' ';
    append_square(text, status.enpassant_target);
  }
  return text;
}

std::string position_notation(int wtm, int full_move) {
  const PositionStatus& status = position.position_status[0];
  if (status.rule_50_moves == 0 && full_move == 1) return position_notation(wtm);
  std::string text;
  append_placement(text, position.board, false);
  append_standard_fields(text, wtm, status, full_move);
  return text;
}

std::string standard_fen(const Position& p, int wtm, int full_move) {
  std::string text;
  append_placement(text, p.board, true);
  append_standard_fields(text, wtm, p.position_status[0], full_move);
  return text;
}
