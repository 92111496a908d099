#!/usr/bin/env bash
# xvfb.sh - sourced helpers that start and stop a private virtual X display.
# shellcheck shell=bash
# start_xvfb sets DISPLAY and XVFB_PID; stop_xvfb ends that server.
# XVFB_SCREEN sets the screen (default 1400x1000x24), XVFB_DPI its density (default Xvfb's own).
# XVFB_DIR, when set, is a private folder (mode 700) of the caller's: the display then admits
#   only clients that hold the cookie made for it in XVFB_DIR/xauthority, a file of the user's
#   alone, and XAUTHORITY is exported to name it for every program the caller starts. Without
#   it the display takes any local client (for tests, on a display nobody else is told of).
# A caller that must know of every process started for it (to end them even if it is killed
#   itself) defines child_exec: the server's child process then runs `child_exec PROGRAM ARG...`
#   instead of `exec PROGRAM ARG...`, so the caller can note the child before its program runs.

XVFB_PID=
XVFB_NUMFILE=

# Run in the server's child process: its program through the caller's child_exec, if any.
xvfb_exec() {
  if declare -F child_exec >/dev/null; then child_exec "$@"; else exec "$@"; fi
}

start_xvfb() {
  # Xvfb picks a free display number itself and writes it to the file descriptor given with
  # -displayfd once it accepts connections. Choosing a number here instead races with every
  # other script starting a display at the same moment: two servers try the same number, the
  # loser exits, and its caller ends up talking to the winner's display.
  # -noreset: by default the server resets itself each time its last client leaves, and a
  # program started in that moment cannot open the display (tests start one program after
  # another on the same display: about one connection in fifty failed).
  local n auth=()
  if [ -n "${XVFB_DIR:-}" ]; then
    xvfb_make_cookie "$XVFB_DIR/xauthority" || return 1
    auth=(-auth "$XVFB_DIR/xauthority")
    export XAUTHORITY="$XVFB_DIR/xauthority"
    XVFB_NUMFILE="$XVFB_DIR/display-number"
  else
    XVFB_NUMFILE=$(mktemp "${TMPDIR:-/tmp}/xvfb-display.XXXXXX")
  fi
  for _ in 1 2 3; do
    : >"$XVFB_NUMFILE"
    (xvfb_exec Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1400x1000x24}" ${XVFB_DPI:+-dpi "$XVFB_DPI"} \
      -nolisten tcp -noreset "${auth[@]}") 3>"$XVFB_NUMFILE" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 1 100); do
      n=$(tr -dc '0-9' <"$XVFB_NUMFILE")
      if [ -n "$n" ]; then
        # Trust the number only once a client gets through to our server on it: a display
        # left behind by a killed run can still hold that name for connections. --foreground:
        # timeout otherwise puts the client in a process group of its own, out of reach of a
        # Ctrl-C, and the caller's trap waits for it to its limit (seen: 8 s with a client slow
        # to get its answer); -k: a client that shrugs off SIGTERM is killed.
        if kill -0 "$XVFB_PID" 2>/dev/null && timeout --foreground -k 5 10 xdpyinfo -display ":$n" >/dev/null 2>&1 &&
          kill -0 "$XVFB_PID" 2>/dev/null; then
          rm -f "$XVFB_NUMFILE"
          XVFB_NUMFILE=
          export DISPLAY=":$n"
          return 0
        fi
        break
      fi
      kill -0 "$XVFB_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  done
  rm -f "$XVFB_NUMFILE"
  XVFB_NUMFILE=
  XVFB_PID=
  echo "xvfb.sh: could not start a virtual display (Xvfb from the xvfb package)" >&2
  return 1
}

# Writes a new MIT-MAGIC-COOKIE-1 (128 bits from /dev/urandom) to the authority file $1, mode
# 600, as an entry for any display: the server's number is known only once it runs, and the
# file serves both the server (-auth) and its clients (XAUTHORITY). The cookie goes to xauth on
# its standard input, never on a command line that ps shows.
xvfb_make_cookie() {
  local file=$1 cookie
  cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  if [ ${#cookie} -ne 32 ]; then
    echo "xvfb.sh: could not make a cookie from /dev/urandom" >&2
    return 1
  fi
  rm -f "$file"
  # Family "ffff" (any address) and an empty display number: every display matches.
  if ! (umask 077 && printf 'ffff 0000  0000  0012 4d49542d4d414749432d434f4f4b49452d31 0010 %s\n' \
    "$cookie" | xauth -q -f "$file" nmerge - 2>/dev/null) || ! [ -s "$file" ]; then
    echo "xvfb.sh: could not write the display's cookie to $file (xauth from the xauth package)" >&2
    return 1
  fi
}

stop_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
  # Interrupted while the server was starting: the file its number was to come in.
  if [ -n "${XVFB_NUMFILE:-}" ]; then
    rm -f "$XVFB_NUMFILE"
    XVFB_NUMFILE=
  fi
}

# Run as a command, `scripts/xvfb.sh run CMD [ARG...]` runs CMD on a private display of its own
# (XVFB_SCREEN, XVFB_DPI and XVFB_DIR as above), with DISPLAY naming it, and ends the display
# when CMD ends, with CMD's exit status. test.sh, the sanitizer pass and the end-to-end tests
# all start their displays this way.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  if [ "${1:-}" != run ] || [ $# -lt 2 ]; then
    echo "usage: scripts/xvfb.sh run COMMAND [ARGUMENT...]" >&2
    exit 2
  fi
  shift
  trap stop_xvfb EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  start_xvfb
  status=0
  "$@" || status=$?
  exit "$status"
fi
