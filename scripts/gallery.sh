#!/usr/bin/env bash
# gallery.sh - remakes the manual's pictures in docs/img/ from real renders: the scene at night
# with the lamp lit, at dawn, noon and dusk, in wireframe (each the Front, Side and
# Perspective views side by side, from teaparty-snapshot), the animated day (docs/img/day.webp:
# the three views tiled, 0 to 24 h, a film from teaparty-snapshot), and docs/img/panel.png, a
# screenshot of the running viewer on a virtual display with rollouts of the "Control" panel
# opened by clicking them.
# Usage: scripts/gallery.sh [NAME]...   builds ./build first, as run.sh does; with
#          TEAPARTY_BUILD=DIR it uses the programs already built in DIR instead. NAMEs (night,
#          dawn, noon, dusk, wireframe, day, panel) remake only those; none remakes all.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TEAPARTY_BUILD:-}
if [ -z "$build" ]; then
  ./scripts/install-deps.sh
  ./scripts/build.sh >/dev/null
  build="$PWD/build"
fi
snapshot="$build/teaparty-snapshot"
viewer="$build/teaparty"
docs="$PWD/docs/img"
mkdir -p "$docs"

# shellcheck source=tests/e2e/lib.sh
. ./tests/e2e/lib.sh
e2e_begin --no-display
work=$E2E_WORK

# Whether the picture called $1 is to be remade.
wanted() {
  [ $# -gt 0 ] || return 1
  local name=$1
  shift
  [ ${#names[@]} -eq 0 ] && return 0
  for n in "${names[@]}"; do [ "$n" = "$name" ] && return 0; done
  return 1
}
names=("$@")
for n in "${names[@]}"; do
  case $n in
    night | dawn | noon | dusk | wireframe | day | panel) ;;
    *) echo "gallery.sh: unknown picture '$n' (night, dawn, noon, dusk, wireframe, day, panel)" >&2; exit 2 ;;
  esac
done

# --- The scene at four hours of its day, and in outline: three views in a row.
# picture | snapshot options
while IFS='|' read -r name options; do
  wanted "$name" || continue
  # shellcheck disable=SC2086  # the options are split on purpose
  "$snapshot" --size 360 --out "$work/$name" $options >/dev/null
  convert "$work/$name/front.png" "$work/$name/side.png" "$work/$name/perspective.png" \
    -bordercolor '#303030' -border 2 +append "$docs/$name.png"
  echo "$docs/$name.png"
done <<'EOF'
night|--time 23
dawn|--time 8.5
noon|--time 14
dusk|--time 19.5
wireframe|--time 14 --wireframe
EOF

# --- The animated day: the three views tiled under captions, a frame every half hour from 0
# to 24 h. 240-pixel views, lossy at quality 80 and 49 frames keep the file near 300 KB, small
# enough for a repository, while the sky, the sun and the lamp still read clearly.
if wanted day; then
  "$snapshot" --tile --size 240 --from 0 --to 24 --frames 49 --frame-ms 150 --quality 80 --out "$work/day" >/dev/null
  cp "$work/day/tiled.webp" "$docs/day.webp"
  echo "$docs/day.webp"
fi
wanted panel || exit 0

# --- The running viewer with the panel's rollouts open, on a virtual display.
XVFB_SCREEN=1400x1000x24 start_xvfb || fail "no virtual display"
TEAPARTY_BIN=$viewer start_teaparty
panel_find

# Daylight and a still sun: "Toggle Moving Sun" cleared, then 13 typed into "Time".
set_time() {
  click_control "Toggle Moving Sun"
  type_into Time 13 Return
  park
  [ "$(control_shown Time)" = 13.000 ] || fail "\"Time\" shows $(control_shown Time) after 13 was typed"
}

sleep 1
set_time
# As many as fit on the screen without the panel scrolling.
for label in "View Controls" "Perspective View Control" "Park" "Tree" "Tea party"; do
  open_rollout "$label"
done
sleep 1
# The screen down to the lowest window and across to the panel's right edge.
read -r x y w h <<<"$(panel_geometry)"
bottom=$((y + h > 870 ? y + h : 870))
window_png root | convert png:- -crop "$((x + w + 10))x$((bottom + 10))+0+0" +repage "$docs/panel.png"
echo "$docs/panel.png"
