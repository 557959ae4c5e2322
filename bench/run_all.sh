#!/usr/bin/env bash
# Runs every benchmark program once, each with its default interleaved
# repetitions (bench/support/BenchMain.hpp), and prints the median of every
# benchmark. Extra arguments go to every program. The JSON of each run is
# kept in build/bench/results/ for a closer look.
#
#   cmake --preset bench && cmake --build --preset bench -j 6 && bash bench/run_all.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bench/bench
out=build/bench/results
mkdir -p "$out"
for program in "$bin"/*Bench; do
  name=$(basename "$program")
  echo "== $name" >&2
  "$program" --benchmark_out="$out/$name.json" --benchmark_out_format=json "$@" >/dev/null
done
python3 - "$out" <<'PY'
import json, pathlib, sys
for path in sorted(pathlib.Path(sys.argv[1]).glob("*.json")):
    data = json.loads(path.read_text())
    print(f"## {path.stem}  (load average at start: {data['context'].get('load_avg', '?')})")
    for b in sorted(data["benchmarks"], key=lambda b: b["run_name"]):
        if b.get("aggregate_name") != "median":
            continue
        extra = {k: v for k, v in b.items() if k in ("touching", "per_piece", "allocs/update",
                 "allocs_per_call", "frozen_on_ground", "frozen_by_timer", "resting_at_timer",
                 "steps_off", "slots")}
        extras = " ".join(f"{k}={v:.4g}" for k, v in extra.items())
        print(f"{b['run_name']:<48} {b['real_time']:>12.4g} {b['time_unit']:<3} {extras}")
PY
