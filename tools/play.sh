#!/usr/bin/env bash
# Installs the packages, builds the game and runs it: a window when a display
# is there (played with the mouse; F3 frame times, F12 screenshot), else a
# headless autopilot session that prints what happened.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target cyclone
# Without arguments and without a display: an autopilot session of three
# levels that prints what happened.
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  set -- --headless --autoplay --levels 3
fi
exec build/dev/app/cyclone "$@"
