// Taking moves back: "undo", "remove", "force" and "reset" replay the game
// record from the start position, so they need that record; a move that
// was refused leaves the game exactly as it was.
#pragma once

#include <cstdint>

#include "core/position.h"

// Half-moves of the current game held in the game record (a game set up
// with Black to move has no first White move).
int played_plies();

// True when plies half-moves can be taken back; otherwise prints why.
bool can_take_back(int plies);

// The game position with everything a replay of the record changes.
struct GameSnapshot {
  Position position;  // with its status and repetition lists
  int wtm, move_number, tc_moves_to_go, moves_out_of_book, root_wtm, game_over, last_mate_score;
};
GameSnapshot save_game();
void restore_game(const GameSnapshot& snapshot);
