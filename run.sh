#!/usr/bin/env bash
# run.sh - installs what is missing, builds the viewer, and starts it.
# Without a display it starts a virtual one (Xvfb), runs the viewer there, saves a screenshot
# of the whole screen every few seconds, and serves that screen to a web browser (x11vnc,
# websockify and noVNC; see scripts/web.sh for what protects it). Ctrl-C, a kill of run.sh,
# the terminal closing or the viewer ending stops all of it.
usage() {
  cat <<'EOF'
Usage: ./run.sh [--no-web] [--listen ADDR] [--port N] [-- arguments for the viewer (GLUT's, e.g. -sync)]
  --no-web       without a display: screenshots only, no browser access
  --listen ADDR  serve the browser page on ADDR instead of 127.0.0.1 (reachable from other
                 machines, unencrypted: prefer an ssh tunnel)
  --port N       first port to try for the browser page (default 6080; the next free one is
                 used when it is taken)
EOF
}
set -euo pipefail
cd "$(dirname "$0")"

web=1
listen=127.0.0.1
first_port=6080
while [ $# -gt 0 ]; do
  case "$1" in
    --) shift; break ;;
    --no-web) web=0 ;;
    --listen) [ $# -ge 2 ] || { echo "run.sh: --listen needs an address" >&2; exit 2; }
      listen=$2; shift ;;
    --listen=*) listen=${1#--listen=} ;;
    --port) [ $# -ge 2 ] || { echo "run.sh: --port needs a number" >&2; exit 2; }
      first_port=$2; shift ;;
    --port=*) first_port=${1#--port=} ;;
    -h | --help) usage; exit 0 ;;
    *) echo "run.sh: unknown option $1 (arguments for the viewer go after --)" >&2; usage >&2; exit 2 ;;
  esac
  shift
done
[ -n "$listen" ] || { echo "run.sh: --listen needs an address" >&2; exit 2; }
if ! [[ "$first_port" =~ ^[0-9]+$ ]] || [ "$first_port" -lt 1 ] || [ "$first_port" -gt 65515 ]; then
  echo "run.sh: --port needs a number from 1 to 65515, not '$first_port'" >&2
  exit 2
fi

./scripts/install-deps.sh
# Only the viewer: the tests and the benchmark are ./test.sh's to build.
./scripts/build.sh teaparty
bin="$PWD/build/teaparty"

if [ -n "${DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi

shot="${TEAPARTY_SCREENSHOT:-$PWD/out/screen.png}"
mkdir -p "$(dirname "$shot")"
# shellcheck source=scripts/xvfb.sh
. ./scripts/xvfb.sh
# shellcheck source=scripts/web.sh
. ./scripts/web.sh
viewer=
stop() {
  if [ -n "$viewer" ]; then
    kill "$viewer" 2>/dev/null || true
    wait "$viewer" 2>/dev/null || true
    viewer=
  fi
  stop_web
  stop_xvfb
}
trap 'stop; exit 130' INT
trap 'stop; exit 143' TERM
# A hang-up: the terminal or its ssh connection gone. Left to the EXIT trap alone, bash runs
# stop from its fatal-signal handler, where waiting for the servers could hang for good (seen:
# 2 of 3 runs stuck in 'wait' with the virtual display still up).
trap 'stop; exit 129' HUP
trap stop EXIT
start_xvfb
"$bin" "$@" &
viewer=$!
echo "run.sh: the viewer runs on the virtual display $DISPLAY"
echo "run.sh: screenshot of the whole screen, every 3 s: $shot"

if [ "$web" -eq 1 ]; then
  if ! web_is_loopback "$listen"; then
    echo "run.sh: WARNING: serving on $listen, not only on this machine: whoever reaches it and" \
      "has the link can drive the viewer, and nothing is encrypted (plain HTTP and WebSocket)." \
      "The default, 127.0.0.1 with an ssh tunnel, is safer." >&2
  fi
  WEB_LISTEN=$listen WEB_PORT_FIRST=$first_port start_web
  [ "$WEB_PORT" -eq "$first_port" ] ||
    echo "run.sh: port $first_port is taken; the browser page is on port $WEB_PORT"
  # The link carries this run's password: it is printed here and stored nowhere else but the
  # run's private folder.
  echo "run.sh: open $WEB_URL"
  if web_is_loopback "$listen"; then
    echo "run.sh: from another machine, first: ssh -N -L $WEB_PORT:127.0.0.1:$WEB_PORT ${USER:-$(id -un)}@$(hostname)"
  fi
fi

while kill -0 "$viewer" 2>/dev/null; do
  sleep 3
  import -window root "$shot.tmp.png" 2>/dev/null && mv -f "$shot.tmp.png" "$shot"
done
status=0
wait "$viewer" || status=$?
viewer=
exit "$status"
