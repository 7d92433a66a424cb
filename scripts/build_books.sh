#!/bin/sh
# Builds the default books in play/lbook with the engine's own "book create"
# when they are missing: book.bin from the shipped world-championship games,
# books.bin from the start book source. Usage: scripts/build_books.sh <vorlan>
set -e
engine="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
cd "$(dirname "$0")/.."
root="$(pwd)"
mkdir -p play/lbook
[ -f play/lbook/book.bin ] && [ -f play/lbook/books.bin ] && exit 0
. scripts/ensure_packages.sh
ensure_packages bzip2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bzip2 -dc data/books/wcc-1886-1985.pgn.bz2 >"$work/games.pgn"
commands="verbose 0"
[ -f play/lbook/book.bin ] || commands="$commands
book create $work/games.pgn 60"
[ -f play/lbook/books.bin ] || commands="$commands
books create $root/data/books/start.pgn 60"
echo "building the opening books in play/lbook"
# The builder writes into the current directory, so it runs in play/lbook.
(cd play/lbook && printf '%s\nquit\n' "$commands" | "$engine" logpath="$work/log" >"$work/build.txt" 2>&1) || {
  cat "$work/build.txt" >&2
  exit 1
}
grep -E "unique positions|errors during" "$work/build.txt" || true
