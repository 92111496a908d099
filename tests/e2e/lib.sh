# lib.sh - the end-to-end helpers, one copy for every test in tests/e2e/ still written in bash
# (the Python ones use the teaparty_e2e package): a private X display, the program started and
# ended by its pid, windows found by title and their places, input as
# a user gives it, pictures of windows read as pixels, the "Control"
# panel's controls found from the layout it writes for tests, and bounded waits.
#
# Use: `. tests/e2e/lib.sh`, then e2e_begin (the display, the work folder, the clean-up at
# exit). start_teaparty needs TEAPARTY_BIN; close_window needs TEAPARTY_CLOSE_WINDOW (ctest
# provides both). A script with more to clean up at exit defines e2e_cleanup_hook.
#
# A helper that cannot do its job calls fail, and fail ends the script that sourced this file,
# from wherever it is called. In the script's own shell it prints the message (and the
# program's last output) and exits 1; the EXIT trap cleans up. Inside $(...), a pipeline or
# <(...) an exit would end only that subshell, and the caller would go on with an empty value.
# So there fail first sends SIGUSR1 to every shell from its parent up to the script's ($$,
# which every subshell keeps): a subshell starts with the signal's default action and ends at
# once; the script's shell has the USR1 trap set below, which bash runs as soon as the command
# under way returns, before the next one, and which exits 1. The order matters: the script is
# signalled before any subshell ends, so the command that is waiting on them cannot complete
# without the trap. Callers need no check of their own after a helper.
#
# Helpers hand results over only as their output or in the variables named at each; no file
# passes from one helper to another (window pictures go from import to convert in a pipe).
#
# Index: failing and cleaning up; the program; windows; input; pictures; the "Control" panel.

# shellcheck shell=bash
set -euo pipefail

: "${TEAPARTY_SOURCE_DIR:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"
# shellcheck source=../../scripts/xvfb.sh
. "$TEAPARTY_SOURCE_DIR/scripts/xvfb.sh"

E2E_PROGRAM=${E2E_PROGRAM:-teaparty}  # the program's name in messages
E2E_LOG_SED=                          # a sed script its output passes through before it is shown
TP_PID=                               # the program started by start_program
TP_LOG=                               # its output (in E2E_WORK)
E2E_WORK=                             # a folder of the script's, removed at exit
E2E_END=                              # set by program_end
E2E_FAILURES=0                        # counted by record_failure
E2E_TAG=                              # the run tests' TEAPARTY_TEST_TAG (tagged_pids)

# ---- Failing and cleaning up -----------------------------------------------------------------

# Sets E2E_END to how the program ended ("teaparty exited with status 3", "... died of signal
# 11"), or empty while it runs or when none was started. In the script's own shell it collects
# the exit status, so that expect_exit and the clean-up know the program is gone.
program_end() {
  E2E_END=
  [ -n "${TP_PID:-}" ] && ! kill -0 "$TP_PID" 2>/dev/null || return 0
  if [ "$BASHPID" != "$$" ]; then
    E2E_END="$E2E_PROGRAM is gone"
    return 0
  fi
  local status=0
  wait "$TP_PID" 2>/dev/null || status=$?
  TP_PID=
  if [ "$status" -gt 128 ]; then
    E2E_END="$E2E_PROGRAM died of signal $((status - 128))"
  else
    E2E_END="$E2E_PROGRAM exited with status $status"
  fi
}

# Ends the script with "FAIL: message" (and how the program ended, if it did, and its last
# output), from the script's shell or any subshell of it.
fail() {
  local why=$*
  program_end
  [ -z "$E2E_END" ] || why="$why ($E2E_END)"
  echo "FAIL: $why" >&2
  if [ -n "${TP_LOG:-}" ] && [ -s "$TP_LOG" ]; then
    echo "--- $E2E_PROGRAM output ---" >&2
    sed "${E2E_LOG_SED:-}" "$TP_LOG" | tail -n 40 >&2 || true
  fi
  [ "$BASHPID" = "$$" ] || e2e_signal_script
  exit 1
}

# SIGUSR1 to the script's shell, then to every subshell between it and this one.
e2e_signal_script() {
  local pid next
  kill -USR1 "$$" 2>/dev/null || true
  pid=$(awk '/^PPid:/ { print $2 }' "/proc/$BASHPID/status")
  while [ -n "$pid" ] && [ "$pid" -gt 1 ] && [ "$pid" != "$$" ]; do
    next=$(awk '/^PPid:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
    kill -USR1 "$pid" 2>/dev/null || true
    pid=$next
  done
}

# The script's side of a failure in a subshell: the message is out; say whether the program
# ended on the way, and exit.
e2e_subshell_failed() {
  program_end
  [ -z "$E2E_END" ] || echo "FAIL: $E2E_END" >&2
  exit 1
}
trap e2e_subshell_failed USR1

# For a script that goes on after a failed check to report every one: prints the failure and
# counts it in E2E_FAILURES; e2e_verdict ends the script.
record_failure() {
  echo "FAIL: $*" >&2
  E2E_FAILURES=$((E2E_FAILURES + 1))
}
e2e_verdict() {
  [ "$E2E_FAILURES" -eq 0 ] || { echo "$E2E_FAILURES failure(s)" >&2; exit 1; }
  echo "PASS"
}

# Runs at every exit of the script: the script's own hook, the program, the display, the folder.
e2e_cleanup() {
  if declare -F e2e_cleanup_hook >/dev/null; then e2e_cleanup_hook || true; fi
  stop_teaparty
  stop_xvfb
  [ -z "${E2E_WORK:-}" ] || rm -rf "$E2E_WORK"
}

# Sets up the script: clean-up at exit, E2E_WORK, and (without --no-display) a private X
# server with no window manager, so that only our windows are there and DISPLAY names it.
e2e_begin() {
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
  E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/teaparty-e2e.XXXXXX")
  TP_LOG="$E2E_WORK/program.log"
  : >"$TP_LOG"
  PANEL_LAYOUT="$E2E_WORK/panel-layout"
  export GLUI_LAYOUT_FILE=$PANEL_LAYOUT
  [ "${1:-}" = --no-display ] || start_xvfb || fail "no virtual display"
}

# Runs CHECK (a command and its arguments) until it succeeds, at most LIMIT seconds; fails with
# MESSAGE after that, or at once if the program ends meanwhile.
eventually() {
  local limit=$1 message=$2 deadline
  shift 2
  deadline=$((SECONDS + limit))
  until "$@"; do
    [ -z "${TP_PID:-}" ] || is_running || fail "$E2E_PROGRAM ended while waiting: $message"
    [ "$SECONDS" -lt "$deadline" ] || fail "$message (waited ${limit}s)"
    sleep 0.3
  done
}

# The pids of the processes whose environment holds TEAPARTY_TEST_TAG=TAG (default E2E_TAG).
tagged_pids() {
  local tag=${1:-$E2E_TAG}
  [ -n "$tag" ] || fail "tagged_pids: no tag"
  grep -lsz "^TEAPARTY_TEST_TAG=$tag\$" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 || true
}

# Pids of the processes tagged E2E_TAG whose name is NAME (x11vnc, websockify, ...).
tagged_named() {
  local pid
  for pid in $(tagged_pids); do
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$1" ] && echo "$pid"
  done
  return 0
}

# Ends a ./run.sh (RUN_PID, or none) and all it started (tagged E2E_TAG, and with each further
# TAG): run.sh is asked to stop first (SIGTERM, so that it removes its password folder itself),
# then whatever outlives that is killed and a password folder left behind removed. For the
# clean-up after a failed check, which leaves run.sh running.
stop_tagged_run() {
  local run=$1 pid dir dirs=() deadline tag
  shift
  for pid in $(tagged_named x11vnc); do
    dirs+=("$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null | grep -A1 -x -- -passwdfile | tail -n 1 || true)")
  done
  if [ -n "$run" ] && kill -TERM "$run" 2>/dev/null; then
    deadline=$((SECONDS + 10))
    while kill -0 "$run" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.2; done
  fi
  for tag in "$E2E_TAG" "$@"; do
    for pid in $(tagged_pids "$tag"); do kill -KILL "$pid" 2>/dev/null || true; done
  done
  for dir in "${dirs[@]}"; do
    dir=${dir%/*}
    if [[ "$dir" == */teaparty-web.* ]]; then rm -rf "$dir"; fi
    # run.sh's private folder, which holds the password folder and the display's cookie
    dir=${dir%/*}
    if [[ "$dir" == */teaparty-run.* ]]; then rm -rf "$dir"; fi
  done
}

# The display cookie's file of the run tagged E2E_TAG: XAUTHORITY in its viewer's environment
# (run.sh's display admits no client without it); nothing while no viewer runs.
tagged_xauthority() {
  local pid
  for pid in $(tagged_named teaparty); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | sed -n 's/^XAUTHORITY=//p'
    return 0
  done
}

# Sets SNAP to teaparty-snapshot (beside TEAPARTY_BIN, or TEAPARTY_SNAPSHOT_BIN); fails without it.
find_snapshot() {
  : "${TEAPARTY_BIN:?TEAPARTY_BIN must name the teaparty executable}"
  SNAP=${TEAPARTY_SNAPSHOT_BIN:-$(dirname "$TEAPARTY_BIN")/teaparty-snapshot}
  [ -x "$SNAP" ] || fail "no teaparty-snapshot at $SNAP"
}

# Runs teaparty-snapshot with the arguments, for at most SNAP_TIMEOUT seconds (default 120); its
# output goes to E2E_WORK/out.txt and E2E_WORK/err.txt.
snap() { timeout "${SNAP_TIMEOUT:-120}" "$SNAP" "$@" >"$E2E_WORK/out.txt" 2>"$E2E_WORK/err.txt"; }

# ---- The program -----------------------------------------------------------------------------

# Starts the command in the background, its output in TP_LOG; sets TP_PID.
start_program() {
  [ -n "${TP_LOG:-}" ] || fail "start_program before e2e_begin"
  : >"$TP_LOG"
  rm -f "$PANEL_LAYOUT"  # an earlier program's
  "$@" >>"$TP_LOG" 2>&1 &
  TP_PID=$!
}

# Starts teaparty with the given arguments (variables set before the call reach it too).
start_teaparty() {
  : "${TEAPARTY_BIN:?TEAPARTY_BIN must name the teaparty executable}"
  start_program "$TEAPARTY_BIN" "$@"
}

# Kills the program started by start_program, if it still runs.
stop_teaparty() {
  if [ -n "${TP_PID:-}" ]; then
    kill "$TP_PID" 2>/dev/null || true
    wait "$TP_PID" 2>/dev/null || true
    TP_PID=
  fi
}

is_running() { [ -n "${TP_PID:-}" ] && kill -0 "$TP_PID" 2>/dev/null; }

# Waits up to LIMIT seconds for PID, a child of the script's shell, to end, and sets
# EXIT_STATUS to its status; fails with MESSAGE when it still runs then. (A status is read only
# in the shell that started the process, so it comes back in a variable, not as output.)
EXIT_STATUS=
wait_exit() {
  local pid=$1 limit=$2 message=$3 deadline
  deadline=$((SECONDS + limit))
  while kill -0 "$pid" 2>/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || fail "$message"
    sleep 0.1
  done
  EXIT_STATUS=0
  wait "$pid" || EXIT_STATUS=$?
}

# Waits up to LIMIT seconds (default 20) for the program to end with status WANT.
expect_exit() {
  local want=$1 limit=${2:-20}
  [ -n "${TP_PID:-}" ] || fail "expect_exit: no program was started"
  wait_exit "$TP_PID" "$limit" "$E2E_PROGRAM still runs ${limit}s after it should have ended"
  TP_PID=
  [ "$EXIT_STATUS" -eq "$want" ] || fail "$E2E_PROGRAM ended with status $EXIT_STATUS, expected $want"
}

# Checks that the program is still running SECONDS (default 1) from now.
expect_running() {
  sleep "${1:-1}"
  is_running || fail "$E2E_PROGRAM ended unexpectedly"
}

# ---- Windows ---------------------------------------------------------------------------------

# Prints the id of the window titled exactly TITLE once it is viewable; fails after LIMIT
# seconds (default 20) or when the program ends first.
wait_window() {
  local title=$1 limit=${2:-20} deadline id
  deadline=$((SECONDS + limit))
  while [ "$SECONDS" -lt "$deadline" ]; do
    is_running || fail "$E2E_PROGRAM ended before window \"$title\" appeared"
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

# "X Y WIDTH HEIGHT" of the window xwininfo picks with these options (e.g. -id ID, or -display
# D -name TITLE): its absolute upper-left corner and its size. Prints nothing when there is none.
xwininfo_geometry() {
  { timeout 10 xwininfo "$@" 2>/dev/null || true; } | awk '
    /Absolute upper-left X:/ {x=$NF} /Absolute upper-left Y:/ {y=$NF}
    /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF}
    END {if (w != "") print x, y, w, h}'
}

# "X Y WIDTH HEIGHT" of the window with this id; fails when it cannot be read.
window_geometry() {
  local g
  g=$(xwininfo_geometry -id "$1")
  [[ $g =~ ^-?[0-9]+\ -?[0-9]+\ [0-9]+\ [0-9]+$ ]] || fail "could not read the place of window $1"
  echo "$g"
}

# Asks the window to close, as a window manager's close button does.
close_window() {
  : "${TEAPARTY_CLOSE_WINDOW:?TEAPARTY_CLOSE_WINDOW must name the close_window helper}"
  timeout 5 "$TEAPARTY_CLOSE_WINDOW" "$1" || fail "could not send WM_DELETE_WINDOW to $1"
}

# ---- Input -----------------------------------------------------------------------------------

# Gives the window the keyboard focus and types the keys (xdotool key names) through XTEST,
# as a user at the keyboard would.
type_keys() {
  local id=$1
  shift
  timeout 10 xdotool windowfocus --sync "$id" || fail "could not focus window $id"
  timeout 10 xdotool key --delay 50 "$@" || fail "could not type $* into window $id"
}

# A click at (X, Y) of the screen as a user makes it: press, a short pause, release. A script
# may define press_guard X Y to refuse places it must never press (it fails there).
press() {
  if declare -F press_guard >/dev/null; then press_guard "$1" "$2"; fi
  timeout 10 xdotool mousemove "$1" "$2" mousedown 1 sleep 0.15 mouseup 1 ||
    fail "could not click at ($1, $2)"
  sleep 0.3
}

# The pointer parked in the screen's bottom right corner, off every window, so that no control
# is drawn highlighted, and time for the panel to redraw and resize.
park() {
  local w h
  read -r w h <<<"$(timeout 5 xdotool getdisplaygeometry || fail "could not read the screen's size")"
  timeout 5 xdotool mousemove $((w - 10)) $((h - 10)) || fail "could not move the pointer"
  sleep 0.6
}

click() {
  press "$1" "$2"
  park
}

# ---- Pictures --------------------------------------------------------------------------------

# Writes a PNG picture of the window (an id, or root for the whole screen) to standard output.
window_png() {
  timeout 20 import -window "$1" png:- 2>/dev/null || fail "no picture of window $1"
}

# Prints "R G B" (0-255) of the pixel at (X, Y) of an image (a file, or png:- for standard input).
image_pixel() {
  local hex
  hex=$(convert "$1" +repage -crop "1x1+$2+$3" +repage -depth 8 txt:- 2>/dev/null |
    grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 || true)
  [ -n "$hex" ] || fail "could not read pixel ($2, $3) of $1"
  printf '%d %d %d\n' "0x${hex:1:2}" "0x${hex:3:2}" "0x${hex:5:2}"
}

# Prints the colour of one pixel of a window as "R G B" (0-255).
pixel_at() { window_png "$1" | image_pixel png:- "$2" "$3"; }

# ---- The "Control" panel ---------------------------------------------------------------------
# Controls are found where the panel itself says it drew them: every program a script starts
# after e2e_begin writes, after each panel frame that changes it, a line per control on screen
# to GLUI_LAYOUT_FILE (a channel only tests use):
#   kind|parent label|label|x0 y0 x1 y1|shown text|state|down arrow|up arrow|low high
# in panel pixels; state is a rollout's open or a ball's spinning (1 or 0); "-" where a field
# does not apply (GLUI::layout_text in glui/glui.h). A control is named by its label, or by
# "PARENT>LABEL" where the label alone is ambiguous ("Front View Control>Zoom"). So a click
# lands on the control whatever the toolkit's sizes, fonts and colours, and what a control
# shows is read as the user reads it.

PANEL_ID=
PANEL_LAYOUT=  # the layout file (E2E_WORK/panel-layout)

# Waits up to LIMIT seconds (default 20) for the "Control" window and its first layout; sets
# PANEL_ID.
panel_find() {
  local limit=${1:-20}
  PANEL_ID=$(wait_window Control "$limit")
  eventually "$limit" "the panel wrote no layout to $PANEL_LAYOUT" test -s "$PANEL_LAYOUT"
}

# The panel's x y width height on the screen.
panel_geometry() { window_geometry "$PANEL_ID"; }

# The panel's layout lines now.
panel_layout() {
  [ -s "$PANEL_LAYOUT" ] || fail "no panel layout at $PANEL_LAYOUT"
  cat "$PANEL_LAYOUT"
}

# The layout line of the shown control named NAME (LABEL or PARENT>LABEL); fails when none or
# more than one is shown.
control_line() {
  local name=$1 parent= label=$1 lines
  if [[ $name == *'>'* ]]; then parent=${name%%>*} label=${name#*>}; fi
  lines=$(panel_layout | awk -F'|' -v p="$parent" -v l="$label" '$3 == l && (p == "" || $2 == p)')
  [ -n "$lines" ] || fail "no control \"$name\" on the panel"
  [ "$(wc -l <<<"$lines")" -eq 1 ] || fail "more than one \"$name\" on the panel: name its rollout"
  echo "$lines"
}

# Field N (1-based, as above) of the control's line.
control_field() { control_line "$1" | cut -d'|' -f"$2"; }

control_shown() { control_field "$1" 5; }  # what the control shows: "7.320", "1.000 0.000", "1"
control_state() { control_field "$1" 6; }  # a rollout open, a ball spinning: 1 or 0
control_limits() { control_field "$1" 9; } # a clamped spinner's "low high"

# "X Y" on the screen: the centre of the control's PART, rect (default: the header, field,
# pad, ball, box or button), down or up (a spinner's arrows).
control_point() {
  local name=$1 part=${2:-rect} n x0 y0 x1 y1 px py
  case $part in rect) n=4 ;; down) n=7 ;; up) n=8 ;; *) fail "control_point: no part \"$part\"" ;; esac
  read -r x0 y0 x1 y1 <<<"$(control_field "$name" "$n")"
  [[ $x0 =~ ^-?[0-9]+$ ]] || fail "\"$name\" has no $part on the panel"
  read -r px py pw ph <<<"$(panel_geometry)"
  # A panel taller than the screen scrolls: what lies below its window cannot be clicked.
  [ $(((y0 + y1) / 2)) -ge 0 ] && [ $(((y0 + y1) / 2)) -lt "$ph" ] && [ $(((x0 + x1) / 2)) -lt "$pw" ] ||
    fail "\"$name\" lies outside the panel's ${pw}x$ph window (at $x0 $y0 $x1 $y1): close a rollout first"
  echo "$((px + (x0 + x1) / 2)) $((py + (y0 + y1) / 2))"
}

# A press on the control's PART (see control_point) as a user makes it, the pointer left there.
press_control() {
  local x y
  read -r x y <<<"$(control_point "$@")"
  press "$x" "$y"
}

# A click on the control's PART, then the pointer parked.
click_control() {
  press_control "$@"
  park
}

# Clicks the field of spinner NAME, which opens it for typing with its number selected, types
# TEXT (nothing for "") and presses each KEY (xdotool key names: Return, Tab, Escape), 0.3 s
# apart. Keys go to the window under the pointer (there is no window manager), so the pointer
# stays on the field until they are in.
type_into() {
  local name=$1 text=$2
  shift 2
  press_control "$name"
  sleep 0.2
  [ -z "$text" ] || timeout 20 xdotool type --delay 60 -- "$text" || fail "could not type '$text' into \"$name\""
  [ $# -eq 0 ] || timeout 10 xdotool key --delay 300 "$@" || fail "could not press $* in \"$name\""
}

# Succeeds when the control's field N differs from (or, with "same", equals) TEXT.
control_field_is() {
  local name=$1 n=$2 how=$3 text=$4 now
  now=$(control_field "$name" "$n")
  if [ "$how" = same ]; then [ "$now" = "$text" ]; else [ "$now" != "$text" ]; fi
}

# Opens or closes the rollout with this label by clicking its header, and waits until the
# panel shows it so.
toggle_rollout() {
  local name=$1 was
  was=$(control_state "$name")
  click_control "$name"
  eventually 10 "clicking \"$name\" did not open or close it" control_field_is "$name" 6 differs "$was"
}

open_rollout() { [ "$(control_state "$1")" = 1 ] || toggle_rollout "$1"; }
close_rollout() { [ "$(control_state "$1")" = 0 ] || toggle_rollout "$1"; }

# Labels (PARENT>LABEL) of the rollouts on screen, top to bottom, with their state: "name|1".
shown_rollouts() { panel_layout | awk -F'|' '$1 == "rollout" { print $2 ">" $3 "|" $6 }'; }
