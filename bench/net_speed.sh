#!/bin/sh
# The modern bench's speed on one thread with random nets of the given
# hidden sizes loaded, beside the hand-written evaluation (the program's own
# net when it embeds one). Random nets play other moves, so their node counts
# differ; only the speeds compare.
#
# usage: bench/net_speed.sh [BUILD_DIR] [DEPTH] [HIDDEN...]
#   bench/net_speed.sh build/release 9 256 512
# Needs vorlan and make_random_net in BUILD_DIR.
set -e
dir=${1:-build/release}
depth=${2:-9}
[ $# -gt 2 ] && shift 2 || set -- 256 512
dir=$(cd "$dir" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "command: bench/net_speed.sh $dir $depth $*"
speed() {
  (cd "$work" && printf '%s\nbench %s\nquit\n' "$1" "$depth" | "$dir/vorlan" | grep '^bench:')
}
line=$(speed "evalfile")
echo "own evaluation: $(echo "$line" | awk '{print $2 " nodes, " $4 " nodes/s"}')"
for hidden in "$@"; do
  "$dir/make_random_net" "$work/random$hidden.vnet" "$hidden"
  line=$(speed "evalfile $work/random$hidden.vnet")
  echo "random net, $hidden hidden: $(echo "$line" | awk '{print $2 " nodes, " $4 " nodes/s"}')"
done
