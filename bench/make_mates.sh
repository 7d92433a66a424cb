#!/bin/sh
# Makes mate problems the way tests/data/mates.epd was made: random
# positions (a king and a handful of pieces each, one side stronger) that
# Vorlan's "go mate 5" proves to be mates in two to five moves, the length
# proven full-width by its prover; Stockfish then confirms each mate reply by
# reply (after the first move every reply is mated in one move fewer) and
# finds a check that fails, with the reply that refutes it. Prints EPD lines
# in the set's form; choosing among them is left to the reader.
#
# usage: bench/make_mates.sh [count] [seed]
set -e
cd "$(dirname "$0")/.."
count=${1:-10}
seed=${2:-1}

. scripts/ensure_packages.sh
build_release vorlan >/dev/null
stockfish=$(command -v stockfish || echo /usr/games/stockfish)
[ -x "$stockfish" ] || {
  echo "stockfish: not installed (apt-get install stockfish)" >&2
  exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/log"
cd "$work"
nice -n 10 python3 - "$OLDPWD/build/release/vorlan" "$stockfish" "$count" "$seed" <<'PY'
import random, re, subprocess, sys
vorlan, stockfish, count, seed = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
random.seed(seed)

class Engine:
    def __init__(self, path):
        self.p = subprocess.Popen([path], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.send("uci"); self.until("uciok")
    def send(self, line):
        self.p.stdin.write(line + "\n"); self.p.stdin.flush()
    def until(self, prefix):
        lines = []
        for line in self.p.stdout:
            lines.append(line.rstrip("\n"))
            if line.startswith(prefix):
                return lines
        raise SystemExit("an engine ended")
    def position(self, fen, moves):
        self.send("position fen %s moves %s" % (fen, " ".join(moves)))

v, sf = Engine(vorlan), Engine(stockfish)

def vorlan_mate(fen, moves, n):
    # The mate Vorlan proves within n moves with its line, 0 for a proof of
    # none, None when it refused the position or ran out of nodes.
    v.position(fen, moves); v.send("isready")
    if any("unplayable" in l or "malformed" in l for l in v.until("readyok")):
        return None, []
    v.send("go mate %d nodes 20000000" % n)
    lines = v.until("bestmove")
    for l in lines:
        m = re.search(r"seldepth \d+ score mate (\d+) .* pv (.*)", l)
        if m:
            return int(m.group(1)), m.group(2).split()
    return (0, []) if any("no mate in" in l for l in lines) else (None, [])

def legal(fen, moves):
    sf.position(fen, moves); sf.send("go perft 1")
    return [l.split(":")[0] for l in sf.until("Nodes searched") if re.match(r"^[a-h][1-8][a-h][1-8][qrbn]?:", l)]

def gives_check(fen, moves):
    sf.position(fen, moves); sf.send("d"); sf.send("isready")
    return [l for l in sf.until("readyok") if l.startswith("Checkers:")][0].split(":", 1)[1].strip() != ""

def stockfish_mates(fen, moves, n):
    sf.send("ucinewgame"); sf.position(fen, moves); sf.send("go mate %d movetime 10000" % n)
    found = None
    for l in sf.until("bestmove"):
        m = re.search(r" score mate (-?\d+)", l)
        found = int(m.group(1)) if m else (None if " score cp " in l else found)
    return found is not None and 0 < found <= n

def random_fen():
    board = {}
    def place(piece, pawn=False):
        while True:
            square = (random.randrange(8), random.randrange(1, 7) if pawn else random.randrange(8))
            if square not in board:
                board[square] = piece
                return square
    white_king = place("K")
    while True:
        black_king = place("k")
        if max(abs(black_king[0] - white_king[0]), abs(black_king[1] - white_king[1])) > 1:
            break
        del board[black_king]
    strong = (["Q"] if random.random() < 0.6 else []) + ["R"] * random.choice([0, 1, 1, 2]) + \
        ["B"] * random.choice([0, 1, 1, 2]) + ["N"] * random.choice([0, 1, 1, 2]) + ["P"] * random.randrange(6)
    weak = (["q"] if random.random() < 0.25 else []) + ["r"] * random.choice([0, 0, 1, 2]) + \
        ["b"] * random.choice([0, 0, 1]) + ["n"] * random.choice([0, 0, 1]) + ["p"] * random.randrange(6)
    for piece in strong + weak:
        place(piece, piece in "Pp")
    black = random.random() < 0.5
    if black:  # the colours swapped: Black is the stronger side, to move
        board = {(f, 7 - r): p.swapcase() for (f, r), p in board.items()}
    rows = []
    for r in range(7, -1, -1):
        row = "".join(board.get((f, r), "1") for f in range(8))
        rows.append(re.sub(r"1+", lambda m: str(len(m.group())), row))
    return "/".join(rows) + (" b" if black else " w") + " - - 0 1"

made = 0
while made < count:
    fen = random_fen()
    moves, line = vorlan_mate(fen, [], 5)
    if not moves or moves < 2:
        continue
    key = line[0]
    if not all(stockfish_mates(fen, [key, reply], moves - 1) for reply in legal(fen, [key])):
        print("# Stockfish does not confirm %s (dm %d)" % (fen, moves), flush=True)
        continue
    notes = ["the key checks" if gives_check(fen, [key]) else "the key gives no check"]
    for try_move in legal(fen, []):
        if try_move == key or not gives_check(fen, [try_move]):
            continue
        refutation = next((r for r in legal(fen, [try_move])
                           if vorlan_mate(fen, [try_move, r], moves - 1)[0] == 0), None)
        if refutation:
            notes.append("the check %s fails to %s" % (try_move, refutation))
            break
    made += 1
    print('%s dm %d; id "new.%02d"; pv %s; c0 "%s";' %
          (" ".join(fen.split()[:4]), moves, made, " ".join(line), "; ".join(notes)), flush=True)
v.send("quit"); sf.send("quit")
PY
