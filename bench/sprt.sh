#!/bin/sh
# Plays two builds of Vorlan against each other in parallel XBoard matches
# under virtual X displays and runs a sequential probability ratio test on the
# results: is NEW stronger than BASE?
#
# usage: bench/sprt.sh NEW BASE [options]
#   NEW, BASE      the two engine binaries (paths)
#   -j N           matches played at once, one XBoard each (default: cores)
#   -n N           game limit (default 1000; rounded up to whole pairs)
#   -tc MIN:SEC    base time a game and side (default 0:10)
#   -inc SEC       increment a move (default 0.1)
#   -elo0 E        Elo of the null hypothesis (default 0)
#   -elo1 E        Elo of the alternative (default 10)
#   -alpha A       false positive rate (default 0.05)
#   -beta B        false negative rate (default 0.05)
#   -seed S        openings in an order shuffled by S (default: file order;
#                  the order for a seed is that of the system's awk)
#   -openings F    one FEN a line (default data/openings.fen)
#   -o DIR         where games and logs go (default build/sprt/<time>)
#   -base-uci 1    BASE speaks UCI (XBoard runs it behind polyglot): a
#                  script that starts another engine, for example
#                  `exec bench/uci-wrap 100 /usr/games/toga2`, which tells it
#                  the fractional increment polyglot would drop
#   -fixed 1       every game is played: the test reports but stops nothing
#   bench/sprt.sh build/release/vorlan /tmp/vorlan-base -n 400 -seed 7
#   bench/sprt.sh --score W L D [elo0 elo1 alpha beta]
#                  prints the summary for those counts, without games.
#   bench/sprt.sh --pgn FILE...
#                  the summary of games played (players NEW and BASE), with
#                  the default test.
#
# Each opening is played twice, NEW white once and black once. Pairs of
# games go to the matches in turn; each match plays its pairs in sequence.
# Each engine of each match runs in its own directory (DIR/slotK/new,
# DIR/slotK/base, each with log/), without books, pondering off.
#
# Output. A progress line as games finish:
#   games 12: W-L-D 5-4-3, elo +29.0 +- 180.3, LLR 0.12 (-2.94, 2.94)
# and at the end two lines:
#   sprt: games 200, W-L-D 80-60-60, elo +34.9 +- 40.6, LLR 0.71 (-2.94, 2.94) inconclusive
#   sprt: NEW lost on time 0, forfeited 0; BASE lost on time 1, forfeited 0; unfinished 0, cut off 0
# W-L-D are NEW's wins, losses and draws. elo is NEW's Elo difference from
# its score, +- the 95% margin (normal approximation of the mean score);
# "inf" when the score or a bound reaches 0% or 100%. LLR is the
# log-likelihood ratio of elo1 against elo0 (trinomial GSPRT), between the
# bounds ln(beta/(1-alpha)) and ln((1-beta)/alpha). The verdict:
#   H1 accepted    LLR reached the upper bound: NEW is stronger (elo1 or more)
#   H0 accepted    LLR reached the lower bound: NEW is not stronger (elo0 or less)
#   inconclusive   the game limit came first
# The test stops the matches as soon as it decides; the games cut off then
# are not counted ("cut off"). "forfeited" counts games lost by an illegal
# move or a false claim, as XBoard adjudicates them; "unfinished" other games
# without a result (an engine that hung, say).
# Every game is in DIR/slotK.pgn, the engines' traffic in DIR/slotK.debug;
# the last lines list how the games ended, as XBoard recorded it.
# Needs the Debian packages xboard and xvfb.
set -e

# Summary of the games in the PGN files given (or of counts, with -v counts=).
# Prints the progress line, or with -v final=1 the two summary lines.
stats() {
  awk -v elo0="$elo0" -v elo1="$elo1" -v alpha="$alpha" -v beta="$beta" \
    -v final="${final:-0}" -v counts="${counts:-}" -v stopped="${stopped:-0}" '
    function flush() {
      if (result == "") return
      # How the game ended: the comment XBoard writes, in the move text
      # without the comments of the engines (score/depth time). A false
      # claim quotes the claim, which may have a comment of its own.
      reason = text
      gsub(/\{[-+]?[#0-9.]+\/[0-9]+[^}]*\}/, "", reason)
      if (result == "*") {
        if (stopped && reason ~ /xboard exit/) cut++; else unfinished++
        result = ""
        return
      }
      # The loser, "new" or "base".
      if (result == "1/2-1/2") { draws++; loser = "" }
      else {
        new_won = (result == "1-0") == (white == "NEW")
        if (new_won) wins++; else losses++
        loser = new_won ? "base" : "new"
      }
      if (loser != "") {
        if (reason ~ /wins on time/) timeloss[loser]++
        else if (reason ~ /[Ff]orfeit|[Ii]llegal|[Ff]alse .*claim/) forfeit[loser]++
      }
      result = ""
    }
    function elo(s) { return -400 * log(1 / s - 1) / log(10) }
    /^\[Event / { flush(); text = ""; white = ""; result = "" }
    /^\[White "/ { white = $0; sub(/^\[White "/, "", white); sub(/".*/, "", white) }
    /^\[Result "/ { result = $0; sub(/^\[Result "/, "", result); sub(/".*/, "", result) }
    !/^\[/ { text = text " " $0 }
    END {
      flush()
      if (counts != "") { split(counts, c, " "); wins = c[1]; losses = c[2]; draws = c[3] }
      n = wins + losses + draws
      lower = log(beta / (1 - alpha)); upper = log((1 - beta) / alpha)
      e = "inf"; margin = "inf"; llr = 0
      if (n > 0) {
        s = (wins + draws / 2) / n
        var = (wins * (1 - s) ^ 2 + losses * s ^ 2 + draws * (0.5 - s) ^ 2) / n
        if (s <= 0) e = "-inf"; else if (s >= 1) e = "+inf"; else e = elo(s) + 0.0
        if (e !~ /inf/ && e > -0.05 && e < 0.05) e = 0
        d = 1.96 * sqrt(var / n)
        if (s - d > 0 && s + d < 1) margin = (elo(s + d) - elo(s - d)) / 2
        # The GSPRT in its normal approximation: the expected score under
        # each hypothesis, the variance of a game measured.
        s0 = 1 / (1 + 10 ^ (-elo0 / 400)); s1 = 1 / (1 + 10 ^ (-elo1 / 400))
        if (var > 0) llr = n * (s1 - s0) * (2 * s - s0 - s1) / (2 * var)
        if (llr > -0.005 && llr < 0.005) llr = 0
      }
      line = sprintf("W-L-D %d-%d-%d, elo %s +- %s, LLR %.2f (%.2f, %.2f)", wins, losses,
        draws, e ~ /inf/ ? e : sprintf("%+.1f", e), margin == "inf" ? "inf" : sprintf("%.1f", margin),
        llr, lower, upper)
      # The progress line exits with 3 once the test has decided, on the
      # same LLR as the verdict (not its rounded print).
      if (!final) { printf "games %d: %s\n", n, line; exit (llr >= upper || llr <= lower) ? 3 : 0 }
      verdict = llr >= upper ? "H1 accepted" : llr <= lower ? "H0 accepted" : "inconclusive"
      printf "sprt: games %d, %s %s\n", n, line, verdict
      printf "sprt: NEW lost on time %d, forfeited %d; BASE lost on time %d, forfeited %d; unfinished %d, cut off %d\n",
        timeloss["new"], forfeit["new"], timeloss["base"], forfeit["base"], unfinished, cut
    }' "$@"
}

elo0=0 elo1=10 alpha=0.05 beta=0.05

if [ "$1" = "--score" ]; then
  [ $# -ge 4 ] || { echo "usage: bench/sprt.sh --score W L D [elo0 elo1 alpha beta]" >&2; exit 2; }
  counts="$2 $3 $4"
  elo0=${5:-$elo0} elo1=${6:-$elo1} alpha=${7:-$alpha} beta=${8:-$beta}
  final=1 stats /dev/null
  exit 0
fi
if [ "$1" = "--pgn" ]; then
  [ $# -ge 2 ] || { echo "usage: bench/sprt.sh --pgn FILE..." >&2; exit 2; }
  shift
  final=1 stats "$@"
  exit 0
fi

usage="usage: bench/sprt.sh NEW BASE [-j N] [-n games] [-tc min:sec] [-inc sec] [-elo0 E] [-elo1 E] [-alpha A] [-beta B] [-seed S] [-openings file] [-o dir] [-base-uci 1] [-fixed 1]"
[ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
command="$0 $*"
absolute() { (cd "$(dirname "$1")" && echo "$(pwd)/$(basename "$1")"); }
for engine in "$1" "$2"; do
  [ -x "$engine" ] && [ -f "$engine" ] || { echo "not an executable: $engine" >&2; exit 2; }
done
new=$(absolute "$1")
base=$(absolute "$2")
shift 2

cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
games=1000 control=0:10 increment=0.1 seed="" openings=data/openings.fen base_uci=0 fixed=0
out=build/sprt/$(date +%Y%m%d-%H%M%S)
while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
  case "$1" in
    -j) jobs=$2 ;;
    -n) games=$2 ;;
    -tc) control=$2 ;;
    -inc) increment=$2 ;;
    -elo0) elo0=$2 ;;
    -elo1) elo1=$2 ;;
    -alpha) alpha=$2 ;;
    -beta) beta=$2 ;;
    -seed) seed=$2 ;;
    -openings) openings=$2 ;;
    -o) out=$2 ;;
    -base-uci) base_uci=$2 ;;
    -fixed) fixed=$2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
  shift 2
done
case "$control" in *:*) ;; *) control=$control:00 ;; esac
[ "$jobs" -ge 1 ] && [ "$games" -ge 1 ] || { echo "$usage" >&2; exit 2; }
[ -f "$openings" ] || { echo "no openings file: $openings" >&2; exit 2; }

for tool in xvfb-run /usr/games/xboard setsid timeout; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "missing $tool: apt-get install xboard xvfb" >&2
    exit 1
  }
done

mkdir -p "$out"
out=$(cd "$out" && pwd)
pairs=$(((games + 1) / 2))
[ "$jobs" -le "$pairs" ] || jobs=$pairs

# The openings of the run, one a pair, in file order or shuffled by the
# seed; the file is repeated when there are more pairs than openings.
grep -v '^[[:space:]]*\(#\|$\)' "$openings" |
  awk -v seed="$seed" -v pairs="$pairs" '
    { fen[n++] = $0 }
    END {
      if (n == 0) exit 1
      if (seed != "") {
        srand(seed)
        for (i = n - 1; i > 0; i--) { j = int(rand() * (i + 1)); t = fen[i]; fen[i] = fen[j]; fen[j] = t }
      }
      for (i = 0; i < pairs; i++) print fen[i % n]
    }' >"$out/openings.fen" || { echo "no positions in $openings" >&2; exit 2; }

# A game lasts at most twice its clock time and the increment of 100 moves;
# a match that goes beyond all its games, an engine that hangs, is stopped.
per_game=$(echo "$control $increment" | awk -F'[: ]' '{print int(($1 * 60 + $2 + 100 * $3) * 2 + 30)}')

echo "sprt: $(basename "$new") against $(basename "$base"), up to $((pairs * 2)) games, $control + $increment s, $jobs at once"
echo "sprt: elo0 $elo0, elo1 $elo1, alpha $alpha, beta $beta; games in $out"
echo "command: $command"

base_protocol=""
[ "$base_uci" = 1 ] && base_protocol="-sUCI"
groups=""
# Stops the matches: XBoard first, so that xvfb-run cleans up after it, then
# whatever is left of each match's session.
stop() {
  for group in $groups; do
    for pid in $(ps -o pid=,comm= --sid "$group" 2>/dev/null | awk '$2 == "xboard" { print $1 }'); do
      kill -TERM "$pid" 2>/dev/null || true
    done
  done
  for group in $groups; do
    tries=0
    while kill -0 "-$group" 2>/dev/null && [ "$tries" -lt 25 ]; do
      sleep 0.2
      tries=$((tries + 1))
    done
    if kill -0 "-$group" 2>/dev/null; then
      kill -TERM "-$group" 2>/dev/null || true
      sleep 1
      kill -KILL "-$group" 2>/dev/null || true
    fi
  done
  groups=""
}
trap 'stop; exit 130' INT TERM

slot=0
while [ "$slot" -lt "$jobs" ]; do
  dir=$out/slot$slot
  rm -rf "$dir" "$dir.pgn" "$dir.debug"
  mkdir -p "$dir/new/log" "$dir/base/log"
  # Pairs slot, slot + jobs, slot + 2 jobs, ... of the run's openings.
  awk -v slot="$slot" -v jobs="$jobs" '(NR - 1) % jobs == slot' "$out/openings.fen" >"$dir/openings.fen"
  slot_games=$(($(wc -l <"$dir/openings.fen") * 2))
  # Each match in its own process group, so that it can be stopped whole.
  setsid timeout $((slot_games * per_game + 60)) xvfb-run -a /usr/games/xboard \
    -fcp "$new" -fd "$dir/new" -fn NEW \
    -scp "$base" -sd "$dir/base" -sn BASE $base_protocol \
    -mg "$slot_games" -tc "$control" -inc "$increment" \
    -lpf "$dir/openings.fen" -lpi -2 \
    -sgf "$dir.pgn" -autoCallFlag true -popupExitMessage false -xponder \
    -matchPause 1000 -saveSettingsOnExit false \
    -debug -nameOfDebugFile "$dir.debug" >"$dir/xboard.out" 2>&1 &
  groups="$groups $!"
  slot=$((slot + 1))
  # xvfb-run -a takes the first free display: let each start claim its own.
  if [ "$slot" -lt "$jobs" ]; then sleep 2; fi
done

# Follow the results until the test decides or every match has ended.
shown=0
while :; do
  running=0
  for group in $groups; do kill -0 "$group" 2>/dev/null && running=1; done
  done_games=$(cat "$out"/slot*.pgn 2>/dev/null | grep -c '^\[Result "' || true)
  if [ "$done_games" -gt "$shown" ]; then
    shown=$done_games
    verdict=0
    line=$(stats "$out"/slot*.pgn) || verdict=$?
    echo "$line"
    [ "$verdict" = 3 ] && [ "$fixed" != 1 ] && { stopped=1; break; }
  fi
  [ "$running" = 1 ] || break
  sleep 2
done
stop
trap - INT TERM

[ "$shown" -gt 0 ] || {
  echo "no games were played (see $out/slot*.debug and $out/slot*/xboard.out)"
  exit 1
}
final=1 stopped=${stopped:-0} stats "$out"/slot*.pgn
# How the games ended, as XBoard recorded it.
cat "$out"/slot*.pgn | tr '\n' ' ' | grep -o '{[^}]*} *\(1-0\|0-1\|1/2-1/2\|\*\)' | sort | uniq -c | sort -rn
