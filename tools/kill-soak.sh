#!/usr/bin/env bash
# Kills a headless autoplay session with SIGKILL at random moments, again and
# again on one data folder, and checks after every kill what a player who
# pulls the plug must be able to count on:
#   - the store passes PRAGMA integrity_check;
#   - the stored level is at least the last level the killed run reported as
#     completed in a frame before the one it was killed in (each frame's
#     changes are committed at its end);
#   - the next run starts from the stored level;
#   - no stored level or upgrade counter ever goes backwards.
# A last run that is not killed must finish and go on from the stored level.
#
# With --disk-full the data folder is a small tmpfs (1 MB; mounting it needs
# root, so without root the soak says so and exits 77, "skipped"), and each
# killed run plays with free space, on a disk filled to the last byte, or on a
# full disk that gets its space back at a random moment. Then "reported as
# completed" counts only levels completed in frames before the store first
# said it could not save (or that it cannot write at all), and the store must
# never be moved aside: a full disk is not a damaged store.
#
#   tools/kill-soak.sh [--kills N] [--binary PATH] [--data-dir DIR] [--max-wait SECONDS]
#                      [--disk-full]
#
# --kills N        number of killed runs (default 20)
# --binary PATH    the program (default build/dev/app/cyclone)
# --data-dir DIR   the data folder to play in (default: a fresh temporary one, removed after)
# --max-wait S     the longest a run lives before its kill (default 0.4; each
#                  kill comes at a random moment up to it, so the whole soak
#                  takes at most about N * S seconds plus start-ups)
# --disk-full      play on a small tmpfs that is full for some runs (root only)
# Exit status 0 when every check held; 1 with the failed check named otherwise.
set -euo pipefail

kills=20
binary=""
dataDir=""
maxWait=0.4
diskFull=0
while [ $# -gt 0 ]; do
  case "$1" in
    --kills) kills="$2"; shift 2 ;;
    --binary) binary="$2"; shift 2 ;;
    --data-dir) dataDir="$2"; shift 2 ;;
    --max-wait) maxWait="$2"; shift 2 ;;
    --disk-full) diskFull=1; shift ;;
    *) echo "kill-soak: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
case "$kills" in '' | *[!0-9]*) echo "kill-soak: --kills needs a whole number" >&2; exit 2 ;; esac
root="$(cd "$(dirname "$0")/.." && pwd)"
[ -n "$binary" ] || binary="$root/build/dev/app/cyclone"
[ -x "$binary" ] || { echo "kill-soak: no program at $binary (build it first)" >&2; exit 2; }
command -v sqlite3 >/dev/null || { echo "kill-soak: needs the sqlite3 program" >&2; exit 2; }

if [ "$diskFull" -eq 1 ] && [ "$(id -u)" -ne 0 ]; then
  echo "kill-soak: --disk-full mounts a small tmpfs, which needs root; skipped" >&2
  exit 77
fi

ownFolder=0
if [ -z "$dataDir" ]; then
  dataDir="$(mktemp -d)"
  ownFolder=1
fi
mkdir -p "$dataDir"
logs="$(mktemp -d)"
mounted=0
filler=""
spacePid=""
cleanup() {
  [ -z "$spacePid" ] || kill "$spacePid" 2>/dev/null || true
  rm -rf "$logs"
  if [ "$mounted" -eq 1 ]; then umount -l "$dataDir" || true; fi
  if [ "$ownFolder" -eq 1 ]; then rm -rf "$dataDir"; fi
}
trap cleanup EXIT
if [ "$diskFull" -eq 1 ]; then
  [ -z "$(ls -A "$dataDir")" ] || { echo "kill-soak: --disk-full needs an empty data folder" >&2; exit 2; }
  mount -t tmpfs -o size=1m tmpfs "$dataDir" ||
    { echo "kill-soak: cannot mount a tmpfs on $dataDir; skipped" >&2; exit 77; }
  mounted=1
  filler="$dataDir/kill-soak-filler"
fi

# Takes every free byte of the data folder.
fillDisk() {
  dd if=/dev/zero of="$filler" bs=4k 2>/dev/null || true
}
# Gives the space back (after the run's kill, or at a random moment in it).
freeDisk() {
  [ -z "$spacePid" ] || { kill "$spacePid" 2>/dev/null || true; wait "$spacePid" 2>/dev/null || true; }
  spacePid=""
  rm -f "$filler"
}

db="$dataDir/preferences.sqlite"
gameKey='__ENTITY(GameData)#default'
playerKey='__ENTITY(PlayerData)#default'

fail() {
  echo "kill-soak: FAILED after kill $1: $2" >&2
  echo "kill-soak: the killed run's last lines:" >&2
  tail -n 15 "$logs/run.log" >&2 || true
  exit 1
}

# A stored number by JSON path, 0 when the record or the store is missing.
stored() {
  local key="$1" path="$2"
  [ -f "$db" ] || { echo 0; return; }
  local value
  value="$(sqlite3 "$db" "SELECT coalesce(json_extract(value, '$path'), 0) FROM preferences WHERE key = '$key'" 2>/dev/null || true)"
  echo "${value:-0}"
}

# "level power width income" as stored now.
snapshot() {
  echo "$(stored "$gameKey" '$.Level') $(stored "$playerKey" '$.powerUpgradeLevel')" \
    "$(stored "$playerKey" '$.widthUpgradeLevel') $(stored "$playerKey" '$.incomeUpgradeLevel')"
}

# The highest level number the run reported completed in a frame before the
# last frame it printed anything in (a line is stamped with its frame's time;
# a cut last line is ignored), and before the frame in which the store first
# said it could not save or cannot write (an unstamped log line: the frame of
# the last stamped line before it). 0 when none.
completedBeforeLastFrame() {
  awk '
    # Kept in step with the store: "could not save" (a commit failed), "cannot
    # be written" (read-only), "memory only" and "is not used" (no file).
    !unsaved && /could not save|cannot be written|memory only|is not used/ { unsaved = 1; cut = last }
    /^\[ *[0-9.]+s\]/ {
      stamp = $0; sub(/^\[ */, "", stamp); sub(/s\].*/, "", stamp); stamp += 0
      if (match($0, /progression Complete "Level [0-9]+"/)) {
        n = substr($0, RSTART, RLENGTH); gsub(/[^0-9]/, "", n)
        count++; stamps[count] = stamp; levels[count] = n + 0
      }
      last = stamp
    }
    END {
      best = 0
      if (unsaved) last = cut
      for (i = 1; i <= count; i++) if (stamps[i] < last && levels[i] > best) best = levels[i]
      print best
    }' "$1"
}

# The counter the run started from, from its first GameStatus_Init line; "" if none.
startCounter() {
  sed -n '/GameStatus_Init .*(counter /{s/.*(counter \([0-9-]*\)).*/\1/p;q;}' "$1"
}

start=$SECONDS
read -r level power width income <<<"$(snapshot)"
for ((i = 1; i <= kills; i++)); do
  # The disk for this run: 0 free, 1 full, 2 full until a random moment.
  disk=0
  if [ "$diskFull" -eq 1 ]; then
    disk=$((RANDOM % 3))
    [ "$disk" -eq 0 ] || fillDisk
    if [ "$disk" -eq 2 ]; then
      (sleep "$(awk -v r="$RANDOM" -v m="$maxWait" 'BEGIN { printf "%.3f", (r / 32767) * m }')"
        rm -f "$filler") &
      spacePid=$!
    fi
  fi
  # Line-buffered, so a line printed before the kill is in the log.
  stdbuf -oL "$binary" --headless --autoplay --levels 10000 --data-dir "$dataDir" \
    >"$logs/run.log" 2>&1 &
  pid=$!
  # A random moment: from the first milliseconds (the store being opened)
  # to well into play.
  sleep "$(awk -v r="$RANDOM" -v m="$maxWait" 'BEGIN { printf "%.3f", 0.002 + (r / 32767) * m }')"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ "$diskFull" -eq 0 ] || freeDisk
  # A cut last line (no line feed) is not counted.
  if [ -s "$logs/run.log" ] && [ -n "$(tail -c 1 "$logs/run.log")" ]; then
    sed -i '$ d' "$logs/run.log"
  fi

  # A sanitizer build stops a run at its first report; that is a failure too.
  if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$logs/run.log"; then
    fail "$i" "the run reported a memory or undefined-behaviour error"
  fi
  if [ -f "$db" ]; then
    check="$(sqlite3 "$db" 'PRAGMA integrity_check' 2>&1 || true)"
    [ "$check" = "ok" ] || fail "$i" "integrity_check says: $check"
  fi
  if ls "$dataDir" | grep -qE '\.(corrupt|unknown-schema)-'; then
    fail "$i" "the store was moved aside (disk: $disk): $(ls "$dataDir" | tr '\n' ' ')"
  fi
  counter="$(startCounter "$logs/run.log")"
  if [ -n "$counter" ] && [ "$counter" != "$level" ]; then
    fail "$i" "the run started from level counter $counter, but $level was stored"
  fi
  read -r nowLevel nowPower nowWidth nowIncome <<<"$(snapshot)"
  reported="$(completedBeforeLastFrame "$logs/run.log")"
  [ "$nowLevel" -ge "$reported" ] ||
    fail "$i" "the run reported level $reported completed, but the store holds level $nowLevel"
  [ "$nowLevel" -ge "$level" ] || fail "$i" "the stored level went back from $level to $nowLevel"
  # Setting up the tutorial level ("_Level 1") resets the upgrades on
  # purpose, so a run that started at the tutorial (level counter 0) may
  # hold fewer upgrades than were stored before it; once the tutorial is
  # behind, nothing goes back.
  if [ "$level" -gt 0 ]; then
    [ "$nowPower" -ge "$power" ] && [ "$nowWidth" -ge "$width" ] && [ "$nowIncome" -ge "$income" ] ||
      fail "$i" "an upgrade went back: $power $width $income -> $nowPower $nowWidth $nowIncome"
  fi
  level=$nowLevel power=$nowPower width=$nowWidth income=$nowIncome
done

# A run that is left alone goes on from the stored level and ends normally.
if ! "$binary" --headless --autoplay --levels 1 --data-dir "$dataDir" >"$logs/run.log" 2>&1; then
  fail "the last" "the run that was not killed failed"
fi
counter="$(startCounter "$logs/run.log")"
[ "$counter" = "$level" ] || fail "the last" "the final run started from $counter, not $level"
read -r nowLevel _ <<<"$(snapshot)"
[ "$nowLevel" -eq $((level + 1)) ] || fail "the last" "the final run left level $nowLevel, not $((level + 1))"

variant=""
[ "$diskFull" -eq 0 ] || variant=" on a 1 MB disk, full for some runs"
echo "kill-soak: $kills kills$variant, every check held; level $nowLevel reached in $((SECONDS - start)) s"
