#!/usr/bin/env bash
# Builds launcher.exe and runs it under Wine the way three callers start the PuTTY client:
#   a session manager:  launcher.exe -load "Demo Router" -pw "demo pass"
#   mRemoteNG:          launcher.exe -load "Default Settings" -ssh -2 -l ops
#                                    -pwfile \\.\PIPE\NAME -P 22 demo.example.net
#                       (its password served once from that named pipe)
#   KeePass:            launcher.exe -ssh alice@keepass.example.org
#   a key session:      launcher.exe -load "Demo Key"  (its key file needs no passphrase)
# against a demo saved session in the build's private Wine prefix, with a stand-in ttermpro.exe
# that records the command line and show state it was given.
set -euo pipefail
cd "$(dirname "$0")/.."

. scripts/logging.sh

bash scripts/setup.sh
build_log=$log_dir/demo-build.log
echo "build: launcher.exe, hostkeys.exe and the stand-ins for Windows; full log in $build_log"
if ! build_preset windows "$build_log" --target launcher hostkeys standin_terminal pipe_server; then
  echo "build: FAILED"
  show_log_tail "$build_log" 40
  exit 1
fi

build=build/windows
wine_run="$build/wine-run.sh"
[ -d "$build/wineprefix/drive_c" ] || xvfb-run -a "$wine_run" wineboot -i >/dev/null 2>&1

# The demo saved session, written the way the terminal client stores it: blanks as %20.
session='HKCU\Software\Brackenfold\PuTTY\Sessions\Demo%20Router'
add() { "$wine_run" reg add "$session" /v "$1" /t "$2" /d "$3" /f >/dev/null 2>&1; }
add Protocol REG_SZ ssh
add HostName REG_SZ demo.example.net
add UserName REG_SZ operator
add PortNumber REG_DWORD 2222

# launcher.exe beside the stand-in terminal, as it would stand in the terminal's folder.
demo="$build/demo"
rm -rf "$demo"
mkdir -p "$demo/TeraTerm 5" "$demo/records"
cp "$build/bin/launcher.exe" "$demo/TeraTerm 5/launcher.exe"
cp "$build/bin/standin_terminal.exe" "$demo/TeraTerm 5/ttermpro.exe"
STANDIN_RECORD_DIR=$(WINEPREFIX="$PWD/$build/wineprefix" winepath -w "$demo/records" 2>/dev/null)
export STANDIN_RECORD_DIR

# Runs the launcher with the given arguments (shown as the caller writes them) and shows what
# the stand-in terminal received. Wine's own messages go to /dev/null: only the launcher's
# results are shown.
run_caller() {
  local caller=$1 shown=$2
  shift 2
  local record="$demo/records/ttermpro.exe.record"
  rm -f "$record"
  echo
  echo "== $caller"
  echo "\$ launcher.exe $shown"
  set +e
  "$wine_run" "$demo/TeraTerm 5/launcher.exe" "$@" 2>/dev/null
  local code=$?
  set -e
  echo "exit code: $code (1: the terminal was started)"
  for _ in $(seq 100); do [ -f "$record" ] && break; sleep 0.1; done
  if [ ! -f "$record" ]; then
    echo "the stand-in terminal was not started" >&2
    return 1
  fi
  local module flags show started commandline
  {
    read -r module
    read -r flags
    read -r show
    read -r started
    IFS= read -r commandline || true
  } <"$record"
  echo "ttermpro.exe received: $commandline"
  echo "  show state: $show (STARTUPINFO flags $flags)"
}

run_caller "a session manager: saved session and password" \
  '-load "Demo Router" -pw "demo pass"' -load "Demo Router" -pw "demo pass"

# mRemoteNG writes the password once into a named pipe that it names on the command line.
pipe='\\.\PIPE\demo-mremoteng'
ready="$demo/pipe-ready"
"$wine_run" "$build/bin/pipe_server.exe" "$pipe" "pipe pass" >"$ready" 2>/dev/null &
server=$!
for _ in $(seq 100); do grep -q ready "$ready" 2>/dev/null && break; sleep 0.1; done
run_caller "mRemoteNG: password from a named pipe (it writes \"pipe pass\" once)" \
  "-load \"Default Settings\" -ssh -2 -l ops -pwfile $pipe -P 22 demo.example.net" \
  -load "Default Settings" -ssh -2 -l ops -pwfile "$pipe" -P 22 demo.example.net
wait "$server" || true

run_caller "KeePass: a URL override" "-ssh alice@keepass.example.org" \
  -ssh alice@keepass.example.org

# A saved session with a PuTTY key file that is not encrypted: PuTTY logs in without asking, and
# so does the terminal, with no /ask4passwd.
printf 'PuTTY-User-Key-File-3: ssh-ed25519\r\nEncryption: none\r\nComment: demo\r\n' \
  >"$demo/demo key.ppk"
key_path=$(WINEPREFIX="$PWD/$build/wineprefix" winepath -w "$demo/demo key.ppk" 2>/dev/null)
session='HKCU\Software\Brackenfold\PuTTY\Sessions\Demo%20Key'
add Protocol REG_SZ ssh
add HostName REG_SZ keys.example.net
add UserName REG_SZ deploy
add PublicKeyFile REG_SZ "$key_path"
run_caller "a session with a key file that needs no passphrase" '-load "Demo Key"' \
  -load "Demo Key"

# Last, hostkeys.exe: a host key as PuTTY keeps it once its user accepted it, and hostkeys.exe
# beside the stand-in terminal in a portable TeraTerm folder (portable.ini), where the
# known-hosts file is written; the line that appears there is shown.
echo
echo "== hostkeys.exe: a host key accepted in PuTTY, carried to TeraTerm"
cache='HKCU\Software\Brackenfold\PuTTY\SshHostKeys'
value='ssh-ed25519@2222:server.example'
data='0x71713f58db65394aa30b36ee41b08a93c0fed5984571c1c7e7c945aaab140b56,0x73f675299baa91f4ae27b3f6f62e7dfe025eaa28b15384b7a5bbbe35bf89775b'
"$wine_run" reg delete "$cache" /f >/dev/null 2>&1 || true
"$wine_run" reg add "$cache" /v "$value" /t REG_SZ /d "$data" /f >/dev/null 2>&1
echo "PuTTY's cache: $value = $data"
cp "$build/bin/hostkeys.exe" "$demo/TeraTerm 5/hostkeys.exe"
: >"$demo/TeraTerm 5/portable.ini"
echo '$ hostkeys.exe -quiet'
set +e
"$wine_run" "$demo/TeraTerm 5/hostkeys.exe" -quiet 2>/dev/null
code=$?
set -e
echo "exit code: $code (0: every key carried or already there)"
known="$demo/TeraTerm 5/ssh_known_hosts"
if [ ! -f "$known" ]; then
  echo "no known-hosts file was written" >&2
  exit 1
fi
echo "new line in TeraTerm 5/ssh_known_hosts (ends in CR LF):"
sed 's/\r$//' "$known"
