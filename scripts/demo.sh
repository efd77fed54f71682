#!/usr/bin/env bash
# Builds launcher.exe and runs it under Wine as a caller would start the terminal client:
#   launcher.exe -load "Demo Router" -pw "demo pass"
# against a demo saved session in the build's private Wine prefix, with a stand-in ttermpro.exe
# that prints the command line and show state it was given.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target launcher standin_terminal

build=build/windows
wine_run="$build/wine-run.sh"
[ -d "$build/wineprefix/drive_c" ] || xvfb-run -a "$wine_run" wineboot -i

# The demo saved session, written the way the terminal client stores it: blanks as %20.
session='HKCU\Software\Brackenfold\PuTTY\Sessions\Demo%20Router'
"$wine_run" reg add "$session" /v Protocol /t REG_SZ /d ssh /f >/dev/null 2>&1
"$wine_run" reg add "$session" /v HostName /t REG_SZ /d demo.example.net /f >/dev/null 2>&1
"$wine_run" reg add "$session" /v UserName /t REG_SZ /d operator /f >/dev/null 2>&1
"$wine_run" reg add "$session" /v PortNumber /t REG_DWORD /d 2222 /f >/dev/null 2>&1

# launcher.exe beside the stand-in terminal, as it would stand in the terminal's folder.
demo="$build/demo"
rm -rf "$demo"
mkdir -p "$demo/TeraTerm 5" "$demo/records"
cp "$build/bin/launcher.exe" "$demo/TeraTerm 5/launcher.exe"
cp "$build/bin/standin_terminal.exe" "$demo/TeraTerm 5/ttermpro.exe"
STANDIN_RECORD_DIR=$(WINEPREFIX="$PWD/$build/wineprefix" winepath -w "$demo/records" 2>/dev/null)
export STANDIN_RECORD_DIR

echo '$ launcher.exe -load "Demo Router" -pw "demo pass"'
set +e
"$wine_run" "$demo/TeraTerm 5/launcher.exe" -load "Demo Router" -pw "demo pass"
code=$?
set -e
echo "launcher.exe exit code: $code (1: the terminal was started)"

record="$demo/records/ttermpro.exe.record"
for _ in $(seq 100); do [ -f "$record" ] && break; sleep 0.1; done
if [ ! -f "$record" ]; then
  echo "the stand-in terminal was not started" >&2
  exit 1
fi
{
  read -r module
  read -r flags
  read -r show
  read -r _started
  IFS= read -r commandline || true
} < "$record"
echo "ttermpro.exe started as: $module"
echo "  command line: $commandline"
echo "  show state:   $show (STARTUPINFO flags $flags)"
