// The analysis's mate probe between iterations.
#include "search/mate/mate_probe.h"

#include <algorithm>
#include <memory>

#include "search/mate/mate_search.h"
#include "search/report.h"
#include "search/search.h"

namespace {

// The fewest nodes a probe gets, so that the early iterations look too.
constexpr uint64_t PROBE_MIN_NODES = 100000;

// The prover of the probes, taken at the first probe and kept.
std::unique_ptr<MateSearch> prover;
SearchContext* probing = nullptr;

// The search's own clock and input check, made at once: a line that stops
// the search stops the probe.
int probe_stopped() {
  probing->next_time_check = 1;
  return node_clock_check(*probing, 1) || probing->abort_search;
}

}  // namespace

bool probe_root_for_mate(SearchContext& c, int wtm, int v) {
  if (!c.main_search || !modes.analyze_mode || c.style != Style::modern || c.abort_search ||
      c.time_abort || v > MATE_BOUND || v < -MATE_BOUND)
    return false;
  if (!prover) prover = std::make_unique<MateSearch>(18);
  probing = &c;
  MateLimits limits;
  limits.node_limit = std::max(PROBE_MIN_NODES, c.nodes_searched / 2);
  limits.stop_requested = probe_stopped;
  const MateResult r = find_mate(*prover, c.position, wtm, MAX_MATE_MOVES, limits);
  probing = nullptr;
  c.nodes_searched += r.nodes;
  if (!r.moves) return false;
  PvLine& line = c.pv[2];
  for (int i = 0; i < r.line_length; i++) line.moves[i + 1] = r.line[i];
  line.last_ply = uint8_t(r.line_length);
  line.source = LINE_SEARCH;
  line.iteration = uint8_t(c.iteration_depth);
  // Mated at the ply after the line's last move, as the search counts it.
  const int value = c.root_value = c.last_search_value = MATE - (r.line_length + 1);
  c.display_value = !report_format.front_end && c.evaluation.root_wtm == BLACK ? -value : value;
  c.last_displayed_depth = c.iteration_depth;
  return true;
}
