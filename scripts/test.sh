#!/usr/bin/env bash
# Runs every test: the pure logic natively under sanitizers, then the Windows build through
# Wine under a virtual display. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

cmake --preset host >/dev/null
cmake --build --preset host
ctest --preset host

# Every fuzz target for a fixed number of runs (clang, libFuzzer, sanitizers).
bash tests/fuzz/run.sh 200000

cmake --preset windows >/dev/null
cmake --build --preset windows
xvfb-run -a -s "-screen 0 1024x768x24" ctest --preset windows
