// The main game loop.
#include "game/main_loop.h"

#include <cstdio>
#include <string>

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
#include "search/iterate.h"
#include "search/next_move.h"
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

// The engine's move as the console, a chess server or a front end expects it.
void print_engine_move(Move m, int side) {
  const std::string text = output_move(m, 0, side);
  if (xboard_mode) {
    if (log_file) {
      fprintf(log_file, "%s(%d): %s\n", side_name(side), move_number, text.c_str());
      fflush(log_file);
    }
    printf("%d. ... %s\n", move_number, output_move_coordinate(m));
    fflush(stdout);
  } else if (ics_mode) {
    console_print(0, "*%s\n", text.c_str());
  } else {
    console_print(0, "\n");
    console_print(0, "%s", highlight_on());
    console_print(0, "%s(%d): %s ", side_name(side), move_number, text.c_str());
    console_print(0, "%s", highlight_off());
    console_print(0, "\n");
  }
}

// The next move to ponder on: the second move of the line, when it can be
// played; the line then continues after it.
void prepare_ponder_move(int side_to_move) {
  ponder_move = 0;
  if (last_pv.last_ply >= 2 && valid_move(0, side_to_move, last_pv.moves[2])) {
    ponder_move = last_pv.moves[2];
    const int length = last_pv.last_ply - 2;
    for (int i = 1; i <= length; i++) last_pv.moves[i] = last_pv.moves[i + 2];
    last_pv.last_ply = uint8_t(length);
    const int depth = last_pv.iteration > 2 ? last_pv.iteration - 2 : 0;
    last_pv.iteration = uint8_t(length == 0 ? 0 : depth > length ? length : depth);
  } else {
    clear_ponder_variation();
  }
}

// The engine's turn: search, announce mates, print and play the move, and
// prepare the next search.
void engine_turn() {
  const int side = game::wtm;
  ponder_move = 0;
  thinking = 1;
  clear_ponder_variation();
  display_position = position;
  int value = iterate(side, 1);
  first_search_pending = 0;
  last_pv = pv[1];
  previous_search_value = value;
  if (value > MATE_BOUND || value < -MATE_BOUND) last_mate_score = value;
  thinking = 0;

  // No legal move: the game is over and nothing is played, so the side to
  // move stays as it is.
  if (last_pv.last_ply == 0) {
    if (value == MATED_AT_ROOT) {
      game_over = 1;
      console_print(0, "%s", highlight_on());
      console_print(0, "checkmate\n");
      console_print(0, "%s", highlight_off());
      if (xboard_mode > 1) console_print(0, side ? "Black mates\n" : "White mates\n");
    }
    return;
  }
  {
    if (value > MATE_BOUND && value < MATE - 2)
      console_print(1, "\nVorlan will mate in %d moves.\n\n", (MATE - value) / 2);
    if (value < -MATE_BOUND && value > MATED_AT_ROOT)
      console_print(1, "\nmated in %d moves.\n\n", (value + MATE) / 2);
    const Move m = last_pv.moves[1];
    print_engine_move(m, side);
    if (value == MATE - 2) {
      console_print(0, "checkmate\n");
      if (xboard_mode > 1) console_print(0, side ? "White mates\n" : "Black mates\n");
    }
    const int used = search_end_time - search_begin_time;
    console_print(1, "              time used: %s\n", time_text(used));
    update_clocks(used, 0);
    write_game_record(m, side, move_number);
    make_move_root(m, side);
    announce_draw(side ^ 1, false);
    prepare_ponder_move(side ^ 1);
  }
  if (book_move_played) {
    moves_out_of_book = 0;
    predicted++;
  } else {
    moves_out_of_book++;
  }
  game::wtm ^= 1;
  if (game::wtm) move_number++;
  validate_position(0, 0, "Main(2)", nodes_searched);

  // The history fades between moves; the killer counts start afresh.
  for (int& h : history_white) h >>= 8;
  for (int& h : history_black) h >>= 8;
  for (int& c : killer_count1) c = 0;
  for (int& c : killer_count2) c = 0;
}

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

    const bool engine_asked = r < 0;
    if (engine_asked) {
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
