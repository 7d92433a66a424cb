#!/bin/sh
# Runs the mate problems of tests/data/mates.epd (two- to five-movers made
# from random positions: each length proven by Vorlan's prover full-width,
# each mate confirmed reply by reply by Stockfish) at a fixed time per
# position through Vorlan's "go mate N" and Stockfish's, one engine at a
# time, and for comparison through Vorlan's own searches of both styles
# ("go movetime"). Prints, for each, the problems solved (a mate in N or
# fewer shown) and the time they took.
#
# usage: bench/mates.sh [seconds per position]
set -e
cd "$(dirname "$0")/.."
seconds=${1:-1}
suite=$(pwd)/tests/data/mates.epd

. scripts/ensure_packages.sh
build_release vorlan >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/log"

echo "command: $0 $*"
echo "suite: $suite, $(grep -c . "$suite") positions, $seconds s each"
stockfish=$(command -v stockfish || echo /usr/games/stockfish)
[ -x "$stockfish" ] || {
  echo "stockfish: not installed (apt-get install stockfish); only Vorlan runs"
  stockfish=
}
cd "$work"
nice -n 10 python3 - "$OLDPWD/build/release/vorlan" "$stockfish" "$suite" "$seconds" <<'PY'
import re, subprocess, sys, time
vorlan, stockfish, suite, seconds = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
problems = []
for line in open(suite):
    m = re.search(r'dm (\d+); id "([^"]+)"', line)
    if m:
        problems.append((" ".join(line.split()[:4]) + " 0 1", int(m.group(1)), m.group(2)))

def run(name, path, setup, go):
    p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True, bufsize=1)
    def send(line):
        p.stdin.write(line + "\n")
        p.stdin.flush()
    def wait(prefix):
        lines = []
        for line in p.stdout:
            lines.append(line)
            if line.startswith(prefix):
                return lines
        raise SystemExit(name + ": the engine ended")
    send("uci"); wait("uciok")
    for line in setup:
        send(line)
    solved, solved_time, missed = 0, 0.0, []
    for fen, moves, ident in problems:
        send("ucinewgame"); send("isready"); wait("readyok")
        send("position fen " + fen)
        start = time.time()
        send(go(moves))
        found = None
        for line in wait("bestmove"):
            m = re.search(r" score mate (\d+)( |$)", line)
            if (m and 0 < int(m.group(1)) <= moves and "bound" not in line and found is None):
                found = time.time() - start
        if found is not None:
            solved += 1
            solved_time += found
        else:
            missed.append(ident)
    send("quit")
    p.wait()
    print("%-28s %2d of %d solved, %.2f s for those solved%s" %
          (name, solved, len(problems), solved_time,
           "; missed " + " ".join(missed) if missed else ""), flush=True)

ms = int(seconds * 1000)
run("vorlan go mate", vorlan, [], lambda n: "go mate %d movetime %d" % (n, ms))
run("vorlan modern search", vorlan, [], lambda n: "go movetime %d" % ms)
run("vorlan classic search", vorlan, ["setoption name Style value classic"],
    lambda n: "go movetime %d" % ms)
if stockfish:
    run("stockfish go mate", stockfish, [], lambda n: "go mate %d movetime %d" % (n, ms))
PY
