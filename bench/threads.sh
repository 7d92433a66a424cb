#!/bin/sh
# Nodes per second and time to a fixed depth of the bench positions on 1, 2,
# 4 and 8 threads (or the counts given), one bench after another.
#
# usage: bench/threads.sh [BINARY] [DEPTH] [THREADS...]
#   bench/threads.sh build/release/vorlan 10 1 2 4 8
# Prints for each count: total nodes, nodes per second, seconds, and the
# speed-ups in nodes per second and in time over the first count.
set -e
binary=${1:-build/release/vorlan}
depth=${2:-10}
[ $# -gt 2 ] && shift 2 || set -- 1 2 4 8
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "command: bench/threads.sh $binary $depth $*"
first_nps= first_time=
for threads in "$@"; do
  line=$(cd "$work" && "$binary" bench "$depth" "$threads" </dev/null | grep '^bench:')
  nodes=$(echo "$line" | awk '{print $2}')
  nps=$(echo "$line" | awk '{print $4}')
  time=$(awk -v n="$nodes" -v r="$nps" 'BEGIN { printf "%.2f", (r > 0 ? n / r : 0) }')
  [ -z "$first_nps" ] && first_nps=$nps && first_time=$time
  awk -v t="$threads" -v n="$nodes" -v r="$nps" -v s="$time" -v r0="$first_nps" -v s0="$first_time" \
    'BEGIN { printf "threads %2d: %12d nodes %10d nodes/s %8.2f s   nps x%.2f   time x%.2f\n",
             t, n, r, s, r / r0, (s > 0 ? s0 / s : 0) }'
done
