// Placeholder until the move selectors are built.
#include "search/next_move.h"

int next_move(int, int, int) { return 0; }
int next_evasion(int, int) { return 0; }
int next_root_move(int, int) { return 0; }
int valid_move(int, int, Move) { return 0; }
void record_good_move(Move, int, int, int) {}
void age_history() {}
