#!/usr/bin/env bash
# run.sh - installs what is missing, builds, and starts the teaparty viewer.
# Without a display it starts a virtual one (Xvfb), runs the viewer there and saves a
# screenshot of the whole screen every few seconds. Ctrl-C stops both.
# Usage: ./run.sh [-- arguments for the program (GLUT's, e.g. -sync)]
set -euo pipefail
cd "$(dirname "$0")"
[ "${1:-}" = "--" ] && shift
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
start_xvfb
"$bin" "$@" &
viewer=$!
stop() {
  kill "$viewer" 2>/dev/null || true
  wait "$viewer" 2>/dev/null || true
  stop_xvfb
}
trap 'stop; exit 130' INT TERM
trap stop EXIT
echo "run.sh: the viewer runs on the virtual display $DISPLAY"
echo "run.sh: screenshot of the whole screen, every 3 s: $shot"
while kill -0 "$viewer" 2>/dev/null; do
  sleep 3
  import -window root "$shot.tmp.png" 2>/dev/null && mv -f "$shot.tmp.png" "$shot"
done
wait "$viewer"
