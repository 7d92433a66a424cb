#!/bin/sh
# Checks that every C++ source of the tree is formatted as .clang-format
# says. Tables aligned by hand are fenced with "clang-format off/on".
# Prints the files that differ and fails; run `clang-format -i` on them.
set -e
cd "$(dirname "$0")/.."
files=$(git ls-files -co --exclude-standard -- '*.cpp' '*.h' 2>/dev/null || find src tests bench -name '*.cpp' -o -name '*.h')
bad=""
for f in $files; do
  [ -f "$f" ] || continue
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad="$bad $f"
done
if [ -n "$bad" ]; then
  echo "not formatted (run clang-format -i on them):" >&2
  for f in $bad; do echo "  $f" >&2; done
  exit 1
fi
echo "format check: $(echo $files | wc -w) files formatted"
