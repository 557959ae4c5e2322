#!/usr/bin/env bash
# Installs the packages, builds the game and runs it: a window when a display
# is there, else a headless autopilot session that prints what happened.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target cyclone
exec build/dev/app/cyclone "$@"
