// Passed pawns beyond their rank value: advance scaled by the defender's
// material, king escort, blockade, connected pairs, pawn races against a
// side without pieces, and outside passed pawns. All White-relative.
#pragma once

int evaluate_passed_pawns();
int evaluate_pawn_race(int wtm);
int evaluate_outside_passed();

// 1 when the king k of the side with the pawn has the opposition against
// the defending king d; mover = 1 when k's side is to move.
int has_opposition(int mover, int k, int d);
