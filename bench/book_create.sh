#!/bin/sh
# Book creation speed: the shipped world-championship games repeated 40 times
# (about 27,000 games), built by Vorlan's "book create" and by polyglot's
# make-book on the same file, one after the other; prints the elapsed time
# and the peak memory of each.
# Usage: bench/book_create.sh [engine binary]   (default build/release/vorlan,
# the one ./run.sh builds)
set -e
cd "$(dirname "$0")/.."
engine=${1:-build/release/vorlan}
case "$engine" in
  /*) ;;
  *) engine="$(pwd)/$engine" ;;
esac
if [ ! -x "$engine" ]; then
  echo "bench/book_create.sh: no engine binary at $engine" >&2
  echo "build one with ./run.sh (or see Building in README.md), or name it:" >&2
  echo "  bench/book_create.sh path/to/vorlan" >&2
  exit 2
fi
command -v /usr/games/polyglot >/dev/null || apt-get install -y -qq polyglot >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bzip2 -dc data/books/wcc-1886-1985.pgn.bz2 >"$work/one.pgn"
for i in $(seq 40); do cat "$work/one.pgn"; done >"$work/games.pgn"
echo "source: $(grep -c '^\[Event ' "$work/games.pgn") games"
cd "$work"
printf 'verbose 0\nbook create games.pgn 60\nquit\n' |
  /usr/bin/time -f "vorlan book create:  %e s elapsed, %M KB peak" "$engine" logpath="$work/log" >vorlan.txt
grep -E "parsed|unique" vorlan.txt
/usr/bin/time -f "polyglot make-book:  %e s elapsed, %M KB peak" \
  /usr/games/polyglot make-book -pgn games.pgn -bin poly.bin -max-ply 60 >poly.txt
tail -2 poly.txt
