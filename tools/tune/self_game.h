// One game of Vorlan against itself, as the tuner's self-play commands play
// it: random opening plies, a search with a node limit a move, the game-end
// rules and the adjudication; and the game's PGN.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/position.h"
#include "eval/eval_state.h"
#include "searcher.h"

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

// What makes game i: with the same rules and build, game i is the same
// whatever else runs.
struct GameRules {
  uint64_t nodes = 6000;  // a move, varied by 25% either way
  int random_plies = 8;   // varied by 2 either way
  uint64_t seed = 1;
};

// A finished game.
struct GameRecord {
  int index = 0;
  int white_score = 1;  // 2 White won, 1 drawn, 0 Black won
  int plies = 0;
  std::string moves;  // PGN movetext
  std::string ending;
  bool adjudicated = false;
};

// A searched move of the game, seen before it is made: p is the position
// it is played from (its ply 1 free for the observer), ply the game's ply,
// value the search's value for side wtm and move the move it plays.
struct SearchedMove {
  Position& p;
  int wtm;
  int ply;
  int full_move;
  int opening_plies;
  int value;
  Move move;
};
using MoveObserver = std::function<void(const SearchedMove&)>;

// The standard start as a game's first position, its first occurrence
// recorded; set up in the global game position.
Position self_play_start();

// n searchers with the self-play games' table sizes; empty when memory is
// short.
std::vector<std::unique_ptr<Engine>> make_self_play_engines(int n);

// Plays game index from start (the standard start, its first occurrence
// recorded) with fresh tables and evaluation_template. False, with a
// message, when the search returns an illegal move.
bool play_game(Engine& e, const GameRules& rules, const Position& start,
               const Evaluation& evaluation_template, int index, GameRecord& g,
               const MoveObserver& observe);

const char* pgn_result(int white_score);
void write_pgn(FILE* f, const GameRecord& g);
