#!/usr/bin/env bash
# run.sh - installs what is missing, builds the viewer, and starts it.
# Without a display it starts a virtual one (Xvfb) with a window manager, runs the viewer there,
# saves a screenshot of the whole screen every few seconds, and serves that screen to a web
# browser (x11vnc, websockify and noVNC; see web/web.sh for what protects it). The display
# admits only this run's programs (a cookie in the run's private folder). Ctrl-C, a kill of
# run.sh, even SIGKILL (a watchdog outlives it), the terminal closing or the viewer ending stops
# all of it and removes the private folder.
usage() {
  cat <<'USAGE'
Usage: ./run.sh [--no-web] [--listen ADDR] [--port N] [-- arguments for the viewer (e.g. --scene FILE, or GLUT's -sync)]
  --no-web       without a display: screenshots only, no browser access
  --listen ADDR  serve the browser page on ADDR instead of 127.0.0.1 (reachable from other
                 machines, unencrypted: prefer an ssh tunnel)
  --port N       first port to try for the browser page (default 6080; the next free one is
                 used when it is taken)
Environment:
  TEAPARTY_BIN         run this viewer as it is: nothing is installed or built
  TEAPARTY_SCREENSHOT  where the screenshot goes (default out/screen.png, readable by you alone)
USAGE
}
set -euo pipefail
caller_dir=$PWD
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

if [ -n "${TEAPARTY_BIN:-}" ]; then
  # A viewer built elsewhere (a sanitized one, for the tests): run as it is, ./build untouched.
  bin=$TEAPARTY_BIN
  [[ "$bin" == /* ]] || bin="$caller_dir/$bin"
  if ! [ -f "$bin" ] || ! [ -x "$bin" ]; then
    echo "run.sh: TEAPARTY_BIN names no program that can be run: $TEAPARTY_BIN" >&2
    exit 2
  fi
else
  ./scripts/install-deps.sh run
  # Only the viewer: the tests and the benchmark are ./test.sh's to build.
  ./scripts/build.sh teaparty
  bin="$PWD/build/teaparty"
fi

if [ -n "${DISPLAY:-}" ]; then
  exec "$bin" "$@"
fi

shot="${TEAPARTY_SCREENSHOT:-$PWD/out/screen.png}"
[[ "$shot" == /* ]] || shot="$caller_dir/$shot"
mkdir -p "$(dirname "$shot")"
shot_tmp="$shot.tmp.png"
# shellcheck source=scripts/xvfb.sh
. ./scripts/xvfb.sh
# shellcheck source=web/web.sh
. ./web/web.sh

private=  # the run's private folder: the display's cookie, the servers' files, the watchdog's list
viewer=
wm=
# Each process started for the run goes on the watchdog's list, with its start time.
started_child() {
  local pid=$1 stat
  stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 0
  stat=${stat##*) }
  # shellcheck disable=SC2086 # the fields are words
  set -- $stat
  [ -z "$private" ] || echo "pid $pid ${20}" >>"$private/children"
}
stop() {
  trap '' INT TERM HUP
  if [ -n "$viewer" ]; then
    kill "$viewer" 2>/dev/null || true
    wait "$viewer" 2>/dev/null || true
    viewer=
  fi
  stop_web
  if [ -n "$wm" ]; then
    kill "$wm" 2>/dev/null || true
    wait "$wm" 2>/dev/null || true
    wm=
  fi
  stop_xvfb
  rm -f "$shot_tmp"
  # The watchdog's list goes with the folder: it then has nothing left to do.
  [ -z "$private" ] || rm -rf "$private"
  private=
}
trap 'stop; exit 130' INT
trap 'stop; exit 143' TERM
# A hang-up: the terminal or its ssh connection gone. Left to the EXIT trap alone, bash runs
# stop from its fatal-signal handler, where waiting for the servers could hang for good (seen:
# 2 of 3 runs stuck in 'wait' with the virtual display still up).
trap 'stop; exit 129' HUP
trap stop EXIT

private=$(mktemp -d "${TMPDIR:-/tmp}/teaparty-run.XXXXXX")
chmod 700 "$private"
printf 'path %s\npath %s\n' "$shot_tmp" "$private" >"$private/children"
# A SIGKILL or the out-of-memory killer runs no trap: the watchdog, in a session of its own so
# that Ctrl-C and a hang-up pass it by, ends what is on the list once run.sh is gone.
setsid ./scripts/watchdog.sh "$$" "$private/children" </dev/null >/dev/null 2>&1 &

XVFB_DIR=$private start_xvfb
# A window manager: title bars to move the windows by, and the keyboard where the last click
# was, not wherever the pointer strays (an Escape meant for a panel field would end the viewer
# from a view). Windows keep the places the viewer gives them. Its log goes to the private
# folder, not the user's cache.
XDG_CACHE_HOME=$private openbox --sm-disable </dev/null >"$private/openbox.log" 2>&1 &
wm=$!
started_child "$wm"
for _ in $(seq 1 100); do
  timeout 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$wm" 2>/dev/null; then
  echo "run.sh: the window manager (openbox) did not start; the windows have no title bars" >&2
  wm=
fi
"$bin" "$@" &
viewer=$!
started_child "$viewer"
echo "run.sh: the viewer runs on the virtual display $DISPLAY"
echo "run.sh: screenshot of the whole screen, every 3 s: $shot"

if [ "$web" -eq 1 ]; then
  if ! web_is_loopback "$listen"; then
    echo "run.sh: WARNING: serving on $listen, not only on this machine: whoever reaches it and" \
      "has the link can drive the viewer, and nothing is encrypted (plain HTTP and WebSocket)." \
      "The default, 127.0.0.1 with an ssh tunnel, is safer." >&2
  fi
  WEB_TMPDIR=$private WEB_LISTEN=$listen WEB_PORT_FIRST=$first_port start_web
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
  # Readable by the user alone, like the screen it shows. Should run.sh be killed outright,
  # import ends with it (parent-death signal) and the watchdog removes what it wrote.
  (umask 077 && exec setpriv --pdeathsig TERM import -window root "$shot_tmp") 2>/dev/null &&
    mv -f "$shot_tmp" "$shot"
done
status=0
wait "$viewer" || status=$?
viewer=
exit "$status"
