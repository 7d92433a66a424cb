#!/bin/sh
# Builds everything and runs every test, after checking the formatting of the
# sources. With --sanitize the same tests run in a build with the address and
# undefined-behaviour sanitizers.
set -e
cd "$(dirname "$0")"
. scripts/ensure_packages.sh
ensure_packages g++ cmake $(build_tool_package) libgtest-dev clang-format pgn-extract gaviotatb libgaviotatb-dev zlib1g-dev
scripts/check_format.sh
dir=build/test
flags="-DCMAKE_BUILD_TYPE=Release"
if [ "${1:-}" = "--sanitize" ]; then
  dir=build/sanitize
  flags="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLAN_SANITIZE=ON"
fi
cmake -S . -B "$dir" -G "$(cmake_generator)" $flags >/dev/null
cmake --build "$dir"
jobs=$(nproc 2>/dev/null || echo 2)
cd "$dir"
ctest --output-on-failure -j "$jobs" </dev/null
