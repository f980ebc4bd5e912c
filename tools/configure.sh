#!/usr/bin/env bash
# Configures a build folder once; later runs only build. Usage: tools/configure.sh DIR [cmake args...]
set -euo pipefail
dir=$1; shift
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
fi
