#!/usr/bin/env bash
# Fuzzes the readers of outside data: builds the fuzz targets (clang++ 14,
# libFuzzer, ASan and UBSan over the whole tree; preset "fuzz") and runs
# each for SECONDS (default 300), JOBS of them at once (default 5: all).
#
#   bash tools/fuzz.sh            # 5 minutes each, all at once
#   bash tools/fuzz.sh 15 2       # the short run of tools/test.sh
#
# Each target starts from its committed seeds (fuzz/corpus/<name>/, never
# written to) plus what earlier runs found (build/fuzz/runs/<name>/corpus/).
# A crash, hang (10 s per input), leak or sanitizer report fails the run;
# its input is saved in build/fuzz/runs/<name>/ and the log tail printed.
# Make every such input a case of the ordinary tests.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-300}"
jobs="${2:-5}"

# CYCLONE_FUZZ_BUILD names a build that already holds the targets (the test
# command's clang build under ASan and UBSan, whose libraries are not
# instrumented for coverage: a short smoke run); otherwise the "fuzz" preset
# is built, with coverage over the whole tree.
build="${CYCLONE_FUZZ_BUILD:-}"
if [ -z "$build" ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$(nproc)"
  build=build/fuzz
else
  cmake --build "$build" -j "$(nproc)" --target fuzz_targets
fi

runs=build/fuzz/runs
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"

run_one() {
  local name="$1" dir="$runs/$1"
  mkdir -p "$dir/corpus"
  local dict=()
  [ "$name" != input_script ] && dict=(-dict=fuzz/json.dict)
  # -max_len: room for a few thousand levels of nesting and long lists.
  if "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=20000 -print_final_stats=1 -artifact_prefix="$dir/" "${dict[@]}" \
      "$dir/corpus" "fuzz/corpus/$name" >"$dir/log" 2>&1; then
    echo "fuzz: $name: ok, $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/log" |
      grep -o '[0-9]*$') inputs in ${seconds}s, corpus $(ls "$dir/corpus" | wc -l) files"
  else
    echo "fuzz: $name: FAILED (log: $dir/log)"
    tail -n 40 "$dir/log"
    return 1
  fi
}

names=()
for src in fuzz/*Fuzz.cpp; do
  stem="$(basename "$src" Fuzz.cpp)"
  names+=("$(echo "$stem" | sed -E 's/([a-z])([A-Z])/\1_\2/g' | tr '[:upper:]' '[:lower:]')")
done

failed=0
pids=()
for name in "${names[@]}"; do
  run_one "$name" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
exit "$failed"
