#!/usr/bin/env bash
# A soak of the whole game: the built-in player plays CYCLES cycles of the three levels (default 30) in
# one headless process. Passes when no error line was logged and the resident memory after the last
# cycle is within 10 % of that after cycle 3. Run from the repository root after a build:
#
#   tools/soak.sh [CYCLES] [SCOUR] [SEED]   SCOUR defaults to build/app/scour; SEED seeds the game's
#                                           random generator (unseeded without it)
#
# The long run, 100 cycles (300 levels) for each of five seeds:
#   for s in 1 2 3 4 5; do tools/soak.sh 100 build/app/scour $s || break; done
set -euo pipefail
cycles=${1:-30}
scour=${2:-build/app/scour}
seed=()
if [ -n "${3:-}" ]; then seed=(--seed "$3"); fi
if [ "$cycles" -lt 4 ]; then echo "soak: at least 4 cycles" >&2; exit 2; fi
data=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$data" "$log"' EXIT
start=$(date +%s.%N)
"$scour" --headless --autoplay-levels $((cycles * 3)) "${seed[@]}" --log-format plain --log-level debug \
  --data-dir "$data" 2>"$log" >/dev/null || { echo "soak: the run failed" >&2; grep '^error:' "$log" >&2; exit 1; }
end=$(date +%s.%N)
errors=$(grep -c '^error:' "$log" || true)
kib() { sed -n "s/^debug: autoplay: level won $1 resident \([0-9]*\) KiB$/\1/p" "$log"; }
early=$(kib 9)
late=$(kib $((cycles * 3)))
if [ -z "$early" ] || [ -z "$late" ]; then echo "soak: no memory lines in the log" >&2; exit 1; fi
awk -v e="$early" -v l="$late" -v c="$cycles" -v t0="$start" -v t1="$end" -v err="$errors" 'BEGIN {
  printf "soak: %d cycles (%d levels) in %.1f s wall; resident after cycle 3: %d KiB, after cycle %d: %d KiB\n", c, c * 3, t1 - t0, e, c, l
  printf "ratio: resident after cycle %d / after cycle 3 = %.3f\n", c, l / e
  printf "error lines: %d\n", err
  exit (l > e * 1.10 || err > 0) ? 1 : 0
}'
