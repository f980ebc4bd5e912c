#!/usr/bin/env bash
# Builds the browser build's libraries once, into a cache folder outside the tree (SCOUR_WEB_CACHE,
# default ~/.cache/scour-web), and prints that folder:
#   - Bullet and SQLite compiled with Emscripten from Debian's source packages, fetched through a
#     deb-src entry made from this machine's own apt sources (in a private apt folder: the system's apt
#     setup is not changed);
#   - include/: links to the header-only libraries installed by tools/deps.sh (nlohmann-json, glm, stb,
#     CLI11, fmt, spdlog), so the web build can see them without the rest of /usr/include.
# Safe to run again: what is built is kept.
set -euo pipefail
cache=${SCOUR_WEB_CACHE:-$HOME/.cache/scour-web}
# Emscripten's JS tools need Debian's Node modules when another Node comes first on PATH.
export NODE_PATH=/usr/share/nodejs
mkdir -p "$cache"/src "$cache"/lib "$cache"/include
cd "$cache"

if [ ! -f lib/.headers ]; then
  for h in nlohmann glm stb CLI fmt spdlog; do
    [ -e /usr/include/$h ] || { echo "error: /usr/include/$h is missing (run tools/deps.sh)" >&2; exit 1; }
    ln -sfn /usr/include/$h include/$h
  done
  touch lib/.headers
fi

fetch_sources() {
  local apt_dir=$cache/apt
  mkdir -p "$apt_dir"/sources "$apt_dir"/lists/partial "$apt_dir"/cache/archives/partial
  local found=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb deb-src/' "$f" >"$apt_dir/sources/$(basename "$f")"
    found=1
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    grep -E '^[[:space:]]*deb[[:space:]]' "$f" | sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' \
      >"$apt_dir/sources/src-$(basename "$f" .list).list" || true
    found=1
  done
  [ "$found" = 1 ] || { echo "error: no apt sources on this machine to take a deb-src entry from" >&2; exit 1; }
  local apt=(apt-get -q -o Dir::Etc::SourceParts="$apt_dir/sources" -o Dir::Etc::SourceList=/dev/null
             -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache")
  "${apt[@]}" update >&2
  (cd src && "${apt[@]}" source --download-only "$@" >&2)
}

need=()
[ -f lib/libbullet.a ] || need+=(bullet)
[ -f lib/libsqlite3.a ] || need+=(sqlite3)
if [ ${#need[@]} -gt 0 ]; then
  ls src/bullet_*.orig.tar.* src/sqlite3_*.orig.tar.* >/dev/null 2>&1 || fetch_sources "${need[@]}"
fi

if [ ! -f lib/libbullet.a ]; then
  echo "Building Bullet for the web (once)..." >&2
  rm -rf src/bullet && mkdir -p src/bullet
  tar -xf src/bullet_*.orig.tar.* -C src/bullet --strip-components=1
  mkdir -p include/bullet
  (cd src/bullet/src && find . -name '*.h' -exec cp --parents {} "$cache/include/bullet/" \;)
  objs=()
  for u in btLinearMathAll btBulletCollisionAll btBulletDynamicsAll; do
    em++ -O2 -I src/bullet/src -c src/bullet/src/$u.cpp -o src/bullet/$u.o &
    objs+=(src/bullet/$u.o)
  done
  wait
  emar rcs lib/libbullet.a "${objs[@]}"
fi

if [ ! -f lib/libsqlite3.a ]; then
  echo "Building SQLite for the web (once)..." >&2
  rm -rf src/sqlite3 && mkdir -p src/sqlite3
  tar -xf src/sqlite3_*.orig.tar.* -C src/sqlite3 --strip-components=1
  mkdir -p src/sqlite3/bld
  (cd src/sqlite3/bld && ../configure >/dev/null && make sqlite3.c >/dev/null)
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c src/sqlite3/bld/sqlite3.c -o src/sqlite3/sqlite3.o
  cp src/sqlite3/bld/sqlite3.h include/sqlite3.h
  emar rcs lib/libsqlite3.a src/sqlite3/sqlite3.o
fi
echo "$cache"
