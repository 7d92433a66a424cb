// A weaker level of play on request: the setting (on or off, and the Elo it
// aims at), what a level limits, and how its search chooses a move that a
// player of that strength might choose.
//
// A level limits the game's search to a depth and a number of nodes a move,
// and compares several root lines: the move played is drawn at random among
// the lines within a margin of the best, each weighted by how far inside the
// margin it lies. The clock still applies on top. Off, nothing of the search
// changes.
#pragma once

#include <cstdint>

#include "search/search_state.h"

constexpr int LEVEL_MIN_ELO = 1000;
constexpr int LEVEL_MAX_ELO = 2700;

// The setting: whether the strength is limited, and to which Elo.
struct StrengthSetting {
  int limited = 0;
  int elo = LEVEL_MAX_ELO;
};
extern StrengthSetting strength_setting;

// What a level allows a move, from its skill s (LEVEL_MIN_SKILL to
// LEVEL_MAX_SKILL; beyond them, their ends):
//   depth  = max(1, 1 + floor((s - 1000) / 125)) plies
//   nodes  = 256 * 2^((s - 1000) / 100), rounded down
//   lines  = 6 - floor((s - 1000) / 400) root lines compared
//   margin = 2400 * 2^(-(s - 1000) / 300) thousandths of a pawn, rounded down
// so that from skill 1800 on no move is chosen that the search finds four
// tenths of a pawn worse than the best (a queen is never left hanging).
constexpr int LEVEL_MIN_SKILL = 400;
constexpr int LEVEL_MAX_SKILL = 2700;
struct LevelLimits {
  int depth;
  uint64_t nodes;
  int lines;
  int margin;
};
LevelLimits skill_limits(int skill);

// The skill that plays at about elo, as games against rated opponents
// measured it: straight lines between the measured points (clamped to the
// Elo range).
int level_skill(int elo);

// The limits of the level of elo: skill_limits(level_skill(elo)).
LevelLimits level_limits(int elo);

// Sets the Elo; false (and nothing changed) outside LEVEL_MIN_ELO to
// LEVEL_MAX_ELO.
bool set_strength_elo(long long elo);

// Turns the limit on or off.
void set_strength_limited(bool limited);

// The line to play among count lines of values (best first, count >= 1):
// lines at least margin below the best are out; each other line weighs
// margin minus its distance from the best, and random (any number) picks
// the line whose share of the total weight it falls in, in the lines'
// order: random modulo the total weight, compared with the running sum.
int pick_level_line(const int* values, int count, int margin, uint64_t random);

// The driver's hooks. A level applies to the game's search for a move (not
// to analysis, the book's searches, annotation or the search for a move to
// ponder on) while the setting is on.
// Before the iterations: takes the level's node limit into c.
void begin_level_search(SearchContext& c, SearchType type);
// Whether a level applies to the game's running search.
bool level_search_active();
// The lines the search compares: at least shown, the lines the search shows.
int level_lines(const SearchContext& c, int shown);
// After each iteration's time-check setting: checks the node limit often
// enough to keep to it.
void level_time_checks(SearchContext& c);
// Whether the level's depth is reached.
bool level_depth_reached(const SearchContext& c);
// After the iterations: the move the level plays into pv[2] and the
// search's value, and c's node limit off again.
void finish_level_search(SearchContext& c);

// Back to the start-up setting.
void reset_strength();
