#!/usr/bin/env bash
# Builds the release twice from copies of this tree in two different folders and checks that
# launcher.exe and the zip come out byte for byte the same. Different source and build folders
# on purpose: a path that leaks into the program (from __FILE__, debug info, a resource) would
# differ between any two machines, and shows here as a difference.
#   scripts/check-reproducible.sh [WORK_DIR]    (default: /tmp; uses WORK_DIR/repro-a and -b)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp}
zip_name=launcher-0.1.0.1-win32.zip

build() {
  local dir=$1
  rm -rf "$dir"
  mkdir -p "$dir/src"
  # The working tree as it is, without the build folders and git's own files.
  (cd "$root" && git ls-files -z --cached --others --exclude-standard) |
    (cd "$root" && xargs -0 tar -cf - --no-recursion --ignore-failed-read) | tar -xf - -C "$dir/src"
  cmake -S "$dir/src" -B "$dir/build" --toolchain cmake/mingw-i686.cmake -G Ninja \
        -DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF >"$dir/configure.log"
  cmake --build "$dir/build" >"$dir/build.log"
  (cd "$dir/build" && cpack >"$dir/cpack.log")
}

a="$work/repro-a"
b="$work/repro-b"
build "$a"
build "$b"

status=0
for file in bin/launcher.exe bin/hostkeys.exe "$zip_name"; do
  if cmp "$a/build/$file" "$b/build/$file"; then
    echo "same:   $file"
  else
    echo "DIFFER: $file"
    status=1
  fi
done
(cd "$a/build" && sha256sum bin/launcher.exe bin/hostkeys.exe "$zip_name")
exit $status
