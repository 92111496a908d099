# xvfb.sh - sourced helpers that start and stop a private virtual X display.
# start_xvfb sets DISPLAY and XVFB_PID; stop_xvfb ends that server.
# XVFB_SCREEN sets the screen (default 1400x1000x24), XVFB_DPI its density (default Xvfb's own).

start_xvfb() {
  # Xvfb picks a free display number itself and writes it to the file descriptor given with
  # -displayfd once it accepts connections. Choosing a number here instead races with every
  # other script starting a display at the same moment: two servers try the same number, the
  # loser exits, and its caller ends up talking to the winner's display.
  # -noreset: by default the server resets itself each time its last client leaves, and a
  # program started in that moment cannot open the display (tests start one program after
  # another on the same display: about one connection in fifty failed).
  local numfile attempt i n
  numfile=$(mktemp "${TMPDIR:-/tmp}/xvfb-display.XXXXXX")
  for attempt in 1 2 3; do
    : >"$numfile"
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1400x1000x24}" ${XVFB_DPI:+-dpi "$XVFB_DPI"} \
      -nolisten tcp -noreset \
      3>"$numfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    for i in $(seq 1 100); do
      n=$(tr -dc '0-9' <"$numfile")
      if [ -n "$n" ]; then
        # Trust the number only once a client gets through to our server on it: a display
        # left behind by a killed run can still hold that name for connections.
        if kill -0 "$XVFB_PID" 2>/dev/null && timeout 10 xdpyinfo -display ":$n" >/dev/null 2>&1 &&
          kill -0 "$XVFB_PID" 2>/dev/null; then
          rm -f "$numfile"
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
  rm -f "$numfile"
  XVFB_PID=
  echo "xvfb.sh: could not start a virtual display (Xvfb from the xvfb package)" >&2
  return 1
}

stop_xvfb() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}
