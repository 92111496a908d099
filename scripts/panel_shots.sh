#!/usr/bin/env bash
# panel_shots.sh - pictures of the "Control" panel for the manual: with every rollout closed and
# with every rollout open, on a 96-dpi screen and on a 192-dpi one (Xvfb -dpi 192, a screen
# twice as large), as docs/img/panel-closed-96dpi.png, docs/img/panel-open-96dpi.png and the
# same with 192dpi. Rollouts are opened and closed by clicking their headers, found where the
# toolkit says it drew them (GLUI_LAYOUT_FILE, a channel for tests only).
# Usage: scripts/panel_shots.sh   builds ./build first; TEAPARTY_BUILD=DIR uses DIR instead.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TEAPARTY_BUILD:-}
if [ -z "$build" ]; then
  ./scripts/install-deps.sh
  ./scripts/build.sh teaparty >/dev/null
  build="$PWD/build"
fi
docs="$PWD/docs/img"
mkdir -p "$docs"
work=$(mktemp -d "${TMPDIR:-/tmp}/panel-shots.XXXXXX")
# shellcheck source=xvfb.sh
. scripts/xvfb.sh

viewer_pid=
cleanup() {
  if [ -n "$viewer_pid" ]; then
    kill "$viewer_pid" 2>/dev/null || true
    wait "$viewer_pid" 2>/dev/null || true
  fi
  stop_xvfb 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "panel_shots.sh: $*" >&2
  exit 1
}

export GLUI_LAYOUT_FILE="$work/layout"

# The layout line of the shown rollout with this label ("kind|parent|label|x0 y0 x1 y1|shown|open").
rollout_line() { awk -F'|' -v l="$1" '$1 == "rollout" && $3 == l' "$GLUI_LAYOUT_FILE"; }

# Clicks the header of the shown rollout with this label and waits for the layout to show it
# in the other state.
toggle() {
  local line x0 y0 x1 y1 open i px py
  line=$(rollout_line "$1")
  [ -n "$line" ] || fail "no rollout \"$1\" on screen"
  read -r x0 y0 x1 y1 <<<"$(cut -d'|' -f4 <<<"$line")"
  open=$(cut -d'|' -f6 <<<"$line")
  read -r px py _ _ <<<"$(timeout 5 xwininfo -id "$panel" | awk '/Absolute upper-left X/ {x=$NF}
    /Absolute upper-left Y/ {y=$NF} END {print x, y}')"
  timeout 5 xdotool mousemove $((px + (x0 + x1) / 2)) $((py + (y0 + y1) / 2)) mousedown 1 sleep 0.1 mouseup 1
  for i in $(seq 1 50); do
    [ "$(rollout_line "$1" | cut -d'|' -f6)" != "$open" ] && return 0
    sleep 0.1
  done
  fail "clicking \"$1\" did not toggle it"
}

# Sets every rollout to the state given (1 open, 0 closed), outer ones first when opening.
set_all() {
  local want=$1 label changed=1
  while [ "$changed" -eq 1 ]; do
    changed=0
    while IFS='|' read -r kind _ label _ _ open _; do
      [ "$kind" = rollout ] && [ "$open" != "$want" ] || continue
      toggle "$label"
      changed=1
      break
    done <"$GLUI_LAYOUT_FILE"
  done
}

# The panel alone, once its size has settled, with the pointer away from it.
shoot() {
  local w h
  read -r w h <<<"$(timeout 5 xdotool getdisplaygeometry)"
  timeout 5 xdotool mousemove $((w - 5)) $((h - 5))
  sleep 1.5
  timeout 20 import -window "$panel" "$1" || fail "no screenshot of the panel"
}

for dpi in 96 192; do
  screen=1400x2000x24  # tall enough for the panel with every rollout open
  [ "$dpi" -eq 192 ] && screen=2800x4000x24
  XVFB_SCREEN=$screen XVFB_DPI=$dpi start_xvfb || fail "no virtual display"
  rm -f "$GLUI_LAYOUT_FILE"
  "$build/teaparty" >"$work/viewer.log" 2>&1 &
  viewer_pid=$!
  panel=
  for i in $(seq 1 100); do
    panel=$(timeout 5 xdotool search --onlyvisible --name '^Control$' 2>/dev/null | head -n 1 || true)
    [ -n "$panel" ] && [ -s "$GLUI_LAYOUT_FILE" ] && break
    sleep 0.2
  done
  [ -n "$panel" ] || fail "the \"Control\" window did not appear"
  set_all 0
  shoot "$docs/panel-closed-${dpi}dpi.png"
  set_all 1
  shoot "$docs/panel-open-${dpi}dpi.png"
  kill "$viewer_pid" 2>/dev/null || true
  wait "$viewer_pid" 2>/dev/null || true
  viewer_pid=
  stop_xvfb
  echo "docs/img/panel-closed-${dpi}dpi.png docs/img/panel-open-${dpi}dpi.png"
done
