// One self-play game: the opening plies at random, then a search a move
// until the game ends or is adjudicated; and its PGN.
#include "self_game.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/fen.h"
#include "moves/attacks.h"
#include "moves/draw.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "moves/notation.h"
#include "search/search_state.h"

namespace {

// The game rules and adjudication.
constexpr int MAX_GAME_PLIES = 400;
// The limit applies to the value for the side to move, either way, so an opening that favours
// Black too much is thrown out like one that favours White.
constexpr int OPENING_LIMIT = 1500;  // an opening beyond 1.5 pawns is played again
constexpr int WIN_SCORE = 5000;      // both sides see more than 5 pawns ...
constexpr int WIN_PLIES = 6;         // ... for this many plies in a row
constexpr int DRAW_SCORE = 100;      // within 0.1 pawn ...
constexpr int DRAW_PLIES = 12;       // ... for this many plies in a row ...
// The first search that can count is the one at ply 80, so a draw is adjudicated at the earliest
// after the searches at plies 80 to 91, with 92 plies in the record.
constexpr int DRAW_FROM_PLY = 80;    // ... from this ply on

constexpr long long TABLE_BYTES = 4LL << 20;
constexpr long long PAWN_TABLE_BYTES = 256LL << 10;

// splitmix64: small, and the same on every platform.
struct Random {
  uint64_t state;
  // The state only steps by a fixed odd constant; the mixing works on the copy z, and the unsigned
  // arithmetic is meant to wrap.
  uint64_t next() {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  // A result from 0 to n - 1. For n of 0 it returns 0 and leaves the state as it was, so no number
  // of the sequence is used up.
  uint64_t below(uint64_t n) { return n ? next() % n : 0; }
};

// Generates moves at ply 1, then makes and unmakes each one to drop those that leave the mover's
// own king in check. Ply 1 of p is overwritten; out needs room for MAX_MOVES_PER_POSITION moves.
int legal_moves(Position& p, int wtm, Move* out) {
  p.position_status[1] = p.position_status[0];
  Move list[MAX_MOVES_PER_POSITION];
  // Out of check the captures come first and the other moves are appended where generate_captures
  // stopped, so list holds both without a gap.
  Move* end = king_in_check(p, wtm)
                  ? generate_evasions(p, 1, wtm, list)
                  : generate_noncaptures(p, 1, wtm, generate_captures(p, 1, wtm, list));
  int n = 0;
  for (Move* m = list; m < end; m++) {
    make_move(p, 1, *m, wtm);
    if (!king_in_check(p, wtm)) out[n++] = *m;
    unmake_move(p, 1, *m, wtm);
  }
  return n;
}

// Moves are compared through move_identity, not as raw values.
bool contains(const Move* moves, int n, Move m) {
  for (int i = 0; i < n; i++)
    if (move_identity(moves[i]) == move_identity(m)) return true;
  return false;
}

// Has to run before the move is made: the notation is worked out from the position the move is
// played in, and the number from the plies so far. White's move with 4 plies on record gets "3. ";
// Black's moves get no number.
void append_move(GameRecord& g, Position& p, Move m, int wtm) {
  p.position_status[1] = p.position_status[0];
  char number[16] = "";
  if (wtm) std::snprintf(number, sizeof number, "%d. ", 1 + g.plies / 2);
  if (!g.moves.empty()) g.moves += ' ';
  g.moves += number;
  g.moves += output_move(p, m, 1, wtm);
  g.plies++;
}

}  // namespace

bool quiet_position(Position& p, int wtm) {
  if (king_in_check(p, wtm)) return false;
  Move moves[MAX_MOVES_PER_POSITION];
  const int n = legal_moves(p, wtm, moves);
  for (int i = 0; i < n; i++) {
    const Move m = moves[i];
    if (!captured_piece(m) && !promoted_piece(m)) continue;
    const int from = from_square(m), to = to_square(m);
    int gain = static_exchange(p, from, to, wtm);
    // En passant: the captured pawn does not stand on the target square.
    if (captured_piece(m) && p.board[to] == EMPTY) gain += PAWN_VALUE;
    // An even exchange leaves the position quiet, but a promotion that comes out even does not, so
    // the two cases differ only at a gain of 0.
    if (promoted_piece(m) ? gain >= 0 : gain > 0) return false;
  }
  return true;
}

// Mate and stalemate are tested before the draw rules, so a mating move that also completes the
// fifty-move count is still a win.
GameEnd game_end(Position& p, int wtm) {
  Move moves[MAX_MOVES_PER_POSITION];
  if (legal_moves(p, wtm, moves) == 0)
    return king_in_check(p, wtm) ? GAME_CHECKMATE : GAME_STALEMATE;
  switch (draw_check(p, wtm)) {
    case DRAW_BY_REPETITION:
      return GAME_REPETITION;
    case DRAW_BY_FIFTY_MOVES:
      return GAME_FIFTY_MOVES;
    case NOT_DRAWN:
      break;
  }
  return no_mating_material(p) ? GAME_NO_MATING_MATERIAL : GAME_GOES_ON;
}

// Works in the global position and returns a copy. The repetition lists are emptied before the
// start's key goes in for White to move, so that the first occurrence is counted exactly once.
Position self_play_start() {
  for (PositionStatus& s : position.position_status) s = {};
  reset_repetition_lists(position);
  set_standard_position(position.position_status[0]);
  append_repetition_key(position, 1, position.hash_key);
  return position;
}

// All or nothing: when one engine cannot be had, those already made are freed with the local
// vector.
std::vector<std::unique_ptr<Engine>> make_self_play_engines(int n) {
  std::vector<std::unique_ptr<Engine>> engines;
  for (int i = 0; i < n; i++) {
    auto e = make_engine(TABLE_BYTES, PAWN_TABLE_BYTES);
    if (!e) return {};
    engines.push_back(std::move(e));
  }
  return engines;
}

bool play_game(Engine& e, const GameRules& o, const Position& start,
               const Evaluation& evaluation_template, int index, GameRecord& g,
               const MoveObserver& observe) {
  // The stream depends on the seed and the index alone, not on the thread or the games before it.
  // Adding 1 to the index keeps game 0 from losing its term.
  Random rng{o.seed * 0x100000001b3ULL ^ (uint64_t(index) + 1) * 0x9e3779b97f4a7c15ULL};
  new_game(e, evaluation_template);
  Move moves[MAX_MOVES_PER_POSITION];
  Position& p = e.worker.position;
  int wtm = 1;
  int opening_plies = 0;
  int value = 0;
  // Tries openings until one is playable and balanced. The generator is not seeded again for a new
  // try, so the next one draws other numbers while the game as a whole stays repeatable.
  for (;;) {
    p = start;
    wtm = 1;
    g = GameRecord{};
    g.index = index;
    const int low = o.random_plies > 2 ? o.random_plies - 2 : 0;
    // With random_plies 8, low is 6 and below(5) adds 0 to 4, giving 6 to 10 plies. With 1, low is
    // held at 0 and the range is 0 to 3.
    opening_plies = low + int(rng.below(uint64_t(o.random_plies + 2 - low + 1)));
    bool playable = true;
    for (int i = 0; i < opening_plies && playable; i++) {
      const int n = legal_moves(p, wtm, moves);
      if (n == 0) {
        playable = false;
        break;
      }
      const Move m = moves[rng.below(uint64_t(n))];
      append_move(g, p, m, wtm);
      make_move_root(p, m, wtm);
      wtm = 1 - wtm;
    }
    if (!playable || game_end(p, wtm) != GAME_GOES_ON) continue;
    value = search_move(e, wtm, 1 + opening_plies / 2, o.nodes, 0);
    if (value >= -OPENING_LIMIT && value <= OPENING_LIMIT) break;
  }

  // win_run carries the side in its sign: positive for White, negative for Black.
  int win_run = 0, draw_run = 0;
  for (;;) {
    const GameEnd end = game_end(p, wtm);
    if (end != GAME_GOES_ON) {
      // Indexed by GameEnd, so the order must follow the enum; the empty first entry stands for
      // GAME_GOES_ON.
      static const char* const names[] = {"",           "checkmate",   "stalemate",
                                          "repetition", "fifty moves", "no mating material"};
      g.ending = names[end];
      // In a checkmate the side to move is the one mated, so White to move means that Black won.
      g.white_score = end == GAME_CHECKMATE ? (wtm ? 0 : 2) : 1;
      break;
    }
    // Tested after game_end, so a game that ends by rule on its last allowed ply keeps its real
    // ending.
    if (g.plies >= MAX_GAME_PLIES) {
      g.ending = "ply limit";
      g.adjudicated = true;
      g.white_score = 1;
      break;
    }
    const int full_move = 1 + g.plies / 2;
    // With 6000 nodes this is 4500 plus 0 to 3000, so 4500 to 7500.
    const uint64_t nodes = o.nodes - o.nodes / 4 + rng.below(o.nodes / 2 + 1);
    value = search_move(e, wtm, full_move, nodes, value);
    const Move m = e.worker.context.pv[1].moves[1];
    const int n = legal_moves(p, wtm, moves);
    // The move is checked before it is recorded or made; an illegal one abandons the game, leaving
    // g unfinished.
    if (!contains(moves, n, m)) {
      std::fprintf(stderr, "game %d: the search returned an illegal move at %s\n", index + 1,
                   standard_fen(p, wtm, full_move).c_str());
      return false;
    }
    // The observer is called before the move is recorded and made, so p and g.plies still describe
    // the position that was searched.
    if (observe) observe({p, wtm, g.plies, full_move, opening_plies, value, m});

    const int white_value = wtm ? value : -value;
    // A decisive score for the other side restarts the run at 1 for that side: after +3, a score
    // winning for Black gives -1.
    if (white_value > WIN_SCORE)
      win_run = win_run > 0 ? win_run + 1 : 1;
    else if (white_value < -WIN_SCORE)
      win_run = win_run < 0 ? win_run - 1 : -1;
    else
      win_run = 0;
    draw_run =
        g.plies >= DRAW_FROM_PLY && value >= -DRAW_SCORE && value <= DRAW_SCORE ? draw_run + 1 : 0;
    append_move(g, p, m, wtm);
    make_move_root(p, m, wtm);
    wtm = 1 - wtm;
    // Comes after the move is made, so the move that completes the run is part of the game. Six
    // plies in a row take in three searches by each side.
    if (win_run >= WIN_PLIES || win_run <= -WIN_PLIES) {
      g.ending = "adjudicated win";
      g.adjudicated = true;
      g.white_score = win_run > 0 ? 2 : 0;
      break;
    }
    if (draw_run >= DRAW_PLIES) {
      g.ending = "adjudicated draw";
      g.adjudicated = true;
      g.white_score = 1;
      break;
    }
  }
  return true;
}

const char* pgn_result(int white_score) {
  return white_score == 2 ? "1-0" : white_score == 0 ? "0-1" : "1/2-1/2";
}

void write_pgn(FILE* f, const GameRecord& g) {
  const char* result = pgn_result(g.white_score);
  std::fprintf(f,
               "[Event \"Vorlan self-play\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n"
               "[Round \"%d\"]\n[White \"Vorlan\"]\n[Black \"Vorlan\"]\n[Result \"%s\"]\n"
               "[PlyCount \"%d\"]\n[Termination \"%s\"]\n\n",
               g.index + 1, result, g.plies, g.adjudicated ? "adjudication" : "normal");
  std::string text = g.moves + " {" + g.ending + "} " + result;
  // Lines of at most 79 characters, broken between tokens.
  size_t line_start = 0;
  // A space at line_start + 79 may still be the break, which leaves exactly 79 characters before
  // it. When a token is longer than that, the line runs on to the next space. Spaces are replaced,
  // not removed, so offsets stay valid.
  while (text.size() - line_start > 79) {
    size_t cut = text.rfind(' ', line_start + 79);
    if (cut == std::string::npos || cut <= line_start) cut = text.find(' ', line_start + 79);
    if (cut == std::string::npos) break;
    text[cut] = '\n';
    line_start = cut + 1;
  }
  std::fprintf(f, "%s\n\n", text.c_str());
}
