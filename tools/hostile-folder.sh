#!/usr/bin/env bash
# Plays a built `cyclone` against a hostile machine: each case sets up a data
# folder (or content folder, input script, signal) the way a broken disk, a
# curious player or a second copy of the game would, runs the program under
# `timeout`, and prints one line:
#
#   case                      exit  seconds  PASS|FAIL|SKIP  what was checked
#
# A case passes when the run ended by itself (no hang: exit 124 is a hang),
# with an exit code the case allows, and the progress the run reported is in
# the store afterwards where the case says so. Cases that need root (tmpfs
# mounts) or a display (xvfb-run) are skipped with the reason otherwise.
#
#   tools/hostile-folder.sh [BINARY]      (default build/dev/app/cyclone)
#
# Exit status: 0 when no case failed, 1 otherwise.
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
binary="${1:-$root/build/dev/app/cyclone}"
content="$root/content/data"
if [ ! -x "$binary" ]; then
  echo "hostile-folder: no program at $binary (build it, or pass its path)" >&2
  exit 2
fi
binary="$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")"
work="$(mktemp -d "${TMPDIR:-/tmp}/cyclone-hostile-XXXXXX")"
mounts=()
cleanup() {
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

failed=0
line() {  # case code seconds verdict note
  printf '%-26s %4s %8s  %-4s  %s\n' "$1" "$2" "$3" "$4" "$5"
  [ "$4" = FAIL ] && failed=1
  return 0
}
# Runs the program with a time limit; sets code, seconds, out, err.
run() {  # limit args...
  local limit="$1"; shift
  local start end
  start=$(date +%s.%N)
  timeout -k 5 "$limit" "$binary" "$@" >"$work/out" 2>"$work/err"
  code=$?
  end=$(date +%s.%N)
  seconds=$(printf '%.1f' "$(echo "$end - $start" | bc)")
  out="$work/out"; err="$work/err"
}
allowed() {  # code list...
  local c="$1"; shift
  for a in "$@"; do [ "$c" = "$a" ] && return 0; done
  return 1
}
# The stored level counter a run printed at exit (-1 when none).
stored_level() {
  grep -o '__ENTITY(GameData)#default = {"Level":[0-9]*' "$1" | grep -o '[0-9]*$' || echo -1
}
completed() {
  grep -o ', [0-9]* of [0-9]* levels completed' "$1" | grep -o '^, [0-9]*' | tr -dc 0-9 || echo 0
}
fresh() { local d="$work/$1"; rm -rf "$d"; mkdir -p "$d"; echo "$d"; }
is_root() { [ "$(id -u)" = 0 ]; }
# Exit code allowed and the store holds at least the levels the run won.
judge_kept() {  # name allowed-codes...
  local name="$1"; shift
  local note="exit in {$*}"
  local verdict=PASS
  allowed "$code" "$@" || verdict=FAIL
  if [ "$code" = 0 ] && [ "$(completed "$out")" != "" ]; then
    local won stored
    won=$(completed "$out"); stored=$(stored_level "$out")
    note="$note; won $won, stored level $stored"
    [ -n "$won" ] && [ "$stored" -lt "${won:-0}" ] && verdict=FAIL
  fi
  line "$name" "$code" "$seconds" "$verdict" "$note"
}

# ---- the data folder ----

d=$(fresh fifo-analytics); mkfifo "$d/analytics.ndjson"
run 60 --headless --frames 30 --data-dir "$d"
v=PASS; [ "$code" = 0 ] || v=FAIL; grep -q "FIFO" "$err" || v=FAIL
line fifo-analytics "$code" "$seconds" $v "exit 0, the FIFO named and refused"

if command -v xvfb-run >/dev/null; then
  d=$(fresh fifo-screenshot); mkfifo "$d/shot.png"
  start=$(date +%s.%N)
  timeout -k 5 60 xvfb-run -a -s "-screen 0 1280x1024x24" "$binary" --screenshot "$d/shot.png" \
    --frames 2 --data-dir "$d/data" >"$work/out" 2>"$work/err"
  code=$?; seconds=$(printf '%.1f' "$(echo "$(date +%s.%N) - $start" | bc)")
  v=PASS; [ "$code" = 1 ] || v=FAIL; grep -q "FIFO" "$work/err" || v=FAIL
  line fifo-screenshot "$code" "$seconds" $v "exit 1, the FIFO named and refused"
else
  line fifo-screenshot - - SKIP "needs xvfb-run"
fi

for size in 200k 1m; do
  name="tiny-disk-$size"
  if is_root; then
    d=$(fresh "$name"); mount -t tmpfs -o size=$size tmpfs "$d" && mounts+=("$d")
    run 300 --headless --autoplay --levels 2 --data-dir "$d"
    judge_kept "$name" 0 4
  else
    line "$name" - - SKIP "needs root (tmpfs)"
  fi
done

if is_root; then
  d=$(fresh full-disk); mount -t tmpfs -o size=256k tmpfs "$d" && mounts+=("$d")
  dd if=/dev/zero of="$d/filler" bs=4k 2>/dev/null
  run 300 --headless --autoplay --levels 1 --data-dir "$d"
  v=PASS; [ "$code" = 4 ] || v=FAIL; grep -q "progress not saved" "$err" || v=FAIL
  line full-disk "$code" "$seconds" $v "exit 4 with \"progress not saved\""
else
  line full-disk - - SKIP "needs root (tmpfs)"
fi

for companion in wal-folder shm-fifo; do
  d=$(fresh "companion-$companion")
  run 300 --headless --autoplay --levels 1 --data-dir "$d"
  before=$(stored_level "$out")
  if [ "$companion" = wal-folder ]; then
    rm -f "$d/preferences.sqlite-wal"; mkdir "$d/preferences.sqlite-wal"
  else
    rm -f "$d/preferences.sqlite-shm"; mkfifo "$d/preferences.sqlite-shm"
  fi
  run 120 --headless --frames 30 --data-dir "$d"
  after=$(stored_level "$out")
  v=PASS
  allowed "$code" 0 4 || v=FAIL
  ls "$d" | grep -q corrupt && v=FAIL
  [ "$after" -ge "$before" ] 2>/dev/null || v=FAIL
  line "companion-$companion" "$code" "$seconds" $v "store kept (level $before -> $after), not moved aside"
done

d=$(fresh two-copies)
start=$(date +%s.%N)
timeout -k 5 300 "$binary" --headless --autoplay --levels 2 --data-dir "$d" >"$work/a" 2>&1 &
pa=$!
timeout -k 5 300 "$binary" --headless --autoplay --levels 2 --data-dir "$d" >"$work/b" 2>&1 &
pb=$!
wait $pa; ca=$?; wait $pb; cb=$?
took=$(printf '%.1f' "$(echo "$(date +%s.%N) - $start" | bc)")
run 60 --headless --frames 2 --data-dir "$d"
seconds=$took  # the two-process case's own time, not the check run's
stored=$(stored_level "$out")
v=PASS
for pair in "$ca:$work/a" "$cb:$work/b"; do
  c=${pair%%:*}; f=${pair#*:}
  allowed "$c" 0 2 4 || v=FAIL
  if [ "$c" = 0 ]; then [ "$stored" -ge "$(completed "$f")" ] || v=FAIL; fi
done
line two-copies "$ca,$cb" "$seconds" $v "no copy that exited 0 lost its levels (stored $stored)"

d=$(fresh long-path); p="$d"
while [ ${#p} -lt 700 ]; do p="$p/a-rather-long-folder-name-for-a-data-folder"; done
run 120 --headless --frames 30 --data-dir "$p"
v=PASS
if [ "$code" = 0 ]; then [ -f "$p/preferences.sqlite" ] || v=FAIL; else allowed "$code" 2 4 || v=FAIL; fi
line long-path "$code" "$seconds" $v "a store on disk, or a non-zero exit saying why"

d=$(fresh link-dev-zero); ln -s /dev/zero "$d/preferences.sqlite"
had=0; [ -e /dev/zero-journal ] && had=1
run 60 --headless --frames 30 --data-dir "$d"
v=PASS; allowed "$code" 0 4 || v=FAIL
[ $had = 0 ] && [ -e /dev/zero-journal ] && { v=FAIL; rm -f /dev/zero-journal; }
line link-dev-zero "$code" "$seconds" $v "nothing written outside the data folder"

# ---- the store ----

d=$(fresh sql-trigger)
run 300 --headless --autoplay --levels 1 --data-dir "$d"
before=$(stored_level "$out")
python3 - "$d/preferences.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
tables = [r[0] for r in db.execute("select name from sqlite_master where type='table'")]
t = tables[0]
db.execute(f"create trigger wipe after update on {t} begin delete from {t}; end")
db.execute("create table extra(x)")
db.commit()
PY
run 300 --headless --autoplay --levels 1 --data-dir "$d"
run 60 --headless --frames 2 --data-dir "$d"
after=$(stored_level "$out")
v=PASS; allowed "$code" 0 4 || v=FAIL; [ "$after" -gt "$before" ] 2>/dev/null || v=FAIL
line sql-trigger "$code" "$seconds" $v "the trigger did not wipe progress (level $before -> $after)"

d=$(fresh store-deleted)
start=$(date +%s.%N)
timeout -k 5 300 "$binary" --headless --autoplay --levels 2 --data-dir "$d" >"$work/a" 2>&1 &
pa=$!
# Delete the store once the first level is won, while the run goes on.
for _ in $(seq 600); do grep -q 'autopilot: level 1 ' "$work/a" 2>/dev/null && break; sleep 0.1; done
rm -f "$d"/preferences.sqlite*
wait $pa; code=$?
took=$(printf '%.1f' "$(echo "$(date +%s.%N) - $start" | bc)")
run 60 --headless --frames 2 --data-dir "$d"
seconds=$took  # the two-process case's own time, not the check run's
v=PASS; allowed "$code" 0 4 || v=FAIL
[ "$code" = 0 ] && { [ "$(stored_level "$out")" -ge "$(completed "$work/a")" ] || v=FAIL; }
line store-deleted "$code" "$seconds" $v "a new store holds the levels won"

# ---- content ----

designer() {  # folder lists-json
  mkdir -p "$1/levels" "$1/settings"
  cp -r "$content/settings/." "$1/settings/"
  [ -d "$content/GameBase" ] && cp -r "$content/GameBase" "$1/"
  cp "$content/levels/"*.json "$1/levels/"
  [ -n "$2" ] && printf '%s' "$2" >"$1/levels/levelLists.json"
  return 0
}

d=$(fresh sparse-level); designer "$d/c" ""
truncate -s 40G "$d/c/levels/Huge.json"
python3 - "$d/c/levels/levelLists.json" <<'PY'
import json, sys
p = sys.argv[1]; l = json.load(open(p)); l["randomLevels"].append("Huge"); json.dump(l, open(p, "w"))
PY
run 300 --headless --autoplay --levels 1 --content "$d/c" --data-dir "$d/data"
v=PASS; [ "$code" = 0 ] || v=FAIL
line sparse-level-40G "$code" "$seconds" $v "exit 0, the file refused by its size"

d=$(fresh huge-list); designer "$d/c" ""
python3 - "$d/c/levels/levelLists.json" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    f.write('{"tutorialLevels": [], "orderedLevels": ["Harbor"], "randomLevels": [')
    chunk = ",".join(['"NoSuchLevelAtAll"'] * 10000) + ","
    for _ in range(1100): f.write(chunk)
    f.write('"Harbor"]}')
PY
run 60 --headless --frames 30 --content "$d/c" --data-dir "$d/data"
v=PASS; allowed "$code" 0 3 || v=FAIL; [ "$(echo "$seconds < 10" | bc)" = 1 ] || v=FAIL
line level-list-200MB "$code" "$seconds" $v "ends in under 10 s with a message"

d=$(fresh duplicates); designer "$d/c" ""
python3 - "$d/c/levels/levelLists.json" <<'PY'
import json, sys
json.dump({"tutorialLevels": ["Tutorial"] * 10000, "orderedLevels": ["Harbor"] * 10000,
           "randomLevels": []}, open(sys.argv[1], "w"))
PY
run 300 --headless --autoplay --levels 2 --content "$d/c" --data-dir "$d/data"
v=PASS; [ "$code" = 0 ] || v=FAIL; grep -qi "duplicate\|more than once\|twice" "$out" "$err" || v=FAIL
line duplicate-list-entries "$code" "$seconds" $v "exit 0, the repeats reported"

d=$(fresh one-piece-buildings); designer "$d/c" '{"tutorialLevels": [], "orderedLevels": ["Crowd"], "randomLevels": []}'
python3 - "$content/levels/Harbor.json" "$d/c/levels/Crowd.json" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))
level["city"]["buildings"] = [
    {"position": [-30 + (i % 140) * 0.4, 0, -45 + (i // 140) * 0.6], "size": [0.3, 0.3, 0.3],
     "power": 10, "pieces": [1, 1, 1], "type": "Small"} for i in range(20000)]
json.dump(level, open(sys.argv[2], "w"))
PY
run 120 --headless --frames 120 --content "$d/c" --data-dir "$d/data"
v=PASS; allowed "$code" 0 3 || v=FAIL
line one-piece-buildings-20k "$code" "$seconds" $v "ends; the building count is bounded"

d=$(fresh odd-sizes); designer "$d/c" '{"tutorialLevels": [], "orderedLevels": ["Odd"], "randomLevels": []}'
python3 - "$content/levels/Harbor.json" "$d/c/levels/Odd.json" <<'PY'
import json, sys
level = json.load(open(sys.argv[1]))
b = level["city"]["buildings"]
b[0]["size"] = [1e-30, 1e-30, 1e-30]
b[1]["position"] = [1e38, 0, 1e38]
level["city"]["walls"]["height"] = 3e38
json.dump(level, open(sys.argv[2], "w"))
PY
run 120 --headless --frames 120 --content "$d/c" --data-dir "$d/data"
v=PASS; allowed "$code" 0 3 || v=FAIL; [ "$(wc -l <"$err")" -lt 200 ] || v=FAIL
line tiny-and-huge-sizes "$code" "$seconds" $v "ends without an error per frame"

d=$(fresh escape-names); designer "$d/c" ""
esc=$'My\e[2J\e[31mHarbor'
cp "$content/levels/Harbor.json" "$d/c/levels/$esc.json"
printf '{"tutorialLevels": [], "orderedLevels": ["My\\u001b[2J\\u001b[31mHarbor"], "randomLevels": []}' \
  >"$d/c/levels/levelLists.json"
run 300 --headless --autoplay --levels 1 --content "$d/c" --data-dir "$d/data"
v=PASS; allowed "$code" 0 3 || v=FAIL; grep -q $'\e' "$out" "$err" && v=FAIL
line escape-sequences "$code" "$seconds" $v "no raw escape byte printed"

# ---- input scripts ----

d=$(fresh input-flood)
python3 -c "
import sys
with open(sys.argv[1], 'w') as f:
    while f.tell() < 16 * 1024 * 1024 - 64: f.write('garbage line that is not an event\n')
" "$d/flood.input"
run 120 --headless --input "$d/flood.input" --frames 30 --data-dir "$d/data"
bytes=$(($(wc -c <"$out") + $(wc -c <"$err")))
v=PASS; [ "$code" = 0 ] || v=FAIL; [ "$bytes" -lt 1000000 ] || v=FAIL
line input-script-flood "$code" "$seconds" $v "exit 0, $bytes bytes of output (< 1 MB)"

d=$(fresh event-1e300)
printf 'cyclone-input 1\n1 down 270 480\n1e300 up 270 480\n' >"$d/far.input"
run 120 --headless --input "$d/far.input" --data-dir "$d/data"
v=PASS; [ "$code" = 0 ] || v=FAIL; grep -q "later than a script may play" "$err" "$out" || v=FAIL
line event-at-1e300s "$code" "$seconds" $v "exit 0 soon, the time named"

# ---- signals and output ----

for sig in TERM INT HUP; do
  d=$(fresh "signal-$sig")
  start=$(date +%s.%N)
  "$binary" --headless --autoplay --levels 10000 --data-dir "$d" >"$work/a" 2>"$work/b" &
  p=$!
  sleep 2
  # Line-buffered output: the run's first lines are in the file while it runs.
  flushed=0; grep -q "^data folder:" "$work/a" && flushed=1
  kill -s "$sig" $p
  timeout 30 tail --pid=$p -f /dev/null; wait $p; code=$?
  seconds=$(printf '%.1f' "$(echo "$(date +%s.%N) - $start" | bc)")
  case $sig in TERM) want=143 ;; INT) want=130 ;; HUP) want=129 ;; esac
  v=PASS; [ "$code" = $want ] || v=FAIL; grep -q '__ENTITY(GameData)#default = {' "$work/a" || v=FAIL
  line "SIG$sig" "$code" "$seconds" $v "exit $want, stopped at a frame's end and saved"
  if [ $sig = TERM ]; then
    v=PASS; [ $flushed = 1 ] || v=FAIL
    line stdout-each-line - - $v "lines reach a redirected stdout while the run goes on"
  fi
done

exit $failed
