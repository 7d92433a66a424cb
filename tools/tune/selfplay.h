// Games of Vorlan against itself for the tuner's data: PGN, and the quiet
// positions of the games with their results.
#pragma once

#include "core/position.h"

// vorlan-tune play [options]: see the usage it prints.
int selfplay_main(int argc, char** argv);

// Side wtm to move is not in check and has no legal capture or promotion
// that wins material by static exchange (a promotion wins unless the
// exchange on its square loses). Uses ply 1 of p.
bool quiet_position(Position& p, int wtm);

// How a game stands for side wtm to move in p (its status at ply 0).
enum GameEnd : int {
  GAME_GOES_ON = 0,
  GAME_CHECKMATE,
  GAME_STALEMATE,
  GAME_REPETITION,
  GAME_FIFTY_MOVES,
  GAME_NO_MATING_MATERIAL,
};
GameEnd game_end(Position& p, int wtm);
