#!/usr/bin/env bash
# Builds the pipeline benchmark optimised into build/bench, runs it, and checks that time grows
# linearly with the tail: for each kind of tail the 32 KiB time must stay within 40 times the
# 1 KiB time (32 times is exactly linear; the rest is room for caches and noise). Each size
# runs several times and the fastest run counts, as other load on the machine only ever adds.
# Exits non-zero when a kind grows faster. Extra arguments go to the benchmark, e.g.
#   tests/bench/run.sh --benchmark_filter=blanks
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build="$root/build/bench"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" >/dev/null

# Repetitions interleaved at random, so that a spell of load elsewhere falls on all sizes
# alike rather than on one.
if ! "$build/pipeline_bench" --benchmark_repetitions=10 --benchmark_min_time=0.1 \
    --benchmark_enable_random_interleaving=true --benchmark_display_aggregates_only=true \
    --benchmark_out="$build/results.json" --benchmark_out_format=json "$@" \
    >"$build/console.txt" 2>&1; then
  cat "$build/console.txt"
  exit 1
fi

python3 - "$build/results.json" <<'PY'
import json, sys
from collections import defaultdict

LIMIT = 40.0
best = defaultdict(dict)  # kind -> size -> (seconds, bytes per second)
for run in json.load(open(sys.argv[1]))["benchmarks"]:
    if run.get("run_type") != "iteration":
        continue
    _, kind, size = run["run_name"].split("/")
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[run["time_unit"]]
    seconds = run["cpu_time"] * scale
    if int(size) not in best[kind] or seconds < best[kind][int(size)][0]:
        best[kind][int(size)] = (seconds, run["bytes_per_second"])

sizes = [1 << 10, 8 << 10, 32 << 10]
print(f"{'kind':<16}" + "".join(f"{s >> 10:>6} KiB" for s in sizes)
      + f"{'MB/s at 32K':>13}{'32K/1K':>9}")
failed = []
order = ["typical", "blanks", "quoted_blanks", "quotes", "double_byte_5c", "double_byte_a0",
         "password_files", "forwardings"]
for kind in sorted(best, key=lambda k: (order.index(k) if k in order else len(order), k)):
    times = best[kind]
    if not all(s in times for s in sizes):
        continue
    ratio = times[sizes[-1]][0] / times[sizes[0]][0]
    cells = "".join(f"{times[s][0] * 1e6:>7.1f} us" for s in sizes)
    verdict = "" if ratio <= LIMIT else "  too steep"
    print(f"{kind:<16}{cells}{times[sizes[-1]][1] / 1e6:>13.1f}{ratio:>8.1f}x{verdict}")
    if ratio > LIMIT:
        failed.append(kind)
if failed:
    sys.exit(f"grows faster than linearly: {', '.join(failed)}")
PY
