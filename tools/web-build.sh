#!/usr/bin/env bash
# Builds the game for the browser into build-web/ (Emscripten; the libraries from tools/web-deps.sh)
# and prints, as its last line, the folder to serve (it holds index.html). Later runs build only what
# changed. Usage: tools/web-build.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-web}
deps=$(./tools/web-deps.sh | tail -n 1)
# Emscripten's JS tools need Debian's Node modules when another Node comes first on PATH.
export NODE_PATH=/usr/share/nodejs
stamp="$dir/.configure-args"
args="-DSCOUR_WEB_DEPS=$deps"
if [ ! -f "$dir/build.ninja" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$args" ]; then
  emcmake cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCOUR_BENCH=OFF "$args" >&2
  printf '%s' "$args" >"$stamp"
fi
cmake --build "$dir" --target scour >&2
echo "$(cd "$dir/site" && pwd)"
