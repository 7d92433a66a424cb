// Helpers of the pawn structure tests: positions from FEN, the pawn
// piece-square tables built as pre_evaluate builds them, and colour-mirrored
// FEN texts.
#pragma once

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "eval/eval_state.h"
#include "support/position_setup.h"

namespace pawn_test {

// The pawn file weights of pre_evaluate, files a to h.
constexpr int kOpeningWeights[8] = {-10, -10, 5, 10, 10, -10, -50, -50};
constexpr int kMiddleGameWeights[8] = {-10, -10, 5, 10, 10, -5, -10, -15};
constexpr int kEndGameWeights[8] = {10, 10, 10, 10, 10, 10, 10, 10};

// The tables as pre_evaluate builds them, without pawn storms: a pawn on its
// home rank scores 0 and every further rank adds one weight of its file.
inline void fill_pawn_tables(const int weights[8]) {
  for (int r = 0; r < 8; r++) {
    for (int f = 0; f < 8; f++) {
      evaluation.pawn_pst_w[8 * r + f] = std::max(r - 1, 0) * weights[f];
      evaluation.pawn_pst_b[8 * r + f] = std::max(6 - r, 0) * weights[f];
    }
  }
}

inline void zero_pawn_tables() {
  std::fill(evaluation.pawn_pst_w, evaluation.pawn_pst_w + 64, 0);
  std::fill(evaluation.pawn_pst_b, evaluation.pawn_pst_b + 64, 0);
}

// The same position with the colours exchanged: ranks reversed, White and
// Black pieces swapped, the other side to move. Castling and en passant are
// dropped (the pawn tests use neither).
inline std::string mirror_fen(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, side;
  in >> placement >> side;
  std::vector<std::string> ranks;
  std::stringstream rows(placement);
  for (std::string row; std::getline(rows, row, '/');) {
    for (char& c : row)
      c = std::isupper(static_cast<unsigned char>(c))
              ? char(std::tolower(static_cast<unsigned char>(c)))
              : char(std::toupper(static_cast<unsigned char>(c)));
    ranks.push_back(row);
  }
  std::reverse(ranks.begin(), ranks.end());
  std::string mirrored;
  for (size_t i = 0; i < ranks.size(); i++) mirrored += (i ? "/" : "") + ranks[i];
  return mirrored + (side == "w" ? " b" : " w") + " - - 0 1";
}

}  // namespace pawn_test
