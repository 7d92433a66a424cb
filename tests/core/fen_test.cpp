// setboard: the documented cases, the failure messages, the
// en-passant check and the game-state resets of a new position.
#include "core/fen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/position.h"
#include "core/tables.h"
#include "square_helpers.h"

namespace {

using namespace square_helpers;

// The side to move the last run_setboard returned.
std::optional<int> side_read;

// Runs setboard on the words and returns what it printed.
std::string run_setboard(std::vector<const char*> words, int from_stored = 0) {
  testing::internal::CaptureStdout();
  side_read = setboard(int(words.size()), words.data(), from_stored);
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

void start_position() {
  initial_position_fen.clear();
  set_initial_position(position.position_status[0]);
}

bool positions_equal(const Position& a, const Position& b) {
  return std::memcmp(&a, &b, BOARD_BYTES) == 0;
}

int new_position_resets_seen = 0;
int wtm_seen_by_reset = -1;
void count_new_position_reset(int wtm) {
  new_position_resets_seen++;
  wtm_seen_by_reset = wtm;
}

const char* const START[] = {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "w", "KQkq"};

}  // namespace

TEST(Setboard, StartingPositionText) {
  start_position();
  Position standard = position;
  PositionStatus standard_status = position.position_status[0];
  position.board[E2] = 0;  // spoil it
  EXPECT_EQ(run_setboard({START[0], START[1], START[2]}), "");
  EXPECT_TRUE(positions_equal(position, standard));
  EXPECT_EQ(std::memcmp(&position.position_status[0], &standard_status, sizeof(PositionStatus)), 0);
  EXPECT_EQ(side_read, 1);
}

TEST(Setboard, EnpassantTargetWithoutCaptureIsCleared) {
  EXPECT_EQ(run_setboard({"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR", "b", "KQkq", "e3"}), "");
  EXPECT_EQ(position.position_status[0].enpassant_target, 0);
  EXPECT_EQ(side_read, 0);
  uint64_t with_e3 = position.hash_key;
  // The same position set up without the target.
  EXPECT_EQ(run_setboard({"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR", "b", "KQkq"}), "");
  EXPECT_EQ(position.hash_key, with_e3);
  // And the key that 1.e4 gives when made as a move: the two pawn keys, no target.
  start_position();
  EXPECT_EQ(with_e3, position.hash_key ^ w_pawn_random[E2] ^ w_pawn_random[E4]);
}

TEST(Setboard, SquareAsThirdWordIsTheEnpassantTarget) {
  EXPECT_EQ(run_setboard({"4k3/8/8/3pP3/8/8/8/4K3", "w", "d6"}), "");
  EXPECT_EQ(position.position_status[0].enpassant_target, sq("d6"));
  EXPECT_EQ(position.position_status[0].w_castle, 0);
  EXPECT_EQ(position.position_status[0].b_castle, 0);
  EXPECT_EQ(position.board[sq("d5")], -PAWN);
  EXPECT_EQ(position.board[sq("e5")], PAWN);
  uint64_t with_target = position.hash_key;
  run_setboard({"4k3/8/8/3pP3/8/8/8/4K3", "w"});
  EXPECT_EQ(with_target ^ position.hash_key, enpassant_random[sq("d6")]);
}

TEST(Setboard, EnpassantTargetAsFourthWord) {
  EXPECT_EQ(run_setboard({"r3k2r/8/8/8/3Pp3/8/8/R3K2R", "b", "KQkq", "d3"}), "");
  EXPECT_EQ(position.position_status[0].enpassant_target, sq("d3"));
  EXPECT_EQ(position.position_status[0].w_castle, 3);
  EXPECT_EQ(position.position_status[0].b_castle, 3);
  // The capturing pawn may stand on either side.
  EXPECT_EQ(run_setboard({"4k3/8/8/8/1pP5/8/8/4K3", "b", "c3"}), "");
  EXPECT_EQ(position.position_status[0].enpassant_target, sq("c3"));
  EXPECT_EQ(run_setboard({"4k3/8/8/pP6/8/8/8/4K3", "w", "a6"}), "");
  EXPECT_EQ(position.position_status[0].enpassant_target, sq("a6"));
  EXPECT_EQ(run_setboard({"4k3/8/8/6Pp/8/8/8/4K3", "w", "h6"}), "");
  EXPECT_EQ(position.position_status[0].enpassant_target, sq("h6"));
}

TEST(Setboard, EnpassantTargetsThatCannotBeCaptured) {
  // No pawn beside the one that advanced.
  run_setboard({"4k3/8/8/3p4/8/8/8/4K3", "w", "d6"});
  EXPECT_EQ(position.position_status[0].enpassant_target, 0);
  // Not beside on the rank but on the next file across the board edge.
  run_setboard({"4k3/8/8/P6p/8/8/8/4K3", "w", "h6"});
  EXPECT_EQ(position.position_status[0].enpassant_target, 0);
  // The advanced pawn is of the wrong colour.
  run_setboard({"4k3/8/8/3PP3/8/8/8/4K3", "w", "d6"});
  EXPECT_EQ(position.position_status[0].enpassant_target, 0);
  // With Black to move, d6 lies behind a White pawn's path, not a Black one's.
  run_setboard({"4k3/8/8/3pP3/8/8/8/4K3", "b", "d6"});
  EXPECT_EQ(position.position_status[0].enpassant_target, 0);
  // A target on the wrong rank for the side to move.
  run_setboard({"4k3/8/8/8/8/8/3pP3/4K3", "w", "d3"});
  EXPECT_EQ(position.position_status[0].enpassant_target, 0);
  uint64_t key = position.hash_key;
  run_setboard({"4k3/8/8/8/8/8/3pP3/4K3", "w"});
  EXPECT_EQ(position.hash_key, key);
}

TEST(Setboard, MinusSignForCastling) {
  // Standard FEN's "-" for no right is taken without a message.
  EXPECT_EQ(run_setboard({"8/8/8/8/8/8/8/K6k", "w", "-"}), "");
  EXPECT_EQ(position.position_status[0].w_castle, 0);
  EXPECT_EQ(position.position_status[0].b_castle, 0);
  EXPECT_EQ(position.board[A1], KING);
  EXPECT_EQ(position.board[H1], -KING);
  // Inside other letters it is a bad character: one message per character.
  EXPECT_EQ(run_setboard({"8/8/8/8/8/8/8/K6k", "w", "x-"}),
            "castling status is bad.\ncastling status is bad.\n");
}

// The six fields of standard FEN: "-" for no square, then the halfmove
// clock, which the fifty-move count takes, and the move number.
TEST(Setboard, StandardFenFields) {
  EXPECT_EQ(run_setboard({START[0], "w", "KQkq", "-"}), "");
  EXPECT_EQ(position.position_status[0].enpassant_target, 0);
  EXPECT_EQ(position.position_status[0].w_castle, 3);
  struct Case {
    std::vector<const char*> words;
    int rule_50_moves, move_number, w_castle, b_castle, enpassant_target;
  } cases[] = {
      {{"4k3/8/8/8/8/8/8/4K2R", "w", "K", "-", "99", "80"}, 99, 80, 1, 0, 0},
      {{"4k3/8/8/8/8/8/8/4K2R", "w", "-", "-", "0", "1"}, 0, 1, 0, 0, 0},
      {{"4k3/8/8/3pP3/8/8/8/4K3", "w", "-", "d6", "0", "33"}, 0, 33, 0, 0, sq("d6")},
      {{"r3k2r/8/8/8/8/8/8/R3K2R", "b", "KQkq", "-", "7"}, 7, 1, 3, 3, 0},
      // Words that are no counters are passed over (an EPD operation).
      {{"4k3/8/8/8/8/8/8/4K3", "w", "-", "-", "bm", "Kd2;"}, 0, 1, 0, 0, 0},
      {{"4k3/8/8/8/8/8/8/4K3", "w", "-", "-", "12", "x"}, 12, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    position.position_status[0].rule_50_moves = 55;
    EXPECT_EQ(run_setboard(c.words), "") << c.words[0];
    const PositionStatus& status = position.position_status[0];
    EXPECT_EQ(status.rule_50_moves, c.rule_50_moves) << c.words[0];
    EXPECT_EQ(setboard_move_number, c.move_number) << c.words[0];
    EXPECT_EQ(status.w_castle, c.w_castle) << c.words[0];
    EXPECT_EQ(status.b_castle, c.b_castle) << c.words[0];
    EXPECT_EQ(status.enpassant_target, c.enpassant_target) << c.words[0];
  }
  // The stored start position keeps the fifty-move count unless its text
  // gives a clock.
  position.position_status[0].rule_50_moves = 9;
  run_setboard({"4k3/8/8/8/8/8/8/4K3", "w", "-", "-"}, 1);
  EXPECT_EQ(position.position_status[0].rule_50_moves, 9);
  run_setboard({"4k3/8/8/8/8/8/8/4K3", "w", "-", "-", "30", "41"}, 1);
  EXPECT_EQ(position.position_status[0].rule_50_moves, 30);
  EXPECT_EQ(setboard_move_number, 41);
}

// Castling rights spelled by the files of the rooks, as in Shredder-FEN:
// the same rights, the same position key.
TEST(Setboard, CastlingLettersOfTheRookFiles) {
  const char* const placement = "r3k2r/8/8/8/8/8/8/R3K2R";
  ASSERT_EQ(run_setboard({placement, "w", "KQkq"}), "");
  const uint64_t all_rights = position.hash_key;
  struct Case {
    const char* letters;
    int w_castle, b_castle;
  } cases[] = {{"HAha", 3, 3}, {"H", 1, 0}, {"A", 2, 0}, {"h", 0, 1}, {"a", 0, 2}, {"Ha", 1, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(run_setboard({placement, "w", c.letters, "-", "0", "1"}), "") << c.letters;
    EXPECT_EQ(position.position_status[0].w_castle, c.w_castle) << c.letters;
    EXPECT_EQ(position.position_status[0].b_castle, c.b_castle) << c.letters;
  }
  run_setboard({placement, "w", "HAha"});
  EXPECT_EQ(position.hash_key, all_rights);
  // A file without its rook is refused as K or Q would be.
  EXPECT_EQ(run_setboard({"4k3/8/8/8/8/8/8/4K2R", "w", "A"}),
            "ERROR-- castling status does not match board position\n");
  // Standard FEN, as the front ends send it.
  int full_move = 0;
  ASSERT_TRUE(set_up_standard_fen({placement, "w", "HAha", "-", "0", "1"}, &full_move));
  EXPECT_EQ(position.hash_key, all_rights);
  ASSERT_TRUE(set_up_standard_fen({placement, "b", "Hh", "-", "3", "9"}, &full_move));
  EXPECT_EQ(position.position_status[0].w_castle, 1);
  EXPECT_EQ(position.position_status[0].b_castle, 1);
  EXPECT_EQ(position.position_status[0].rule_50_moves, 3);
  EXPECT_EQ(full_move, 9);
  // Files other than those of the corner rooks are no rights of this game.
  EXPECT_FALSE(set_up_standard_fen({placement, "w", "GAha", "-", "0", "1"}, &full_move));
}

// savepos writes the counters only when they are not those of a new game,
// so that the notation of the start position stays as it was.
TEST(Setboard, NotationWithCounters) {
  struct Case {
    std::vector<const char*> words;
    int full_move;
    const char* notation;
  } cases[] = {
      {{"4k3/8/8/8/8/8/8/4K2R", "w", "K", "-", "99", "80"}, 80, "4k///////4K2R/ w K - 99 80"},
      {{"4k3/8/8/8/8/8/8/4K2R", "b", "-", "-", "0", "7"}, 7, "4k///////4K2R/ b - - 0 7"},
      {{"4k3/8/8/3pP3/8/8/8/4K3", "w", "-", "d6", "3", "1"}, 1, "4k///3pP////4K/ w - d6 3 1"},
      {{"4k3/8/8/8/8/8/8/4K2R", "w", "K", "-", "0", "1"}, 1, "4k///////4K2R/ w K"},
  };
  for (const Case& c : cases) {
    run_setboard(c.words);
    ASSERT_TRUE(side_read) << c.words[0];
    EXPECT_EQ(position_notation(*side_read, c.full_move), c.notation) << c.words[0];
    // setboard reads it back to the same counters.
    const std::string text = c.notation;
    std::vector<std::string> words;
    for (size_t at = 0; at != std::string::npos;) {
      const size_t end = text.find(' ', at);
      words.push_back(text.substr(at, end == std::string::npos ? end : end - at));
      at = end == std::string::npos ? end : end + 1;
    }
    std::vector<const char*> pointers;
    for (const std::string& word : words) pointers.push_back(word.c_str());
    const PositionStatus before = position.position_status[0];
    EXPECT_EQ(run_setboard(pointers), "") << c.notation;
    EXPECT_EQ(std::memcmp(&position.position_status[0], &before, sizeof before), 0) << c.notation;
    EXPECT_EQ(setboard_move_number, c.full_move) << c.notation;
  }
}

TEST(Setboard, NineSquaresOnARankChangesNothing) {
  run_setboard({"r3k3/8/8/8/8/8/8/4K2R", "b", "q"});
  append_repetition_key(position, 1, 12345);
  Position before = position;
  PositionStatus status_before = position.position_status[0];
  int rep_before = position.rep_end_wtm;
  EXPECT_EQ(run_setboard({"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR", "w", "KQkq"}),
            "more than 8 squares on one rank\n");
  EXPECT_TRUE(positions_equal(position, before));
  EXPECT_EQ(std::memcmp(&position.position_status[0], &status_before, sizeof(PositionStatus)), 0);
  EXPECT_EQ(side_read, std::nullopt);
  EXPECT_EQ(position.rep_end_wtm, rep_before);
  EXPECT_EQ(run_setboard({"rnbqkbnrp/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "w"}),
            "more than 8 squares on one rank\n");
  EXPECT_EQ(run_setboard({"8/8/8/8/8/8/8/K7k", "w"}), "more than 8 squares on one rank\n");
  EXPECT_EQ(run_setboard({"8/8/8/44p/8/8/8/K6k", "w"}), "more than 8 squares on one rank\n");
  EXPECT_TRUE(positions_equal(position, before));
}

TEST(Setboard, CastlingRightsMatchingTheRooks) {
  EXPECT_EQ(run_setboard({"r3k3/8/8/8/8/8/8/4K2R", "w", "Kq"}), "");
  EXPECT_EQ(position.position_status[0].w_castle, 1);
  EXPECT_EQ(position.position_status[0].b_castle, 2);
  EXPECT_EQ(position.TotalPieces, 4);
  uint64_t key = position.hash_key;
  run_setboard({"r3k3/8/8/8/8/8/8/4K2R", "w"});
  EXPECT_EQ(key ^ position.hash_key, w_castle_random[0] ^ b_castle_random[1]);
}

TEST(Setboard, CastlingRightsWithoutRookGiveTheStartingPosition) {
  EXPECT_EQ(run_setboard({"r3k3/8/8/8/8/8/8/4K2R", "b", "Qk"}),
            "ERROR-- castling status does not match board position\n");
  Position after = position;
  PositionStatus status_after = position.position_status[0];
  EXPECT_EQ(side_read, 0);  // the side read from the text stays
  start_position();
  EXPECT_TRUE(positions_equal(after, position));
  EXPECT_EQ(status_after.w_castle, 3);
  EXPECT_EQ(status_after.b_castle, 3);
  EXPECT_EQ(status_after.enpassant_target, 0);
  // Each right is checked against its own corner.
  const char* cases[][2] = {{"4k3/8/8/8/8/8/8/4K2R", "Q"},  {"4k3/8/8/8/8/8/8/R3K3", "K"},
                            {"4k2r/8/8/8/8/8/8/4K3", "q"},  {"r3k3/8/8/8/8/8/8/4K3", "k"},
                            {"4k3/8/8/8/8/8/8/r2NK3", "Q"}, {"R2nk3/8/8/8/8/8/8/4K3", "q"}};
  for (const auto& c : cases)
    EXPECT_EQ(run_setboard({c[0], "w", c[1]}),
              "ERROR-- castling status does not match board position\n")
        << c[0] << " " << c[1];
  const char* good[][2] = {{"4k3/8/8/8/8/8/8/4K2R", "K"},
                           {"4k3/8/8/8/8/8/8/R3K3", "Q"},
                           {"4k2r/8/8/8/8/8/8/4K3", "k"},
                           {"r3k3/8/8/8/8/8/8/4K3", "q"}};
  for (const auto& c : good) EXPECT_EQ(run_setboard({c[0], "w", c[1]}), "") << c[0];
}

TEST(Setboard, SideToMove) {
  EXPECT_EQ(run_setboard({"4k3/8/8/8/8/8/8/4K3", "w"}), "");
  EXPECT_EQ(side_read, 1);
  EXPECT_EQ(run_setboard({"4k3/8/8/8/8/8/8/4K3", "b"}), "");
  EXPECT_EQ(side_read, 0);
  EXPECT_EQ(run_setboard({"4k3/8/8/8/8/8/8/4K3", "x"}), "side to move is bad\n");
  EXPECT_EQ(side_read, 0);
  run_setboard({"4k3/8/8/8/8/8/8/4K3", "w"});
  EXPECT_EQ(run_setboard({"4k3/8/8/8/8/8/8/4K3"}), "side to move is bad\n");
  EXPECT_EQ(side_read, 0);
  EXPECT_EQ(run_setboard({"4k3/8/8/8/8/8/8/4K3", "white"}), "side to move is bad\n");
}

TEST(Setboard, BadEnpassantWord) {
  const char* bad[] = {"d9", "d", "d66", "i3", "--", "D6"};
  for (const char* word : bad) {
    EXPECT_EQ(run_setboard({"r3k2r/8/8/3pP3/8/8/8/R3K2R", "w", "KQkq", word}),
              "enpassant status is bad.\n")
        << word;
    EXPECT_EQ(position.position_status[0].enpassant_target, 0) << word;
    EXPECT_EQ(position.position_status[0].w_castle, 3) << word;
  }
  // An empty fourth word is skipped.
  EXPECT_EQ(run_setboard({"r3k2r/8/8/3pP3/8/8/8/R3K2R", "w", "KQkq", ""}), "");
}

TEST(Setboard, MessagesInOrder) {
  // The side, each castling character, the en-passant word, then the rooks.
  EXPECT_EQ(run_setboard({"4k3/8/8/8/8/8/8/4K3", "?", "K-", "z"}),
            "side to move is bad\n"
            "castling status is bad.\n"
            "enpassant status is bad.\n"
            "ERROR-- castling status does not match board position\n");
  EXPECT_EQ(run_setboard({"4k3/8/8/3pP3/8/8/8/4K3", "w", "", "e9"}), "enpassant status is bad.\n");
  EXPECT_EQ(position.position_status[0].enpassant_target, 0);
}

TEST(Setboard, PlacementParsing) {
  // Ranks not given stay empty; another character ends the word.
  EXPECT_EQ(run_setboard({"k7/2K5", "w"}), "");
  EXPECT_EQ(position.board[A8], -KING);
  EXPECT_EQ(position.board[C7], KING);
  EXPECT_EQ(position.TotalPieces, 2);
  EXPECT_EQ(run_setboard({"k7/2K5 junk Q/Q", "w"}), "");
  EXPECT_EQ(position.TotalPieces, 2);
  EXPECT_EQ(run_setboard({"k7/2K5x/QQ", "w"}), "");
  EXPECT_EQ(position.TotalPieces, 2);
  // A '/' after rank 1 ends the word.
  EXPECT_EQ(run_setboard({"4k3/8/8/8/8/8/8/4K3/QQQQ", "w"}), "");
  EXPECT_EQ(position.TotalPieces, 2);
  // Short ranks: '/' moves on to the next rank's a-file.
  EXPECT_EQ(run_setboard({"k/p/8/8/8/8/P/K", "w"}), "");
  EXPECT_EQ(position.board[A8], -KING);
  EXPECT_EQ(position.board[A7], -PAWN);
  EXPECT_EQ(position.board[A2], PAWN);
  EXPECT_EQ(position.board[A1], KING);
  EXPECT_EQ(position.TotalPieces, 4);
  // Every piece letter (the pawns on the ranks where they start).
  EXPECT_EQ(run_setboard({"1nbrqk2/p7/8/8/8/8/P7/1NBRQK2", "w"}), "");
  EXPECT_EQ(position.board[A2], 1);
  EXPECT_EQ(position.board[A7], -1);
  const int8_t codes[6] = {0, 2, 5, 6, 7, 3};
  for (int f = 1; f < 6; f++) {
    EXPECT_EQ(position.board[f], codes[f]);
    EXPECT_EQ(position.board[56 + f], -codes[f]);
  }
  EXPECT_EQ(position.white_king, F1);
  EXPECT_EQ(position.black_king, F8);
}

// Every move of the search and of the move reader needs both kings on the
// board and the side not to move out of check (else its king could be
// captured): such placements are refused with the position unchanged.
TEST(Setboard, PlacementsNoMoveCanFollowAreRefused) {
  struct Case {
    const char* placement;
    const char* side;
    const char* message;
  };
  const Case cases[] = {
      {"8/8/8/8/8/8/8/8", "w", "White has no king\n"},
      {"4k3/8/8/8/8/8/8/R7", "w", "White has no king\n"},
      {"4K3/8/8/8/8/8/8/r7", "b", "Black has no king\n"},
      {"4k3/8/8/8/8/8/8/4R1K1", "w", "side not to move is in check\n"},  // rook on the file
      {"4k3/3P4/8/8/8/8/8/6K1", "w", "side not to move is in check\n"},  // pawn
      {"4k3/8/5N2/8/8/8/8/6K1", "w", "side not to move is in check\n"},  // knight
      {"4k3/8/8/8/B7/8/8/6K1", "w", "side not to move is in check\n"},   // bishop from afar
      {"k7/1K6/8/8/8/8/8/8", "b", "side not to move is in check\n"},     // touching kings
      {"6k1/8/8/8/8/8/5p2/6K1", "b", "side not to move is in check\n"},  // black pawn
  };
  for (const Case& c : cases) {
    run_setboard({"4k3/8/8/8/8/8/8/4K3", "w"});
    const Position before = position;
    EXPECT_EQ(run_setboard({c.placement, c.side}), c.message) << c.placement << " " << c.side;
    EXPECT_TRUE(positions_equal(position, before)) << c.placement;
  }
  // A line blocked by a piece of either colour, or a check on the side to
  // move, is fine.
  const Case fine[] = {
      {"4k3/8/8/8/4p3/8/8/4R1K1", "w", ""},
      {"4k3/4N3/8/8/8/8/8/4R1K1", "w", ""},
      {"4k3/8/8/8/8/8/8/4R1K1", "b", ""},
      {"4k3/3p4/8/8/B7/8/8/6K1", "w", ""},
  };
  for (const Case& c : fine)
    EXPECT_EQ(run_setboard({c.placement, c.side}), "") << c.placement << " " << c.side;
}

// A pawn on the first or last rank, of either colour, is refused with the
// position unchanged; the pawn tables have no entries for those squares.
TEST(Setboard, PawnsOnTheFirstOrLastRankAreRefused) {
  const char* const refused[] = {
      "P3k3/8/8/8/8/8/8/4K2p",  // both at once
      "4k2P/8/8/8/8/8/8/4K3",   // White on h8
      "4k3/8/8/8/8/8/8/P3K3",   // White on a1
      "p3k3/8/8/8/8/8/8/4K3",   // Black on a8
      "4k3/8/8/8/8/8/8/4K2p",   // Black on h1
  };
  for (const char* placement : refused) {
    run_setboard({"4k3/8/8/8/8/8/8/4K3", "b"});
    const Position before = position;
    EXPECT_EQ(run_setboard({placement, "w"}), "no pawn can stand on the first or last rank\n")
        << placement;
    EXPECT_TRUE(positions_equal(position, before)) << placement;
    EXPECT_EQ(side_read, std::nullopt) << placement;
  }
  // The second and seventh ranks are where pawns start.
  EXPECT_EQ(run_setboard({"4k3/P6p/8/8/8/8/p6P/4K3", "w"}), "");
  EXPECT_EQ(position.board[A7], PAWN);
  EXPECT_EQ(position.board[H2], PAWN);
}

// The search's move stack holds the moves of any position a game can reach,
// so placements with more material than that are refused unchanged.
TEST(Setboard, MaterialNoGameCanReachIsRefused) {
  struct Case {
    const char* placement;
    bool accepted;
  };
  const Case cases[] = {
      {"QQQQQQQQ/Q7/8/8/8/pppppppp/7k/K7", true},  // eight pawns promoted to queens
      {"QQQQQQQQ/QQ6/8/8/8/8/8/K6k", false},       // one queen too many
      {"4k3/8/8/8/8/8/PPPPPPPP/QQ2K3", false},     // a second queen beside eight pawns
      {"4k3/8/8/8/8/8/PPPPPPP1/QQ2K3", true},      // seven pawns and one promotion
      {"4k3/pppppppp/8/8/8/8/8/NNN1K3", true},     // the promotion is White's
      {"rrr1k3/pppppppp/8/8/8/8/8/4K3", false},    // Black has one rook too many
      {"kk6/8/8/8/8/8/8/4K3", false},              // two kings
  };
  for (const Case& c : cases) {
    run_setboard({"4k3/8/8/8/8/8/8/4K3", "w"});
    const Position before = position;
    const std::string printed = run_setboard({c.placement, "w"});
    if (c.accepted) {
      EXPECT_EQ(printed, "") << c.placement;
    } else {
      EXPECT_EQ(printed, "too many pieces for one side\n") << c.placement;
      EXPECT_TRUE(positions_equal(position, before)) << c.placement;
    }
  }
}

TEST(Setboard, GameStateResets) {
  register_new_position_reset(count_new_position_reset);
  start_position();
  position.position_status[0].rule_50_moves = 40;
  append_repetition_key(position, 0, 1);
  append_repetition_key(position, 1, 2);
  append_repetition_key(position, 1, 3);
  int seen = new_position_resets_seen;
  run_setboard({"4k3/8/8/8/8/8/8/4K3", "b"});
  EXPECT_EQ(position.position_status[0].rule_50_moves, 0);
  EXPECT_EQ(position.rep_end_wtm, 0);
  ASSERT_EQ(position.rep_end_btm, 1);
  EXPECT_EQ(position.rep_list_btm[0], position.hash_key);
  EXPECT_EQ(new_position_resets_seen, seen + 1);
  EXPECT_EQ(wtm_seen_by_reset, 0);
  run_setboard({"4k3/8/8/8/8/8/8/4K3", "w"});
  ASSERT_EQ(position.rep_end_wtm, 1);
  EXPECT_EQ(position.rep_end_btm, 0);
  EXPECT_EQ(position.rep_list_wtm[0], position.hash_key);
  EXPECT_EQ(wtm_seen_by_reset, 1);
  // From the stored start position none of this is done.
  position.position_status[0].rule_50_moves = 9;
  seen = new_position_resets_seen;
  run_setboard({"4k3/8/8/8/8/8/8/4K3", "w"}, 1);
  EXPECT_EQ(position.position_status[0].rule_50_moves, 9);
  EXPECT_EQ(position.rep_end_wtm, 0);  // derive_position of the game position empties them
  EXPECT_EQ(new_position_resets_seen, seen);
  // The failed setboard runs no resets either.
  run_setboard({"9/8/8/8/8/8/8/4K3", "w"});
  EXPECT_EQ(new_position_resets_seen, seen);
}
