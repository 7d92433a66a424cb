// The main game loop.
#include "game/main_loop.h"

#include <cstdio>

#include "core/position.h"
#include "core/validate.h"
#include "game/game_record.h"
#include "game/game_state.h"
#include "game/ponder.h"
#include "game/resign_draw.h"
#include "game/startup.h"
#include "interface/commands.h"
#include "interface/input.h"
#include "interface/output.h"
#include "moves/draw.h"
#include "moves/make_move.h"
#include "moves/notation.h"
#include "search/search_state.h"
#include "search/time_control.h"

namespace {

const char* side_name(int side) { return side ? "White" : "Black"; }

// Reports a draw by repetition (1) or by the fifty-move rule (2) after a move
// of the game; returns whether there was one.
bool announce_draw(int side_to_move, bool tell_front_end) {
  const int draw = draw_check(side_to_move);
  if (draw == 1) {
    console_print(0, "%sgame is a draw by repetition.%s\n", highlight_on(), highlight_off());
    draw_score();
    if (tell_front_end && xboard_mode) console_print(0, "Draw\n");
  } else if (draw == 2) {
    console_print(0, "%sgame is a draw by the 50 move rule.%s\n", highlight_on(), highlight_off());
    draw_score();
  }
  return draw != 0;
}

// Reads the next line into command_line; the end of standard input ends the
// program.
void read_opponent_line() {
  if (!ics_mode && !xboard_mode) {
    printf("%s(%d): ", side_name(game::wtm), move_number);
    fflush(stdout);
  }
  const bool from_file = input_from_file();
  const int got = take_deferred_line() ? 1 : read_input_line(1, command_line);
  if (log_file) {
    fprintf(log_file, "%s(%d): %s\n", side_name(game::wtm), move_number, command_line);
    fflush(log_file);
  }
  if (got < 0 && !from_file) execute_command_text("end");
}

// The engine's turn. Until the search exists, the engine cannot choose a
// move: it says so and the game goes on with the same side to move.
void engine_turn() { console_print(0, "no search available yet.\n"); }

}  // namespace

void main_loop() {
  for (;;) {
    if (new_game_pending) new_game(0);
    int start = read_clock(1);
    predicted_move_played = 0;
    Move move = 0;
    int p = 0;
    int r = 0;
    int input_time = start;

    // The opponent's turn: commands are carried out until a move arrives or
    // the engine is told to move.
    for (;;) {
      if (p != 2) p = 0;
      display_position = position;
      if (p != 2) p = ponder(game::wtm);
      if (p == 0 || p == 2) read_opponent_line();
      if (p == 1) {
        move = ponder_move;
        r = CMD_NOT_COMMAND;
      } else {
        input_time = read_clock(1);
        r = execute_command();
        if (r == CMD_NOT_COMMAND) {
          tokenize(command_line, DELIM_MOVE);
          move = input_move(args[0], 0, game::wtm, 0, 0);
          r = move ? CMD_NOT_COMMAND : CMD_DONE;
        }
      }
      if (r == CMD_STOP) p = 0;
      if (r <= 0) break;
    }

    if (r < 0) {
      position_status[1] = position_status[0];
      p = 0;
    } else {
      write_game_record(move, game::wtm, move_number);
      make_move_root(move, game::wtm);
      announce_draw(game::wtm ^ 1, true);
      game::wtm ^= 1;
      if (game::wtm) move_number++;
      const int used = input_time - start;
      if (!force_mode) console_print(1, "              time used: %s\n", time_text(used));
      update_clocks(used, 1);
    }
    validate_position(0, move, "Main(1)", nodes_searched);
    if (force_mode) continue;

    engine_turn();
  }
}
