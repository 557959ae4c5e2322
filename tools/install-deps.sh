#!/usr/bin/env bash
# Installs every Debian 12 package the game, its tests and its benchmarks need.
# Safe to run again: apt-get skips packages that are already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git clang clang-format libclang-rt-14-dev
  libsdl2-dev libgl-dev libegl-dev libgles-dev libgl1-mesa-dri libepoxy-dev
  libstb-dev fonts-dejavu-core libopenal-dev
  libbullet-dev libsqlite3-dev sqlite3 nlohmann-json3-dev libglm-dev libboost-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  # The browser build and its checks (tools/web.sh): Emscripten, the tools
  # that unpack and prepare Bullet's and SQLite's source packages, Chromium,
  # GoogleTest's sources (its suites built for wasm and run under node).
  emscripten dpkg-dev tcl chromium googletest
)
# node and npm may come from another packager under the same commands
# (Debian's npm would conflict with such a nodejs).
command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs)
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO=(sudo)
  else
    echo "install-deps: not root and sudo is missing; run this script as root" >&2
    exit 1
  fi
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update
"${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
