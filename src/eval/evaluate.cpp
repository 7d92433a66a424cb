// The evaluation driver: draw knowledge, material, trade bonus, pawns,
// passed pawns, trapped bishops, two lazy exits around development and
// king safety, the piece terms, and the final damping and draw clamps; in
// the modern style with a net, the net's score inside the draw knowledge.
#include "eval/evaluate.h"

#include <algorithm>
#include <cstdlib>

#include "core/position.h"
#include "core/tables.h"
#include "eval/draw_score.h"
#include "eval/eval_state.h"
#include "eval/nnue_active.h"
#include "eval/nnue_stack.h"
#include "eval/passed_pawns.h"
#include "eval/pawn_hash.h"
#include "eval/pawns.h"
#include "eval/pieces.h"
#include "platform/console.h"

namespace {

// Rows rank 1 to rank 8, files a to h: a defending king near a1 or h8.
// clang-format off
constexpr int kbnk_dark_table[64] = {
   2000,  1500,  1000,   500,  -500, -1000, -1500, -2000,
   1500,  1500,  1000,   500,  -500, -1000, -1500, -1500,
   1000,  1000,  1000,   500,  -500, -1000, -1000, -1000,
    500,   500,   500,   500,  -500,  -500,  -500,  -500,
   -500,  -500,  -500,  -500,   500,   500,   500,   500,
  -1000, -1000, -1000,  -500,   500,  1000,  1000,  1000,
  -1500, -1500, -1000,  -500,   500,  1000,  1500,  1500,
  -2000, -1500, -1000,  -500,   500,  1000,  1500,  2000,
};

constexpr int lone_king_table[64] = {
   2800, 2600, 2400, 2200, 2200, 2400, 2600, 2800,
   2600, 1600, 1400, 1200, 1200, 1400, 1600, 2600,
   2400, 1400,  400,  200,  200,  400, 1400, 2400,
   2200, 1200,  200,    0,    0,  200, 1200, 2200,
   2200, 1200,  200,    0,    0,  200, 1200, 2200,
   2400, 1400,  400,  200,  200,  400, 1400, 2400,
   2600, 1600, 1400, 1200, 1200, 1400, 1600, 2600,
   2800, 2600, 2400, 2200, 2200, 2400, 2600, 2800,
};

// clang-format on

// The light-cornered table is the dark one with the ranks mirrored.
int kbnk_light(int square) { return kbnk_dark_table[square ^ 56]; }

// The program's draw value seen from White.
int white_draw_value(Evaluation& e) { return e.root_wtm ? draw_score(e) : -draw_score(e); }

// The rook-pawn tests of recognize_draw for White: the defending king stands
// in front of the most advanced pawn, on its file or next to it.
int white_rook_pawn_test(const Position& pos) {
  const int p = last_one(pos.w_pawn);
  const int k = pos.black_king;
  return rank_of(k) >= rank_of(p) && std::abs(file_of(k) - file_of(p)) <= 1 ? 1 : 0;
}

int black_rook_pawn_test(const Position& pos) {
  const int p = first_one(pos.b_pawn);
  const int k = pos.white_king;
  return rank_of(k) <= rank_of(p) && std::abs(file_of(k) - file_of(p)) <= 1 ? 1 : 0;
}

}  // namespace

void reset_pre_evaluate(Evaluation& e) {
  e.last_phase_code = 0;
  e.last_wtm = -1;
  e.last_modern = -1;
  e.last_params = nullptr;
  e.last_opening = e.last_middle_game = e.last_end_game = -1;
}

int recognize_draw(const Position& pos) {
  const Position& p = pos;
  const Bitboard a_file = file_mask[0], h_file = file_mask[7];
  const Bitboard rook_pawn_files = a_file | h_file;

  if (p.black_pieces == 0 && p.w_pawn && !(p.w_pawn & ~rook_pawn_files)) {
    if (p.white_pieces == 3) {
      const int colour = square_colour(first_one(p.w_bishop));
      if (colour == 1 && (p.w_pawn & h_file)) return 0;
      if (colour == 0 && (p.w_pawn & a_file)) return 0;
      return white_rook_pawn_test(pos);
    }
    if (p.white_pieces != 0) return 0;
    if ((p.w_pawn & a_file) && (p.w_pawn & h_file)) return 0;
    return white_rook_pawn_test(pos);
  }
  if (p.white_pieces == 0 && p.b_pawn && !(p.b_pawn & ~rook_pawn_files)) {
    if (p.black_pieces == 3) {
      const int colour = square_colour(first_one(p.b_bishop));
      if (colour == 1 && (p.b_pawn & a_file)) return 0;
      if (colour == 0 && (p.b_pawn & h_file)) return 0;
      return black_rook_pawn_test(pos);
    }
    if (p.black_pieces != 0) return 0;
    if ((p.b_pawn & a_file) && (p.b_pawn & h_file)) return 0;
    return black_rook_pawn_test(pos);
  }
  if (!p.w_pawn) return p.b_pawn ? -1 : 1;
  if (!p.b_pawn) return -2;
  return 0;
}

int evaluate_no_pawns(const Position& pos) {
  const Position& p = pos;
  if (p.black_pieces == 0 && p.white_pieces == 5 && p.w_bishop) {
    const int square = p.black_king;
    return square_colour(first_one(p.w_bishop)) ? kbnk_dark_table[square] : kbnk_light(square);
  }
  if (p.white_pieces == 0 && p.black_pieces == 5 && p.b_bishop) {
    const int square = p.white_king;
    return square_colour(first_one(p.b_bishop)) ? -kbnk_dark_table[square] : -kbnk_light(square);
  }
  if (p.material_evaluation >= 3000) return lone_king_table[p.black_king];
  if (p.material_evaluation <= -3000) return -lone_king_table[p.white_king];
  return 0;
}

namespace {

// The evaluation; with Traced, trace receives the terms as they are added.
template <bool Traced>
int evaluate_terms(const Position& pos, Evaluation& e, int ply, int wtm, int alpha, int beta,
                   EvalTrace* trace) {
  const Position& p = pos;
  // Draw knowledge.
  const int k = p.white_pieces < 5 && p.black_pieces < 5 ? recognize_draw(pos) : 0;
  auto relative = [wtm](int white_score) { return wtm ? white_score : -white_score; };

  // The net knows no draw: a recognized draw is the draw value, and a side
  // that cannot win gets no more than it.
  // Nor does it know how to mate a bare king: the hand-written terms drive
  // that king to the edge.
  const bool bare_king = !(p.w_pawn | p.b_pawn) && (!p.white_pieces || !p.black_pieces);
  const nnue::Net* net = e.modern && e.accumulators && !bare_king ? nnue::active_net() : nullptr;
  if (net) {
    if (k > 0) return wtm == e.root_wtm ? draw_score(e) : -draw_score(e);
    e.evaluations++;
    const int v = nnue::evaluate_incremental(*net, nnue::active_net_generation(), *e.accumulators,
                                             p.board, ply, wtm);
    int white = relative(v);
    if ((k == -1 && white > 0) || (k == -2 && white < 0)) white = white_draw_value(e);
    if constexpr (Traced) trace->by_net = 1;
    return relative(white);
  }

  // Material and the trade bonus of the side that is ahead.
  int score = p.material_evaluation;
  auto trade_weight = [](int pieces) { return pieces == 0 || (pieces >= 4 && pieces <= 19); };
  if (p.material_evaluation >= 2000 && trade_weight(p.black_pieces))
    score += 8 * (5 * (3 * p.black_pawns - p.black_pieces) + 100);
  if (p.material_evaluation <= -2000 && trade_weight(p.white_pieces))
    score += 8 * (5 * (p.white_pieces - 3 * p.white_pawns) - 100);
  if constexpr (Traced) {
    trace->material = p.material_evaluation;
    trace->trade = score - p.material_evaluation;
  }
  if (k > 0) return wtm == e.root_wtm ? draw_score(e) : -draw_score(e);

  // Pawns, from the last pawn evaluation when the structure is the same.
  e.all_pawns = p.w_pawn | p.b_pawn;
  if (!e.all_pawns) {
    score += evaluate_no_pawns(pos);
    e.w_passed_files = e.b_passed_files = 0;
    e.w_weak_files = e.b_weak_files = 0;
    e.w_weak_count = e.b_weak_count = 0;
    // The shelters are those of a board without pawns (every wing counts
    // 5 + 5 + 5 + 5 + 3 + 2), not those of whatever structure was evaluated
    // last, so that king safety sees this position.
    e.w_kingside_defects = e.w_queenside_defects = 25;
    e.b_kingside_defects = e.b_queenside_defects = 25;
    e.pawn_results_valid = 0;
  } else {
    const bool cached = e.pawn_results_valid && uint32_t(p.pawn_hash_key) == e.pawn_score_key;
    const int pawns = cached ? e.pawn_score : evaluate_pawns(pos, e);
    score += pawns;
    if constexpr (Traced) trace->pawns = pawns;
  }

  // Passed pawns.
  if (e.w_passed_files || e.b_passed_files) {
    const int passed = evaluate_passed_pawns(pos, e);
    const bool race =
        (p.white_pieces == 0 && e.b_passed_files) || (p.black_pieces == 0 && e.w_passed_files);
    const int race_score = race ? evaluate_pawn_race(pos, e, wtm) : 0;
    const int outside = evaluate_outside_passed(pos, e);
    score += passed + race_score + outside;
    if constexpr (Traced) {
      trace->passed = passed;
      trace->race = race_score;
      trace->outside = outside;
    }
  }

  // Trapped bishops.
  score += evaluate_trapped_bishops(pos, e);

  // Lazy exit 1.
  if (k == 0) {
    const int s = relative(score);
    if (s - e.lazy_margin_1 - e.lazy_margin_2 >= beta) return beta;
    if (s + e.lazy_margin_1 + e.lazy_margin_2 <= alpha) return alpha;
  }

  // Development and king safety.
  int before = score;
  if (e.opening) {
    const int development = evaluate_development(pos, e, ply);
    score += development;
    if constexpr (Traced) trace->development = development;
  }
  e.opposite_bishops = 0;
  if (p.white_pieces > 13 && p.black_pieces > 13) {
    score += evaluate_king_safety(pos, e);
  } else {
    e.king_danger_w = e.king_danger_b = 0;
    if (p.white_pieces == 3 && p.black_pieces == 3 &&
        square_colour(first_one(p.b_bishop)) != square_colour(first_one(p.w_bishop)))
      e.opposite_bishops = 1;
  }
  e.lazy_margin_1 = std::max(e.lazy_margin_1, std::abs(score - before));

  // Lazy exit 2.
  if (k == 0) {
    const int s = relative(score);
    if (s - e.lazy_margin_2 >= beta) return beta;
    if (s + e.lazy_margin_2 <= alpha) return alpha;
  }

  // The piece terms.
  e.evaluations++;
  before = score;
  score += evaluate_pieces(pos, e);
  e.lazy_margin_2 = std::max(e.lazy_margin_2, std::abs(score - before));

  // Opposite bishops halve the score (the designed evaluation by an
  // arithmetic shift, which rounds both colours' odd sums down); a side
  // that cannot win gets no more than the draw value.
  if (e.opposite_bishops) score = e.modern ? score / 2 : score >> 1;
  if ((k == -1 && score > 0) || (k == -2 && score < 0)) score = white_draw_value(e);
  return relative(score);
}

}  // namespace

int evaluate(const Position& pos, Evaluation& e, int ply, int wtm, int alpha, int beta) {
  return evaluate_terms<false>(pos, e, ply, wtm, alpha, beta, nullptr);
}

int evaluate_traced(const Position& pos, Evaluation& e, int ply, EvalTrace& trace) {
  trace = {};
  return evaluate_terms<true>(pos, e, ply, 1, -99999, 99999, &trace);
}

int evaluate_for_tuning(Position& pos, Evaluation& e, int wtm, int full_move) {
  pos.position_status[1] = pos.position_status[0];
  e.pawn_table = nullptr;
  e.accumulators = nullptr;
  reset_evaluation_for_new_game(e);
  e.move_number = full_move;
  e.root_wtm = wtm;
  pre_evaluate(pos, e, wtm, false);
  e.pawn_results_valid = 0;
  const int v = evaluate(pos, e, 1, wtm, -999999, 999999);
  return wtm ? v : -v;
}

void set_game_phase(const Position& pos, Evaluation& e, bool report) {
  const int was_opening = e.opening, was_middle_game = e.middle_game, was_end_game = e.end_game;
  const Position& p = pos;
  if (e.opening) {
    // The program's side has castled or lost its rights and brought its
    // minor pieces out; in the modern evaluation, both sides have.
    const PositionStatus& root = pos.position_status[1];
    auto developed = [&](bool white) {
      const int castle = white ? root.w_castle : root.b_castle;
      const Bitboard minors = white ? p.w_knight | p.w_bishop : p.b_knight | p.b_bishop;
      return castle <= 0 && !(minors & (white ? mask_b1c1f1g1 : mask_b8c8f8g8));
    };
    const bool done = e.modern ? developed(true) && developed(false) : developed(e.root_wtm);
    if (e.move_number >= 26 || done) {
      e.opening = 0;
      e.middle_game = 1;
      e.end_game = 0;
    }
  }
  if (p.white_pieces < 14 && p.black_pieces < 14) {
    e.opening = 0;
    e.middle_game = 0;
    e.end_game = 1;
  }
  if (!report) return;
  if (e.opening && !was_opening)
    console_print(6, "opening phase\n");
  else if (e.middle_game && !was_middle_game)
    console_print(6, "middle-game phase\n");
  else if (e.end_game != was_end_game)
    console_print(6, "end-game phase\n");
}

int pre_evaluate(const Position& pos, Evaluation& e, int wtm, bool report_phase) {
  if (e.piece_cache) clear_piece_cache(*e.piece_cache);
  set_game_phase(pos, e, report_phase);
  const int phase_code = e.opening ? 1 : e.middle_game ? 2 : 3;
  const EvalParams& weights = e.modern ? modern_weights(e) : classic_eval_params;
  for (int f = 0; f < 8; f++) e.pawn_file_weight[f] = weights.pawn_file_weight[phase_code - 1][f];

  // Each rank beyond the home rank adds one file weight; storms weigh the
  // files of the enemy king's wing (15 a rank in the designed weights).
  const PositionStatus& root = pos.position_status[1];
  const bool storms = !e.end_game && root.w_castle <= 0 && root.b_castle <= 0;
  const int white_king_file = file_of(pos.white_king);
  const int black_king_file = file_of(pos.black_king);
  const bool white_queenside = white_king_file <= 3, black_queenside = black_king_file <= 3;
  for (int r = 0; r < 8; r++) {
    for (int f = 0; f < 8; f++) {
      const int w_steps = r > 1 ? r - 1 : 0, b_steps = r < 6 ? 6 - r : 0;
      int w_weight = e.pawn_file_weight[f], b_weight = e.pawn_file_weight[f];
      if (storms && white_queenside != black_queenside) {
        // The wing of the enemy king: f-h when it stands on e-h, a-c when on a-d.
        const bool king_wing = f >= 5, queen_wing = f <= 2;
        const int storm = weights.pawn_storm_weight;
        if (white_queenside && king_wing) w_weight = storm;
        if (!white_queenside && queen_wing) w_weight = storm;
        if (black_queenside && king_wing) b_weight = storm;
        if (!black_queenside && queen_wing) b_weight = storm;
      }
      e.pawn_pst_w[8 * r + f] = w_steps * w_weight;
      e.pawn_pst_b[8 * r + f] = b_steps * b_weight;
    }
  }

  const int changed = wtm != e.last_wtm || phase_code != e.last_phase_code ||
                      e.modern != e.last_modern || e.params != e.last_params ||
                      e.opening != e.last_opening || e.middle_game != e.last_middle_game ||
                      e.end_game != e.last_end_game;
  // The last pawn result was computed for the other side or phase (the
  // blocked-pawn term and the pawn tables depend on them).
  if (changed) e.pawn_results_valid = 0;
  e.last_wtm = wtm;
  e.last_modern = e.modern;
  e.last_params = e.params;
  e.last_phase_code = phase_code;
  e.last_opening = e.opening;
  e.last_middle_game = e.middle_game;
  e.last_end_game = e.end_game;
  return changed;
}
