#!/usr/bin/env bash
# The game's logic is the same in WebAssembly: a headless autoplay of the
# node program (build/web) must print the same lines as the desktop
# program's (build/$2, default dev), the data-folder paths aside.
# Usage: web/compare-headless.sh [levels] [desktop preset]
set -euo pipefail
cd "$(dirname "$0")/.."
levels="${1:-2}"
desktop="build/${2:-dev}/app/cyclone"
node_program="build/web/app/cyclone-node.js"
for f in "$desktop" "$node_program"; do
  [ -f "$f" ] || { echo "compare-headless: $f missing (build it first)" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The two runs differ only in where their data and content live.
normalise() { sed -e 's|^data folder: .*|data folder: DATA|' -e 's| from /[^;]*;| from CONTENT;|' \
  -e 's|^stored records (.*):|stored records (STORE):|'; }

"$desktop" --headless --autoplay --levels "$levels" --data-dir "$work/desktop" 2>&1 |
  normalise >"$work/desktop.txt"
(cd "$(dirname "$node_program")" &&
  node --no-experimental-fetch "$(basename "$node_program")" --headless --autoplay \
    --levels "$levels") 2>&1 | normalise >"$work/wasm.txt"

if ! diff -u "$work/desktop.txt" "$work/wasm.txt"; then
  echo "compare-headless: the wasm run printed other lines than the desktop run" >&2
  exit 1
fi
grep -c '' "$work/wasm.txt" | sed "s/^/compare-headless: same $levels-level autoplay, lines: /"
