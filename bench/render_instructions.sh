#!/bin/bash
# Instructions per drawn frame, counted by callgrind (valgrind), for bench_render's game frame and its
# bare clear + quad: on a shared machine the count stays put where times swing. Runs the frames twice
# (2 and 5 of each) and takes the difference over 3, so that one-off work (llvmpipe compiling a
# shader for a new state) drops out. llvmpipe draws on the calling thread (LP_NUM_THREADS=0).
#
#   bench/render_instructions.sh build-rel/bench/bench_render [--flat] [--walls]
set -euo pipefail
bin=${1:?usage: bench/render_instructions.sh BENCH_RENDER [--flat] [--walls]}
shift
command -v valgrind >/dev/null || { echo "error: valgrind is not installed (sudo apt-get install valgrind)" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
count() {  # frames, flags -> "game bare" instructions
    local n=$1
    shift
    LP_NUM_THREADS=0 SDL_VIDEODRIVER=offscreen valgrind --tool=callgrind --callgrind-out-file="$dir/$n.out" \
        --toggle-collect='*MeasuredFrames*' --toggle-collect='*MeasuredBare*' "$bin" --count-frames "$n" "$@" \
        >/dev/null 2>"$dir/$n.log" || { cat "$dir/$n.log" >&2; exit 1; }
    callgrind_annotate --inclusive=yes "$dir/$n.out" | awk '
        /MeasuredFrames/ && !g { gsub(",", "", $1); g = $1 }
        /MeasuredBare/ && !b { gsub(",", "", $1); b = $1 }
        END { print g, b }' >"$dir/$n.txt"
}
count 2 "$@" &
count 5 "$@" &
wait
read -r g2 b2 <"$dir/2.txt"
read -r g5 b5 <"$dir/5.txt"
python3 - "$g2" "$b2" "$g5" "$b5" "$*" <<'PY'
import sys
g2, b2, g5, b5 = map(int, sys.argv[1:5])
game, bare = (g5 - g2) / 3, (b5 - b2) / 3
print(f"instructions a frame{' (' + sys.argv[5] + ')' if sys.argv[5] else ''}: game frame {game / 1e6:.1f} M, "
      f"bare clear+quad {bare / 1e6:.1f} M")
print(f"ratio: game frame / bare clear+quad (instructions) = {game / bare:.2f}")
PY
