// The draw value with its contempt.
#include "eval/draw_score.h"

// Returns default_draw_score less one contempt, where a short opponent clock replaces the phase's
// amount rather than adding to it; draw_is_likely compares a search value with that same result.
int draw_score(const Evaluation& e) {
  if (e.plain_draw_score) return e.default_draw_score;
  const int phase_value = e.opening       ? e.default_draw_score - 666
                          : e.middle_game ? e.default_draw_score - 333
                                          : e.default_draw_score;
  if (!e.clock.known) return phase_value;
  const DrawClock& clock = e.clock;
  if (clock.increment > 200 || clock.tournament_mode == 1) return phase_value;
  // With default_draw_score 0, a clock of 2500 gives -1000 and 4500 gives -500, even in the
  // opening.
  if (clock.opponent_clock < 3000) return e.default_draw_score - 1000;
  if (clock.opponent_clock < 6000) return e.default_draw_score - 500;
  return phase_value;
}

int draw_is_likely(const Position& p, const Evaluation& e, int value) {
  if (p.white_pawns || p.black_pawns || value != draw_score(e)) return 0;
  return p.white_pieces == p.black_pieces || (p.white_pieces <= 4 && p.black_pieces <= 4) ? 1 : 0;
}
