#!/bin/sh
# Plays Vorlan against another engine in XBoard's two-machine match mode,
# under a virtual X display, and prints Vorlan's score with its error margin.
#
# usage: bench/match.sh <opponent command> [games] [minutes:seconds] [increment]
#                       [protocol] [moves]
#   bench/match.sh /usr/games/fairymax 10 0:20 0.2
#   bench/match.sh /usr/games/phalanx 10 0:20 0.2 1
#   bench/match.sh /usr/games/phalanx 20 0:10 0 uci 10
#
# protocol 1 makes XBoard speak the first protocol to Vorlan (no feature
# handshake, the interrupt signal before each move); "uci" makes Vorlan speak
# UCI to XBoard's adapter, polyglot; by default XBoard detects the protocol.
# moves gives the time to each control of that many moves (0, the default:
# the whole game); XBoard then takes no increment. Needs the Debian packages xboard, xvfb and the opponent's.
# The games are kept in build/match/<name>.pgn, the engines' traffic in
# build/match/<name>.debug.
#
# The output ends with Vorlan's score, then how the games ended:
#   score: vorlan +6 -2 =2 of 10: 70.0% +- 25.6% (0 unfinished)
#   how the games ended:
#         5 White mates
# bench/match.sh --score FILE.pgn prints the same for a file of games.
set -e
cd "$(dirname "$0")/.."
usage="usage: bench/match.sh <opponent command> [games] [min:sec] [increment] [protocol] [moves]"

# Vorlan's score from the result tags, with the colours it played, and the
# comment XBoard writes before each result (per-move comments left out).
summary() {
  awk '
    /^\[White "/ { white = $0 }
    /^\[Result "/ {
      r = $2; gsub(/[]"]/, "", r)
      vorlan_white = (white ~ /[Vv]orlan/)
      if (r == "1/2-1/2") { s = 0.5; draws++ }
      else if ((r == "1-0") == vorlan_white && r != "*") { s = 1; wins++ }
      else if (r == "*") { s = -1; unfinished++ }
      else { s = 0; losses++ }
      if (s >= 0) { n++; sum += s; sq += s * s }
    }
    END {
      if (n == 0) { print "score: no finished games"; exit 1 }
      mean = sum / n
      var = sq / n - mean * mean
      margin = (n > 1) ? 1.96 * sqrt(var / (n - 1)) : 1
      printf "score: vorlan +%d -%d =%d of %d: %.1f%% +- %.1f%% (%d unfinished)\n",
        wins, losses, draws, n, 100 * mean, 100 * margin, unfinished
    }' "$1" || return 1
  echo "how the games ended:"
  awk '
    function flush(   t, i, depth) {
      t = text; text = ""
      sub(/[ \t]+$/, "", t)
      if (!sub(/[ \t]*(1-0|0-1|1\/2-1\/2|\*)$/, "", t)) return
      if (substr(t, length(t)) != "}") { print "(no comment)"; return }
      depth = 0
      for (i = length(t); i > 0; i--) {
        c = substr(t, i, 1)
        if (c == "}") depth++
        else if (c == "{" && --depth == 0) break
      }
      print substr(t, i + 1, length(t) - i - 1)
    }
    /^\[Event / { flush() }
    /^\[/ { next }
    { text = text " " $0 }
    END { flush() }' "$1" | sort | uniq -c | sort -rn
}

if [ "${1:-}" = "--score" ]; then
  [ -f "${2:-}" ] || {
    echo "usage: bench/match.sh --score FILE.pgn" >&2
    exit 2
  }
  summary "$2"
  exit
fi

opponent=${1:?$usage}
games=${2:-10}
control=${3:-0:20}
increment=${4:-0.2}
protocol=${5:-}
moves=${6:-0}

for tool in xvfb-run /usr/games/xboard; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "missing $tool: apt-get install xboard xvfb" >&2
    exit 1
  }
done

. scripts/ensure_packages.sh
build_release vorlan >/dev/null
engine=$(pwd)/build/release/vorlan

name=$(basename "$(echo "$opponent" | cut -d' ' -f1)")-$(date +%H%M%S)
dir=$(pwd)/build/match
work=$dir/$name.work
mkdir -p "$work/log" "$work/lbook"
# The default book, when run.sh has built it.
for book in play/lbook/book.bin play/lbook/books.bin; do
  [ -f "$book" ] && cp "$book" "$work/lbook/"
done
pgn=$dir/$name.pgn
rm -f "$pgn"

protocol_options=""
first="'$engine'"
case "$protocol" in
  "") ;;
  uci)
    # XBoard finds its UCI adapter on the PATH.
    PATH=$PATH:/usr/games
    export PATH
    protocol_options="-fUCI"
    first="'$engine uci'"
    ;;
  *) protocol_options="-firstProtocolVersion $protocol" ;;
esac

# Fairy-Max crashes on "computer": give it no computer string.
second_options=""
case "$opponent" in
  *fairymax*) second_options="-secondComputerString ''" ;;
esac

clock_options="-tc $control -inc $increment"
if [ "$moves" -gt 0 ]; then
  clock_options="-tc $control -mps $moves -inc -1"
  increment=0
fi

# The whole match gets a generous limit: an engine that stops answering
# must not hang the run.
per_game=$(echo "$control $increment $moves" | awk -F'[: ]' '{
  controls = $4 > 0 ? int(150 / $4) + 1 : 1
  print int(($1 * 60 + $2) * controls * 2 + 100 * $3 * 2 + 30)}')
limit=$((games * per_game + 60))

if [ "$moves" -gt 0 ]; then
  echo "match: vorlan against $opponent, $games games, $moves moves in $control"
else
  echo "match: vorlan against $opponent, $games games, $control + $increment s"
fi
echo "command: $0 $*"
eval timeout "$limit" xvfb-run -a /usr/games/xboard \
  -fcp "$first" -fd "'$work'" $protocol_options \
  -scp "'$opponent'" -sd "'$work'" $second_options \
  -mg "$games" $clock_options \
  -sgf "'$pgn'" -autoCallFlag true -popupExitMessage false -xponder \
  -debug -nameOfDebugFile "'$dir/$name.debug'" >/dev/null 2>&1 || true

[ -f "$pgn" ] || {
  echo "no games were played (see $dir/$name.debug)"
  exit 1
}

summary "$pgn"
