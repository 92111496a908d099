# panel_ui.sh - sourced helpers that drive the running viewer's "Control" panel with xdotool as
# a user does, for scripts/gallery.sh and scripts/soak.sh: finding the panel window and its
# place, clicks as press, pause and release, the bands of colour down the panel's right edge
# (where every rollout header and every spinner's arrow buttons reach and no label does), and
# rollout headers found by label from the rollouts' open or closed state.
#
# Before use: DISPLAY set, the viewer started, PANEL_UI_WORK naming a folder for screenshots
# and PANEL_UI_NAME the caller's name for messages. panel_find sets PANEL_ID.

PANEL_ID=

panel_fail() {
  echo "${PANEL_UI_NAME:-panel_ui}: $*" >&2
  exit 1
}

# Waits up to 20 seconds (or the seconds given) for the "Control" window; sets PANEL_ID.
panel_find() {
  local i
  for i in $(seq 1 $((${1:-20} * 5))); do
    PANEL_ID=$(timeout 5 xdotool search --onlyvisible --name '^Control$' 2>/dev/null | head -n 1 || true)
    [ -n "$PANEL_ID" ] && return 0
    sleep 0.2
  done
  panel_fail "the \"Control\" window did not appear"
}

# The panel's x y width height on the screen.
panel_geometry() {
  timeout 5 xwininfo -id "$PANEL_ID" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# A click as a user makes it: press, a short pause, release. A caller may define
# press_guard X Y to refuse places it must never click.
press() {
  if declare -F press_guard >/dev/null; then press_guard "$1" "$2"; fi
  timeout 10 xdotool mousemove "$1" "$2" mousedown 1 sleep 0.15 mouseup 1 || panel_fail "could not click at ($1, $2)"
  sleep 0.3
}

# The pointer parked in the screen's bottom right corner, off every window, so that no control
# is drawn highlighted, and time for the panel to redraw and resize.
park() {
  local w h
  read -r w h <<<"$(timeout 5 xdotool getdisplaygeometry)"
  timeout 5 xdotool mousemove $((w - 10)) $((h - 10)) || panel_fail "could not move the pointer"
  sleep 0.6
}

click() {
  press "$1" "$2"
  park
}

# Bands of one colour at least 10 pixels tall down the panel's right edge, other than the
# panel's background (the colour of its top row, inside the window's padding): prints
# "colour centre_y" per band, top to bottom, y from the panel's top.
edge_bands() {
  local x y w h
  read -r x y w h <<<"$(panel_geometry)"
  timeout 20 import -window root "$PANEL_UI_WORK/screen.png" || panel_fail "no screenshot"
  convert "$PANEL_UI_WORK/screen.png" -crop "1x$h+$((x + w - 12))+$y" +repage txt:- |
    awk 'function flush() { if (n >= 10 && run != bg) print run, start + int(n / 2) }
         NR == 2 { bg = $3 }
         NR > 1 { split($1, p, /[,:]/); c = $3
                  if (c != run) { flush(); run = c; start = p[2]; n = 0 }
                  n++ }
         END { flush() }'
}

# The colour of the rollout headers: the first band is always a header.
header_colour() { edge_bands | head -n 1 | cut -d' ' -f1; }

# Centres of the bands at the right edge that are not headers, top to bottom: every shown
# spinner's arrow buttons and button ("Reset"), and last the "Quit" button.
arrow_rows() {
  local colour
  colour=$(header_colour)
  edge_bands | awk -v c="$colour" '$1 != c {print $2}'
}

# The rollouts in layout order: depth, label, open (1) or closed (0), as the panel builds them.
ROLLOUTS=(
  "0|View Controls|0" "1|Perspective View Control|0" "1|Front View Control|0" "1|Side View Control|0"
  "0|Environment|1" "1|Park|0" "2|Tree|0" "2|Lamp|0" "2|Sun|0"
  "1|Tea party|0" "2|Teapot|0" "2|Teacup|0" "2|Teaspoon|0"
)

# Labels of the rollout headers now on the panel, top to bottom: those whose parents are open.
visible_rollouts() {
  local entry depth label open hidden_below=99
  for entry in "${ROLLOUTS[@]}"; do
    IFS='|' read -r depth label open <<<"$entry"
    [ "$depth" -gt "$hidden_below" ] && continue
    hidden_below=99
    echo "$label"
    [ "$open" -eq 1 ] || hidden_below=$depth
  done
}

# 1 if the rollout with this label is open, else 0.
rollout_open() {
  local entry
  for entry in "${ROLLOUTS[@]}"; do
    [[ "$entry" == *"|$1|"* ]] && { echo "${entry##*|}"; return 0; }
  done
  panel_fail "no rollout \"$1\""
}

# Prints the y (from the panel's top) of the header of the shown rollout with this label.
rollout_row() {
  local label=$1 index colour headers expected
  index=$(visible_rollouts | grep -nx "$label" | cut -d: -f1)
  [ -n "$index" ] || panel_fail "rollout \"$label\" is not shown"
  colour=$(header_colour)
  mapfile -t headers < <(edge_bands | awk -v c="$colour" '$1 == c {print $2}')
  expected=$(visible_rollouts | wc -l)
  [ "${#headers[@]}" -eq "$expected" ] ||
    panel_fail "found ${#headers[@]} rollout headers, expected $expected"
  echo "${headers[index - 1]}"
}

# Opens or closes the rollout with this label by clicking its header.
toggle_rollout() {
  local label=$1 row x y w h i
  row=$(rollout_row "$label")
  read -r x y w h <<<"$(panel_geometry)"
  click $((x + w / 2)) $((y + row))
  for i in "${!ROLLOUTS[@]}"; do
    case "${ROLLOUTS[i]}" in
      *"|$label|0") ROLLOUTS[i]="${ROLLOUTS[i]%|0}|1" ;;
      *"|$label|1") ROLLOUTS[i]="${ROLLOUTS[i]%|1}|0" ;;
    esac
  done
}

open_rollout() { [ "$(rollout_open "$1")" -eq 1 ] || toggle_rollout "$1"; }
close_rollout() { [ "$(rollout_open "$1")" -eq 0 ] || toggle_rollout "$1"; }
