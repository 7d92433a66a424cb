// The book probe: the records of the root moves in both book files, the
// candidates and their sort values by selection mode, the statistics, the
// reports and the weighted random choice.
#include "book/book_probe.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "book/book_files.h"
#include "book/book_format.h"
#include "core/position.h"
#include "core/tables.h"
#include "core/text.h"
#include "eval/evaluate.h"
#include "eval/pieces.h"
#include "moves/attacks.h"
#include "moves/draw.h"
#include "moves/make_move.h"
#include "moves/move_list.h"
#include "moves/movegen.h"
#include "moves/notation.h"
#include "platform/console.h"
#include "search/iterate.h"
#include "search/report.h"
#include "search/root_moves.h"
#include "search/search_state.h"
#include "search/time_control.h"

namespace {

// The five annotation marks fill bits 0 to 4 of a record's 16 flag bits; bits 5 to 15 are the
// class bits that book_class_character() names.
constexpr int FLAG_BAD = 1;         // ??
constexpr int FLAG_DUBIOUS = 2;     // ?
constexpr int FLAG_EQUAL = 4;       // =
constexpr int FLAG_GOOD = 8;        // !
constexpr int FLAG_EXCELLENT = 16;  // !!
constexpr int FLAGS_PREFERRED = FLAG_GOOD | FLAG_EXCELLENT;

// Damaged clusters are reported once per file until the files are reopened.
bool damage_reported[2] = {false, false};

// One playable root move, with its results seen from the side that moves. Once probe_book() has
// computed the sort values, wins of a move marked ! or !! is overwritten with a weight and is no
// longer a count of games.
struct Candidate {
  Move move;
  int flags;
  int wins, draws, losses;
  int learned_value, learn_count;
  int anti_thematic;
  int static_score;
  double sort_value;
};

// A damaged cluster leaves records empty, so callers treat it like a position the book does not
// know. which indexes damage_reported: 0 for book.bin, 1 for books.bin.
void read_cluster(FILE* file, int which, int index, std::vector<BookRecord>& records) {
  if (read_book_cluster(file, index, records) == ClusterRead::damaged && !damage_reported[which]) {
    damage_reported[which] = true;
    console_print(1, "book file %s is damaged, its cluster %d is ignored.\n",
                  which ? "books.bin" : "book.bin", index);
  }
}

// A linear search, because probe_book() appends books.bin records behind the sorted ones and so
// breaks the key order. The pointer goes into records and is valid until that vector changes.
const BookRecord* find_record(const std::vector<BookRecord>& records, uint64_t key) {
  for (const BookRecord& r : records)
    if (r.book_key == key) return &r;
  return nullptr;
}

// The marks of the statistics table: two characters for the first of the
// annotation bits, else two blanks, "/" and the class characters.
std::string statistics_marks(int flags) {
  if (flags & FLAG_BAD) return "??";
  if (flags & FLAG_DUBIOUS) return "? ";
  if (flags & FLAG_EQUAL) return "= ";
  if (flags & FLAG_GOOD) return "! ";
  if (flags & FLAG_EXCELLENT) return "!!";
  // 0xffe0 covers bits 5 to 15; without a class bit there is no "/" either.
  if (!(flags & 0xffe0)) return "  ";
  std::string text = "  /";
  for (int bit = 5; bit < 16; bit++)
    if (flags & (1 << bit)) text += book_class_character(bit);
  return text;
}

// The marks of the line that names the chosen move; class bits 5..7 are not shown.
std::string choice_marks(int flags) {
  if (flags & FLAG_BAD) return "??";
  if (flags & FLAG_DUBIOUS) return "?";
  if (flags & FLAG_EQUAL) return "=";
  if (flags & FLAG_GOOD) return "!";
  if (flags & FLAG_EXCELLENT) return "!!";
  std::string text;
  for (int bit = 8; bit < 16; bit++)
    if (flags & (1 << bit)) text += book_class_character(bit);
  return text.empty() ? text : "/" + text;
}

// The share is rounded down, 2 of 3 giving 66. A total of 0 counts as 1, so that there is no
// division by zero.
int percent(int part, int total) { return 100 * part / std::max(total, 1); }

// Hands the book move back as a one-move line in pv[2]. Each return of BOOK_MOVE in probe_book()
// depends on this call having been made first.
void set_answer(Move move) {
  game_search.pv[2].moves[1] = move;
  game_search.pv[2].last_ply = 1;
  game_search.pv[2].source = LINE_SEARCH;
  game_search.pv[2].iteration = 1;
}

// Closes the brace that title opens. count must not exceed moves.size(), and the position must be
// the one before the moves, since output_move() gets it to write them.
void print_move_set(const char* title, const std::vector<Candidate>& moves, int count, int wtm) {
  console_print(1, "%s", title);
  for (int i = 0; i < count; i++)
    console_print(1, "%s%s", i ? ", " : "", output_move(position, moves[size_t(i)].move, 1, wtm));
  console_print(1, "}\n");
}

}  // namespace

// bit must lie in 5 to 15: bit 5 gives '0', bit 15 gives 'A'. The loops of both callers stay in
// that range.
char book_class_character(int bit) { return "0123456789A"[bit - 5]; }

void forget_book_damage_reports() { damage_reported[0] = damage_reported[1] = false; }

void reset_book_probe() { forget_book_damage_reports(); }

// Uses book.bin alone and lists every legal move found there, whatever its marks. The moves are
// generated into the buffer at move_list_end[0] and overwrite the list there, so don't call this
// while that root list is still needed.
std::vector<BookMoveShare> book_moves_of_position(int wtm) {
  std::vector<BookMoveShare> shares;
  if (!book_file) return shares;
  std::vector<BookRecord> records;
  const uint64_t key = position.hash_key;
  read_cluster(book_file, 0, book_index(key), records);
  if (records.empty()) return shares;
  // The moves are made at ply 1, so that ply needs the status of the current position first.
  position.position_status[1] = position.position_status[0];
  Move* const first = game_search.move_list_end[0];
  Move* last = generate_captures(position, 1, wtm, first);
  last = generate_noncaptures(position, 1, wtm, last);
  std::vector<std::pair<Move, int>> played;
  int total = 0;
  for (const Move* m = first; m < last; m++) {
    make_move(position, 1, *m, wtm);
    // The generators can give moves that leave the own king in check; these are dropped after
    // being made, when the new hash key is available for the lookup as well.
    if (!king_in_check(position, wtm)) {
      const BookRecord* r = find_record(records, book_key(key, position.hash_key, wtm));
      if (r) {
        const int games = white_wins(*r) + draws(*r) + black_wins(*r);
        played.emplace_back(*m, games);
        total += games;
      }
    }
    unmake_move(position, 1, *m, wtm);
  }
  // Moves with equally many games stay in generator order.
  std::stable_sort(played.begin(), played.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (const auto& [move, games] : played) shares.push_back({move, percent(games, total)});
  return shares;
}

// Expects the root moves in move_list_end[0] up to move_list_end[1]. It joins the records of both
// files, turns the playable ones into candidates, sorts and trims them, and then picks one or
// changes the root list for a search. BOOK_NONE leaves that list as it was. Moves are made and
// taken back on the real position, so each early return inside a loop must unmake first.
BookDecision probe_book(int wtm) {
  if (game_search.moves_out_of_book > 3) return BOOK_NONE;
  Move* const root = game_search.move_list_end[0];
  const int root_count = int(game_search.move_list_end[1] - root);
  const uint64_t key = position.hash_key;
  const int index = book_index(key);

  std::vector<BookRecord> start_book;
  if (books_file) {
    std::vector<BookRecord> cluster;
    read_cluster(books_file, 1, index, cluster);
    for (int i = 0; i < root_count; i++) {
      make_move(position, 1, root[i], wtm);
      // One root move that repeats a position is enough to give up the book, even if that move is
      // not in it, which leaves the decision to the search.
      if (repetition_check(position, 2, 1 - wtm)) {
        unmake_move(position, 1, root[i], wtm);
        return BOOK_NONE;
      }
      const BookRecord* r = find_record(cluster, book_key(key, position.hash_key, wtm));
      if (r) start_book.push_back(*r);
      unmake_move(position, 1, root[i], wtm);
    }
  }

  // books.bin only supplements book.bin; without the latter its records are not used.
  if (!book_file) return BOOK_NONE;
  std::vector<BookRecord> records;
  read_cluster(book_file, 0, index, records);
  for (const BookRecord& s : start_book) {
    bool merged = false;
    for (BookRecord& r : records) {
      if (r.book_key == s.book_key) {
        // Only the flag bits, 48 to 63, are taken over; the game counts and the learned value stay
        // those of book.bin. A books.bin record without a partner joins with its own counts.
        r.status |= s.status & (uint64_t(0xffff) << 48);
        merged = true;
        break;
      }
    }
    if (!merged) records.push_back(s);
  }
  if (records.empty()) return BOOK_NONE;

  // Learned values act as marks here, in the copy in memory and not in the file. With the default
  // masks, an unmarked move with learned value -850 gets the ? bit and is rejected despite any
  // wins, while one with 1000 gets the ! bit and is accepted without a win. A mark of the opposite
  // kind already in the record prevents the change.
  for (BookRecord& r : records) {
    const int flags = book_flags(r);
    const int lv = learned_value(r);
    if (lv <= -800 && !(flags & FLAGS_PREFERRED)) r.status |= uint64_t(FLAG_DUBIOUS) << 48;
    if (lv >= 1000 && !(flags & (FLAG_BAD | FLAG_DUBIOUS))) r.status |= uint64_t(FLAG_GOOD) << 48;
  }

  // Development before the move, from the mover's view, as the base for anti_thematic below.
  const int dev0 = wtm ? evaluate_development(position, evaluation, 1)
                       : -evaluate_development(position, evaluation, 1);
  std::vector<Candidate> moves;
  int total = 0;
  for (int i = 0; i < root_count; i++) {
    const Move m = root[i];
    make_move(position, 1, m, wtm);
    if (repetition_check(position, 2, 1 - wtm)) {
      unmake_move(position, 1, m, wtm);
      return BOOK_NONE;
    }
    const BookRecord* r = find_record(records, book_key(key, position.hash_key, wtm));
    if (r) {
      const int flags = book_flags(*r);
      const int mover_wins = wtm ? white_wins(*r) : black_wins(*r);
      // A reject bit overrides everything. Otherwise an accept bit or a single win of the mover is
      // enough, so with the default masks an unmarked move without wins is not a candidate.
      const bool accepted =
          (flags & book_settings.book_accept_mask) && !(flags & book_settings.book_reject_mask);
      const bool won = !(flags & book_settings.book_reject_mask) && mover_wins > 0;
      if (accepted || won) {
        Candidate c{};
        c.move = m;
        c.flags = flags;
        c.wins = mover_wins + (modes.puzzling ? 1 : 0);
        c.draws = draws(*r);
        c.losses = wtm ? black_wins(*r) : white_wins(*r);
        c.learned_value = learned_value(*r);
        c.learn_count = learn_count(*r);
        // Negative when the move worsens the mover's development. Captures keep 0; the value
        // serves the statistics table and does not affect the choice.
        if (!captured_piece(m)) {
          const int dev = evaluate_development(position, evaluation, 2);
          c.anti_thematic = (wtm ? dev : -dev) - dev0;
        }
        const int material = wtm ? position.material_evaluation : -position.material_evaluation;
        // Taking off the mover's material balance after the move leaves the rest of the
        // evaluation, so a capture does not rank higher just for what it wins.
        c.static_score = evaluate(position, evaluation, 2, wtm, -999999, 999999) - material;
        total += c.wins + c.draws + c.losses;
        moves.push_back(c);
      }
    }
    unmake_move(position, 1, m, wtm);
  }
  if (moves.empty()) return BOOK_NONE;

  // Sort values by selection mode.
  int lowest = moves[0].learned_value;
  bool any_positive = false, all_zero = true;
  for (const Candidate& c : moves) {
    lowest = std::min(lowest, c.learned_value);
    any_positive |= c.learned_value > 0;
    all_zero &= c.learned_value == 0;
  }
  // Shifts learned values so that the smallest becomes at least 1 and squaring keeps their order.
  // With a lowest value of -30, -30 becomes 1 and 20 becomes 51; if all are positive, low is 0.
  const int low = std::min(0, lowest);
  for (Candidate& c : moves) {
    const double w = c.wins, d = c.draws, l = c.losses;
    const double learned = double(c.learned_value) - low + 1;
    switch (book_settings.book_random) {
      case 0:
        c.sort_value = w + d + l;
        break;
      case 1:
        // At least 4 losses are assumed, so a short record cannot look too good: 3 wins without a
        // loss give 0.75.
        c.sort_value = w / std::max(c.losses, 4);
        break;
      case 2:
        c.sort_value = c.wins + c.draws - c.losses / 2;
        break;
      case 3:
        // For 10 wins, 4 draws and 6 losses: 10 + 4 - 3 = 11, divided by 4 + 6 + 1 = 11, times 10
        // + 4 + 1 = 15, gives 15. The halving of losses is an integer division.
        c.sort_value = double(c.wins + c.draws - c.losses / 2) / (d + l + 1) * (w + d + 1);
        break;
      case 4:
        c.sort_value = any_positive ? c.learned_value : w + d;
        break;
      case 5:
        c.sort_value = all_zero ? w + d : learned * learned;
        break;
      case 6: {
        // Draws lower the ratio: 16 wins alone give 2 x 1 = 2, but with 15 draws the ratio is 24 /
        // 32 = 0.75 and the value 2 x 0.5625 = 1.125. Learned values enter when at least one
        // candidate has one.
        const double ratio = (c.wins + c.draws / 2 + 1) / (w + d + 1);
        c.sort_value = std::pow(w, 0.25) * ratio * ratio;
        if (!all_zero) c.sort_value *= learned * learned;
        break;
      }
      case 7:
        c.sort_value = c.static_score;
        break;
      default:
        c.sort_value = 100;
        break;
    }
  }
  double best = 0;
  for (const Candidate& c : moves) best = std::max(best, c.sort_value);
  // Held where the counts of the sorts below cannot overflow: sort values
  // of well-played moves can exceed any int.
  const int top = static_cast<int>(std::clamp(best, 0.0, double(INT_MAX / 8)));
  // The new wins value moves preferred moves forward in the next sort and is their weight in the
  // modes that draw by wins. sort_value itself is unchanged.
  for (Candidate& c : moves)
    if (c.flags & FLAGS_PREFERRED) c.wins = top + 1;

  // The cut below drops everything from the first weak move on, so the list must be in order of
  // wins plus draws first.
  std::stable_sort(moves.begin(), moves.end(), [](const Candidate& a, const Candidate& b) {
    return a.wins + a.draws > b.wins + b.draws;
  });
  if (book_settings.book_random >= 2 && book_settings.book_random <= 5) {
    const int first_played = moves[0].wins + moves[0].draws;
    for (size_t i = 1; i < moves.size(); i++) {
      const Candidate& c = moves[i];
      // Drops moves played less than a fifth as often as the first: against 100, a move with 19
      // goes (95 < 100) and one with 20 stays.
      if (5 * (c.wins + c.draws) < first_played && c.sort_value < 100 &&
          !(c.flags & FLAGS_PREFERRED)) {
        moves.resize(i);
        break;
      }
    }
  }
  // Being stable, this sort leaves the more played move first where sort values are equal.
  std::stable_sort(moves.begin(), moves.end(), [](const Candidate& a, const Candidate& b) {
    return a.sort_value > b.sort_value;
  });
  if (book_settings.book_random == 4) {
    // Starting at 1 keeps the first move whatever its value, so the list cannot become empty.
    for (size_t i = 1; i < moves.size(); i++) {
      if (moves[i].sort_value <= 0) {
        moves.resize(i);
        break;
      }
    }
  }

  if (book_settings.show_book_statistics) {
    console_print(
        1, "  move      wins   draws  losses %%play  w/l ratio    score     learn   sortv\n");
    for (const Candidate& c : moves) {
      console_print(1, "%6s", output_move(position, c.move, 1, wtm));
      console_print(1, "%s", statistics_marks(c.flags & book_settings.book_accept_mask).c_str());
      console_print(1, "  %6d  %6d  %6d", c.wins, c.draws, c.losses);
      console_print(1, "  %3d%% ", percent(c.wins + c.draws + c.losses, total));
      console_print(1, "  %5.1f  ", double(c.wins) / std::max(c.losses, 1));
      console_print(1, "  %s", score_text(c.static_score));
      console_print(1, "%6d/%3d", c.learned_value, c.learn_count);
      if (c.anti_thematic < 0) console_print(1, " (anti-thematic)");
      console_print(1, "%8.1f", c.sort_value);
      console_print(1, "\n");
    }
  }

  if (!modes.puzzling) {
    std::string text = "book moves (";
    for (size_t i = 0; i < moves.size(); i++) {
      const int share = percent(moves[i].wins + moves[i].draws, total);
      char item[64];
      snprintf(item, sizeof item, "%s%s %d%%", i ? ", " : "",
               output_move(position, moves[i].move, 1, wtm), share);
      text += item;
      // The first move whose share rounds down to 0 is still printed, then the list ends.
      if (book_settings.book_random == 2 && share == 0) break;
    }
    text += ")\n";
    report_search(4, 0, 0, 0, 0, 0, text.c_str());
  }

  // Preferred moves: the best annotation the accept mask allows.
  bool forced = false;
  if (!modes.puzzling) {
    struct Step {
      int mask_bit;
      bool forces;
    };
    const Step steps[] = {{FLAG_EXCELLENT, true}, {FLAG_GOOD, true}, {FLAG_EQUAL, false}};
    bool chosen = false;
    // The first mark in this order that the accept mask allows and some move carries decides, and
    // moves without it are dropped. Only ! and !! set forced, which matters in mode 0 alone.
    for (const Step& step : steps) {
      if (!(book_settings.book_accept_mask & step.mask_bit)) continue;
      std::vector<Candidate> kept;
      for (const Candidate& c : moves)
        if (c.flags & step.mask_bit) kept.push_back(c);
      if (!kept.empty()) {
        moves = kept;
        forced = step.forces;
        chosen = true;
        break;
      }
    }
    // If no candidate has an accepted flag, all stay: they qualified by their wins.
    if (!chosen) {
      std::vector<Candidate> kept;
      for (const Candidate& c : moves)
        if (c.flags & book_settings.book_accept_mask) kept.push_back(c);
      if (!kept.empty()) moves = kept;
    }
  }

  print_move_set("               book moves {", moves, int(moves.size()), wtm);
  const int n = std::max(0, std::min(book_settings.book_width, int(moves.size())));
  if (book_settings.show_book_statistics)
    print_move_set("               moves considered {", moves, n, wtm);

  // Mode 0 lets the search choose among the n best book moves, unless ! or !! forces the first
  // one. The shortened list fits in place, as each candidate came from a different root move. The
  // last line is cleared because its move may no longer be in the list.
  if (book_settings.book_random == 0 && !modes.puzzling) {
    if (n >= 1 && !forced) {
      for (int i = 0; i < n; i++) game_search.move_list_end[0][i] = moves[size_t(i)].move;
      game_search.move_list_end[1] = game_search.move_list_end[0] + n;
      game_search.last_pv.last_ply = 0;
      game_search.last_pv.iteration = 0;
      return BOOK_SEARCH_UNLESS_LOSING;
    }
    set_answer(moves[0].move);
    return BOOK_MOVE;
  }

  // Here the book moves are taken out instead, and the search gets the rest of a freshly generated
  // root list. With fewer than two moves left there is nothing to choose from, so the first book
  // move is the answer.
  if (time_control.tournament_mode && modes.puzzling && !search_settings.moves_over_link) {
    generate_root_moves(game_search, wtm);
    Move* const list = game_search.move_list_end[0];
    int count = int(game_search.move_list_end[1] - list), kept = 0;
    for (int i = 0; i < count; i++) {
      bool in_book = false;
      for (int j = 0; j < n; j++)
        in_book |= move_identity(list[i]) == move_identity(moves[size_t(j)].move);
      if (!in_book) list[kept++] = list[i];
    }
    game_search.move_list_end[1] = list + kept;
    console_print(1, "               moves considered {only non-book moves}\n");
    if (kept < 2) {
      set_answer(moves[0].move);
      return BOOK_MOVE;
    }
    return BOOK_SEARCH;
  }

  if (n == 0) return BOOK_NONE;
  uint32_t r = random32();
  // Up to 12 further numbers are drawn depending on the clock, so the same generator state need
  // not lead to the same move.
  const int draws_more = (read_clock() / 100) % 13;
  for (int i = 0; i < draws_more; i++) r = random32();

  // lowest was taken before any cuts, so v is at least 1 in both modes. For learned values 10 and
  // 14, mode 4 weighs 1 and 25, whereas mode 5, with low at 0, weighs 121 and 225.
  const int weight_low = book_settings.book_random == 4 ? lowest : low;
  auto weight = [&](const Candidate& c) -> int64_t {
    if (book_settings.book_random == 4 || book_settings.book_random == 5) {
      const int64_t v = int64_t(c.learned_value) - weight_low + 1;
      return v * v;
    }
    return c.wins;
  };
  int64_t total_weight = 0;
  for (int i = 0; i < n; i++) {
    const Candidate& c = moves[size_t(i)];
    if (book_settings.book_random == 3)
      total_weight = int64_t(std::trunc(double(total_weight) + c.sort_value));
    else
      total_weight += weight(c);
  }
  // Keeps the modulo below defined when all weights are 0.
  total_weight = std::max<int64_t>(total_weight, 1);
  // Widening to 64 bits before taking the absolute value matters for the smallest 32-bit number,
  // whose absolute value does not fit in 32 bits.
  int64_t x = std::llabs(int64_t(int32_t(r))) % total_weight;
  // The walk subtracts weights until x falls below 0. With weights 6, 3 and 1 and x = 7, x becomes
  // 1 and then -2, which selects the second move. In mode 3, truncation turns -0.5 into 0, so the
  // walk can end without a hit; the last move considered then stands.
  int chosen = n - 1;
  for (int i = 0; i < n; i++) {
    const Candidate& c = moves[size_t(i)];
    if (book_settings.book_random == 3)
      x = int64_t(std::trunc(double(x) - c.sort_value));
    else
      x -= weight(c);
    if (x < 0) {
      chosen = i;
      break;
    }
  }

  const Candidate& c = moves[size_t(chosen)];
  make_move(position, 1, c.move, wtm);
  unmake_move(position, 1, c.move, wtm);
  set_answer(c.move);
  console_print(2, "               book   0.0s    %3d%%   ", percent(c.wins + c.draws, total));
  console_print(2, " %s", output_move(position, c.move, 1, wtm));
  console_print(2, "%s\n", choice_marks(c.flags & book_settings.book_accept_mask).c_str());
  return BOOK_MOVE;
}
