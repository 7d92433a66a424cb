// The mate prover: an AND-OR search by whole moves over every legal move of
// both sides, deepened one move at a time, with a table of proven and
// refuted positions, killer replies for the defender and a history of
// mating moves for the attacker's quiet moves.
#include "search/mate/mate_search.h"

#include <algorithm>
#include <cstring>

#include "moves/attacks.h"
#include "moves/make_move.h"
#include "moves/movegen.h"
#include "search/search.h"
#include "search/time_control.h"

namespace {

// How often (in nodes) the prover looks at the clock and the stop test.
constexpr uint64_t LIMIT_CHECK_NODES = 1024;

// Ordering scores: a killer reply or the table's move, then checks (the
// attacker's) and captures, then the quiet moves by history.
constexpr int FIRST = 1 << 28;
constexpr int CHECK = 1 << 26;
constexpr int CAPTURE = 1 << 24;

// The pseudo-legal moves of side wtm at ply: evasions when in check.
int pseudo_legal_moves(Position& p, int ply, int wtm, bool in_check, Move* list) {
  Move* end = in_check ? generate_evasions(p, ply, wtm, list)
                       : generate_noncaptures(p, ply, wtm, generate_captures(p, ply, wtm, list));
  return int(end - list);
}

bool out_of_limits(MateSearch& s) {
  if (s.aborted) return true;
  if (s.nodes % LIMIT_CHECK_NODES != 0) return false;
  const MateLimits& l = s.limits;
  if ((l.deadline && read_clock() >= l.deadline) || (l.node_limit && s.nodes >= l.node_limit) ||
      (l.stop_requested && l.stop_requested()))
    s.aborted = true;
  return s.aborted;
}

// Hands out the best-scored move left in list[from..count) and moves it to
// list[from].
Move pick_next(Move* list, int* score, int from, int count) {
  int best = from;
  for (int i = from + 1; i < count; i++)
    if (score[i] > score[best]) best = i;
  std::swap(list[from], list[best]);
  std::swap(score[from], score[best]);
  return list[from];
}

bool allowed_at_root(const MateSearch& s, Move m) {
  if (s.root_move_count == 0) return true;
  for (int i = 0; i < s.root_move_count; i++)
    if (move_identity(s.root_moves[i]) == move_identity(m)) return true;
  return false;
}

// A move that mated (or refuted) with n moves to go counts more the longer
// the proof it ended, up to a bound below the captures' scores.
void learn(int& history, int n) { history = std::min(history + n * n, CAPTURE - 1); }

MateTableEntry& entry_of(MateSearch& s, uint64_t key) {
  return s.table[key & (s.table.size() - 1)];
}

bool defend(MateSearch& s, Position& p, int n, int ply);

// The attacker to move at ply: can it mate in at most n moves?
bool attack(MateSearch& s, Position& p, int n, int ply) {
  s.nodes++;
  if (out_of_limits(s)) return false;
  const uint64_t key = p.hash_key;
  // A root kept to some of its moves is not the position the table knows.
  const bool restricted = ply == 1 && s.root_move_count;
  Move table_move = 0;
  if (!restricted) {
    const MateTableEntry& e = entry_of(s, key);
    if (e.key == key) {
      if (e.proven && e.proven <= n) return true;
      if (e.refuted >= n) return false;
      table_move = e.move;
    }
  }
  const int wtm = s.attacker;
  Move* list = s.moves[ply];
  int* score = s.scores[ply];
  const int generated = pseudo_legal_moves(p, ply, wtm, king_in_check(p, wtm), list);
  int count = 0;
  for (int i = 0; i < generated; i++) {
    const Move m = list[i];
    if (ply == 1 && !allowed_at_root(s, m)) continue;
    // The last move must be a check (a pawn's capture may be en passant,
    // which can uncover one through the captured pawn's square).
    if (n == 1 && !(moving_piece(m) == PAWN && captured_piece(m)) && !may_give_check(p, m, wtm))
      continue;
    make_move(p, ply, m, wtm);
    const bool legal = !king_in_check(p, wtm);
    const bool check = legal && king_in_check(p, 1 - wtm);
    unmake_move(p, ply, m, wtm);
    if (!legal || (n == 1 && !check)) continue;
    int value = s.history[wtm][m & 0xfff];
    if (check)
      value = CHECK + piece_values[captured_piece(m)];
    else if (captured_piece(m) || promoted_piece(m))
      value = CAPTURE + piece_values[captured_piece(m)] + piece_values[promoted_piece(m)];
    if (move_identity(m) == move_identity(table_move)) value = FIRST;
    list[count] = m;
    score[count++] = value;
  }

  for (int i = 0; i < count; i++) {
    const Move m = pick_next(list, score, i, count);
    make_move(p, ply, m, wtm);
    const bool mates = defend(s, p, n, ply + 1);
    unmake_move(p, ply, m, wtm);
    if (s.aborted) return false;
    if (mates) {
      if (restricted) return true;
      MateTableEntry& e = entry_of(s, key);
      if (e.key != key) e = MateTableEntry{key, 0, 0, 0};
      e.proven = int8_t(n);
      e.move = m;
      if (!captured_piece(m)) learn(s.history[wtm][m & 0xfff], n);
      return true;
    }
  }
  if (restricted) return false;
  MateTableEntry& e = entry_of(s, key);
  if (e.key != key) e = MateTableEntry{key, 0, 0, 0};
  e.refuted = int8_t(std::max<int>(e.refuted, n));
  return false;
}

// The defender to move at ply, the attacker having n - 1 moves left after
// its reply: is every reply mated in time (and is there no reply at all
// only because it is mate, not stalemate)?
bool defend(MateSearch& s, Position& p, int n, int ply) {
  s.nodes++;
  if (out_of_limits(s)) return false;
  const int wtm = 1 - s.attacker;
  const bool in_check = king_in_check(p, wtm);
  Move* list = s.moves[ply];
  int* score = s.scores[ply];
  const int generated = pseudo_legal_moves(p, ply, wtm, in_check, list);
  int count = 0;
  for (int i = 0; i < generated; i++) {
    const Move m = list[i];
    make_move(p, ply, m, wtm);
    const bool legal = !king_in_check(p, wtm);
    unmake_move(p, ply, m, wtm);
    if (!legal) continue;
    // With no move left to the attacker any reply escapes.
    if (n == 1) return false;
    int value = s.history[wtm][m & 0xfff];
    if (move_identity(m) == move_identity(s.killers[ply][0]))
      value = FIRST + 1;
    else if (move_identity(m) == move_identity(s.killers[ply][1]))
      value = FIRST;
    else if (captured_piece(m))
      value = CAPTURE + piece_values[captured_piece(m)];
    list[count] = m;
    score[count++] = value;
  }
  if (count == 0) return in_check;

  for (int i = 0; i < count; i++) {
    const Move m = pick_next(list, score, i, count);
    make_move(p, ply, m, wtm);
    const bool mated = attack(s, p, n - 1, ply + 1);
    unmake_move(p, ply, m, wtm);
    if (s.aborted) return false;
    if (!mated) {
      if (move_identity(s.killers[ply][0]) != move_identity(m)) {
        s.killers[ply][1] = s.killers[ply][0];
        s.killers[ply][0] = m;
      }
      learn(s.history[wtm][m & 0xfff], n);
      return false;
    }
  }
  return true;
}

// The line of a mate in exactly n moves from ply 1: the attacker's mating
// move at each turn, the defender's reply that holds out longest.
void extract_line(MateSearch& s, Position& p, int n, MateResult& r) {
  const int attacker = s.attacker;
  int ply = 1;
  for (int left = n; left >= 1; left--) {
    Move moves[MAX_MOVES_PER_POSITION];
    const int count = legal_moves_at(p, ply, attacker, moves);
    Move chosen = 0;
    for (int i = 0; i < count && !chosen; i++) {
      if (ply == 1 && !allowed_at_root(s, moves[i])) continue;
      make_move(p, ply, moves[i], attacker);
      if (defend(s, p, left, ply + 1)) chosen = moves[i];
      unmake_move(p, ply, moves[i], attacker);
    }
    if (!chosen) break;
    make_move(p, ply, chosen, attacker);
    r.line[r.line_length++] = chosen;
    ply++;
    if (left == 1) break;
    const int replies = legal_moves_at(p, ply, 1 - attacker, moves);
    if (replies == 0) break;
    Move reply = moves[0];
    for (int i = 0; i < replies && left > 2; i++) {
      make_move(p, ply, moves[i], 1 - attacker);
      const bool faster = attack(s, p, left - 2, ply + 1);
      unmake_move(p, ply, moves[i], 1 - attacker);
      if (!faster) {
        reply = moves[i];
        break;
      }
    }
    make_move(p, ply, reply, 1 - attacker);
    r.line[r.line_length++] = reply;
    ply++;
  }
  for (int i = r.line_length - 1; i >= 0; i--)
    unmake_move(p, i + 1, r.line[i], i % 2 == 0 ? attacker : 1 - attacker);
}

}  // namespace

MateSearch::MateSearch(int log_entries) : table(size_t(1) << log_entries) {}

int legal_moves_at(Position& p, int ply, int wtm, Move* moves) {
  Move list[MAX_MOVES_PER_POSITION];
  const int generated = pseudo_legal_moves(p, ply, wtm, king_in_check(p, wtm), list);
  int count = 0;
  for (int i = 0; i < generated; i++) {
    make_move(p, ply, list[i], wtm);
    if (!king_in_check(p, wtm)) moves[count++] = list[i];
    unmake_move(p, ply, list[i], wtm);
  }
  return count;
}

MateResult find_mate(MateSearch& s, Position& p, int wtm, int max_moves, const MateLimits& limits,
                     MateProgress progress) {
  std::fill(s.table.begin(), s.table.end(), MateTableEntry{});
  std::memset(s.killers, 0, sizeof s.killers);
  std::memset(s.history, 0, sizeof s.history);
  s.nodes = 0;
  s.aborted = false;
  s.limits = limits;
  s.attacker = wtm;
  MateResult r;
  max_moves = std::min(max_moves, MAX_MATE_MOVES);
  for (int n = 1; n <= max_moves; n++) {
    const bool mates = attack(s, p, n, 1);
    if (s.aborted) break;
    if (mates) {
      r.moves = n;
      s.limits = MateLimits{};
      extract_line(s, p, n, r);
      break;
    }
    r.refuted_moves = n;
    if (progress) progress(s, n);
  }
  r.complete = !s.aborted;
  r.nodes = s.nodes;
  return r;
}
