#!/usr/bin/env bash
# Installs the packages, builds the game and runs it: a window when a display
# is there (played with the mouse; F3 frame times, F12 screenshot), else a
# headless autopilot session that prints what happened.
set -euo pipefail
cd "$(dirname "$0")/.."
# CYCLONE_BINARY names a program that is already built (the tests use it):
# then nothing is installed or built.
binary="${CYCLONE_BINARY:-}"
if [ -z "$binary" ]; then
  bash tools/install-deps.sh
  cmake --preset dev >/dev/null
  cmake --build --preset dev -j "$(nproc)" --target cyclone
  binary=build/dev/app/cyclone
fi
# Without arguments and without a display: an autopilot session of three
# levels that prints what happened. It plays in a data folder of its own,
# removed afterwards, so the player's own progress still starts at the
# tutorial when they next open a window.
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  demo_data="$(mktemp -d "${TMPDIR:-/tmp}/cyclone-demo.XXXXXX")"
  trap 'rm -rf "$demo_data"' EXIT
  echo "play.sh: no display; the autopilot plays three levels in the temporary data folder $demo_data (your own progress is left alone)"
  status=0
  "$binary" --headless --autoplay --levels 3 --data-dir "$demo_data" || status=$?
  exit "$status"
fi
exec "$binary" "$@"
