// The main game loop.
#include "game/main_loop.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "book/book_files.h"
#include "book/book_learning.h"
#include "book/position_learning.h"
#include "core/fen.h"
#include "core/position.h"
#include "core/validate.h"
#include "game/ponder.h"
#include "game/resign_draw.h"
#include "game/startup.h"
#include "interface/commands.h"
#include "interface/front_end.h"
#include "interface/game_record.h"
#include "interface/game_state.h"
#include "interface/input.h"
#include "interface/output.h"
#include "interface/server_report.h"
#include "interface/settings.h"
#include "moves/draw.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "moves/notation.h"
#include "search/iterate.h"
#include "search/next_move.h"
#include "search/report.h"
#include "search/root_moves.h"
#include "search/search_state.h"
#include "search/time_control.h"

namespace {

const char* side_name(int side) { return side ? "White" : "Black"; }

// Reports a draw by repetition (1) or by the fifty-move rule (2) in the game
// position with side_to_move to move; returns whether there was one.
bool announce_draw(int side_to_move, bool tell_front_end) {
  const GameDraw draw = draw_check(position, side_to_move);
  if (draw == DRAW_BY_REPETITION) {
    console_print(0, "%sgame is a draw by repetition.%s\n", highlight_on(), highlight_off());
    // The result line of the higher front-end levels; a plain front end
    // takes only claims in its protocol's form.
    if (tell_front_end && front_end.xboard_mode > 1) console_print(0, "Draw\n");
  } else if (draw == DRAW_BY_FIFTY_MOVES) {
    console_print(0, "%sgame is a draw by the 50 move rule.%s\n", highlight_on(), highlight_off());
  }
  return draw != 0;
}

// Reads the next line into command_line; the end of standard input ends the
// program.
void read_opponent_line() {
  prompt_shown = !front_end.ics_mode && !front_end.xboard_mode;
  if (prompt_shown) {
    printf("%s(%d): ", side_name(game::wtm), shown_move_number(move_number));
    fflush(stdout);
  }
  const bool from_file = input_from_file();
  const int got = read_input_line(1, command_line);
  if (log_file) {
    fprintf(log_file, "%s(%d): %s\n", side_name(game::wtm), shown_move_number(move_number),
            command_line);
    fflush(log_file);
  }
  if (got < 0 && !from_file) execute_command_text("end");
}

// The engine's move as the console, a chess server or a front end expects it.
void print_engine_move(Move m, int side) {
  const std::string text = output_move(position, m, 0, side);
  if (front_end.xboard_mode) {
    if (log_file) {
      fprintf(log_file, "%s(%d): %s\n", side_name(side), shown_move_number(move_number),
              text.c_str());
      fflush(log_file);
    }
    if (reports.protocol_version >= 2) {
      // The second protocol's form, with a lower-case promotion piece.
      char text_of_move[8];
      snprintf(text_of_move, sizeof text_of_move, "%s", output_move_coordinate(m));
      for (char* c = text_of_move; *c; c++) *c = static_cast<char>(tolower(*c));
      printf("move %s\n", text_of_move);
    } else {
      printf("%d. ... %s\n", shown_move_number(move_number), output_move_coordinate(m));
    }
    answer_pending_pings();
    fflush(stdout);
  } else if (front_end.ics_mode) {
    console_print(0, "*%s\n", text.c_str());
  } else {
    console_print(0, "\n");
    console_print(0, "%s", highlight_on());
    if (alarm_character) console_print(0, "%c", alarm_character);
    console_print(0, "%s(%d): %s ", side_name(side), shown_move_number(move_number), text.c_str());
    console_print(0, "%s", highlight_off());
    console_print(0, "\n");
    auto232_echo(m, side);
  }
}

// The next move to ponder on: the second move of the line, when it can be
// played; the line then continues after it.
void prepare_ponder_move(int side_to_move) {
  ponder_move = 0;
  if (game_search.last_pv.last_ply >= 2 &&
      valid_move(game_search.position, 0, side_to_move, game_search.last_pv.moves[2])) {
    ponder_move = game_search.last_pv.moves[2];
    const int length = game_search.last_pv.last_ply - 2;
    for (int i = 1; i <= length; i++)
      game_search.last_pv.moves[i] = game_search.last_pv.moves[i + 2];
    game_search.last_pv.last_ply = uint8_t(length);
    const int depth = game_search.last_pv.iteration > 2 ? game_search.last_pv.iteration - 2 : 0;
    game_search.last_pv.iteration = uint8_t(length == 0 ? 0 : depth > length ? length : depth);
  } else {
    clear_ponder_variation(game_search);
  }
}

// The engine's turn: search (or take the ponder search's answer when p is
// 1), announce mates, print and play the move, and prepare the next search.
void engine_turn(int p) {
  const int side = game::wtm;
  learning_wtm = side;
  modes.thinking = 1;
  int value;
  if (p == 1) {
    value = game_search.last_search_value;
  } else {
    std::snprintf(game_search.pv_text, sizeof game_search.pv_text, "n/a");
    clear_ponder_variation(game_search);
    display_position = position;
    value = iterate(game_search, side, SEARCH_MOVE);
    first_search_pending = 0;
    // A search ended by "new", by "force" or "result" from a front end, or
    // by "pause" plays nothing: its move belongs to a game that is no longer
    // being played, or is searched again at "resume".
    if (new_game_pending || (front_end.xboard_mode && force_mode) || engine_paused) {
      modes.thinking = 0;
      return;
    }
  }
  game_search.last_pv = game_search.pv[1];
  game_search.previous_search_value = value;
  if (value > MATE_BOUND || value < -MATE_BOUND) game_search.last_mate_score = value;
  modes.thinking = 0;

  // No legal move: the game is over and nothing is played, so the side to
  // move stays as it is.
  const bool played = game_search.last_pv.last_ply != 0;
  if (!played) {
    if (value == MATED_AT_ROOT) {
      game_over = 1;
      console_print(0, "%s", highlight_on());
      console_print(0, "checkmate\n");
      console_print(0, "%s", highlight_off());
      if (front_end.xboard_mode > 1) console_print(0, side ? "Black mates\n" : "White mates\n");
    }
  } else {
    if (value > MATE_BOUND && value < MATE - 2) {
      console_print(1, "\nVorlan will mate in %d moves.\n\n", (MATE - value) / 2);
      report_search(1, (MATE - value) / 2, 0, 0, game_search.nodes_searched, 0, "");
    }
    if (value < -MATE_BOUND && value > MATED_AT_ROOT) {
      console_print(1, "\nmated in %d moves.\n\n", (value + MATE) / 2);
      report_search(1, (-MATE - value) / 2, 0, 0, game_search.nodes_searched, 0, "");
    }
    const Move m = game_search.last_pv.moves[1];
    print_engine_move(m, side);
    if (value == MATE - 2) {
      console_print(0, "checkmate\n");
      if (front_end.xboard_mode > 1) console_print(0, side ? "White mates\n" : "Black mates\n");
    }
    const int used = game_search.search_end_time - game_search.search_begin_time;
    console_print(1, "              time used: %s\n", time_text(used));
    update_clocks(used, 0);
    write_game_record(m, side, move_number);
    if (book_settings.learning & 2)
      learn_position(side, position_learning_value, game_search.last_search_value);
    position_learning_value = game_search.last_search_value;
    make_move_root(position, m, side);
    if (announce_draw(side ^ 1, false)) value = game_draw_score();
    resign_or_draw(value, side);
    prepare_ponder_move(side ^ 1);
  }

  if (game_search.book_move_played) {
    game_search.moves_out_of_book = 0;
    game_search.predicted++;
  } else {
    game_search.moves_out_of_book++;
  }
  if (played) {
    game::wtm ^= 1;
    if (game::wtm) move_number++;
  }
  validate_position(0, 0, "Main(2)", game_search.nodes_searched);

  if ((reports.kibitz_level || reports.whisper_level) && game_search.nodes_searched)
    report_search(2, game_search.last_displayed_depth,
                  game_search.search_end_time - game_search.search_begin_time,
                  game_search.display_value, game_search.nodes_searched, game_search.cpu_percent,
                  game_search.pv_text);

  if ((book_settings.learning & 1) && game_search.moves_out_of_book)
    learn_book(side, game_search.previous_search_value, game_search.last_pv.iteration + 2, 0, 0);

  // The history fades between moves; the killer counts start afresh.
  for (int& h : game_search.history_white) h >>= 8;
  for (int& h : game_search.history_black) h >>= 8;
  for (int& c : game_search.killer_count1) c = 0;
  for (int& c : game_search.killer_count2) c = 0;

  if (time_control.tournament_mode) {
    execute_command_text("clock");
    console_print(0, "if clocks are wrong, use 'clock' command to adjust them\n");
  }
}

}  // namespace

void main_loop() {
  for (;;) {
    if (new_game_pending) new_game(0);
    const int start = read_clock();
    predicted_move_made = 0;
    Move move = 0;
    int p = 0;
    int r = 0;
    input_time = start;

    // The opponent's turn: the engine ponders, then commands are carried
    // out until a move arrives or the engine is told to move.
    for (;;) {
      if (p != 2) p = 0;
      display_position = position;
      if (p != 2) p = ponder(game::wtm);
      if (p == 0 || p == 2) read_opponent_line();
      if (p == 1) {
        move = ponder_move;
        r = CMD_NOT_COMMAND;
        break;
      }
      input_time = read_clock();
      r = execute_command();
      if (r == CMD_NOT_COMMAND) {
        tokenize(command_line, DELIM_MOVE);
        // A front end is told in its own words what was refused.
        move = input_move(position, args[0], 0, game::wtm, front_end.xboard_mode ? 1 : 0, 0);
        if (!move && front_end.xboard_mode) reject_front_end_word(args[0]);
        if (move) {
          game_search.opponent_last_move = move;
          // A move typed while pondering reached the link already.
          if (p != 3) auto232_echo(move, game::wtm);
        }
        r = move ? CMD_NOT_COMMAND : CMD_DONE;
      }
      if (r == CMD_STOP) p = 0;
      if (r <= 0) break;
    }

    if (r < 0) {
      position.position_status[1] = position.position_status[0];
      p = 0;
    } else {
      write_game_record(move, game::wtm, move_number);
      make_move_root(position, move, game::wtm);
      announce_draw(game::wtm ^ 1, true);
      game::wtm ^= 1;
      if (game::wtm) move_number++;
      const int used = input_time - start;
      if (!force_mode) console_print(1, "              time used: %s\n", time_text(used));
      update_clocks(used, 1);
    }
    validate_position(0, move, "Main(1)", game_search.nodes_searched);
    if (force_mode) continue;

    if (p == 2) {
      if (((move ^ ponder_move) & 0x1fffff) == 0) {
        p = 1;
        if (!game_search.book_move_played) game_search.predicted++;
        // The finished ponder search is the answer: the engine replies at
        // once, so its clock is charged nothing.
        game_search.search_begin_time = game_search.search_end_time;
      } else {
        p = 0;
      }
    }
    ponder_move = 0;
    engine_turn(p);
    // A search ended without a move still answers the pings sent during it.
    answer_pending_pings();
  }
}
