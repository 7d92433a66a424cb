// The draw value with its contempt.
#include "eval/draw_score.h"

#include "core/position.h"
#include "eval/eval_state.h"
#include "platform/startup_values.h"

int default_draw_score = 0;
int plain_draw_score = 0;

namespace {

DrawClock (*clock_source)() = nullptr;

const StartupValues startup_values(default_draw_score, plain_draw_score);

}  // namespace

void set_draw_clock_source(DrawClock (*source)()) { clock_source = source; }

int draw_score() {
  if (plain_draw_score) return default_draw_score;
  const int phase_value = opening       ? default_draw_score - 666
                          : middle_game ? default_draw_score - 333
                                        : default_draw_score;
  if (!clock_source) return phase_value;
  const DrawClock clock = clock_source();
  if (clock.increment > 200 || clock.tournament_mode == 1) return phase_value;
  if (clock.opponent_clock < 3000) return default_draw_score - 1000;
  if (clock.opponent_clock < 6000) return default_draw_score - 500;
  return phase_value;
}

int draw_is_likely(int value) {
  if (position.white_pawns || position.black_pawns || value != draw_score()) return 0;
  return position.white_pieces == position.black_pieces ||
                 (position.white_pieces <= 4 && position.black_pieces <= 4)
             ? 1
             : 0;
}

void reset_draw_score() { startup_values.restore(); }
