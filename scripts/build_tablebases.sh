#!/bin/sh
# Generates the endgame tablebases in play/TB with the project's own
# generator: the three-man classes whenever one of them is missing or has no
# checksum, and with --four every four-man class as well (about 2.5 minutes
# on one core and 260 MB). Classes already built and checked are kept, so an
# interrupted run goes on where it stopped.
# Usage: scripts/build_tablebases.sh <vorlan-tbgen> [--four]
set -e
generator="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
four=""
[ "$2" = "--four" ] && four=4
cd "$(dirname "$0")/.."
mkdir -p play/TB

# Whether play/TB holds the named file with its checksum.
listed() {
  [ -f "play/TB/$1" ] && grep -q "^$1 " play/TB/checksums 2>/dev/null
}

missing=""
for class in KK KPK KNK KBK KRK KQK; do
  for file in "$class.tbw" "$class.tbb"; do
    listed "$file" || missing="$missing $file"
  done
done
if [ -n "$missing" ]; then
  echo "generating the three-man tablebases in play/TB"
  "$generator" -d play/TB 3
fi

# The 30 four-man classes are the names of four letters.
four_man=0
for file in play/TB/????.tbw play/TB/????.tbb; do
  listed "$(basename "$file")" && four_man=$((four_man + 1))
done
if [ -n "$four" ]; then
  [ "$four_man" -lt 60 ] &&
    echo "generating the four-man tablebases in play/TB (about 2.5 minutes, 260 MB, for all)"
  "$generator" -d play/TB 4
elif [ "$four_man" -lt 60 ]; then
  echo "the four-man tablebases (about 2.5 minutes, 260 MB) are built by:" \
    "scripts/build_tablebases.sh $1 --four"
fi
