#!/usr/bin/env bash
# Builds the two compiled libraries the browser build needs, Bullet and
# SQLite, for WebAssembly from Debian's own source packages at the versions
# the desktop build links, into $1 (default build/web-deps). Safe to run
# again: a finished step is skipped.
#
# The source packages come through a private apt configuration whose deb-src
# entries are derived at run time from the machine's own apt sources, so the
# machine's configuration is never changed and no host is named here.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(realpath -m "${1:-build/web-deps}")"
mkdir -p "$root"
jobs="${CYCLONE_JOBS:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs

version_of() { dpkg-query -W -f='${Version}' "$1"; }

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
    -DCMAKE_INSTALL_PREFIX="$root/prefix" -DBUILD_SHARED_LIBS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON -DUSE_GLUT=OFF \
    -DUSE_GRAPHICAL_BENCHMARK=OFF -DUSE_DOUBLE_PRECISION=OFF >/dev/null
  cmake --build "$root/bullet-build" -j "$jobs" \
    --target BulletDynamics BulletCollision LinearMath >/dev/null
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
echo "web deps: $root/prefix"
