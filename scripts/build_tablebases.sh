#!/bin/sh
# Generates the three-man tablebases in play/TB with the project's own
# generator when any of them is missing or has no checksum. Usage: scripts/build_tablebases.sh <vorlan-tbgen>
set -e
generator="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
cd "$(dirname "$0")/.."
mkdir -p play/TB
missing=""
for class in KK KPK KNK KBK KRK KQK; do
  for file in "$class.tbw" "$class.tbb"; do
    [ -f "play/TB/$file" ] && grep -q "^$file " play/TB/checksums 2>/dev/null ||
      missing="$missing $file"
  done
done
[ -z "$missing" ] && exit 0
echo "generating the three-man tablebases in play/TB"
"$generator" -d play/TB 3
