#!/bin/sh
# Builds the release binary and starts Vorlan in the directory "play".
set -e
cd "$(dirname "$0")"
. scripts/ensure_packages.sh
ensure_packages g++ cmake $(build_tool_package)
build_release vorlan vorlan-tbgen
scripts/build_books.sh build/release/vorlan
scripts/build_tablebases.sh build/release/vorlan-tbgen
mkdir -p play/log
cd play
exec ../build/release/vorlan "$@"
