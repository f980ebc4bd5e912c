#!/usr/bin/env bash
# Configures a build folder; later runs only build, unless the cmake arguments changed since the last
# configure (they are kept in DIR/.configure-args). Usage: tools/configure.sh DIR [cmake args...]
set -euo pipefail
dir=$1; shift
args="$*"
stamp="$dir/.configure-args"
if [ ! -f "$dir/build.ninja" ] || [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$args" ]; then
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  printf '%s' "$args" >"$stamp"
fi
