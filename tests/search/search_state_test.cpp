// Searches as objects of their own: two contexts, each with its own
// position, evaluation record and tables, search at the same time in two
// threads, and each finds what it finds alone.
#include "search/search_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "core/position.h"
#include "eval/eval_state.h"
#include "eval/pawn_hash.h"
#include "platform/console.h"
#include "search/hash.h"
#include "search/iterate.h"
#include "search/style.h"
#include "search/time_control.h"
#include "support/clean_state.h"
#include "support/position_setup.h"

namespace {

struct Result {
  Move move;
  int value;
  uint64_t nodes;
  bool operator==(const Result&) const = default;
};

// Everything one search owns: its position, tables, evaluation record and
// context, none of them the game's.
class Searcher {
 public:
  explicit Searcher(const char* fen, bool piece_cache = false) {
    position_ = test_position::position_of(fen, &wtm_);
    EXPECT_TRUE(resize_pawn_table(pawn_table_, 1 << 16));
    EXPECT_TRUE(resize_transposition_table(table_, 1 << 20));
    evaluation_.pawn_table = &pawn_table_;
    evaluation_.plain_draw_score = 1;
    if (piece_cache) {
      piece_cache_ = std::make_unique<PieceCache>();
      evaluation_.piece_cache = piece_cache_.get();
    }
    context_ = std::make_unique<SearchContext>(position_, evaluation_, table_);
    context_->main_search = 0;
  }
  Searcher(const Searcher&) = delete;
  Searcher& operator=(const Searcher&) = delete;
  ~Searcher() {
    release_pawn_table(pawn_table_);
    release_transposition_table(table_);
  }

  Result search() {
    const int value = iterate(*context_, wtm_, SEARCH_MOVE);
    return {context_->pv[1].moves[1], value, context_->nodes_searched};
  }
  const Position& position() const { return position_; }

 private:
  Position position_;
  int wtm_ = 1;
  PawnHashTable pawn_table_;
  TranspositionTable table_;
  Evaluation evaluation_;
  std::unique_ptr<PieceCache> piece_cache_;  // only when asked for
  std::unique_ptr<SearchContext> context_;
};

class SearchContexts : public CleanState {
 protected:
  void SetUp() override {
    CleanState::SetUp();
    verbosity = 0;
    search_settings.search_depth = 6;
    time_control.search_time_limit = 100000;
  }
};

constexpr const char* kPositions[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
};

TEST_F(SearchContexts, TwoSearchesAtOnceFindWhatEachFindsAlone) {
  std::vector<Result> alone;
  for (const char* fen : kPositions) {
    Searcher searcher(fen);
    alone.push_back(searcher.search());
    EXPECT_NE(alone.back().move, 0u) << fen;
    EXPECT_GT(alone.back().nodes, 1000u) << fen;
  }
  std::vector<std::unique_ptr<Searcher>> searchers;
  for (const char* fen : kPositions) searchers.push_back(std::make_unique<Searcher>(fen));
  // The game's own position is not what the searches use.
  const Position game_before = position;
  std::vector<Result> together(searchers.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < searchers.size(); i++)
    threads.emplace_back([&, i] { together[i] = searchers[i]->search(); });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(std::memcmp(&position, &game_before, BOARD_BYTES), 0);

  for (size_t i = 0; i < searchers.size(); i++) {
    EXPECT_EQ(together[i], alone[i]) << kPositions[i];
    // Each search gave its position back as it found it.
    const Position start = test_position::position_of(kPositions[i]);
    EXPECT_EQ(std::memcmp(&searchers[i]->position(), &start, BOARD_BYTES), 0) << kPositions[i];
  }
}

// The piece-term cache only saves work: each style searches the same
// nodes to the same move and value with it as without it.
TEST_F(SearchContexts, ThePieceCacheChangesNoSearch) {
  for (const Style style : {Style::modern, Style::classic}) {
    search_style = style;
    for (const char* fen : kPositions) {
      auto with_cache = std::make_unique<Searcher>(fen, true);
      auto without = std::make_unique<Searcher>(fen);
      EXPECT_EQ(with_cache->search(), without->search())
          << fen << (style == Style::modern ? " modern" : " classic");
    }
  }
}

}  // namespace
