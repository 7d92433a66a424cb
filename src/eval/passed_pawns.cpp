// Placeholder until the passed-pawn terms are built.
#include "eval/passed_pawns.h"

int evaluate_passed_pawns() { return 0; }
int evaluate_pawn_race(int) { return 0; }
int evaluate_outside_passed() { return 0; }
int has_opposition(int, int, int) { return 0; }
