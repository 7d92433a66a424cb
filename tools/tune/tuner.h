// Fitting the modern evaluation's weights to game results: the positions
// of the data files, the linearisation of the evaluation around a set of
// weights, and the command.
#pragma once

#include <cstdint>
#include <istream>
#include <vector>

#include "core/position.h"
#include "fit.h"

// A data position as compact as the evaluation allows: the board and the
// game status, rebuilt into a Position of its own by each thread.
struct TuningPosition {
  int8_t board[64];
  PositionStatus status;
  uint8_t wtm;
  uint16_t full_move;
  float result;  // White's: 1, 0.5 or 0, or a label between them
};

struct LoadCounts {
  int64_t good = 0, bad = 0;
};

// Appends the positions of the lines of in ("FEN;RESULT") to positions, at
// most max_positions in all (no limit when negative), counting the lines
// that are set up and the lines that do not parse (empty lines are not
// counted). Sets up each FEN in the game's position.
void load_positions(std::istream& in, std::vector<TuningPosition>& positions, int64_t max_positions,
                    LoadCounts& counts);

// Sets pos up as the data position p.
void rebuild_position(const TuningPosition& p, Position& pos);

// The modern evaluation of every position with the given weights.
std::vector<float> evaluate_positions(const std::vector<TuningPosition>& positions,
                                      const std::vector<int>& weights, int threads);

// The evaluation of every position linearised around weights: the weights
// whose entry in skip is nonzero get no coefficients; the others the
// central difference over +-delta.
LinearModel linearise(const std::vector<TuningPosition>& positions, const std::vector<int>& weights,
                      const std::vector<uint8_t>& skip, int delta, int threads);

// vorlan-tune tune [options]: see the usage it prints.
int tune_main(int argc, char** argv);
