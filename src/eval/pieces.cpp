// Placeholder until the piece terms are built.
#include "eval/pieces.h"

int evaluate_trapped_bishops() { return 0; }
int evaluate_king_safety() { return 0; }
int evaluate_development(int) { return 0; }
int evaluate_pieces() { return 0; }
