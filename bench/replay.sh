#!/bin/sh
# The replay benchmark: the recorded Megalopolis level (bench/data/
# megalopolis.input, the largest shipped city, one whole level) played in the
# game's window at 540 x 960 under Xvfb on Mesa's llvmpipe with vsync off,
# with the frame times' p50, p95, p99 and max (cpu: until the frame is
# submitted; swap: the buffer swap, where llvmpipe rasterises and copies the
# picture). Run twice: on all cores, then on two (taskset -c 0,1 with
# LP_NUM_THREADS=2, llvmpipe's threads).
#
#   bench/replay.sh [BUILD_DIR]      (default build/dev; build/bench is faster)
#
# The data folder the level starts from is made first by the autopilot
# playing the eight levels before it headless. The replay checks its pose
# checksums against the recording and the script fails when they differ
# (the game or the content changed: record the level again, see the file's
# header).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build/dev}
cyclone=$build/app/cyclone
recording=$here/bench/data/megalopolis.input
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cyclone" --headless --autoplay --levels 8 --data-dir "$work/start" >"$work/start.txt" 2>&1 ||
  { cat "$work/start.txt"; exit 1; }

play() {
  label=$1
  shift
  rm -rf "$work/data"
  cp -r "$work/start" "$work/data"
  # vblank_mode=0: Mesa does not wait for a vertical blank at the swap.
  if ! xvfb-run -a -s "-screen 0 1280x1024x24" env vblank_mode=0 LIBGL_ALWAYS_SOFTWARE=1 \
    GALLIUM_DRIVER=llvmpipe "$@" "$cyclone" --input "$recording" --size 540x960 \
    --data-dir "$work/data" --frame-times "$work/times-$label.txt" >"$work/$label.txt" 2>&1; then
    cat "$work/$label.txt"
    exit 1
  fi
  echo "== $label"
  grep -E "replay: level|pose checks|frame times" "$work/$label.txt"
}

play all-cores
play two-cores env LP_NUM_THREADS=2 taskset -c 0,1
