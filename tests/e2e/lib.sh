# lib.sh - shared helpers for the end-to-end tests: a private X display, the real teaparty
# started on it, windows found by title, user input, and bounded waits for the exit status.
# Source it from a test_*.sh script; it expects TEAPARTY_BIN (and TEAPARTY_CLOSE_WINDOW for
# close_window) in the environment, as ctest provides them.
#
# Every wait is bounded; every process started here is ended by its pid in e2e_cleanup,
# which runs on exit.

set -euo pipefail

: "${TEAPARTY_BIN:?TEAPARTY_BIN must name the teaparty executable}"
: "${TEAPARTY_SOURCE_DIR:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"

# shellcheck source=../../scripts/xvfb.sh
. "$TEAPARTY_SOURCE_DIR/scripts/xvfb.sh"

TP_PID=
TP_LOG=$(mktemp "${TMPDIR:-/tmp}/teaparty-e2e.XXXXXX")

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$TP_LOG" ]; then
    echo "--- teaparty output ---" >&2
    tail -n 40 "$TP_LOG" >&2
  fi
  exit 1
}

# Ends the program if it still runs, then the display; runs on every exit of the script.
e2e_cleanup() {
  stop_teaparty
  stop_xvfb
  rm -f "$TP_LOG"
}

# Starts a private X server (no window manager, so only our windows are there).
e2e_begin() {
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
  start_xvfb || fail "no virtual display"
}

# Starts teaparty in the background with the given arguments; sets TP_PID.
start_teaparty() {
  : >"$TP_LOG"
  "$TEAPARTY_BIN" "$@" >>"$TP_LOG" 2>&1 &
  TP_PID=$!
}

# Kills the program started by start_teaparty, if it still runs.
stop_teaparty() {
  if [ -n "${TP_PID:-}" ]; then
    kill "$TP_PID" 2>/dev/null || true
    wait "$TP_PID" 2>/dev/null || true
    TP_PID=
  fi
}

is_running() { [ -n "${TP_PID:-}" ] && kill -0 "$TP_PID" 2>/dev/null; }

# Prints the id of the window titled exactly TITLE once it is viewable; fails after
# TIMEOUT seconds (default 20) or if the program ends first.
wait_window() {
  local title=$1 limit=${2:-20} deadline id
  deadline=$((SECONDS + limit))
  while [ "$SECONDS" -lt "$deadline" ]; do
    is_running || fail "teaparty ended before window \"$title\" appeared"
    id=$(timeout 5 xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  fail "window \"$title\" did not appear within ${limit}s"
}

# Waits until all four windows are up.
wait_all_windows() {
  local title
  for title in Front Side Perspective Control; do wait_window "$title" >/dev/null; done
}

# Prints "X Y WIDTH HEIGHT" of a window: its absolute upper-left corner and its size.
window_geometry() {
  timeout 5 xwininfo -id "$1" | awk '
    /Absolute upper-left X:/ {x=$NF} /Absolute upper-left Y:/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF}
    END {print x, y, w, h}'
}

# Gives the window the keyboard focus and types the keys (xdotool key names) through XTEST,
# as a user at the keyboard would.
type_keys() {
  local id=$1
  shift
  timeout 10 xdotool windowfocus --sync "$id" || fail "could not focus window $id"
  timeout 10 xdotool key --delay 50 "$@" || fail "could not type $* into window $id"
}

# Asks the window to close, as a window manager's close button does.
close_window() {
  : "${TEAPARTY_CLOSE_WINDOW:?TEAPARTY_CLOSE_WINDOW must name the close_window helper}"
  timeout 5 "$TEAPARTY_CLOSE_WINDOW" "$1" || fail "could not send WM_DELETE_WINDOW to $1"
}

# Prints the colour of one pixel of a window as "R G B" (0-255), read from a screenshot.
pixel_at() {
  local id=$1 x=$2 y=$3 hex
  hex=$(timeout 10 import -window "$id" -crop "1x1+${x}+${y}" +repage -depth 8 txt:- 2>/dev/null |
    grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1) || true
  [ -n "$hex" ] || fail "could not read pixel ($x, $y) of window $id"
  printf '%d %d %d\n' "0x${hex:1:2}" "0x${hex:3:2}" "0x${hex:5:2}"
}

# Waits up to TIMEOUT seconds (default 20) for the program to end and checks its status.
expect_exit() {
  local want=$1 limit=${2:-20} deadline status
  deadline=$((SECONDS + limit))
  while is_running && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
  is_running && fail "teaparty still runs ${limit}s after it should have ended"
  status=0
  wait "$TP_PID" || status=$?
  TP_PID=
  [ "$status" -eq "$want" ] || fail "teaparty ended with status $status, expected $want"
}

# Checks that the program is still running SECONDS (default 1) from now.
expect_running() {
  sleep "${1:-1}"
  is_running || fail "teaparty ended unexpectedly"
}
