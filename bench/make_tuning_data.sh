#!/bin/sh
# The tuner's data: self-play games of Vorlan by `vorlan-tune play` at the
# default 6000 nodes a move, about 40 quiet positions a game, so 27,000 games
# make over a million positions (DIR/positions.txt, with DIR/games.pgn).
# Builds vorlan-tune in build/release (Release) when it is missing.
# Usage: bench/make_tuning_data.sh DIR [GAMES] [SEED] [THREADS]
# Reproducing: each game depends only on the seed, its number and the build,
# so the same commit, GAMES and SEED give the same files on any thread count.
set -e
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: $0 DIR [GAMES] [SEED] [THREADS]" >&2; exit 2; }
dir="$1"
games="${2:-27000}"
seed="${3:-1}"
cores=$(nproc 2>/dev/null || echo 2)
threads="${4:-$((cores > 1 ? cores - 1 : 1))}"
if [ ! -x build/release/vorlan-tune ]; then
  . scripts/ensure_packages.sh
  build_release vorlan-tune
fi
echo "build: $(git rev-parse --short HEAD 2>/dev/null || echo unknown)," \
  "command: build/release/vorlan-tune play -games $games -seed $seed -threads $threads -o $dir"
start=$(date +%s)
build/release/vorlan-tune play -games "$games" -seed "$seed" -threads "$threads" -o "$dir"
end=$(date +%s)
count=$(wc -l <"$dir/positions.txt")
echo "$count positions from $games games in $((end - start)) s"
[ "$count" -ge 1000000 ] || echo "fewer than a million positions: run with more games" >&2
