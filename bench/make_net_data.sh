#!/bin/sh
# Training positions for the network evaluation: self-play games of the
# current build by `vorlan-tune data` at 5000 nodes a move, into DIR
# (default build/net-data): DIR/data-NNNN.vdata (10000 games a file, about
# 60 positions a game), DIR/games.pgn, DIR/progress.txt and DIR/build.txt
# (the commit that started the set).
# Stopped at any point (Ctrl-C, a killed process), the same command resumes
# after the last complete game and the files end as one run's would.
# Builds vorlan-tune in build/release (Release) first.
# Usage: bench/make_net_data.sh [DIR] [HOURS] [THREADS] [SEED]
#   HOURS: start no game after this long in this run (default 1; 0 runs on
#   until stopped); THREADS default the cores but one; SEED default 1.
set -e
cd "$(dirname "$0")/.."
dir="${1:-build/net-data}"
hours="${2:-1}"
cores=$(nproc 2>/dev/null || echo 2)
threads="${3:-$((cores > 1 ? cores - 1 : 1))}"
seed="${4:-1}"
. scripts/ensure_packages.sh
build_release vorlan-tune >/dev/null
build=$(git describe --always --dirty 2>/dev/null || echo unknown)
mkdir -p "$dir"
# Games depend on the build: a set resumed with another one is no longer
# one run's.
if [ -f "$dir/build.txt" ] && [ "$(cat "$dir/build.txt")" != "$build" ]; then
  echo "warning: $dir was started by build $(cat "$dir/build.txt"), this is $build" >&2
fi
[ -f "$dir/build.txt" ] || echo "$build" >"$dir/build.txt"
set -- build/release/vorlan-tune data -o "$dir" -threads "$threads" -seed "$seed" \
  -nodes 5000 -random-plies 8
[ "$hours" = 0 ] || set -- "$@" -hours "$hours"
echo "build $build: $*"
"$@"
build/release/vorlan-tune data $(for f in "$dir"/data-*.vdata; do printf -- '-check %s ' "$f"; done) | tail -1
