#!/usr/bin/env bash
# Installs everything the build and the tests need on a fresh Debian machine (run as root).
# Idempotent: when every tool is already there it says so in one line and returns in about a
# second. The package manager's own output goes to build/logs/setup.log; the screen gets one
# line on what is installed and one when it is done, or the end of that log on a failure.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
. scripts/logging.sh
log=$log_dir/setup.log

need=()
have() { command -v "$1" >/dev/null 2>&1; }
pkg_ok() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
locale_ok() { locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; }

packages=(cmake ninja-build g++ clang libclang-rt-dev googletest libbenchmark-dev python3
          g++-mingw-w64-i686-posix binutils-mingw-w64-i686
          wine wine32:i386 wine64 xvfb xauth fonts-ipafont-gothic locales zip)
for p in "${packages[@]}"; do pkg_ok "$p" || need+=("$p"); done

# Runs one step with its output in the log; on a failure shows the log's end and stops.
step() {
  if ! "$@" >>"$log" 2>&1; then
    echo "setup: failed: $*"
    show_log_tail "$log"
    exit 1
  fi
}

locale_missing=0
locale_ok || locale_missing=1
if ((${#need[@]} == 0 && locale_missing == 0)); then
  echo "setup: every build and test tool is installed already"
else
  start=$SECONDS
  mkdir -p "$log_dir"
  : >"$log"
  what="the ja_JP.UTF-8 locale"
  if ((${#need[@]})); then
    what="${#need[@]} Debian package$( ((${#need[@]} == 1)) || echo s) (${need[*]})"
    if ((locale_missing)); then what+=" and the ja_JP.UTF-8 locale"; fi
  fi
  echo "setup: installing $what; full log in $log"
fi

if ((${#need[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    step dpkg --add-architecture i386
  fi
  step apt-get update -qq
  step apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# The i686 posix flavour keeps std::thread-free code simple and matches the toolchain file.
if have update-alternatives && [ -e /usr/bin/i686-w64-mingw32-g++-posix ]; then
  update-alternatives --set i686-w64-mingw32-g++ /usr/bin/i686-w64-mingw32-g++-posix >/dev/null 2>&1 || true
  update-alternatives --set i686-w64-mingw32-gcc /usr/bin/i686-w64-mingw32-gcc-posix >/dev/null 2>&1 || true
fi

# Wine's ANSI code page follows the locale: ja_JP.UTF-8 gives code page 932.
if ! locale_ok; then
  sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >> /etc/locale.gen
  step locale-gen
fi

if ((${#need[@]} || locale_missing)); then
  echo "setup: done in $(took "$start")"
fi
