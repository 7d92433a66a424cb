#!/bin/sh
# The summary of bench/sprt.sh against figures worked out by hand: Elo from
# the score, its 95% margin, the log-likelihood ratio and the bounds, and the
# reading of XBoard's game records (colours, time losses, forfeits).
cd "$(dirname "$0")/../.." || exit 1
failed=0
expect() {
  if [ "$1" != "$2" ]; then
    echo "expected: $2"
    echo "got:      $1"
    failed=1
  fi
}

# 55%: +34.9 Elo; 75%: +190.8. Margins from the bounds of the score,
# 0.55 -+ 1.96 sqrt(0.1725 / 200).
expect "$(bench/sprt.sh --score 80 60 60 | head -1)" \
  "sprt: games 200, W-L-D 80-60-60, elo +34.9 +- 40.6, LLR 0.71 (-2.94, 2.94) inconclusive"
expect "$(bench/sprt.sh --score 3 1 0 | head -1)" \
  "sprt: games 4, W-L-D 3-1-0, elo +190.8 +- inf, LLR 0.07 (-2.94, 2.94) inconclusive"
expect "$(bench/sprt.sh --score 1200 1000 1800 | head -1)" \
  "sprt: games 4000, W-L-D 1200-1000-1800, elo +17.4 +- 8.0, LLR 7.49 (-2.94, 2.94) H1 accepted"
expect "$(bench/sprt.sh --score 900 1000 2100 | head -1)" \
  "sprt: games 4000, W-L-D 900-1000-2100, elo -8.7 +- 7.4, LLR -9.56 (-2.94, 2.94) H0 accepted"
# elo1 5, alpha = beta = 0.1: bounds -+ ln 9.
expect "$(bench/sprt.sh --score 1200 1000 1800 0 5 0.1 0.1 | head -1)" \
  "sprt: games 4000, W-L-D 1200-1000-1800, elo +17.4 +- 8.0, LLR 4.50 (-2.20, 2.20) H1 accepted"
# Only wins, or only draws: no variance, no decision.
expect "$(bench/sprt.sh --score 10 0 0 | head -1)" \
  "sprt: games 10, W-L-D 10-0-0, elo +inf +- inf, LLR 0.00 (-2.94, 2.94) inconclusive"

# Games as XBoard writes them. NEW wins 1, 4, 5, loses 2 and 6, draws 3.
pgn=$(mktemp)
trap 'rm -f "$pgn"' EXIT
cat >"$pgn" <<'PGN'
[Event "Computer Chess Game"]
[White "NEW"]
[Black "BASE"]
[Result "1-0"]

1. e4 {+0.14/7 0.1} e5 {-0.08/6 0.1} 2. Qh5 {+0.31/9
0.1} Nc6 {-5.10/10 0.1} {Black resigns} 1-0

[Event "Computer Chess Game"]
[White "BASE"]
[Black "NEW"]
[Result "1-0"]

1. d4 {+0.10/8 0.1} d5 {White wins on time} 1-0

[Event "Computer Chess Game"]
[White "NEW"]
[Black "BASE"]
[Result "1/2-1/2"]

1. c4 c5 {XBoard adjudication: repetition draw} 1/2-1/2

[Event "Computer Chess Game"]
[White "BASE"]
[Black "NEW"]
[Result "0-1"]

1. Nf3 Nf6 {False win claim: '1-0 {White mates}'} 0-1

[Event "Computer Chess Game"]
[White "BASE"]
[Black "NEW"]
[Result "0-1"]

1. e4 c5 {Black wins on time} 0-1

[Event "Computer Chess Game"]
[White "NEW"]
[Black "BASE"]
[Result "0-1"]

1. e4 e5 2. Nf3 {Xboard: Forfeit due to
illegal move: e1g1 (e1g1)} 0-1

[Event "Computer Chess Game"]
[White "NEW"]
[Black "BASE"]
[Result "*"]

1. e4 e5 {xboard exit (Clocks: 1, 1)} *
PGN
# 3.5 of 6: +58.45 Elo, 0.5833 -+ 0.3591, LLR 0.03.
expect "$(bench/sprt.sh --pgn "$pgn")" \
  "sprt: games 6, W-L-D 3-2-1, elo +58.5 +- 350.6, LLR 0.03 (-2.94, 2.94) inconclusive
sprt: NEW lost on time 1, forfeited 1; BASE lost on time 1, forfeited 1; unfinished 1, cut off 0"
exit $failed
