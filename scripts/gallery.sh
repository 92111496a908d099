#!/usr/bin/env bash
# gallery.sh - remakes the README's pictures in docs/ from real renders: the scene at night
# with the lamp lit, at dawn, noon and dusk, in wireframe (each the Front, Side and
# Perspective views side by side, from teaparty-snapshot), and docs/panel.png, a screenshot
# of the running viewer on a virtual display with rollouts of the "Control" panel opened by
# clicking them.
# Usage: scripts/gallery.sh    builds ./build first, as run.sh does; with TEAPARTY_BUILD=DIR it
#                              uses the programs already built in DIR instead.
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
docs="$PWD/docs"
work=$(mktemp -d "${TMPDIR:-/tmp}/gallery.XXXXXX")
mkdir -p "$docs"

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

# --- The scene at four hours of its day, and in outline: three views in a row.
# picture | snapshot options
while IFS='|' read -r name options; do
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

# --- The running viewer with the panel's rollouts open, on a virtual display.
# shellcheck source=scripts/xvfb.sh
. ./scripts/xvfb.sh
XVFB_SCREEN=1400x1000x24 start_xvfb
"$viewer" >/dev/null 2>&1 &
viewer_pid=$!

panel_id=
for _ in $(seq 1 100); do
  panel_id=$(xdotool search --onlyvisible --name '^Control$' 2>/dev/null | head -n 1 || true)
  [ -n "$panel_id" ] && break
  sleep 0.2
done
[ -n "$panel_id" ] || { echo "gallery.sh: the \"Control\" window did not appear" >&2; exit 1; }

# The panel's x y width height on the screen.
panel_geometry() {
  xwininfo -id "$panel_id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# A click as a user makes it: press, a short pause, release.
press() {
  xdotool mousemove "$1" "$2" mousedown 1 sleep 0.15 mouseup 1
  sleep 0.3
}

# The pointer parked off the panel, so that no control is drawn highlighted, and time for the
# panel to redraw and resize.
park() {
  xdotool mousemove 1390 990
  sleep 0.6
}

click() {
  press "$1" "$2"
  park
}

# Bands of one colour down the panel's right edge, where every header and every spinner's
# arrow buttons reach and no label does: prints "colour centre_y" per band, top to bottom.
edge_bands() {
  local x y w h
  read -r x y w h <<<"$(panel_geometry)"
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "1x$h+$((x + w - 12))+$y" +repage txt:- |
    awk 'NR > 1 { split($1, p, /[,:]/); c = $3
                  if (c != run) { if (n >= 10) print run, start + int(n / 2); run = c; start = p[2]; n = 0 }
                  n++ }
         END { if (n >= 10) print run, start + int(n / 2) }'
}

# The rollouts in layout order: depth, label, open (1) or closed (0), as the panel builds them.
rollouts=(
  "0|View Controls|0" "1|Perspective View Control|0" "1|Front View Control|0" "1|Side View Control|0"
  "0|Environment|1" "1|Park|0" "2|Tree|0" "2|Lamp|0" "2|Sun|0"
  "1|Tea party|0" "2|Teapot|0" "2|Teacup|0" "2|Teaspoon|0"
)

# Labels of the rollout headers now on the panel, top to bottom: those whose parents are open.
visible_rollouts() {
  local entry depth label open hidden_below=99
  for entry in "${rollouts[@]}"; do
    IFS='|' read -r depth label open <<<"$entry"
    [ "$depth" -gt "$hidden_below" ] && continue
    hidden_below=99
    echo "$label"
    [ "$open" -eq 1 ] || hidden_below=$depth
  done
}

# Opens the rollout with this label by clicking its header.
open_rollout() {
  local label=$1 index header_colour x y w h i
  index=$(visible_rollouts | grep -nx "$label" | cut -d: -f1)
  header_colour=$(edge_bands | head -n 1 | cut -d' ' -f1)  # the first band is always a header
  mapfile -t headers < <(edge_bands | awk -v c="$header_colour" '$1 == c {print $2}')
  if [ "${#headers[@]}" -ne "$(visible_rollouts | wc -l)" ]; then
    echo "gallery.sh: found ${#headers[@]} rollout headers, expected $(visible_rollouts | wc -l)" >&2
    exit 1
  fi
  read -r x y w h <<<"$(panel_geometry)"
  click $((x + w / 2)) $((y + headers[index - 1]))
  for i in "${!rollouts[@]}"; do
    if [[ "${rollouts[i]}" == *"|$label|0" ]]; then rollouts[i]="${rollouts[i]%|0}|1"; fi
  done
}

# Daylight and a still sun: "Toggle Moving Sun", the row below the "Time" spinner, is
# cleared, then "Time" (the second row of arrow buttons) takes 13, typed after a click on its
# value. Keys go to the window under the pointer (there is no window manager), so the pointer
# stays on the panel while typing.
set_time() {
  local header_colour x y w h
  header_colour=$(edge_bands | head -n 1 | cut -d' ' -f1)
  mapfile -t spinners < <(edge_bands | awk -v c="$header_colour" '$1 != c {print $2}')
  read -r x y w h <<<"$(panel_geometry)"
  click $((x + 60)) $((y + 2 * spinners[1] - spinners[0]))
  press $((x + w - 80)) $((y + spinners[1]))
  xdotool type --delay 80 "13"
  xdotool key Return
  park
}

sleep 1
set_time
# As many as fit on the screen without the panel scrolling.
for label in "View Controls" "Perspective View Control" "Park" "Tree" "Tea party" "Teapot"; do
  open_rollout "$label"
done
sleep 1
# The screen down to the lowest window and across to the panel's right edge.
read -r x y w h <<<"$(panel_geometry)"
bottom=$((y + h > 870 ? y + h : 870))
import -window root "$work/screen.png"
convert "$work/screen.png" -crop "$((x + w + 10))x$((bottom + 10))+0+0" +repage "$docs/panel.png"
echo "$docs/panel.png"
