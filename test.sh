#!/bin/sh
# Builds everything and runs every test, after checking the formatting of the
# sources, and then runs each fuzz target on its corpus. With --sanitize the
# same tests run in a build with the address and undefined-behaviour
# sanitizers (the fuzz targets have them always), and the search tests,
# several threads among them, in a build with the thread sanitizer.
set -e
cd "$(dirname "$0")"
. scripts/ensure_packages.sh
ensure_packages g++ cmake $(build_tool_package) libgtest-dev clang-format
offer_packages pgn-extract gaviotatb libgaviotatb-dev zlib1g-dev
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
(cd "$dir" && ctest --output-on-failure -j "$jobs" </dev/null)
# The fuzz targets, each on its corpus alone (once, in the plain run).
if [ "${1:-}" != "--sanitize" ]; then
  scripts/fuzz_regressions.sh
else
  cmake -S . -B build/tsan -G "$(cmake_generator)" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORLAN_THREAD_SANITIZE=ON >/dev/null
  cmake --build build/tsan --target test_search
  TSAN_OPTIONS="halt_on_error=1 exitcode=66" build/tsan/tests/test_search </dev/null
fi
