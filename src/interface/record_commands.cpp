// Commands that show, replay and take back the game.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/fen.h"
#include "core/position.h"
#include "game/game_record.h"
#include "game/game_state.h"
#include "interface/command_handlers.h"
#include "interface/commands.h"
#include "interface/input.h"
#include "interface/take_back.h"
#include "interface/usage.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "search/search_state.h"
#include "search/time_control.h"

int cmd_history() {
  printf("    white       black\n");
  const int last = 2 * move_number - game::wtm - 2;
  for (int p = 0; p <= last; p++) {
    if (p % 2 == 0) printf("%3d", p / 2 + 1);
    printf("  %-10s", read_game_record(p).c_str());
    if (p % 2 == 1) printf("\n");
  }
  if (!game::wtm) printf("  ...\n");
  fflush(stdout);
  return CMD_DONE;
}

int played_plies() {
  const int plies = 2 * move_number - game::wtm - 1;
  return plies > 0 && read_game_record(0).empty() ? plies - 1 : plies;
}

bool can_take_back(int plies) {
  if (!history_file) {
    printf("take-backs are disabled: the game record could not be written.\n");
  } else if (played_plies() < plies) {
    printf("not enough moves to take back.\n");
  } else {
    return true;
  }
  fflush(stdout);
  return false;
}

GameSnapshot save_game() {
  GameSnapshot s;
  s.position = position;
  s.status = position_status[0];
  std::memcpy(s.rep_list_wtm, rep_list_wtm, sizeof rep_list_wtm);
  std::memcpy(s.rep_list_btm, rep_list_btm, sizeof rep_list_btm);
  s.rep_end_wtm = rep_end_wtm;
  s.rep_end_btm = rep_end_btm;
  s.wtm = game::wtm;
  s.move_number = move_number;
  s.tc_moves_to_go = tc_moves_to_go;
  s.moves_out_of_book = moves_out_of_book;
  s.root_wtm = root_wtm;
  s.game_over = game_over;
  s.last_mate_score = last_mate_score;
  return s;
}

void restore_game(const GameSnapshot& s) {
  position = s.position;
  position_status[0] = s.status;
  std::memcpy(rep_list_wtm, s.rep_list_wtm, sizeof rep_list_wtm);
  std::memcpy(rep_list_btm, s.rep_list_btm, sizeof rep_list_btm);
  rep_end_wtm = s.rep_end_wtm;
  rep_end_btm = s.rep_end_btm;
  game::wtm = s.wtm;
  move_number = s.move_number;
  tc_moves_to_go = s.tc_moves_to_go;
  moves_out_of_book = s.moves_out_of_book;
  root_wtm = s.root_wtm;
  game_over = s.game_over;
  last_mate_score = s.last_mate_score;
}

namespace {

// Move numbers beyond this are beyond any game (and keep 2 * n in range).
constexpr long MAX_MOVE_NUMBER = 100000;

// Whether the game record holds the first plies half-moves of the game. The
// first record is empty in a game set up with Black to move.
bool record_holds(int plies) {
  for (int p = 1; p < plies; p++)
    if (read_game_record(p).empty()) return false;
  return true;
}

}  // namespace

// Sets the game back to move n of the side to move by replaying the game
// record from the start position.
int cmd_reset() {
  if (nargs < 2) return print_usage("usage:  reset <movenumber>\n");
  char* end = nullptr;
  const long n = std::strtol(args[1], &end, 10);
  if (end == args[1] || n < 0) return print_usage("usage:  reset <movenumber>\n");
  const int side = game::wtm;
  if (n > MAX_MOVE_NUMBER || (n > 0 && (!history_file || !record_holds(int(2 * n - side - 1))))) {
    if (!history_file)
      can_take_back(0);
    else
      printf("move %ld is beyond the end of the game.\n", n);
    fflush(stdout);
    return CMD_DONE;
  }
  ponder_move = 0;
  clear_ponder_variation();
  last_mate_score = 0;
  game_over = 0;
  move_number = int(n);
  if (n == 0) {
    move_number = 1;
    return CMD_DONE;
  }
  root_wtm = side ^ 1;
  set_initial_position(position_status[0]);
  game::wtm = 1;
  move_number = 1;
  const int plies = int(2 * n - side - 1);
  for (int p = 0; p < plies; p++) {
    const std::string text = read_game_record(p);
    if (text.empty() && p == 0) {
      game::wtm = 0;
      continue;
    }
    const Move move = input_move(text.c_str(), 0, game::wtm, 0, 0);
    if (!move) {
      printf("ERROR!  move %s is illegal\n", text.c_str());
      break;
    }
    make_move_root(move, game::wtm);
    game::wtm ^= 1;
    if (game::wtm) move_number++;
  }
  moves_out_of_book = 0;
  tc_moves_to_go = tc_moves - move_number + 1;
  while (tc_moves_to_go < 0 && tc_secondary_moves > 0) tc_moves_to_go += tc_secondary_moves;
  printf("NOTICE: %d moves to next time control\n", tc_moves_to_go);
  fflush(stdout);
  return CMD_DONE;
}

int cmd_undo() {
  if (!can_take_back(1)) return CMD_DONE;
  game::wtm ^= 1;
  if (!game::wtm) move_number--;
  char line[32];
  snprintf(line, sizeof line, "reset %d", move_number);
  return execute_command_text(line);
}

int cmd_remove() {
  if (!can_take_back(2)) return CMD_DONE;
  move_number--;
  char line[32];
  snprintf(line, sizeof line, "reset %d", move_number);
  return execute_command_text(line);
}

int cmd_load() { return usage_or_not_available("usage:  input <filename> title\n"); }

int cmd_log() { return usage_or_not_available("usage:  log on|off|n [filename]\n"); }

int cmd_pgn() { return usage_or_not_available("usage:  pgn <tag> <value>\n"); }

int cmd_read() { return not_available(); }

int cmd_savegame() { return not_available(); }

namespace {

// The position in the notation setboard reads: ranks 8 to 1, each ending in
// "/" with trailing empty squares left out, the side to move, the castling
// letters and the en-passant square. The square always follows a blank, so
// that setboard reads it as a square and not as castling letters.
std::string position_notation() {
  static const char letters[] = "qrb?knp PNK?BRQ";  // by piece code + 7
  std::string text;
  for (int rank = 7; rank >= 0; rank--) {
    int empty = 0;
    for (int file = 0; file < 8; file++) {
      const int piece = position.board[make_square(file, rank)];
      if (piece == 0) {
        empty++;
        continue;
      }
      if (empty) text += char('0' + empty);
      empty = 0;
      text += letters[piece + 7];
    }
    text += '/';
  }
  text += game::wtm ? " w " : " b ";
  const PositionStatus& status = position_status[0];
  if (status.w_castle > 0 && (status.w_castle & 1)) text += 'K';
  if (status.w_castle > 0 && (status.w_castle & 2)) text += 'Q';
  if (status.b_castle > 0 && (status.b_castle & 1)) text += 'k';
  if (status.b_castle > 0 && (status.b_castle & 2)) text += 'q';
  if (status.enpassant_target) {
    text += ' ';
    text += char('a' + file_of(status.enpassant_target));
    text += char('1' + rank_of(status.enpassant_target));
  }
  return text;
}

}  // namespace

int cmd_savepos() {
  tokenize(command_line, DELIM_PATH);
  if (nargs > 1 && std::strcmp(args[1], "*") == 0) {
    initial_position_fen = position_notation();
    return CMD_DONE;
  }
  FILE* file = stdout;
  if (nargs > 1) {
    file = fopen(args[1], "w");
    if (!file) {
      printf("unable to open %s for write.\n", args[1]);
      fflush(stdout);
      return CMD_DONE;
    }
  }
  fprintf(file, "setboard %s\n", position_notation().c_str());
  if (file != stdout) {
    fprintf(file, "exit\n");
    fclose(file);
  }
  printf("FEN save complete.\n");
  fflush(stdout);
  return CMD_DONE;
}

// The position text keeps its slashes: the line is cut again without "/".
int cmd_setboard() {
  tokenize(command_line, DELIM_SETBOARD);
  const char* words[TOKEN_SLOTS];
  for (int i = 1; i < nargs; i++) words[i - 1] = args[i];
  setboard(nargs - 1, words, 0);
  ponder_move = 0;
  clear_ponder_variation();
  game_over = 0;
  execute_command_text("savepos *");
  return CMD_DONE;
}

int cmd_wild() { return usage_or_not_available("usage:  wild <value>\n"); }
