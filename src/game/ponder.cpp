// Thinking on the opponent's time, and the input that arrives during a
// search.
#include "game/ponder.h"

#include <cstdio>
#include <cstring>

#include "core/fen.h"
#include "core/position.h"
#include "core/text.h"
#include "interface/commands.h"
#include "interface/front_end.h"
#include "interface/game_state.h"
#include "interface/input.h"
#include "interface/server_report.h"
#include "moves/draw.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "platform/input_poll.h"
#include "platform/signals.h"
#include "platform/startup_values.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/next_move.h"
#include "search/root_moves.h"
#include "search/search_state.h"
#include "search/time_control.h"

int predicted_move_made = 0;
int input_time = 0;

namespace {

// The opponent's legal moves in the game position, prepared while pondering
// so that a reply can be read while the board holds the ponder position.
constexpr int PONDER_LIST_SIZE = 220;
Move ponder_moves[PONDER_LIST_SIZE];
int num_ponder_moves = 0;

const StartupValues startup_values(predicted_move_made, input_time, num_ponder_moves);

const char* side_name(int side) { return side ? "White" : "Black"; }

void clear_killers() {
  for (int p = 0; p < PLY_SLOTS; p++) {
    game_search.killer_move1[p] = game_search.killer_move2[p] = 0;
    game_search.killer_count1[p] = game_search.killer_count2[p] = 0;
  }
}

// The status line of ".": elapsed time and nodes, then for each ply from the
// root the moves not yet searched against the moves of its list.
void print_search_status(int ply) {
  const int elapsed = read_clock() - game_search.start_time;
  const int root_total =
      static_cast<int>(game_search.move_list_end[1] - game_search.move_list_end[0]);
  int root_left = 0;
  for (int i = 0; i < root_total && i < ROOT_MOVES; i++)
    if (!game_search.root_move_searched[i]) root_left++;
  if (front_end.xboard_mode) {
    printf("stat01: %d ", elapsed);
    printf("%llu ", static_cast<unsigned long long>(game_search.nodes_searched));
    printf("%d ", game_search.iteration_depth);
    printf("%d %d\n", root_left, root_total);
    fflush(stdout);
    return;
  }
  printf("time:%s ", time_text(static_cast<unsigned>(elapsed)));
  printf("nodes:%llu\n", static_cast<unsigned long long>(game_search.nodes_searched));
  printf("%d:%d/%d  ", 1, root_left, root_total);
  const int last = ply < MAXPLY ? ply : MAXPLY;
  for (int p = 2; p <= last; p++) {
    int left = 0;
    for (const Move* m = game_search.move_list_end[p - 1]; m < game_search.move_list_end[p]; m++)
      if (*m) left++;
    printf("%d:%d/%d  ", p, left,
           static_cast<int>(game_search.move_list_end[p] - game_search.move_list_end[p - 1]));
    if (p % 8 == 0) printf("\n");
  }
  printf("\n");
  fflush(stdout);
}

// The opponent's move typed while pondering: the predicted one turns the
// ponder search into the engine's own search; any other ends it.
// Returns true when the search goes on.
bool take_opponent_move(Move move) {
  auto232_echo(move, evaluation.root_wtm ^ 1);
  if (((move ^ ponder_move) & 0x1fffff) != 0) {
    game_search.abort_search = 1;
    return false;
  }
  game_search.predicted++;
  modes.pondering = 0;
  predicted_move_made = 1;
  modes.thinking = 1;
  input_time = read_clock();
  game_search.search_begin_time = read_clock();
  console_print(1, "predicted move made.\n");
  return true;
}

void end_search_for_pending_command() {
  game_search.abort_search = 1;
  modes.input_pending = 1;
}

// Standard input has ended while a search runs: the search ends, so that the
// caller reads the end and finishes the program in order.
void end_search_at_end_of_input() {
  game_search.abort_search = 1;
  command_line[0] = 0;
  if (modes.thinking) game_search.time_abort = 1;
}

}  // namespace

void reset_ponder() { startup_values.restore(); }

bool input_can_be_polled() { return poll_non_terminal_input || is_terminal(0); }

int search_input_waiting() { return check_input(); }

void process_search_input(int ply) {
  if (modes.puzzling) {
    game_search.abort_search = 1;
    if (log_file) fflush(log_file);
    return;
  }
  for (;;) {
    const bool from_file = input_from_file();
    const int got = read_input_line(0, command_line);
    if (got < 0 && !from_file) {
      end_search_at_end_of_input();
      return;
    }
    if (got <= 0) return;
    if (tokenize(command_line, DELIM_MOVE) == 0) {
      console_print(1, "ok.\n");
      return;
    }
    console_print(1, "%s(%d): %s\n", side_name(game::wtm), shown_move_number(move_number),
                  command_line);
    if (std::strcmp(args[0], ".") == 0) {
      print_search_status(ply);
      if (front_end.xboard_mode) return;
      continue;
    }
    if (std::strcmp(args[0], "?") == 0) {
      if (modes.thinking) game_search.time_abort = game_search.abort_search = 1;
      continue;
    }
    const int result = execute_command();
    if (modes.analyze_mode && (result == CMD_NOT_COMMAND || result == CMD_THINK)) {
      end_search_for_pending_command();
      return;
    }
    // "go" while pondering: the engine is to play the side to move, so the
    // ponder search ends and the caller carries out the line.
    if (result == CMD_THINK && modes.pondering) {
      end_search_for_pending_command();
      return;
    }
    if (result == CMD_DONE || result == CMD_THINK) continue;
    if (result == CMD_NOT_COMMAND) {
      if (!modes.pondering) {
        if (front_end.xboard_mode)
          reject_front_end_word(args[0]);
        else
          console_print(0, "unrecognized/illegal command.\n");
        continue;
      }
      tokenize(command_line, DELIM_MOVE);
      const PreparedMoves replies = {ponder_moves, num_ponder_moves};
      const Move move = input_move(position, args[0], 0, evaluation.root_wtm ^ 1, 1, &replies);
      if (move) {
        if (take_opponent_move(move)) continue;
        return;
      }
      if (std::strcmp(args[0], "go") == 0 || std::strcmp(args[0], "move") == 0 ||
          std::strcmp(args[0], "SP") == 0) {
        game_search.abort_search = 1;
        return;
      }
      if (front_end.xboard_mode)
        reject_front_end_word(args[0]);
      else
        console_print(0, "illegal move.\n");
      continue;
    }
    if (modes.thinking && result == CMD_BUSY) {
      console_print(0, "command not legal now.\n");
      continue;
    }
    end_search_for_pending_command();
    return;
  }
}

int ponder(int wtm) {
  // A script piped into the console mode is never polled, so nothing could
  // ever end a ponder search there: no pondering then.
  if (!ponder_on || force_mode || engine_paused || game_over || first_search_pending ||
      !input_can_be_polled() || check_input())
    return 0;
  std::snprintf(hint_text, sizeof hint_text, "none");

  if (!ponder_move) {
    int bound = 0;
    probe_hash(game_search, 0, 0, wtm, &bound, &bound);
    if (game_search.hash_move[0]) ponder_move = game_search.hash_move[0];
  }
  if (!ponder_move) {
    // A short search of the position from the opponent's side.
    set_time_limit(game_search, SEARCH_PONDER_MOVE);
    if (game_search.time_limit < 3) return 0;
    position.position_status[1] = position.position_status[0];
    modes.puzzling = 1;
    console_print(2, "              puzzling over a move to ponder.\n");
    clear_ponder_variation(game_search);
    clear_killers();
    iterate(game_search, wtm, SEARCH_PONDER_MOVE);
    clear_killers();
    modes.puzzling = 0;
    if (game_search.pv[1].last_ply != 0) ponder_move = game_search.pv[1].moves[1];
    if (!ponder_move) return 0;
    const int length = game_search.pv[1].last_ply;
    for (int i = 2; i <= length - 1; i++)
      game_search.last_pv.moves[i - 1] = game_search.pv[1].moves[i];
    game_search.last_pv.last_ply = static_cast<uint8_t>(length - 1);
    game_search.last_pv.iteration = 0;
    if (!valid_move(game_search.position, 1, wtm, ponder_move)) {
      ponder_move = 0;
      return 0;
    }
  }

  const char* text = output_move(position, ponder_move, 0, wtm);
  console_print(2, "%s(%d): %s [pondering]\n", side_name(wtm), shown_move_number(move_number),
                text);
  std::snprintf(hint_text, sizeof hint_text, "%s", text);
  if (reports.post) {
    printf("Hint: %s\n", hint_text);
    fflush(stdout);
  }
  // The opponent's legal moves, for reading the reply while the board holds
  // the ponder position. A move to ponder on that is not among them (a
  // stale hash move) is dropped rather than made.
  num_ponder_moves = legal_moves(position, wtm, ponder_moves, PONDER_LIST_SIZE);
  bool legal = false;
  for (int i = 0; i < num_ponder_moves; i++) legal |= ponder_moves[i] == ponder_move;
  if (!legal) {
    ponder_move = 0;
    num_ponder_moves = 0;
    return 0;
  }

  make_move(position, 0, ponder_move, wtm);
  if (position.position_status[1].rule_50_moves == 90 ||
      position.position_status[1].rule_50_moves == 91)
    forget_hash_values(transposition_table);
  game_search.opponent_last_move = ponder_move;
  // The ponder position joins the repetition list of its side to move for
  // the search; the list is put back as it was afterwards.
  uint64_t* list = wtm ? position.rep_list_btm : position.rep_list_wtm;
  int& end = wtm ? position.rep_end_btm : position.rep_end_wtm;
  uint64_t saved_list[REP_LIST_SIZE];
  std::memcpy(saved_list, list, sizeof saved_list);
  const int saved_end = end;
  // A repetition reached by the predicted move is no draw on the board yet,
  // so nothing is announced: a front end would read it as a false claim.
  append_repetition_key(position, wtm ^ 1, position.hash_key);
  if (reports.whisper_level) std::snprintf(game_search.pv_text, sizeof game_search.pv_text, "n/a");

  modes.thinking = 0;
  modes.pondering = 1;
  modes.input_pending = 0;
  iterate(game_search, wtm ^ 1, SEARCH_MOVE);
  modes.pondering = 0;
  modes.thinking = 0;

  std::memcpy(list, saved_list, sizeof saved_list);
  end = saved_end;
  game_search.opponent_last_move = 0;
  unmake_move(position, 0, ponder_move, wtm);
  num_ponder_moves = 0;
  if (predicted_move_made) return 1;
  return game_search.abort_search ? 3 : 2;
}

namespace {

// In xboard mode the front end may interrupt a search of the engine's own
// move with the interrupt signal; at any other time the signal does nothing.
void interrupt_handler(int) {
  if (front_end.xboard_mode && modes.thinking)
    game_search.time_abort = game_search.abort_search = 1;
}

}  // namespace

void serve_interrupt_signal() { install_interrupt_handler(interrupt_handler); }
