// Commands that show, replay and take back the game.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/position.h"
#include "game/game_record.h"
#include "game/game_state.h"
#include "game/time_control.h"
#include "interface/command_handlers.h"
#include "interface/commands.h"
#include "interface/input.h"
#include "interface/notation.h"
#include "interface/usage.h"
#include "moves/make_move.h"
#include "search/search_state.h"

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

// Sets the game back to move n of the side to move by replaying the game
// record from the start position.
int cmd_reset() {
  if (nargs < 2) return print_usage("usage:  reset <movenumber>\n");
  ponder_move = 0;
  clear_ponder_variation();
  last_mate_score = 0;
  game_over = 0;
  const int n = atoi(args[1]);
  move_number = n;
  if (n == 0) {
    move_number = 1;
    return CMD_DONE;
  }
  const int side = game::wtm;
  root_wtm = side ^ 1;
  set_initial_position(position_status[0]);
  game::wtm = 1;
  move_number = 1;
  const int plies = 2 * n - side - 1;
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
  game::wtm ^= 1;
  if (!game::wtm) move_number--;
  char line[32];
  snprintf(line, sizeof line, "reset %d", move_number);
  return execute_command_text(line);
}

int cmd_remove() {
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

int cmd_savepos() { return not_available(); }

int cmd_setboard() { return not_available(); }

int cmd_wild() { return usage_or_not_available("usage:  wild <value>\n"); }
