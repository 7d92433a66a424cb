#!/bin/sh
# Runs every fuzz target once on each input of its corpus (no new inputs), so
# that the faults the fuzzers found stay mended. Needs clang with libFuzzer;
# as root it installs clang, otherwise the targets are skipped with a note.
set -e
cd "$(dirname "$0")/.."
. scripts/ensure_packages.sh
if ! command -v clang++ >/dev/null 2>&1 && [ "$(id -u)" = "0" ] && command -v apt-get >/dev/null 2>&1; then
  echo "installing: clang"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang >/dev/null 2>&1 || true
fi
if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz targets skipped: clang is not installed (sudo apt-get install clang)"
  exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf '#include <stddef.h>\n#include <stdint.h>\nint LLVMFuzzerTestOneInput(const uint8_t* d, size_t n) { return 0; }\n' >"$probe/probe.c"
if ! clang -fsanitize=fuzzer "$probe/probe.c" -o "$probe/probe" 2>/dev/null; then
  echo "fuzz targets skipped: this clang has no libFuzzer"
  exit 0
fi
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G "$(cmake_generator)" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLAN_TESTS=OFF -DVORLAN_FUZZ=ON >/dev/null
cmake --build build/fuzz
root=$(pwd)
for target in build/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=${target#build/fuzz/fuzz_}
  # The targets work in a scratch directory of their own: absolute paths.
  inputs=$(find "$root/tests/fuzz/corpus/$name" -type f | sort)
  [ -n "$inputs" ] || continue
  if "$target" -timeout=20 -rss_limit_mb=4096 $inputs >"$probe/$name.log" 2>&1; then
    echo "fuzz_$name: $(echo "$inputs" | wc -l) inputs, no fault"
  else
    cat "$probe/$name.log" >&2
    echo "fuzz_$name: a corpus input fails" >&2
    exit 1
  fi
done
