#!/usr/bin/env bash
# Builds the two compiled libraries the browser build needs, Bullet and
# SQLite, for WebAssembly from Debian's own source packages at the versions
# the desktop build links, and prints the folder they are in (the build's
# CYCLONE_WEB_DEPS) as its last line.
#
# They are kept in a cache outside the source tree, one folder per version of
# Bullet, SQLite and Emscripten (and of this script), so a fresh clone or a
# removed build/ reuses them: $1, else $CYCLONE_WEB_DEPS_CACHE, else
# ~/.cache/cyclone-city/web-deps (build/web-deps without a home folder).
# A folder is built under another name and renamed when finished, so a run
# that was stopped leaves no half-built one (the next run goes on with it).
#
# With --gtest (or CYCLONE_WEB_GTEST=1), GoogleTest and GoogleMock are built
# too, from Debian's googletest package (/usr/src/googletest), for the test
# suites under node: into a googletest-<version> folder inside the same one,
# built under another name and renamed in the same way.
#
# The source packages come through a private apt configuration whose deb-src
# entries are derived at run time from the machine's own apt sources, so the
# machine's configuration is never changed and no host is named here.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${CYCLONE_JOBS:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs

version_of() { dpkg-query -W -f='${Version}' "$1"; }

gtest="${CYCLONE_WEB_GTEST:-0}"
if [ "${1:-}" = --gtest ]; then gtest=1; shift; fi

cache="${1:-${CYCLONE_WEB_DEPS_CACHE:-}}"
if [ -z "$cache" ]; then
  if [ -n "${XDG_CACHE_HOME:-}" ]; then cache="$XDG_CACHE_HOME/cyclone-city/web-deps"
  elif [ -n "${HOME:-}" ]; then cache="$HOME/.cache/cyclone-city/web-deps"
  else cache=build/web-deps; fi
fi
cache="$(realpath -m "$cache")"
key="bullet-$(version_of libbullet-dev)_sqlite-$(version_of libsqlite3-dev)"
key="${key}_emscripten-$(version_of emscripten)_$(sha1sum "$0" | cut -c1-10)"
key="$(printf '%s' "$key" | tr -c 'A-Za-z0-9._+-' '_')"
# GoogleTest (and GoogleMock) for wasm into $cache/$key/googletest-<version>.
build_gtest() {
  [ "$gtest" = 1 ] || return 0
  local dir="$cache/$key/googletest-$(version_of googletest | tr -c 'A-Za-z0-9._+-' '_')"
  [ -f "$dir/.gtest" ] && return
  [ -f /usr/src/googletest/CMakeLists.txt ] ||
    { echo "web deps: /usr/src/googletest is missing (Debian's googletest package)" >&2; return 1; }
  local work="$dir.building"
  rm -rf "$work" && mkdir -p "$work"
  emcmake cmake -S /usr/src/googletest -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g0 -DNDEBUG" -DCMAKE_CXX_FLAGS="-fexceptions" \
    -DCMAKE_INSTALL_PREFIX="$work/prefix" -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=ON \
    -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON >"$work/gtest.log" 2>&1 &&
    cmake --build "$work/build" -j "$jobs" >>"$work/gtest.log" 2>&1 &&
    cmake --install "$work/build" >>"$work/gtest.log" 2>&1 ||
    { cat "$work/gtest.log" >&2; return 1; }
  touch "$work/prefix/.gtest"
  rm -rf "$dir"
  mv "$work/prefix" "$dir"
  rm -rf "$work"
}

if [ -f "$cache/$key/.bullet" ] && [ -f "$cache/$key/.sqlite" ]; then
  build_gtest
  echo "web deps: cached"
  echo "$cache/$key"
  exit 0
fi
root="$cache/$key.building"
mkdir -p "$root"

fetch_sources() {
  [ -f "$root/src/.fetched" ] && return
  local apt="$root/apt"
  rm -rf "$apt" && mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  # Every enabled source of the machine, as a source-package entry.
  local f n=0
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >"$apt/sources.list.d/from-$n.list"
    n=$((n + 1))
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*$/Types: deb-src/' "$f" >"$apt/sources.list.d/from-$n.sources"
    n=$((n + 1))
  done
  cat >"$apt/apt.conf" <<CONF
Dir::Etc::sourcelist "/dev/null";
Dir::Etc::sourceparts "$apt/sources.list.d";
Dir::State::Lists "$apt/lists";
Dir::Cache "$apt/cache";
APT::Sandbox::User "root";
CONF
  export APT_CONFIG="$apt/apt.conf"
  apt-get update -qq
  rm -rf "$root/src" && mkdir -p "$root/src"
  # The versions of the desktop's libraries, so both builds run the same code.
  (cd "$root/src" && apt-get source -qq --download-only \
      "bullet=$(version_of libbullet-dev)" "sqlite3=$(version_of libsqlite3-dev)" &&
    for d in *.dsc; do dpkg-source --no-check -x "$d" >/dev/null; done)
  unset APT_CONFIG
  touch "$root/src/.fetched"
}

build_bullet() {
  [ -f "$root/prefix/.bullet" ] && return
  local src
  src="$(find "$root/src" -maxdepth 1 -type d -name 'bullet-*' | head -1)"
  # Only the three libraries the game links; no demos, extras or tests.
  emcmake cmake -S "$src" -B "$root/bullet-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$root/prefix" -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_DOUBLE_PRECISION=OFF >"$root/bullet.log" 2>&1 ||
    { cat "$root/bullet.log" >&2; return 1; }
  cmake --build "$root/bullet-build" -j "$jobs" \
    --target BulletDynamics BulletCollision LinearMath >>"$root/bullet.log" 2>&1 ||
    { cat "$root/bullet.log" >&2; return 1; }
  mkdir -p "$root/prefix/lib" "$root/prefix/include/bullet"
  find "$root/bullet-build" -name 'lib*.a' -exec cp {} "$root/prefix/lib/" \;
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$root/prefix/include/bullet/" \;)
  touch "$root/prefix/.bullet"
}

build_sqlite() {
  [ -f "$root/prefix/.sqlite" ] && return
  local src
  src="$(find "$root/src" -maxdepth 1 -type d -name 'sqlite3-*' | head -1)"
  # The amalgamation is generated on the host (it needs tclsh), then compiled
  # for wasm by the game's own build (cmake/Web.cmake).
  mkdir -p "$root/sqlite-build"
  (cd "$root/sqlite-build" && "$src/configure" >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  mkdir -p "$root/prefix/sqlite"
  cp "$root/sqlite-build/sqlite3.c" "$root/sqlite-build/sqlite3.h" "$root/prefix/sqlite/"
  touch "$root/prefix/.sqlite"
}

fetch_sources
build_bullet
build_sqlite
rm -rf "${cache:?}/$key"
mv "$root/prefix" "$cache/$key"
rm -rf "$root"
build_gtest
echo "$cache/$key"
