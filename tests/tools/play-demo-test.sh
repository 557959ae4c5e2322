#!/usr/bin/env bash
# tools/play.sh without a display and without arguments: the autopilot's
# demonstration plays in a temporary data folder, says so, and leaves the
# player's own data folder (XDG_DATA_HOME, else ~/.local/share) untouched,
# so their first window game starts at the tutorial. The temporary folder is
# gone afterwards.
#
#   tests/tools/play-demo-test.sh PROGRAM
set -euo pipefail
program="$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
home="$(mktemp -d)"
scratch="$(mktemp -d)"
trap 'rm -rf "$home" "$scratch"' EXIT
fail() { echo "play-demo-test: $*" >&2; exit 1; }

status=0
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" TMPDIR="$scratch" \
  CYCLONE_BINARY="$program" bash "$root/tools/play.sh" >"$home/out.txt" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$home/out.txt" >&2; fail "play.sh exited with $status"; }
grep -q "temporary data folder $scratch/cyclone-demo" "$home/out.txt" ||
  fail "play.sh did not say where the demonstration plays"
grep -q "3 of 3 levels completed" "$home/out.txt" ||
  fail "the autopilot did not play its levels"
[ ! -e "$home/data/CycloneCity" ] || fail "the player's data folder was written"
[ ! -e "$home/.local/share/CycloneCity" ] || fail "the default data folder was written"
[ -z "$(ls -A "$scratch")" ] || fail "the temporary data folder was left behind"
echo "play-demo-test: passed"
