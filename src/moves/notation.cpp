// Move notation. The parser never trusts the text alone: it takes every move
// of the side to move, drops those that contradict the text, tries the
// survivors at the scratch ply for legality and accepts the text only when
// exactly one move is left. The printer runs the parser in reverse, trying
// ever longer forms until one resolves to the move.
#include "moves/notation.h"

#include <cstdlib>
#include <cstring>

#include "core/position.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "platform/console.h"
#include "platform/startup_values.h"

NotationSettings notation_settings;

namespace {

const StartupValues startup_values(notation_settings);

// Room for the generated moves of any placement whatever, legal material or
// not: none of 63 pieces has more than 27 moves (a queen; a pawn has at most
// 12) and the king has at most 10.
constexpr int kGenerateRoom = 64 * 27;

// Code of a letter that names no piece; it equals no promotion of any move.
constexpr int kNoSuchPiece = 8;

// A letter's position in this table divided by two is its piece code.
constexpr char kReadLetters[] = "  PpNnKk  BbRrQq";
constexpr char kLeadingPieceLetters[] = "PpNnBbRrQqKk";
constexpr char kPrintLetters[] = " PNK BRQ";

bool is_file(char c) { return c >= 'a' && c <= 'h'; }
bool is_rank(char c) { return c >= '1' && c <= '8'; }
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

int letter_code(char c) {
  if (c == '\0' || c == ' ') return kNoSuchPiece;
  const char* p = strchr(kReadLetters, c);
  return p ? int(p - kReadLetters) / 2 : kNoSuchPiece;
}

enum class PromotionRule {
  kNamedOrAny,  // algebraic: a named piece must match, none named accepts all
  kExact,       // coordinates: the written piece (or none) must match
  kQueenOrNone  // coordinates, queen promotions only: under-promotions dropped
};

// What a move text says about the move; -1 means not given.
struct MoveText {
  int piece = 0;  // 0: any piece (coordinate form)
  int from_file = -1;
  int from_rank = -1;
  int to_file = -1;
  int to_rank = -1;
  int promote = 0;
  PromotionRule promotion_rule = PromotionRule::kNamedOrAny;
  bool capture = false;
  bool check = false;
  bool bishop_or_b_pawn = false;
  bool unrecognisable = false;
};

bool is_castling_text(const char* s, const char* const* forms, int count) {
  for (int i = 0; i < count; i++) {
    if (!strcmp(s, forms[i])) return true;
  }
  return false;
}

MoveText read_coordinates(const char* text) {
  MoveText t;
  t.from_file = text[0] - 'a';
  t.from_rank = text[1] - '1';
  t.to_file = text[2] - 'a';
  t.to_rank = text[3] - '1';
  if (text[4] == '=')
    t.promote = letter_code(text[5]);
  else if (text[4] != '\0' && text[4] != ' ')
    t.promote = letter_code(text[4]);
  t.promotion_rule =
      notation_settings.queen_promotions_only ? PromotionRule::kQueenOrNone : PromotionRule::kExact;
  return t;
}

// Takes an algebraic text apart from its end.
MoveText read_algebraic(const char* text, int wtm) {
  static const char* const king_side[] = {"o-o", "o-o+", "O-O", "O-O+", "0-0", "0-0+"};
  static const char* const queen_side[] = {"o-o-o", "o-o-o+", "O-O-O", "O-O-O+", "0-0-0", "0-0-0+"};
  MoveText t;
  char s[NOTATION_TEXT_SIZE];
  const size_t typed_length = strnlen(text, sizeof s - 1);
  memcpy(s, text, typed_length);
  s[typed_length] = '\0';

  if (char* mate = strchr(s, '#')) *mate = '\0';
  const bool short_castle = is_castling_text(s, king_side, 6);
  if (short_castle || is_castling_text(s, queen_side, 6)) {
    t.piece = KING;
    t.from_file = 4;
    t.to_file = short_castle ? 6 : 2;
    t.from_rank = t.to_rank = wtm ? 0 : 7;
    return t;
  }
  if (s[0] == 'b' && s[1] == 'b') s[0] = 'B';
  if (char* plus = strchr(s, '+')) {
    t.check = true;
    *plus = '\0';
  }
  if (char* equals = strchr(s, '=')) {
    t.promote = letter_code(equals[1]);
    *equals = '\0';
  }
  size_t length = strlen(s);
  // An en-passant capture may carry "ep" or "e.p." after its square.
  for (const char* suffix : {"e.p.", "ep"}) {
    const size_t n = strlen(suffix);
    if (length > n && !strcmp(s + length - n, suffix) && is_rank(s[length - n - 1])) {
      length -= n;
      s[length] = '\0';
      t.capture = true;
      break;
    }
  }
  // A promotion may also be written without "=": b8N, g1Q.
  if (!t.promote && length >= 2 && strchr("NBRQKnbrqk", s[length - 1]) &&
      (s[length - 2] == '1' || s[length - 2] == '8')) {
    t.promote = letter_code(s[--length]);
    s[length] = '\0';
  }
  if (length && is_rank(s[length - 1])) {
    t.to_rank = s[--length] - '1';
    s[length] = '\0';
  }
  if (length && is_file(s[length - 1])) {
    t.to_file = s[--length] - 'a';
    s[length] = '\0';
  }
  char* rest = s;
  if (*rest && strchr(kLeadingPieceLetters, *rest) && (*rest != 'b' || typed_length > 2)) {
    t.piece = letter_code(*rest);
    if (*rest == 'b')
      t.bishop_or_b_pawn = true;  // stays: it also reads as the b-file
    else
      rest++;
  }
  length = strlen(rest);
  if (length && rest[length - 1] == 'x') {
    t.capture = true;
    rest[--length] = '\0';
  }
  if (length) {
    if (is_file(rest[0])) {
      t.from_file = rest[0] - 'a';
      if (length == 2) {
        if (is_rank(rest[1]))
          t.from_rank = rest[1] - '1';
        else
          t.unrecognisable = true;
      }
    } else if (is_rank(rest[0])) {
      t.from_rank = rest[0] - '1';
    } else {
      t.unrecognisable = true;
    }
  }
  if (!t.piece) t.piece = PAWN;
  return t;
}

bool matches(const MoveText& t, Move m) {
  const int from = from_square(m), to = to_square(m), promote = promoted_piece(m);
  if (t.bishop_or_b_pawn) {
    const bool b_pawn = moving_piece(m) == PAWN && file_of(from) == 1;
    if (moving_piece(m) != BISHOP && !b_pawn) return false;
  } else {
    if (t.unrecognisable) return false;
    if (t.piece && moving_piece(m) != t.piece) return false;
    if (t.from_file >= 0 && file_of(from) != t.from_file) return false;
  }
  if (t.capture && !captured_piece(m)) return false;
  switch (t.promotion_rule) {
    case PromotionRule::kNamedOrAny:
      if (t.promote && promote != t.promote) return false;
      break;
    case PromotionRule::kExact:
      if (promote != t.promote) return false;
      break;
    case PromotionRule::kQueenOrNone:
      if (promote && promote != QUEEN) return false;
      break;
  }
  if (t.from_rank >= 0 && rank_of(from) != t.from_rank) return false;
  if (t.to_file >= 0 && file_of(to) != t.to_file) return false;
  if (t.to_rank >= 0 && rank_of(to) != t.to_rank) return false;
  return true;
}

// Plays m at the scratch ply: legal when it leaves the mover's king safe
// and, if check was demanded, attacks the opponent's king.
bool passes_trial(Position& pos, Move m, int wtm, bool must_check) {
  make_move(pos, SCRATCH_PLY, m, wtm);
  const bool ok = !king_in_check(pos, wtm) && (!must_check || king_in_check(pos, !wtm));
  unmake_move(pos, SCRATCH_PLY, m, wtm);
  return ok;
}

Move resolve(Position& pos, const MoveText& t, int ply, int wtm, int silent,
             const PreparedMoves* prepared, const char** why = nullptr) {
  pos.position_status[SCRATCH_PLY] = pos.position_status[ply];
  Move generated[kGenerateRoom];
  const Move* begin = generated;
  const Move* end;
  if (prepared) {
    begin = prepared->moves;
    end = prepared->moves + (prepared->count > 0 ? prepared->count : 0);
  } else {
    end = generate_noncaptures(pos, SCRATCH_PLY, wtm,
                               generate_captures(pos, SCRATCH_PLY, wtm, generated));
  }

  int survivors = 0, pawn_survivors = 0;
  Move survivor = 0, pawn_survivor = 0;
  for (const Move* m = begin; m < end; m++) {
    // Capturing a king is never a legal move.
    if (captured_piece(*m) == KING || !matches(t, *m)) continue;
    if (!prepared && !passes_trial(pos, *m, wtm, t.check)) continue;
    if (!survivors++) survivor = *m;
    if (moving_piece(*m) == PAWN && !pawn_survivors++) pawn_survivor = *m;
  }
  if (survivors == 1) return survivor;
  // bc4 and bxc3 prefer the pawn when both readings are legal.
  if (t.bishop_or_b_pawn && survivors > 1 && pawn_survivors == 1) return pawn_survivor;
  const char* refusal = !survivors ? "illegal" : t.unrecognisable ? "unrecognizable" : "ambiguous";
  if (why) *why = refusal;
  if (!silent) {
    if (!survivors)
      console_print(0, "illegal move.\n");
    else if (t.unrecognisable)
      console_print(0, "unrecognizable move.\n");
    else
      console_print(0, "move is ambiguous.\n");
  }
  return 0;
}

MoveText read_move_text(const char* text, int wtm) {
  const bool coordinates =
      is_file(text[0]) && is_rank(text[1]) && is_file(text[2]) && is_rank(text[3]);
  return coordinates ? read_coordinates(text) : read_algebraic(text, wtm);
}

// Whether side, in check in the position after a move made at the scratch
// ply, has a legal move. The evasion generator can list an en-passant
// capture that uncovers a second line onto the king (only in set-up
// positions that no game can reach), so each evasion is tried until one
// leaves the king safe. The trials also run at the scratch ply; the caller
// restores the position by copy.
bool has_legal_evasion(Position& pos, int side) {
  Move evasions[kGenerateRoom];
  const Move* end = generate_evasions(pos, SCRATCH_PLY + 1, side, evasions);
  const Position after = pos;
  const PositionStatus status_before = pos.position_status[SCRATCH_PLY];
  const PositionStatus status_after = pos.position_status[SCRATCH_PLY + 1];
  bool found = false;
  for (const Move* m = evasions; m < end && !found; m++) {
    pos.position_status[SCRATCH_PLY] = status_after;
    make_move(pos, SCRATCH_PLY, *m, side);
    found = !king_in_check(pos, side);
    pos = after;
  }
  pos.position_status[SCRATCH_PLY] = status_before;
  pos.position_status[SCRATCH_PLY + 1] = status_after;
  return found;
}

// "+" when move attacks the opponent's king, "#" when it also leaves the
// opponent no legal move, "" otherwise.
const char* check_mark(Position& pos, Move move, int ply, int wtm) {
  const Position before = pos;
  pos.position_status[SCRATCH_PLY] = pos.position_status[ply];
  make_move(pos, SCRATCH_PLY, move, wtm);
  const char* mark = "";
  if (king_in_check(pos, !wtm)) mark = has_legal_evasion(pos, !wtm) ? "+" : "#";
  pos = before;
  return mark;
}

// The move text of a token of game text, or nullptr when the token is no
// move: move numbers (the leading run of skip characters) are dropped, and
// what is left must begin with a letter; 0-0 and 0-0-0 are taken whole.
const char* game_text_move(const char* token, const char* skip) {
  if (!strcmp(token, "0-0") || !strcmp(token, "0-0-0")) return token;
  const char* rest = token + strspn(token, skip);
  return is_letter(*rest) ? rest : nullptr;
}

bool is_blank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

enum class Token { kEnd, kRead, kTooLong };

// Reads one whitespace-delimited token into buffer (size bytes). A token
// that does not fit is read to its end and reported as too long.
Token read_token(FILE* file, char* buffer, size_t size) {
  int c;
  do c = fgetc(file);
  while (c != EOF && is_blank(c));
  if (c == EOF) return Token::kEnd;
  size_t length = 0;
  bool too_long = false;
  for (; c != EOF && !is_blank(c); c = fgetc(file)) {
    if (length + 1 < size)
      buffer[length++] = char(c);
    else
      too_long = true;
  }
  buffer[length] = '\0';
  return too_long ? Token::kTooLong : Token::kRead;
}

}  // namespace

int legal_moves(Position& pos, int wtm, Move* moves, int room) {
  pos.position_status[SCRATCH_PLY] = pos.position_status[0];
  Move generated[kGenerateRoom];
  const Move* end = generate_noncaptures(pos, SCRATCH_PLY, wtm,
                                         generate_captures(pos, SCRATCH_PLY, wtm, generated));
  int count = 0;
  for (const Move* m = generated; m < end && count < room; m++)
    if (captured_piece(*m) != KING && passes_trial(pos, *m, wtm, false)) moves[count++] = *m;
  return count;
}

Move input_move(Position& pos, const char* text, int ply, int wtm, int silent,
                const PreparedMoves* prepared) {
  if (!text) text = "";
  return resolve(pos, read_move_text(text, wtm), ply, wtm, silent, prepared);
}

const char* output_move(Position& pos, Move move, int ply, int wtm) {
  static thread_local char text[16];
  if (!move) {
    strcpy(text, "null");
    return text;
  }
  const int from = from_square(move), to = to_square(move), piece = moving_piece(move);
  if (piece == KING && abs(file_of(to) - file_of(from)) == 2) {
    strcpy(text, file_of(to) == 2 ? "O-O-O" : "O-O");
    return text;
  }

  char promotion[3] = "";
  if (promoted_piece(move)) {
    promotion[0] = '=';
    promotion[1] = kPrintLetters[promoted_piece(move)];
  }
  // The mark is left out of every form tried: the parser reads "+" as "must
  // give check", which could single out one of two pieces that a reader
  // ignoring the mark would find ambiguous. It is appended to the form chosen.
  char destination[8];
  snprintf(destination, sizeof destination, "%s%c%c%s", captured_piece(move) ? "x" : "",
           'a' + file_of(to), '1' + rank_of(to), promotion);
  const char* mark = check_mark(pos, move, ply, wtm);
  const char from_file = char('a' + file_of(from));
  const char from_rank = char('1' + rank_of(from));
  const char letter = kPrintLetters[piece];

  const Move identity = move_identity(move);
  auto resolves = [&]() {
    return move_identity(input_move(pos, text, ply, wtm, 1, 0)) == identity;
  };
  auto with_mark = [&]() {
    strncat(text, mark, sizeof text - strlen(text) - 1);
    return text;
  };
  if (piece != PAWN) {
    snprintf(text, sizeof text, "%c%s", letter, destination);
    if (resolves()) return with_mark();
    snprintf(text, sizeof text, "%c%c%s", letter, from_file, destination);
    if (resolves()) return with_mark();
    snprintf(text, sizeof text, "%c%c%s", letter, from_rank, destination);
    if (resolves()) return with_mark();
    snprintf(text, sizeof text, "%c%c%c%s", letter, from_file, from_rank, destination);
    return with_mark();
  }
  if (!captured_piece(move)) {
    snprintf(text, sizeof text, "%s", destination);
    if (resolves()) return with_mark();
  }
  snprintf(text, sizeof text, "%c%s", from_file, destination);
  if (resolves()) return with_mark();
  snprintf(text, sizeof text, "%c%c%s", from_file, from_rank, destination);
  return with_mark();
}

const char* output_move_coordinate(Move move) {
  static thread_local char text[8];
  const int from = from_square(move), to = to_square(move);
  snprintf(text, sizeof text, "%c%c%c%c", 'a' + file_of(from), '1' + rank_of(from),
           'a' + file_of(to), '1' + rank_of(to));
  if (promoted_piece(move)) {
    text[4] = kPrintLetters[promoted_piece(move)];
    text[5] = '\0';
  }
  return text;
}

int read_game_move(Position& pos, FILE* file, int wtm, int once) {
  char token[NOTATION_TEXT_SIZE];
  for (;;) {
    const Token read = read_token(file, token, sizeof token);
    if (read == Token::kEnd) return -1;
    int result = 0;
    if (read == Token::kRead) {
      if (const char* text = game_text_move(token, "0123456789.")) {
        if (!strcmp(text, "exit")) return -1;
        result = int(input_move(pos, text, 0, wtm, 1, 0));
      }
    }
    if (result || once) return result;
  }
}

int parse_game_move(Position& pos, const char* token, int ply, int wtm) {
  if (!token) return 0;
  const char* text = game_text_move(token, "0123456789./-");
  if (!text) return 0;
  if (!strcmp(text, "exit")) return -1;
  return int(input_move(pos, text, ply, wtm, 1, 0));
}

const char* game_move_refusal(Position& pos, const char* token, int ply, int wtm) {
  if (!token) return "unrecognizable";
  const char* text = game_text_move(token, "0123456789./-");
  if (!text) return "unrecognizable";
  if (!strcmp(text, "exit")) return nullptr;
  const char* why = nullptr;
  resolve(pos, read_move_text(text, wtm), ply, wtm, 1, 0, &why);
  return why;
}

void reset_notation() { startup_values.restore(); }
