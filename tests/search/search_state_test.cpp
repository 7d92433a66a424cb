// Searches as objects of their own: two workers, each with its own
// position, evaluation record, tables and style, search at the same time in
// two threads, and each finds what it finds alone.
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
#include "search/worker.h"
#include "support/clean_state.h"
#include "support/position_setup.h"

namespace {

struct Result {
  Move move;
  int value;
  uint64_t nodes;
  bool operator==(const Result&) const = default;
};

// A search of its own on a worker: its position, tables, evaluation record
// and context, none of them the game's.
class Searcher {
 public:
  explicit Searcher(const char* fen, Style style = Style::modern, bool piece_cache = false)
      : worker_(std::make_unique<Worker>(table_, 1 << 16)) {
    EXPECT_TRUE(resize_transposition_table(table_, 1 << 20));
    EXPECT_NE(worker_->pawn_table.table, nullptr);
    worker_->position = test_position::position_of(fen, &wtm_);
    worker_->evaluation.plain_draw_score = 1;
    if (!piece_cache) worker_->evaluation.piece_cache = nullptr;
    worker_->context.style = style;
  }
  Searcher(const Searcher&) = delete;
  Searcher& operator=(const Searcher&) = delete;
  ~Searcher() {
    worker_.reset();
    release_transposition_table(table_);
  }

  Result search() {
    const int value = iterate(worker_->context, wtm_, SEARCH_MOVE);
    return {worker_->context.pv[1].moves[1], value, worker_->context.nodes_searched};
  }
  const Position& position() const { return worker_->position; }

 private:
  int wtm_ = 1;
  TranspositionTable table_;
  std::unique_ptr<Worker> worker_;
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

// Each position searched alone in each style, then two at once in two
// threads, one classic and one modern, and again with the styles swapped:
// every search finds what it finds alone, whatever runs beside it and
// whatever the game's style setting is.
TEST_F(SearchContexts, TwoSearchesAtOnceFindWhatEachFindsAlone) {
  constexpr Style kStyles[] = {Style::classic, Style::modern};
  Result alone[2][2];
  for (size_t i = 0; i < 2; i++) {
    for (size_t s = 0; s < 2; s++) {
      Searcher searcher(kPositions[i], kStyles[s]);
      alone[i][s] = searcher.search();
      EXPECT_NE(alone[i][s].move, 0u) << kPositions[i];
      EXPECT_GT(alone[i][s].nodes, 1000u) << kPositions[i];
    }
    // The styles search differently, so a search in the wrong one shows.
    EXPECT_NE(alone[i][0].nodes, alone[i][1].nodes) << kPositions[i];
  }
  // The game's own position and style are not what the searches use.
  const Position game_before = position;
  for (const Style game_style : kStyles) {
    set_style(style_name(game_style));
    for (size_t first_style = 0; first_style < 2; first_style++) {
      const size_t styles[2] = {first_style, 1 - first_style};
      std::vector<std::unique_ptr<Searcher>> searchers;
      for (size_t i = 0; i < 2; i++)
        searchers.push_back(std::make_unique<Searcher>(kPositions[i], kStyles[styles[i]]));
      Result together[2];
      std::vector<std::thread> threads;
      for (size_t i = 0; i < 2; i++)
        threads.emplace_back([&, i] { together[i] = searchers[i]->search(); });
      for (std::thread& t : threads) t.join();

      for (size_t i = 0; i < 2; i++) {
        const char* style = style_name(kStyles[styles[i]]);
        EXPECT_EQ(together[i], alone[i][styles[i]]) << kPositions[i] << " " << style;
        // Each search gave its position back as it found it.
        const Position start = test_position::position_of(kPositions[i]);
        EXPECT_EQ(std::memcmp(&searchers[i]->position(), &start, BOARD_BYTES), 0)
            << kPositions[i] << " " << style;
      }
    }
  }
  EXPECT_EQ(std::memcmp(&position, &game_before, BOARD_BYTES), 0);
}

// The game's search takes the style the style setting names.
TEST_F(SearchContexts, TheGameSearchFollowsTheStyleSetting) {
  ASSERT_TRUE(set_style("classic"));
  EXPECT_EQ(game_search.style, Style::classic);
  EXPECT_FALSE(set_style("fast"));
  EXPECT_EQ(game_search.style, Style::classic);
  ASSERT_TRUE(set_style("modern"));
  EXPECT_EQ(game_search.style, Style::modern);
  set_style("classic");
  reset_style();
  EXPECT_EQ(game_search.style, Style::modern);
  EXPECT_EQ(search_style, Style::modern);
}

// The piece-term cache only saves work: each style searches the same
// nodes to the same move and value with it as without it.
TEST_F(SearchContexts, ThePieceCacheChangesNoSearch) {
  for (const Style style : {Style::modern, Style::classic}) {
    for (const char* fen : kPositions) {
      auto with_cache = std::make_unique<Searcher>(fen, style, true);
      auto without = std::make_unique<Searcher>(fen, style);
      EXPECT_EQ(with_cache->search(), without->search())
          << fen << (style == Style::modern ? " modern" : " classic");
    }
  }
}

}  // namespace
