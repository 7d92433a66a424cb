#!/usr/bin/env bash
# Our perft walk (every legal move made, tested and unmade, counted at every
# level) against the perft of the Stockfish package on the same position and
# depth, one thread each, with nodes per second and their ratio.
#
# usage: bench/perft_vs_stockfish.sh [depth [fen]]
#   depth: default 6; fen: default the initial position
# environment: BUILD_DIR (default build/test, where ./test.sh builds bench_perft),
#              STOCKFISH (default /usr/games/stockfish)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
depth=${1:-6}
fen=${2:-"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"}
bench=${BUILD_DIR:-$here/build/test}/bench_perft
stockfish=${STOCKFISH:-/usr/games/stockfish}

[ -x "$bench" ] || { echo "no $bench: build the bench_perft target first" >&2; exit 1; }
[ -x "$stockfish" ] || { echo "no $stockfish: apt-get install stockfish" >&2; exit 1; }

echo "command: $0 $depth \"$fen\""
echo "position: $fen, depth $depth"

# Ours: leaves=N moves=M seconds=S (the time of the every-level walk).
read -r ours < <("$bench" --fen "$fen" --depth "$depth")
our_leaves=$(sed 's/.*leaves=\([0-9]*\).*/\1/' <<<"$ours")
our_moves=$(sed 's/.*moves=\([0-9]*\).*/\1/' <<<"$ours")
our_seconds=$(sed 's/.*seconds=\([0-9.]*\).*/\1/' <<<"$ours")

# Stockfish prints the leaf count; its time is the wall time of the run.
start=$(date +%s%N)
sf_out=$(printf 'setoption name Threads value 1\nposition fen %s\ngo perft %s\nquit\n' \
  "$fen" "$depth" | "$stockfish")
end=$(date +%s%N)
sf_nodes=$(sed -n 's/^Nodes searched: \([0-9]*\).*/\1/p' <<<"$sf_out")
sf_seconds=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", (e - s) / 1e9 }')

awk -v ol="$our_leaves" -v om="$our_moves" -v os="$our_seconds" \
    -v sn="$sf_nodes" -v ss="$sf_seconds" 'BEGIN {
  printf "%-10s %14s %14s %9s %12s %12s\n", "", "leaves", "moves made", "seconds",
         "M leaves/s", "M moves/s"
  printf "%-10s %14d %14d %9.3f %12.1f %12.1f\n", "vorlan", ol, om, os, ol / os / 1e6,
         om / os / 1e6
  printf "%-10s %14d %14s %9.3f %12.1f %12s\n", "stockfish", sn, "-", ss, sn / ss / 1e6, "-"
  printf "ratio: vorlan leaves/s / stockfish nodes/s = %.2f\n", (ol / os) / (sn / ss)
  printf "ratio: vorlan moves made/s / stockfish nodes/s = %.2f\n", (om / os) / (sn / ss)
  if (ol != sn) printf "LEAF COUNTS DIFFER\n"
}'
