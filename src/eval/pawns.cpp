// Placeholder until the pawn structure terms are built.
#include "eval/pawns.h"

int evaluate_pawns() { return 0; }
int backward_pawn(int, int) { return 0; }
