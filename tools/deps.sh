#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when some are missing.
# Used by ./play and ./test; safe to run again (it does nothing when all are present).
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build git
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev libglm-dev
  libsqlite3-dev sqlite3 libstb-dev libbullet-dev
  # pictures: PNG and JPEG decoding
  libpng-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev libboost-dev
  clang libclang-rt-14-dev
  # the window, sound, OpenGL through epoxy (also under SDL's offscreen driver), Mesa's software GL, the UI font
  libsdl2-dev libsdl2-mixer-dev libasound2-dev libepoxy-dev libgl1-mesa-dri libegl-dev libgles-dev fonts-dejavu-core
  # the browser build (Emscripten; tcl and xz to make SQLite's amalgamation from its source package,
  # tools/web-deps.sh) and its tests in a real browser (Chromium over its DevTools protocol)
  emscripten tcl xz-utils python3 chromium python3-websocket
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "error: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
