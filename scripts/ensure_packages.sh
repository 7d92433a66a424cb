# Sourced by run.sh, test.sh and the bench scripts: makes sure the build
# tools are installed, and builds the release programs.
# As root the missing Debian packages are installed with apt-get; otherwise
# the command to install them is printed and the script stops.

# The packages among the arguments that are not installed, each after a blank.
missing_packages() {
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
      printf ' %s' "$pkg"
  done
}

ensure_packages() {
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = "0" ] && command -v apt-get >/dev/null 2>&1; then
    echo "installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq $missing >/dev/null || {
      echo "apt-get could not install:$missing" >&2
      exit 1
    }
  else
    echo "missing packages:$missing" >&2
    echo "install them with:  sudo apt-get install$missing" >&2
    exit 1
  fi
}

# Packages that only some tests use (referees such as pgn-extract and the
# Gaviota tablebases): as root the missing ones are installed; otherwise,
# or when that fails, the tests that need them are skipped, and this says so.
offer_packages() {
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = "0" ] && command -v apt-get >/dev/null 2>&1; then
    echo "installing:$missing"
    export DEBIAN_FRONTEND=noninteractive
    if apt-get update -qq && apt-get install -y -qq $missing >/dev/null; then return 0; fi
  fi
  echo "not installed:$missing; the tests that use them are skipped" >&2
  echo "(install them with:  sudo apt-get install$missing)" >&2
}

# A build tool: ninja when present, else make, else the ninja package.
build_tool_package() {
  if command -v ninja >/dev/null 2>&1 || command -v make >/dev/null 2>&1; then
    echo ""
  else
    echo "ninja-build"
  fi
}

# Prefer ninja when present, else make.
cmake_generator() {
  if command -v ninja >/dev/null 2>&1; then echo "Ninja"; else echo "Unix Makefiles"; fi
}

# Builds the given targets of the release build in build/release. A build
# directory keeps the generator it was first configured with: asking for
# another one there is an error, so only a new directory gets the preferred.
build_release() {
  if [ -f build/release/CMakeCache.txt ]; then
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVORLAN_TESTS=OFF >/dev/null
  else
    cmake -S . -B build/release -G "$(cmake_generator)" -DCMAKE_BUILD_TYPE=Release \
      -DVORLAN_TESTS=OFF >/dev/null
  fi
  cmake --build build/release --parallel "$(nproc 2>/dev/null || echo 2)" --target "$@"
}
