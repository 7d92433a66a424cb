// A weaker level: its setting, its limits by Elo, the choice among the root
// lines and the hooks the iterative-deepening driver calls.
#include "search/strength.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>

#include "platform/startup_values.h"
#include "search/iteration_time.h"

StrengthSetting strength_setting;

namespace {

const StartupValues startup_values(strength_setting);

// The skill that played at each Elo, by rising Elo: skills 1000, 1400,
// 1800, 2200 and 2700 each played 50 games at 10 s + 0.1 s against
// Stockfish 15.1 limited to an Elo (its UCI_Elo scale), and scored as an
// engine of the Elo given here (skill 1000 as 926). LEVEL_MIN_ELO lies on
// the line through the points of skills 1000 and 1400; above the strongest
// skill's Elo every level plays that skill.
struct Anchor {
  int elo, skill;
};
constexpr Anchor calibration[] = {{LEVEL_MIN_ELO, 1050}, {1515, 1400}, {1907, 1800},
                                  {1980, 2200},          {2227, 2700}, {LEVEL_MAX_ELO, 2700}};

// The running search's level, when one applies: the game's search alone
// reads and writes it (the helpers of a search on several threads never do).
bool active = false;
LevelLimits active_limits = {};

// The draws of the choice: a 64-bit mixing generator, seeded from the
// system's entropy when a level is first set.
uint64_t random_state = 0;
bool seeded = false;

void seed_once() {
  if (seeded) return;
  std::random_device device;
  random_state = (uint64_t{device()} << 32) ^ device();
  seeded = true;
}

uint64_t next_random() {
  uint64_t z = (random_state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

}  // namespace

LevelLimits skill_limits(int skill) {
  const double above = std::clamp(skill, LEVEL_MIN_SKILL, LEVEL_MAX_SKILL) - 1000;
  LevelLimits limits;
  limits.depth = std::max(1, 1 + static_cast<int>(std::floor(above / 125)));
  limits.nodes = static_cast<uint64_t>(256.0 * std::exp2(above / 100));
  limits.lines = 6 - static_cast<int>(std::floor(above / 400));
  limits.margin = static_cast<int>(2400.0 * std::exp2(-above / 300));
  return limits;
}

int level_skill(int elo) {
  elo = std::clamp(elo, LEVEL_MIN_ELO, LEVEL_MAX_ELO);
  const Anchor* next = calibration;
  while (next + 1 < std::end(calibration) && next->elo < elo) next++;
  if (next == calibration) return next->skill;
  const Anchor* before = next - 1;
  return before->skill +
         (next->skill - before->skill) * (elo - before->elo) / (next->elo - before->elo);
}

LevelLimits level_limits(int elo) { return skill_limits(level_skill(elo)); }

bool set_strength_elo(long long elo) {
  if (elo < LEVEL_MIN_ELO || elo > LEVEL_MAX_ELO) return false;
  strength_setting.elo = static_cast<int>(elo);
  seed_once();
  return true;
}

void set_strength_limited(bool limited) {
  strength_setting.limited = limited ? 1 : 0;
  seed_once();
}

int pick_level_line(const int* values, int count, int margin, uint64_t random) {
  const int best = values[0];
  uint64_t total = 0;
  for (int k = 0; k < count; k++)
    if (best - values[k] < margin) total += static_cast<uint64_t>(margin - (best - values[k]));
  if (total == 0) return 0;
  uint64_t draw = random % total;
  for (int k = 0; k < count; k++) {
    if (best - values[k] >= margin) continue;
    const auto weight = static_cast<uint64_t>(margin - (best - values[k]));
    if (draw < weight) return k;
    draw -= weight;
  }
  return 0;
}

void begin_level_search(SearchContext& c, SearchType type) {
  if (!c.main_search) return;
  active = strength_setting.limited && type == SEARCH_MOVE && !modes.analyze_mode &&
           !modes.annotate_mode && !modes.booking && !modes.puzzling;
  if (!active) return;
  active_limits = level_limits(strength_setting.elo);
  c.node_limit = active_limits.nodes;
  level_time_checks(c);
  c.next_time_check = std::min(c.next_time_check, c.nodes_between_time_checks);
}

bool level_search_active() { return active; }

int level_lines(const SearchContext& c, int shown) {
  // A root list restricted to one move, or without it, is compared as shown.
  if (!c.main_search || !active || search_settings.search_only_move != 0) return shown;
  const int roots = std::min(int(c.move_list_end[1] - c.move_list_end[0]), ROOT_MOVES);
  return std::clamp(std::max(shown, std::min(active_limits.lines, roots)), 1, MAX_LINES);
}

void level_time_checks(SearchContext& c) {
  if (c.main_search && active)
    c.nodes_between_time_checks = std::min(c.nodes_between_time_checks, helper_check_interval(c));
}

bool level_depth_reached(const SearchContext& c) {
  return c.main_search && active && c.iteration_depth >= active_limits.depth;
}

void finish_level_search(SearchContext& c) {
  if (!c.main_search || !active) return;
  active = false;
  c.node_limit = 0;
  if (c.line_count < 2) return;
  int values[MAX_LINES];
  for (int k = 0; k < c.line_count; k++) values[k] = c.lines[k].value;
  const int k = pick_level_line(values, c.line_count, active_limits.margin, next_random());
  // The first line stays the search's own best, which an unfinished
  // iteration may have changed.
  if (k == 0) return;
  c.pv[2] = c.lines[k].line;
  c.last_search_value = c.lines[k].value;
}

void reset_strength() {
  startup_values.restore();
  active = false;
}
