#!/usr/bin/env bash
# The browser build: installs what it needs (Debian's emscripten, node, and
# for --test chromium and puppeteer-core from npm into build/web-test), builds
# Bullet and SQLite for WebAssembly from Debian's source packages
# (web/fetch-deps.sh), builds the `web` preset, and serves build/web/page on
# 127.0.0.1, printing the address.
#
#   tools/web.sh               build, then serve (Ctrl-C stops)
#   tools/web.sh --no-serve    build only
#   tools/web.sh --test        build, then the checks: the node program's
#                              headless run against the desktop's (build/ci,
#                              else build/dev), and the page in headless
#                              Chromium (web/browser-test.mjs); before
#                              them the shared test suites that need no
#                              window or child process, built for wasm and
#                              run under node (web/run-wasm-tests.sh)
#   tools/web.sh --port N      serve on port N (default 8080)
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1 test=0 port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --no-serve) serve=0 ;;
    --test) test=1 serve=0 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    *) echo "web.sh: unknown argument $1" >&2; exit 2 ;;
  esac
  shift
done
jobs="$(nproc)"
[ "$jobs" -gt 6 ] && jobs=6

packages=(emscripten nodejs dpkg-dev tcl python3 libglm-dev nlohmann-json3-dev libstb-dev
  fonts-dejavu-core libbullet-dev libsqlite3-dev)
[ "$test" -eq 1 ] && packages+=(chromium googletest)
# npm comes with nodejs from some packagers; Debian has it apart.
[ "$test" -eq 1 ] && ! command -v npm >/dev/null && packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# nodejs may come from another packager under the same command.
if [ "${#missing[@]}" -gt 0 ] && command -v node >/dev/null; then
  kept=(); for p in "${missing[@]}"; do [ "$p" = nodejs ] || kept+=("$p"); done
  missing=("${kept[@]+"${kept[@]}"}")
fi
if [ "${#missing[@]}" -gt 0 ]; then
  echo "web.sh: installing ${missing[*]}"
  SUDO=(); [ "$(id -u)" -ne 0 ] && SUDO=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${SUDO[@]}" apt-get update
  "${SUDO[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# What the build and the checks cannot do without: a missing one is a
# failure, never a skipped check.
need() { command -v "$1" >/dev/null || { echo "web.sh: $1 is missing ($2)" >&2; exit 1; }; }
need emcc "Debian's emscripten package did not install"
need node "the nodejs package did not install"
if [ "$test" -eq 1 ]; then
  need npm "the npm package did not install"
  [ -x /usr/bin/chromium ] || { echo "web.sh: /usr/bin/chromium is missing (Debian's chromium package did not install)" >&2; exit 1; }
fi

# Debian's emcc finds its JavaScript modules only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs
stage() { echo "web.sh: $1 ($(( SECONDS - stage_start )) s)"; stage_start=$SECONDS; }
stage_start=$SECONDS
# Bullet and SQLite for WebAssembly, from a cache outside the tree.
# With --test, GoogleTest too, and the test suites are built in the same tree.
if [ "$test" -eq 1 ]; then
  deps="$(CYCLONE_JOBS="$jobs" bash web/fetch-deps.sh --gtest | tail -1)"
  gtest_dir="$(find "$deps" -maxdepth 1 -type d -name 'googletest-*' | head -1)"
  tests_on=(-DCYCLONE_BUILD_TESTS=ON -DGTest_DIR="$gtest_dir/lib/cmake/GTest")
else
  deps="$(CYCLONE_JOBS="$jobs" bash web/fetch-deps.sh | tail -1)"
  tests_on=()
fi
stage "Bullet and SQLite for WebAssembly in $deps"
cmake --preset web -DCYCLONE_WEB_DEPS="$deps" "${tests_on[@]+"${tests_on[@]}"}" >/dev/null
cmake --build --preset web -j "$jobs"
stage "the web preset built"

if [ "$test" -eq 1 ]; then
  bash web/run-wasm-tests.sh build/web
  stage "the test suites under node"
  desktop=ci
  [ -x build/ci/app/cyclone ] || desktop=dev
  [ -x "build/$desktop/app/cyclone" ] || { cmake --preset "$desktop" >/dev/null &&
    cmake --build --preset "$desktop" -j "$jobs" --target cyclone; }
  bash web/compare-headless.sh 2 "$desktop"
  stage "the node program plays as the desktop's"
  # The browser's driver, a test tool from npm, into the build folder only.
  if [ ! -f build/web-test/node_modules/puppeteer-core/package.json ]; then
    mkdir -p build/web-test
    npm install --prefix build/web-test --no-audit --no-fund --no-save puppeteer-core@22 >/dev/null
  fi
  node web/browser-test.mjs build/web/page build/web-test /usr/bin/chromium
  stage "the page in headless Chromium"
fi

if [ "$serve" -eq 1 ]; then
  [ -f build/web/page/index.html ] || { echo "web.sh: no page was built" >&2; exit 1; }
  echo "web.sh: serving http://127.0.0.1:$port/index.html (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/page
fi
