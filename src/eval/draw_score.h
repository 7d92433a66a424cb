// The value of a drawn position from the program's side: the operator's
// draw score lowered by a contempt that depends on the phase of the game and
// on the opponent's clock.
#pragma once

// Settings: the draw value before contempt, and the flag that turns the
// contempt off.
extern int default_draw_score;
extern int plain_draw_score;

// What the contempt reads from game control's clocks.
struct DrawClock {
  int increment;       // tc_increment, hundredths of a second
  int opponent_clock;  // hundredths of a second
  int tournament_mode;
};
// Game control registers the source of the clocks; without one the clocks
// count as plentiful (no clock contempt).
void set_draw_clock_source(DrawClock (*source)());

int draw_score();

// 1 when the game position is a pawnless ending that the search already
// scores as a draw (value equals draw_score()): equal piece weights, or both
// at most 4.
int draw_is_likely(int value);

// Back to the start-up settings.
void reset_draw_score();
