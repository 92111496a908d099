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
Usage: ./run.sh [--no-web | --wasm] [--listen ADDR] [--port N] [-- ARGUMENTS]
  --no-web       without a display: screenshots only, no browser access
  --wasm         the viewer built as a static web site (WebAssembly) and served;
                 it then runs in the visitor's browser (docs/web.md)
  --listen ADDR  serve the browser page on ADDR instead of 127.0.0.1
                 (reachable from elsewhere, unencrypted: prefer an ssh tunnel)
  --port N       first port to try for the browser page (default 6080, with
                 --wasm 8000; the next free one is used when it is taken)
  -- ARGUMENTS   the rest goes to the viewer (--scene FILE, GLUT's -sync, ...)
The viewer runs in the folder run.sh is started in: paths after -- and what
Ctrl+S and Ctrl+P save are there. Its arguments are checked before anything
starts.
Environment:
  TEAPARTY_BIN         run this viewer as it is: nothing is installed or built
  TEAPARTY_SCREENSHOT  where the screenshot goes (default out/screen.png in the
                       clone, readable by you alone)
  TEAPARTY_SCREENSHOT_INTERVAL  seconds between screenshots (default 3)
USAGE
}
set -euo pipefail
caller_dir=$PWD
# Not $(dirname ...): a command substitution drops the newlines a folder's name may end in.
case "$0" in */*) cd -- "${0%/*}/" ;; esac

web=1
wasm=0
listen=127.0.0.1
first_port=
port_given=0
while [ $# -gt 0 ]; do
  case "$1" in
    --) shift; break ;;
    --no-web) web=0 ;;
    --wasm) wasm=1 ;;
    --listen) [ $# -ge 2 ] || { echo "run.sh: --listen needs an address" >&2; exit 2; }
      listen=$2; shift ;;
    --listen=*) listen=${1#--listen=} ;;
    --port) [ $# -ge 2 ] || { echo "run.sh: --port needs a number" >&2; exit 2; }
      first_port=$2; port_given=1; shift ;;
    --port=*) first_port=${1#--port=}; port_given=1 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "run.sh: unknown option $1 (arguments for the viewer go after --)" >&2; usage >&2; exit 2 ;;
  esac
  shift
done
[ -n "$listen" ] || { echo "run.sh: --listen needs an address" >&2; exit 2; }
if [ "$wasm" -eq 1 ] && [ "$web" -eq 0 ]; then
  echo "run.sh: --wasm serves a page; --no-web serves none" >&2
  exit 2
fi
# The first port to try: the page's static server and the VNC page have defaults of their own.
if [ "$port_given" -eq 0 ]; then
  if [ "$wasm" -eq 1 ]; then first_port=8000; else first_port=6080; fi
fi
# Decimal whatever the zeros in front ("07100" is 7100, not octal); the digits counted before
# any arithmetic, which would wrap a number too long for it.
port_digits=${first_port#"${first_port%%[!0]*}"}
if ! [[ "$first_port" =~ ^[0-9]+$ ]] || [ ${#port_digits} -gt 5 ] || [ "$((10#0$port_digits))" -lt 1 ] ||
  [ "$((10#0$port_digits))" -gt 65515 ]; then
  echo "run.sh: --port needs a number from 1 to 65515, not '$first_port'" >&2
  exit 2
fi
first_port=$((10#$port_digits))
# websockify reads the path of x11vnc's socket (in the run's private folder, under TMPDIR) from
# its token file a line at a time, split at colons: the page could never connect through such
# a path, so it is refused before anything starts.
if [ "$web" -eq 1 ] && [[ "${TMPDIR:-/tmp}" == *[[:cntrl:]:]* ]]; then
  printf 'run.sh: the browser page cannot be served with a TMPDIR holding a colon or a control character: %q (set another TMPDIR, or use --no-web)\n' "$TMPDIR" >&2
  exit 2
fi
# Seconds, as sleep takes them: digits with at most one point, more than zero, at most an hour.
interval=${TEAPARTY_SCREENSHOT_INTERVAL:-3}
if ! [[ "$interval" =~ ^([0-9]{1,4}(\.[0-9]{0,3})?|\.[0-9]{1,3})$ ]] || ! [[ "$interval" =~ [1-9] ]] ||
  [ "${interval%%.*}" -gt 3600 ] 2>/dev/null; then
  echo "run.sh: TEAPARTY_SCREENSHOT_INTERVAL needs seconds from 0.001 to 3600 (e.g. 3 or 0.5), not '$interval'" >&2
  exit 2
fi

if [ "$wasm" -eq 1 ]; then
  # The page: built to WebAssembly, served as static files until Ctrl-C. The viewer's
  # arguments become the link's address (its options are the page's).
  [ $# -eq 0 ] || { echo "run.sh: --wasm takes no viewer arguments (the page reads them from its address)" >&2; exit 2; }
  ./scripts/build-web.sh
  case "$listen" in 127.* | localhost | ::1 | "[::1]") ;; *)
    echo "run.sh: WARNING: serving the page on $listen, not only on this machine (plain HTTP)." >&2 ;;
  esac
  exec python3 scripts/serve_site.py build/web/www --listen "$listen" --port "$first_port"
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

# The viewer runs in the caller's folder: a relative path after -- and the folder Ctrl+S and
# Ctrl+P save to are where the user started run.sh, not the clone.
if [ -n "${DISPLAY:-}" ]; then
  cd "$caller_dir"
  exec "$bin" "$@"
fi

# A scene file that can be read once only (standard input, a pipe from <(...), a named pipe)
# would reach the check below and leave the viewer nothing: each is read once, here, into a file
# of run.sh's own, unlinked at once, and both are given /dev/fd/N, which opens that file afresh
# from its start each time. Sets KEPT to the argument to hand on for the scene file $1.
keep_stream() {
  local file=$1 copy fd
  KEPT=$1
  [[ "$file" == /* ]] || file="$caller_dir/$file"
  if ! [ -e "$file" ] || [ -f "$file" ] || [ -d "$file" ]; then return 0; fi
  copy=$(mktemp "${TMPDIR:-/tmp}/teaparty-scene.XXXXXX") || return 0
  exec {fd}<>"$copy"
  rm -f -- "$copy"
  # Unreadable: the viewer is given the name, and says what is wrong with it.
  cat -- "$file" 1>&"$fd" 2>/dev/null || return 0
  KEPT=/dev/fd/$fd
}
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --scene) args+=("$1"); shift
      [ $# -eq 0 ] || { keep_stream "$1"; args+=("$KEPT"); shift; } ;;
    --scene=*) keep_stream "${1#--scene=}"; args+=("--scene=$KEPT"); shift ;;
    *) args+=("$1"); shift ;;
  esac
done
set -- ${args[@]+"${args[@]}"}

# The viewer's command line, checked before anything is started for it: a refusal (or --help)
# is then all that is printed, with the viewer's own status.
check_status=0
checked=$(cd "$caller_dir" && "$bin" --check "$@") || check_status=$?
if [ "$check_status" -ne 0 ] || [ -n "$checked" ]; then
  [ -z "$checked" ] || printf '%s\n' "$checked"
  exit "$check_status"
fi

shot="${TEAPARTY_SCREENSHOT:-$PWD/out/screen.png}"
[[ "$shot" == /* ]] || shot="$caller_dir/$shot"
shot_dir=${shot%/*}
shot_dir=${shot_dir:-/}
mkdir -p -- "$shot_dir"
# shellcheck source=scripts/watchdog.sh
. ./scripts/watchdog.sh
# shellcheck source=scripts/xvfb.sh
. ./scripts/xvfb.sh
# shellcheck source=web/web.sh
. ./web/web.sh

private=  # the run's private folder: the display's cookie, the servers' files, the watchdog's list
shot_tmp= # a folder of the run's own beside the screenshot, where each one is taken
viewer=
wm=
# Every child of the run (the display, the window manager, the viewer, the servers) runs its
# program through this, in the child itself: its own pid goes on the watchdog's list before the
# program runs, so that however early run.sh is killed, nothing it started runs unknown. When the
# list is closed already (run.sh is gone or stopping) the child ends instead. Each runs in a
# session of its own: the terminal's Ctrl-C and hang-up reach run.sh, which ends the viewer
# first and then the servers, and not the servers at once (the viewer, its display gone under
# it, would report a lost connection).
child_exec() {
  watchdog_known "$private/children" || exit 1
  exec setsid "$@"
}
# shellcheck disable=SC2317 # run by the traps below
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
  # Whatever is still on the list (a child started in the moment the signal came), the
  # screenshot's folder and the private one; the watchdog then finds nothing left to do.
  [ -z "$private" ] || watchdog_sweep "$private/children"
  private=
}
trap 'stop; exit 130' INT
trap 'stop; exit 143' TERM
# A hang-up: the terminal or its ssh connection gone. Left to the EXIT trap alone, bash runs
# stop from its fatal-signal handler, where waiting for the servers could hang for good (seen:
# 2 of 3 runs stuck in 'wait' with the virtual display still up).
trap 'stop; exit 129' HUP
trap stop EXIT

# A SIGKILL or the out-of-memory killer runs no trap: the watchdog, in a session of its own so
# that Ctrl-C and a hang-up pass it by, ends what is on the list once run.sh is gone. It starts
# before anything else and makes the private folder itself, so that the folder too is known to
# it from the moment it exists.
exec {from_watchdog}< <(exec setsid ./scripts/watchdog.sh "$$" "${TMPDIR:-/tmp}" </dev/null)
IFS= read -r -d '' private <&"$from_watchdog" || private=
exec {from_watchdog}<&-
if [ -z "$private" ] || ! [ -d "$private" ]; then
  echo "run.sh: could not make a private folder in ${TMPDIR:-/tmp}" >&2
  private=
  exit 1
fi
# Each screenshot is taken in a folder of the run's own beside the picture, then renamed over
# it: two runs never share the name, and nobody can plant a link at it beforehand. Its name is
# on the list before the folder exists, and the folder itself (its inode) once it does.
shot_tmp=$(mktemp -u "$shot_dir/.${shot##*/}.XXXXXXXXXX")
if ! watchdog_will_make "$private/children" "$shot_tmp" || ! mkdir -m 700 -- "$shot_tmp" ||
  ! watchdog_made "$private/children" "$shot_tmp"; then
  echo "run.sh: could not make a folder for the screenshots beside $shot" >&2
  exit 1
fi

XVFB_DIR=$private start_xvfb
# A window manager: title bars to move the windows by, and the keyboard where the last click
# was, not wherever the pointer strays (an Escape meant for a panel field would end the viewer
# from a view). Windows keep the places the viewer gives them. Its log goes to the private
# folder, not the user's cache.
(XDG_CACHE_HOME=$private child_exec openbox --sm-disable) </dev/null >"$private/openbox.log" 2>&1 &
wm=$!
# (timeout --foreground -k: as in scripts/xvfb.sh, a Ctrl-C reaches the client too.)
for _ in $(seq 1 100); do
  timeout --foreground -k 5 5 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  kill -0 "$wm" 2>/dev/null || break
  sleep 0.1
done
if ! kill -0 "$wm" 2>/dev/null; then
  echo "run.sh: the window manager (openbox) did not start; the windows have no title bars" >&2
  wm=
fi
(cd "$caller_dir" && child_exec "$bin" "$@") &
viewer=$!
echo "run.sh: the viewer runs on the virtual display $DISPLAY"
echo "run.sh: screenshot of the whole screen, every $interval s: $shot"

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
    echo "run.sh: from another machine, first: ssh -N -L $WEB_PORT:$WEB_HOST:$WEB_PORT ${USER:-$(id -un)}@$(hostname)"
  fi
fi

# Whether the viewer's "Front" window is on the screen. Asked after a screenshot: a window seen
# then was there while it was taken, as closed windows never come back.
viewer_shown() {
  timeout --foreground -k 5 5 xwininfo -name Front 2>/dev/null | grep -q 'Map State: IsViewable'
}
while kill -0 "$viewer" 2>/dev/null; do
  sleep "$interval"
  # Readable by the user alone, like the screen it shows. Should run.sh be killed outright,
  # import ends with it (parent-death signal) and the watchdog removes what it wrote. A
  # screenshot that fails is skipped: the next one may work, and the viewer goes on. One taken
  # without the viewer's windows (it has ended, or not yet opened them) replaces nothing: the
  # picture kept once the viewer has ended is the last that showed it.
  if (umask 077 && exec setpriv --pdeathsig TERM import -window root "$shot_tmp/screen.png") 2>/dev/null &&
    viewer_shown; then
    mv -fT "$shot_tmp/screen.png" "$shot" 2>/dev/null || rm -f "$shot_tmp/screen.png"
  else
    rm -f "$shot_tmp/screen.png"
  fi
done
status=0
wait "$viewer" || status=$?
viewer=
exit "$status"
