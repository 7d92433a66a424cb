#!/bin/sh
# Fuzzes every target (or the ones named) for the given number of seconds
# each, all at once, starting from its corpus in tests/fuzz/corpus, and
# reports for each target its new corpus entries, the coverage libFuzzer
# reached (cov:) and the crashes it found. New entries and crash inputs are
# left in build/fuzz/work and build/fuzz/crashes; copy the ones worth keeping
# into the corpus.
#
# usage: bench/fuzz.sh [--list] [seconds per target] [target ...]
#   bench/fuzz.sh 60                    every target for 60 s
#   bench/fuzz.sh 300 uci fuzz_setboard  two targets, with or without "fuzz_"
# --list prints the targets it would fuzz and stops.
set -e
cd "$(dirname "$0")/.."
list=""
if [ "${1:-}" = "--list" ]; then
  list=1
  shift
fi
seconds=${1:-60}
[ $# -gt 0 ] && shift
case "$seconds" in
  '' | *[!0-9]*)
    echo "usage: bench/fuzz.sh [--list] [seconds per target] [target ...] (seconds: $seconds?)" >&2
    exit 2
    ;;
esac
root=$(pwd)
# Targets are named as their sources tests/fuzz/fuzz_NAME.cpp, "fuzz_" optional.
all=$(cd tests/fuzz && ls fuzz_*.cpp | sed 's/^fuzz_//; s/[.]cpp$//' | grep -vx support)
targets=""
for name in ${*:-$all}; do
  name=${name#fuzz_}
  if ! echo "$all" | grep -qx "$name"; then
    echo "bench/fuzz.sh: no fuzz target $name; the targets are:" $all >&2
    exit 2
  fi
  targets="$targets $name"
done
if [ -n "$list" ]; then
  echo $targets
  exit 0
fi
scripts/fuzz_regressions.sh >/dev/null
echo "command: $0 $seconds $*"
for name in $targets; do
  work=$root/build/fuzz/work/$name
  crashes=$root/build/fuzz/crashes/$name
  mkdir -p "$work" "$crashes"
  find "$work" "$root/tests/fuzz/corpus/$name" -type f | wc -l >"$work.before"
  # Book and tablebase files need room for their index.
  max_len=4096
  [ "$name" = book_probe ] && max_len=200000
  [ "$name" = tablebase ] && max_len=50000
  "$root/build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=4096 \
    -max_len=$max_len -artifact_prefix="$crashes/" "$work" "$root/tests/fuzz/corpus/$name" \
    >"$work.log" 2>&1 &
done
wait
printf '%-14s %8s %8s %8s %8s %8s %8s\n' target seconds runs corpus new cov crashes
for name in $targets; do
  work=$root/build/fuzz/work/$name
  after=$(find "$work" "$root/tests/fuzz/corpus/$name" -type f | wc -l)
  before=$(cat "$work.before")
  cov=$(grep -o 'cov: [0-9]*' "$work.log" | tail -1 | cut -d' ' -f2)
  runs=$(sed -n 's/^Done \([0-9]*\) runs.*/\1/p' "$work.log" | tail -1)
  found=$(find "$root/build/fuzz/crashes/$name" -type f | wc -l)
  printf '%-14s %8s %8s %8s %8s %8s %8s\n' "$name" "$seconds" "${runs:-?}" "$after" \
    "$((after - before))" "${cov:-?}" "$found"
done
