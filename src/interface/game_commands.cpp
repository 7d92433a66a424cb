// Commands that steer the game: new, go, black, white, force, end, exit,
// input, hint and the words that are accepted and ignored.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/position.h"
#include "core/tables.h"
#include "egtb/epd_kit.h"
#include "interface/command_handlers.h"
#include "interface/commands.h"
#include "interface/front_end.h"
#include "interface/game_record.h"
#include "interface/game_state.h"
#include "interface/input.h"
#include "interface/output.h"
#include "interface/take_back.h"
#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "search/search_state.h"

int cmd_new() {
  new_game_pending = 1;
  if (!modes.thinking && !modes.pondering) game_control.new_game(0);
  return CMD_STOP;
}

// The engine plays the side to move, out of force mode.
int cmd_go() {
  if (modes.thinking) return CMD_BUSY;
  force_mode = 0;
  return CMD_THINK;
}

namespace {

// The en-passant capture that the last switch of sides took from the side
// to move, and the position it belongs to: switching back before any move
// gives it back, as front ends switch sides to tell the engine its colour.
struct TakenEnpassant {
  int target = 0;
  int side = 0;
  uint64_t key = 0;
} taken_enpassant;

int set_side_to_move(int side) {
  // The side that would not be to move must not stand in check: its king
  // could be captured.
  if (king_in_check(position, !side)) {
    printf("cannot switch sides: %s is in check.\n", side ? "Black" : "White");
    fflush(stdout);
    return CMD_DONE;
  }
  ponder_move = 0;
  clear_ponder_variation(game_search);
  if (side != game::wtm) {
    // The en-passant capture belonged to the side that was to move.
    PositionStatus& status = position.position_status[0];
    const TakenEnpassant taken = taken_enpassant;
    taken_enpassant = {};
    if (status.enpassant_target) {
      position.hash_key ^= enpassant_random[status.enpassant_target];
      taken_enpassant = {status.enpassant_target, game::wtm, position.hash_key};
      status.enpassant_target = 0;
    } else if (taken.target && taken.side == side && taken.key == position.hash_key) {
      status.enpassant_target = uint8_t(taken.target);
      position.hash_key ^= enpassant_random[taken.target];
    }
  }
  game::wtm = side;
  force_mode = 0;
  return CMD_DONE;
}

}  // namespace

int cmd_black() { return set_side_to_move(0); }

int cmd_white() { return set_side_to_move(1); }

int cmd_force() {
  if (front_end.xboard_mode) {
    force_mode = 1;
    return CMD_STOP;
  }
  if (nargs < 2) {
    printf("usage:  force <move>\n");
    return CMD_DONE;
  }
  if (!can_take_back(1)) return CMD_DONE;
  char text[TOKEN_SIZE];
  snprintf(text, sizeof text, "%s", args[1]);
  // A refused move leaves the game as it was, the replaced move included.
  const GameSnapshot before = save_game();
  const int saved_move_number = move_number;
  ponder_move = 0;
  clear_ponder_variation(game_search);
  const int n = game::wtm ? move_number - 1 : move_number;
  game::wtm ^= 1;
  char line[LINE_SIZE];
  snprintf(line, sizeof line, "reset %d", n);
  execute_command_text(line);
  const Move move = input_move(position, text, 0, game::wtm, 0, 0);
  if (!move) {
    if (!input_from_file()) printf("illegal move.\n");
    restore_game(before);
    return CMD_DONE;
  }
  if (input_from_file()) printf("%s\n", output_move(position, move, 0, game::wtm));
  write_game_record(move, game::wtm, move_number);
  make_move_root(position, move, game::wtm);
  move_number = saved_move_number;
  game::wtm ^= 1;
  return CMD_DONE;
}

int cmd_end() {
  game_control.end_of_game_learning();
  if (!front_end_only()) console_print(0, "execution complete.\n");
  fflush(stdout);
  game_control.close_all_files();
  stop_epd_kit();
  exit(0);
}

int cmd_exit() {
  if (modes.analyze_mode) return CMD_NOT_COMMAND;
  // What the command file had pending is dropped; standard input read ahead
  // of it is kept.
  clear_pending_input();
  close_input_file();
  console_print(0, "\n");
  return CMD_DONE;
}

int cmd_input() {
  tokenize(command_line, DELIM_PATH);
  if (nargs < 2) {
    printf("usage:  input <filename>\n");
    return CMD_DONE;
  }
  switch (open_input_file(args[1])) {
    case InputFileOpen::opened:
      break;
    case InputFileOpen::missing:
      printf("file does not exist.\n");
      break;
    case InputFileOpen::being_read:
      printf("command file %s is already being read.\n", args[1]);
      break;
    case InputFileOpen::own_output:
      printf("command file %s is the program's own output.\n", args[1]);
      break;
    case InputFileOpen::too_deep:
      printf("command file %s not read: more than %d command files read one from another.\n",
             args[1], MAX_FILE_CHAIN);
      break;
  }
  return CMD_DONE;
}

int cmd_hint() {
  // A front end is told a hint only when there is one.
  if (front_end_only() && std::strcmp(hint_text, "none") == 0) return CMD_DONE;
  printf("Hint: %s\n", hint_text);
  fflush(stdout);
  return CMD_DONE;
}

int cmd_ignored() { return CMD_DONE; }
