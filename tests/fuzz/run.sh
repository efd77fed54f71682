#!/usr/bin/env bash
# Builds the fuzz targets with clang++ and libFuzzer into build/fuzz, then runs each one for a
# fixed number of inputs, starting from its seed corpus in tests/fuzz/corpus. Exits non-zero
# when any target finds a failure; the failing input is kept in build/fuzz/artifacts.
#
#   tests/fuzz/run.sh                # 200000 inputs per target, under half a minute
#   tests/fuzz/run.sh 5000000        # a longer search, about a quarter of an hour
#   tests/fuzz/run.sh -1 -max_total_time=600   # ten minutes per target; more libFuzzer flags
#                                              # may follow the count
#
# Inputs that libFuzzer finds go to a temporary directory, never into the repository. To keep
# a failing input as a regression case, copy it from build/fuzz/artifacts into the target's
# corpus directory: the host test build replays every file there.
set -euo pipefail

runs=${1:-200000}
shift $(($# > 0 ? 1 : 0))

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build="$root/build/fuzz"
targets=(fuzz_command_line fuzz_registry_path fuzz_terminal_command_line
         fuzz_host_key_cache fuzz_known_hosts fuzz_agent_answer fuzz_key_file_public_blob
         fuzz_pe_version)

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
mkdir -p "$build/artifacts" "$build/logs"

# The build's output goes to its log; on a failure its end is shown.
build_targets() {
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER=clang++ || return
  fi
  cmake --build "$build"
}
build_log="$build/logs/build.log"
if ! build_targets >"$build_log" 2>&1; then
  echo "the fuzz targets did not build; the end of $build_log:"
  tail -n 40 "$build_log"
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=()
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  log="$build/logs/$target.log"
  start=$SECONDS
  # The first directory receives what is found; the seeds are only read.
  if "$build/$target" -runs="$runs" -timeout=10 -print_final_stats=1 \
      -dict="$here/$target.dict" -artifact_prefix="$build/artifacts/$target-" "$@" \
      "$work/$target" "$here/corpus/$target" >"$log" 2>&1; then
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n1 || true)
    echo "ok      $target: ${execs:-?} inputs, $cov, $((SECONDS - start)) s"
  else
    echo "FAILED  $target (log: $log)"
    grep -E -A3 'property failed|ERROR: |runtime error|SUMMARY|Test unit written' "$log" \
      | head -n 40
    failed+=("$target")
  fi
done

if ((${#failed[@]})); then
  echo "failures in: ${failed[*]}"
  exit 1
fi
