// The tablebase classes, built from their names, and the index of a
// position in a class's files.
#include "egtb/tablebase_classes.h"

#include <cstdio>
#include <cstring>

#include "platform/console.h"

// Turns a board into a file and byte offset, and a stored byte into a score.
// init_tablebase_classes must run first, since it fills the table that locate_tablebase_position
// searches. That search matches the material directly or with colours swapped, gathers the men's
// squares in class order, and lets tablebase_index fold them by symmetry into one mixed-radix
// number. The byte found there is checked by decode_tablebase_byte and scaled by the two score
// functions.
TablebaseClass tablebase_classes[TABLEBASE_CLASSES];

// clang-format off
const char* const tablebase_class_names[TABLEBASE_CLASSES] = {
  "KK", "KPK", "KNK", "KBK", "KRK", "KQK",
  "KPKP", "KNKP", "KNKN", "KBKP", "KBKN", "KBKB", "KRKP", "KRKN", "KRKB", "KRKR",
  "KQKP", "KQKN", "KQKB", "KQKR", "KQKQ",
  "KPPK", "KNPK", "KNNK", "KBPK", "KBNK", "KBBK", "KRPK", "KRNK", "KRBK", "KRRK",
  "KQPK", "KQNK", "KQBK", "KQRK", "KQQK",
  "KPPKP", "KPPKN", "KPPKB", "KPPKR", "KPPKQ", "KNPKP", "KNPKN", "KNPKB", "KNPKR", "KNPKQ",
  "KNNKP", "KNNKN", "KNNKB", "KNNKR", "KNNKQ", "KBPKP", "KBPKN", "KBPKB", "KBPKR", "KBPKQ",
  "KBNKP", "KBNKN", "KBNKB", "KBNKR", "KBNKQ", "KBBKP", "KBBKN", "KBBKB", "KBBKR", "KBBKQ",
  "KRPKP", "KRPKN", "KRPKB", "KRPKR", "KRPKQ", "KRNKP", "KRNKN", "KRNKB", "KRNKR", "KRNKQ",
  "KRBKP", "KRBKN", "KRBKB", "KRBKR", "KRBKQ", "KRRKP", "KRRKN", "KRRKB", "KRRKR", "KRRKQ",
  "KQPKP", "KQPKN", "KQPKB", "KQPKR", "KQPKQ", "KQNKP", "KQNKN", "KQNKB", "KQNKR", "KQNKQ",
  "KQBKP", "KQBKN", "KQBKB", "KQBKR", "KQBKQ", "KQRKP", "KQRKN", "KQRKB", "KQRKR", "KQRKQ",
  "KQQKP", "KQQKN", "KQQKB", "KQQKR", "KQQKQ",
  "KPPPK", "KNPPK", "KNNPK", "KNNNK", "KBPPK", "KBNPK", "KBNNK", "KBBPK", "KBBNK", "KBBBK",
  "KRPPK", "KRNPK", "KRNNK", "KRBPK", "KRBNK", "KRBBK", "KRRPK", "KRRNK", "KRRBK", "KRRRK",
  "KQPPK", "KQNPK", "KQNNK", "KQBPK", "KQBNK", "KQBBK", "KQRPK", "KQRNK", "KQRBK", "KQRRK",
  "KQQPK", "KQQNK", "KQQBK", "KQQRK", "KQQQK"};
// clang-format on

const int triangle_squares[10] = {0, 1, 2, 3, 9, 10, 11, 18, 19, 27};

int triangle_number(int square) {
  for (int i = 0; i < 10; i++)
    if (triangle_squares[i] == square) return i;
  return -1;
}

// Must not return: type_of_letter and tablebase_index yield no value in their default cases.
void epd_switch_fault(const char* routine) {
  fprintf(stderr, "Switch fault detected.\n");
  fprintf(stderr, "EPD Fatal error: %s.\n", routine);
  fatal_exit();
}

// Packs ten counts into three bits each, White's pawns highest and Black's queens lowest: a lone
// white queen gives 1 << 15, a lone black one 1. A count above 7 would spill into its neighbour.
uint32_t material_signature(const int counts[2][5]) {
  uint32_t signature = 0;
  for (int colour = 0; colour < 2; colour++)
    for (int type = TB_PAWN; type <= TB_QUEEN; type++)
      signature = (signature << 3) + uint32_t(counts[colour][type]);
  return signature;
}

namespace {

int type_of_letter(char letter) {
  switch (letter) {
    case 'P':
      return TB_PAWN;
    case 'N':
      return TB_KNIGHT;
    case 'B':
      return TB_BISHOP;
    case 'R':
      return TB_ROOK;
    case 'Q':
      return TB_QUEEN;
    case 'K':
      return TB_KING;
    default:
      epd_switch_fault("EPDTBInitTBID");
  }
}

void build_class(TablebaseClass& c, const char* name) {
  memset(&c, 0, sizeof c);
  snprintf(c.name, sizeof c.name, "%s", name);
  // Each K switches the colour, so the first makes it 0 and the second 1: KRPKQ gives White K, R,
  // P and Black K, Q.
  int colour = 1;
  for (const char* p = name; *p; p++) {
    const int type = type_of_letter(*p);
    if (type == TB_KING) colour = 1 - colour;
    c.pieces[colour][c.men[colour]++] = type;
    if (type != TB_KING) c.counts[colour][type]++;
  }
  c.white_pawns = c.counts[0][TB_PAWN] > 0;
  c.black_pawns = c.counts[1][TB_PAWN] > 0;
  c.has_pawns = c.white_pawns || c.black_pawns;
  c.signature = material_signature(c.counts);
  int reversed[2][5];
  for (int type = 0; type < 5; type++) {
    reversed[0][type] = c.counts[1][type];
    reversed[1][type] = c.counts[0][type];
  }
  c.reversed_signature = material_signature(reversed);
  const int total = c.men[0] + c.men[1];
  // The reduced man has 10 or 32 squares, each other man 64: KQK needs 10 * 64 * 64 = 40960 bytes,
  // KPK 32 * 64 * 64 = 131072.
  c.size = (c.has_pawns ? 32 : 10) * (uint64_t(1) << (6 * (total - 1)));

  // The reduced man: the last Black man without pawns, else the last pawn of
  // Black, or of White when Black has none.
  const int pawn_colour = c.black_pawns ? 1 : 0;
  c.reduced_colour = c.has_pawns ? pawn_colour : 1;
  c.reduced_index = c.men[c.reduced_colour] - 1;
  if (c.has_pawns)
    while (c.pieces[c.reduced_colour][c.reduced_index] != TB_PAWN) c.reduced_index--;
  for (int side = 0; side < 2; side++)
    for (int i = 0; i < c.men[side]; i++) c.reduction[side][i] = 64;
  c.reduction[c.reduced_colour][c.reduced_index] = c.has_pawns ? 32 : 10;

  // A man's multiplier is the product of the reductions of the men before it, so different mapped
  // squares never share an index. KPK, whose pawn is reduced, gets 1, 64 and 64 * 32 = 2048.
  uint64_t multiplier = 1;
  int previous_reduction = 1;
  for (int side = 0; side < 2; side++)
    for (int i = 0; i < c.men[side]; i++) {
      multiplier *= uint64_t(previous_reduction);
      c.multiplier[side][i] = multiplier;
      previous_reduction = c.reduction[side][i];
    }
}

}  // namespace

void init_tablebase_classes() {
  for (int i = 0; i < TABLEBASE_CLASSES; i++)
    build_class(tablebase_classes[i], tablebase_class_names[i]);
}

uint64_t tablebase_index(const TablebaseClass& c, int squares[2][4], bool inverted) {
  const int r = squares[c.reduced_colour][c.reduced_index];
  int flip = 0;
  bool reflect = false;
  // Without pawns all eight board symmetries hold: the reduced man is brought to the lower four
  // ranks, then to files a-d, then across the diagonal if needed. On a2 (8) its file 0 is less
  // than its rank 1, so reflect takes it to b1 (1).
  if (!c.has_pawns) {
    if ((r >> 3) >= 4) flip ^= 56;
    if (((r ^ flip) & 7) >= 4) flip ^= 7;
    const int normal = r ^ flip;
    reflect = (normal & 7) < (normal >> 3);
  } else if ((r & 7) >= 4) {
    // Pawns have a direction, so only the files may be mirrored: e2 (12) becomes d2 (11), mapped
    // below to 4 * 1 + 3 = 7.
    flip = 7;
  }
  uint64_t index = 0;
  for (int side = 0; side < 2; side++)
    for (int i = 0; i < c.men[side]; i++) {
      int s = squares[side][i] ^ flip;
      if (reflect) s = (s & 7) * 8 + (s >> 3);
      // The caller's array is overwritten with the normalized squares.
      squares[side][i] = s;
      int mapped;
      switch (c.reduction[side][i]) {
        case 10:
          mapped = triangle_number(s);
          break;
        case 32:
          mapped = 4 * (s >> 3) + (s & 7);
          break;
        case 64:
          mapped = s;
          break;
        default:
          epd_switch_fault(inverted ? "EPDTBGenInvertIndex" : "EPDTBGenIndex");
      }
      index += uint64_t(mapped) * c.multiplier[side][i];
    }
  return index;
}

bool locate_tablebase_position(const int board[64], int side, TablebaseLocation* where) {
  int counts[2][5] = {};
  for (int s = 0; s < 64; s++) {
    const int code = board[s];
    if (code < 0 || code >= TB_EMPTY) continue;
    if (code % 6 != TB_KING) counts[code / 6][code % 6]++;
  }
  for (int type = 0; type < 5; type++)
    if (counts[0][type] > 7 || counts[1][type] > 7) return false;
  const uint32_t signature = material_signature(counts);
  int found = -1;
  bool inverted = false;
  for (int i = 0; i < TABLEBASE_CLASSES && found < 0; i++) {
    // The direct match is tested first, so balanced material such as KRKR is never inverted.
    if (tablebase_classes[i].signature == signature) {
      found = i;
    } else if (tablebase_classes[i].reversed_signature == signature) {
      found = i;
      inverted = true;
    }
  }
  if (found < 0) return false;
  const TablebaseClass& c = tablebase_classes[found];
  // A black queen against a bare white king is found as KQK with colours swapped, so Black to move
  // reads the file for White to move.
  if (inverted) side = 1 - side;

  int squares[2][4];
  bool taken[64] = {};
  for (int colour = 0; colour < 2; colour++) {
    const int board_colour = inverted ? 1 - colour : colour;
    for (int i = 0; i < c.men[colour]; i++) {
      const int code = board_colour * 6 + c.pieces[colour][i];
      int s = 0;
      while (s < 64 && (taken[s] || board[s] != code)) s++;
      // The other counts already match, so only a missing king ends here.
      if (s == 64) return false;
      taken[s] = true;
      // Swapped pawns must advance the other way, hence the rank mirror; without pawns
      // tablebase_index folds the ranks itself.
      squares[colour][i] = (inverted && c.has_pawns) ? s ^ 56 : s;
    }
  }
  where->tb_class = found;
  where->side = side;
  where->index = tablebase_index(c, squares, inverted);
  return where->index < c.size;
}

bool decode_tablebase_byte(int byte, TablebaseResult* result) {
  if (byte == 127 || byte == -127 || byte == -128) return false;
  result->draw = byte == 0;
  result->win = byte > 0;
  // Byte 126 is mate in 1 and byte 1 mate in 126; -126 is already mated and -1 mated in 125. The
  // count is never negative, so win tells the two apart.
  result->moves = byte > 0 ? 127 - byte : byte < 0 ? byte + 126 : 0;
  return true;
}

int tablebase_raw_score(int byte) {
  if (byte == 0) return 0;
  return byte > 0 ? 2 * byte + 32514 : 2 * byte - 32515;
}

int tablebase_search_score(int raw) {
  // Mate scores move outward with their distance kept: 32766, mate in 1, becomes 262142. Raw
  // scores of decodable bytes are 0 or beyond these limits, so of those only the draw reaches the
  // last line.
  if (raw >= 30720) return raw + 229376;
  if (raw <= -30719) return raw - 229376;
  return 10 * raw;
}
