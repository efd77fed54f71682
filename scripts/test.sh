#!/usr/bin/env bash
# Runs every test: the pure logic natively under sanitizers, the fuzz targets, then the Windows
# build through Wine under a virtual display. Each stage prints a heading and one line with its
# result; the whole output of CMake, Ninja and CTest is kept in build/logs. A failing test's
# own output is shown in full, under the heading of its stage. Every stage runs even when an
# earlier one failed (a test stage only when its build succeeded). The last line is
# "N passed, N failed", summed over the host tests, the fuzz targets and the Windows tests; a
# stage that fails without a test to blame (a build, a crashed run) counts as one failure, so
# that the line never reads "0 failed" for a run that failed. The exit status is non-zero on
# any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/logging.sh

started=$SECONDS
passed=0
failed=0
problems=()   # one line for each stage that did not pass

heading() {
  echo
  echo "== $1"
}

# The summary, also after an early stop (an error in this script, Ctrl-C).
finish() {
  local status=$?
  trap - EXIT
  if ((status != 0 && ${#problems[@]} == 0)); then
    problems+=("stopped early (status $status)")
    failed=$((failed + 1))
  fi
  heading "Summary"
  if ((${#problems[@]} == 0)); then
    echo "All passed in $(took "$started"). Logs: $log_dir/"
  else
    echo "FAILED after $(took "$started"):"
    printf '   %s\n' "${problems[@]}"
    echo "Logs: $log_dir/"
  fi
  echo "$passed passed, $failed failed"
  ((${#problems[@]} == 0)) || exit 1
}
trap finish EXIT

# A number from the JUnit report $2: the attribute $1 of its <testsuite>.
junit_attribute() {
  local n
  n=$(grep -m1 -o -E "(^|[[:space:]])$1=\"[0-9]+\"" "$2" | tr -dc 0-9) || true
  echo "${n:-0}"
}

# The screen's part of CTest's output (with --output-on-failure), read as it comes: each failed
# test's status line and its output, up to the next test's line. A Windows test program is one
# CTest test that runs many GoogleTest tests; of its output, the tests that passed or were
# skipped are left out, as GoogleTest's --gtest_brief=1 leaves them out, so that a failure shows
# itself and not its neighbours (they stay in the log). A test that failed, crashed or never
# ended keeps all of its lines, and so does every line outside a GoogleTest test. With a width
# $1 (a terminal), the latest test's line is also kept on one line of the screen.
failed_test_output() {
  awk -v cols="${1:-0}" '
    function show_line(text) {
      if (cols) printf "\r\033[K"
      print text
      fflush()
    }
    # The open GoogleTest test, shown once it did not pass: it failed, or the output went on
    # or ended without its "OK" line (a crash, a time-out).
    function close_test(   i) {
      for (i = 1; i <= kept; i++) show_line(lines[i])
      kept = 0
      test = ""
    }
    /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / || /^ *Start +[0-9]+: / || /^[0-9]+% tests passed/ {
      close_test()
      show = /\*\*\*/ && !/\*\*\*Skipped/ && !/\*\*\*Not Run \(Disabled\)/
      line = $0
      sub(/ ?\.\.\.+/, " ", line)
      if (show) {
        show_line(line)
      } else if (cols && !/% tests passed/) {
        sub(/^ +/, "", line)
        printf "\r\033[K   %s", substr(line, 1, cols - 4)
        fflush()
      }
      next
    }
    !show { next }
    { sub(/\r$/, "") }
    /^\[ RUN      \] / {
      close_test()
      test = substr($0, 14)
    }
    test != "" {
      lines[++kept] = $0
      if ($0 == "[       OK ] " test || index($0, "[       OK ] " test " (") == 1 ||
          $0 == "[  SKIPPED ] " test || index($0, "[  SKIPPED ] " test " (") == 1) {
        kept = 0
        test = ""
      } else if (index($0, "[  FAILED  ] " test) == 1) {
        close_test()
      }
      next
    }
    # The lines around each suite of GoogleTest tests, and the blank line after one.
    /^\[----------\] / { rule = NR; next }
    $0 == "" && rule == NR - 1 { next }
    { show_line($0) }
    END {
      close_test()
      if (cols) printf "\r\033[K"
    }'
}

# Runs the CTest preset $1 as the stage named $2, keeping its log and JUnit report in
# build/logs/$3.log and .xml. Any further arguments are a wrapper to start ctest with
# (xvfb-run). CTest's output goes to the log; the screen gets each failing test's part of it as
# the test ends (see failed_test_output), and on a terminal a line that shows the test running.
# The log ends with CTest's own record of every test: its command line and its whole output.
ctest_stage() {
  local preset=$1 name=$2 log=$log_dir/$3.log junit=$PWD/$log_dir/$3.xml
  shift 3
  local start=$SECONDS status=0 record=build/$preset/Testing/Temporary/LastTest.log cols=0
  rm -f "$junit" "$record"
  [ ! -t 1 ] || cols=$(terminal_width)
  "$@" ctest --preset "$preset" --output-on-failure --output-junit "$junit" 2>&1 |
    tee "$log" | failed_test_output "$cols" || status=$?
  if [ -f "$record" ]; then
    printf '\n==== %s\n' "$record" >>"$log"
    cat "$record" >>"$log"
  fi

  # The counts from the JUnit report. It files a test whose program could not be found under
  # "skipped", as it does a test that asked to be skipped; only the latter is a skip here.
  local tests=0 ok=0 skipped=0 disabled=0 bad=0
  if [ -s "$junit" ]; then
    tests=$(junit_attribute tests "$junit")
    disabled=$(junit_attribute disabled "$junit")
    ok=$(grep -c -E '^[[:space:]]*<testcase .* status="run">$' "$junit" || true)
    skipped=$(grep -c -E '^[[:space:]]*<skipped message="SKIP_' "$junit" || true)
    bad=$((tests - ok - skipped - disabled))
  fi
  passed=$((passed + ok))
  failed=$((failed + bad))
  local counts="$ok passed, $bad failed"
  ((skipped == 0)) || counts+=", $skipped skipped"
  ((disabled == 0)) || counts+=", $disabled disabled"
  echo "   $counts in $(took "$start") (log: $log)"
  if ((bad > 0)); then
    problems+=("$name: $bad failed (see above, or $log)")
  elif ((status != 0)); then
    show_log_tail "$log"
    problems+=("$name: ctest ended with status $status (see $log)")
    failed=$((failed + 1))
  elif ((ok == 0)); then
    problems+=("$name: no test ran")
    failed=$((failed + 1))
  fi
}

# Builds the preset $1 with its output in build/logs/$2.log. Returns non-zero when the build
# failed.
build_stage() {
  local preset=$1 log=$log_dir/$2.log start=$SECONDS
  if build_preset "$preset" "$log"; then
    echo "   built in $(took "$start") (log: $log)"
  else
    echo "   FAILED after $(took "$start") (log: $log)"
    show_log_tail "$log" 40
    return 1
  fi
}

bash scripts/setup.sh || {
  problems+=("setup failed: nothing was built or tested")
  failed=$((failed + 1))
  exit 1
}
mkdir -p "$log_dir"

heading "Host build: the pure logic and its tests, native, with ASan and UBSan"
if build_stage host host-build; then
  heading "Host tests"
  ctest_stage host "host tests" host-tests
else
  problems+=("host build failed: host tests not run")
  failed=$((failed + 1))
fi

# Every fuzz target for a fixed number of inputs (clang, libFuzzer, sanitizers); run.sh prints
# a line for each target.
runs=200000
heading "Fuzz targets: $runs inputs each"
start=$SECONDS
fuzz_log=$log_dir/fuzz.log
status=0
bash tests/fuzz/run.sh "$runs" 2>&1 | tee "$fuzz_log" | sed 's/^/   /' || status=$?
ok=$(grep -c '^ok ' "$fuzz_log" || true)
bad=$(grep -c '^FAILED ' "$fuzz_log" || true)
passed=$((passed + ok))
failed=$((failed + bad))
echo "   $ok passed, $bad failed in $(took "$start") (logs: build/fuzz/logs)"
if ((bad > 0)); then
  problems+=("fuzz targets: $bad failed (see above)")
elif ((status != 0)); then
  problems+=("fuzz targets: tests/fuzz/run.sh ended with status $status (see $fuzz_log)")
  failed=$((failed + 1))
fi

heading "Windows build: 32-bit, MinGW-w64"
if build_stage windows windows-build; then
  heading "Windows tests under Wine, on a virtual display"
  ctest_stage windows "Windows tests" windows-tests xvfb-run -a -s "-screen 0 1024x768x24"
else
  problems+=("Windows build failed: Windows tests not run")
  failed=$((failed + 1))
fi
