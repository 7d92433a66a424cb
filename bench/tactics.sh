#!/bin/sh
# Runs the tactical suite (tests/data/tactics.epd: positions from
# world-championship games where one move is clearly best, see the README
# beside it) through Vorlan's "test" command at a fixed time per position,
# and the same positions through Stockfish at the same time, if it is
# installed; prints the number solved and the time taken by each.
#
# usage: bench/tactics.sh [seconds per position]
set -e
cd "$(dirname "$0")/.."
seconds=${1:-1}
suite=$(pwd)/tests/data/tactics.epd

. scripts/ensure_packages.sh
build_release vorlan >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/log"

echo "command: $0 $*"
echo "suite: $suite, $(grep -c . "$suite") positions, $seconds s each"
start=$(date +%s.%N)
(cd "$work" && printf 'st %s\ntest %s\nquit\n' "$seconds" "$suite" |
  "$OLDPWD/build/release/vorlan" >"$work/vorlan.txt")
end=$(date +%s.%N)
right=$(sed -n 's/^number right\.* *//p' "$work/vorlan.txt")
total=$(sed -n 's/^total positions searched\.* *//p' "$work/vorlan.txt")
printf 'vorlan:    %s of %s solved in %.1f s\n' "$right" "$total" \
  "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')"

stockfish=$(command -v stockfish || echo /usr/games/stockfish)
[ -x "$stockfish" ] || {
  echo "stockfish: not installed (apt-get install stockfish)"
  exit 0
}
python3 - "$stockfish" "$suite" "$seconds" <<'PY'
import re, subprocess, sys, time
engine, suite, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
sf = subprocess.Popen([engine], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
def send(line):
    sf.stdin.write(line + "\n")
    sf.stdin.flush()
def wait(prefix):
    for line in sf.stdout:
        if line.startswith(prefix):
            return line
send("uci"); wait("uciok")
solved = total = 0
start = time.time()
for line in open(suite):
    m = re.search(r'c0 "uci (\S+),', line)
    if not m:
        continue
    fen = " ".join(line.split()[:4]) + " 0 1"
    send("ucinewgame"); send("isready"); wait("readyok")
    send("position fen " + fen)
    send("go movetime %d" % int(seconds * 1000))
    best = wait("bestmove").split()[1]
    total += 1
    solved += best == m.group(1)
send("quit")
print("stockfish: %d of %d solved in %.1f s" % (solved, total, time.time() - start))
PY
