#!/bin/sh
# The benchmark scripts' arguments and summaries, against results worked out
# by hand: match.sh's score and game endings from a file of games, fuzz.sh's
# target names, book_create.sh without an engine binary.
cd "$(dirname "$0")/../.." || exit 1
failed=0
expect() {
  if [ "$1" != "$2" ]; then
    echo "expected: $2"
    echo "got:      $1"
    failed=1
  fi
}
pgn=$(mktemp)
trap 'rm -f "$pgn"' EXIT

# Games as XBoard writes them, a comment with each move. Vorlan wins 1 and
# 4, loses 2, draws 3; 5 is unfinished. Scores 1, 0, 1/2, 1: 62.5%, margin
# 1.96 sqrt((2.25 / 4 - 0.625^2) / 3) = 46.9%.
cat >"$pgn" <<'PGN'
[Event "Computer Chess Game"]
[White "Vorlan"]
[Black "phalanx"]
[Result "1-0"]

1. e4 {+0.20/10 0.3} e5 {-0.10/9 0.2} 2. Qh5 {+0.30/11 0.2} Nc6 {-0.20/8
0.1} 3. Bc4 {+0.40/10 0.2} Nf6 {-0.50/9 0.1} 4. Qxf7# {+M1/1 0.1}
{White mates} 1-0

[Event "Computer Chess Game"]
[White "phalanx"]
[Black "Vorlan"]
[Result "1-0"]

1. Nf3 {+0.10/5 0.1} Nf6 {-0.10/5 0.1} {False win claim: '1-0 {White mates}'} 1-0

[Event "Computer Chess Game"]
[White "phalanx"]
[Black "Vorlan"]
[Result "1/2-1/2"]

1. d4 {+0.10/5 0.1} d5 {Draw by
repetition} 1/2-1/2

[Event "Computer Chess Game"]
[White "Vorlan"]
[Black "phalanx"]
[Result "1-0"]

1. e4 {+0.20/5 0.1} e5 {Black resigns} 1-0

[Event "Computer Chess Game"]
[White "Vorlan"]
[Black "phalanx"]
[Result "*"]

1. e4 e5 {xboard exit (Clocks: 1, 1)} *
PGN
expect "$(bench/match.sh --score "$pgn")" \
  "score: vorlan +2 -1 =1 of 4: 62.5% +- 46.9% (1 unfinished)
how the games ended:
      1 xboard exit (Clocks: 1, 1)
      1 White mates
      1 False win claim: '1-0 {White mates}'
      1 Draw by repetition
      1 Black resigns"
expect "$(bench/match.sh 2>&1 | grep -o 'usage:.*')" \
  "usage: bench/match.sh <opponent command> [games] [min:sec] [increment] [protocol] [moves]"

# Fuzz targets are named with or without their prefix; an unknown one is
# refused with the list.
expect "$(bench/fuzz.sh --list 5 fuzz_uci setboard fuzz_tablebase learning)" "uci setboard tablebase learning"
expect "$(bench/fuzz.sh --list 5 nosuch 2>&1 >/dev/null | grep -c 'no fuzz target nosuch')" 1
bench/fuzz.sh --list 5 nosuch >/dev/null 2>&1 && expect "unknown target accepted" "refused"

# Without the engine binary the book benchmark says what it wants.
expect "$(bench/book_create.sh /nonexistent/vorlan 2>&1 | head -1)" \
  "bench/book_create.sh: no engine binary at /nonexistent/vorlan"
bench/book_create.sh /nonexistent/vorlan >/dev/null 2>&1
expect "$?" 2
exit $failed
