// Resignation and draw offers.
#include "game/resign_draw.h"

#include "book/book_files.h"
#include "book/book_learning.h"
#include "interface/front_end.h"
#include "moves/draw.h"
#include "platform/console.h"
#include "platform/startup_values.h"
#include "search/search_state.h"
#include "search/time_control.h"

int8_t resign_counter = 0;
int8_t draw_counter = 0;

namespace {

const StartupValues startup_values(resign_counter, draw_counter);

enum Decision { nothing, resign, draw_at_hand, draw_offer };

// Mated within the next 14 plies.
constexpr int SOON_MATED = -262129;

// A front end gets "resign" at every level; the levels that want result
// lines (above 1) also get the result, which names the engine's opponent as
// the winner.
void tell_front_end_resignation(int wtm) {
  console_print(0, "resign\n");
  if (front_end.xboard_mode > 1)
    console_print(0, wtm ? "Black wins - Vorlan resigns.\n" : "White wins - Vorlan resigns.\n");
}

}  // namespace

void resign_or_draw(int value, int wtm) {
  Decision decision = nothing;
  refresh_draw_clock(evaluation);
  const bool time_allows = time_control.tc_increment > 2 || time_control.opponent_clock >= 3000;

  if (draw_check(position, wtm ^ 1) != NOT_DRAWN || draw_is_likely(position, evaluation, value))
    decision = draw_at_hand;

  if (time_allows && resign_threshold != 0) {
    if (value < SOON_MATED || (value < -(resign_threshold * 1000) && value > -MATE_BOUND)) {
      resign_counter++;
      if (resign_counter >= resign_count) decision = resign;
    } else {
      resign_counter = 0;
    }
  }

  if (time_allows) {
    if (value == draw_score(evaluation) && game_search.moves_out_of_book > 3) {
      draw_counter++;
      if (draw_counter >= draw_count) {
        draw_counter = 0;
        decision = draw_offer;
      }
    } else {
      draw_counter = 0;
    }
  }

  if (decision == nothing) return;
  // The game is decided: learn from it now.
  if ((book_settings.learning & 1) && game_search.moves_out_of_book) learn_book(wtm, 0, 0, 0, 1);
  if (decision == resign) {
    if (front_end.xboard_mode)
      tell_front_end_resignation(wtm);
    else if (front_end.ics_mode)
      console_print(0, "\n*resign\n");
    else
      console_print(0, "\nVorlan resigns.\n\n");
    return;
  }
  if (front_end.xboard_mode) {
    // A front end takes a draw offer only in this form.
    console_print(0, "offer draw\n");
    if (front_end.xboard_mode > 1 && decision == draw_at_hand) console_print(0, "Draw\n");
  } else if (front_end.ics_mode) {
    console_print(0, "\n*draw\n");
  } else {
    console_print(0, "\nVorlan offers a draw.\n\n");
  }
}

void reset_resign_draw() { startup_values.restore(); }
