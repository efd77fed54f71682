# Helpers shared by setup.sh, test.sh and demo.sh (sourced, not run): the long output of the
# package manager, CMake, Ninja and CTest goes to log files under build/logs, and the screen
# gets a few lines: what is running, how it ended, how long it took, and on a failure the end
# of the log that tells why.

log_dir=build/logs

# "42 s" or "3 min 07 s", for the seconds since $1 (a value of $SECONDS).
took() {
  local s=$((SECONDS - $1))
  if ((s < 60)); then
    printf '%d s' "$s"
  else
    printf '%d min %02d s' $((s / 60)) $((s % 60))
  fi
}

# Shows the last lines of a log after a failure, and where the whole of it is.
show_log_tail() {
  local log=$1 lines=${2:-25}
  echo "   last $lines lines of $log:"
  tail -n "$lines" "$log" | sed 's/^/   | /'
}

# The terminal's width in columns, for a progress line (80 when it cannot be told).
terminal_width() {
  local cols
  cols=$(stty size </dev/tty 2>/dev/null | cut -d' ' -f2) || true
  ((${cols:-0} > 20)) || cols=80
  echo "$cols"
}

# Copies standard input (a build's output) to the log $1. On a terminal it also keeps Ninja's
# latest "[done/total] ..." line on a single line of the screen, so a long build shows that it
# is moving; elsewhere nothing is printed.
to_log() {
  local log=$1 line cols
  if [ -t 1 ]; then
    cols=$(terminal_width)
    while IFS= read -r line; do
      printf '%s\n' "$line" >&3
      if [[ $line == \[*/*\]* ]]; then
        printf '\r\033[K   %s' "${line:0:cols-4}"
      fi
    done 3>>"$log"
    printf '\r\033[K'
  else
    cat >>"$log"
  fi
}

# Configures and builds a CMake preset with all of the output in the log $2 (replaced); more
# arguments go to the build. Returns the build's status.
build_preset() {
  local preset=$1 log=$2
  shift 2
  mkdir -p "$(dirname "$log")"
  : >"$log"
  cmake --preset "$preset" >>"$log" 2>&1 &&
    cmake --build --preset "$preset" "$@" 2>&1 | to_log "$log"
}
