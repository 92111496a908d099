#!/usr/bin/env bash
# test_panel.sh - the "Control" window used with the mouse as a user uses it (press, a short
# pause, release): clearing "Toggle Moving Sun" freezes the sky and the "Time" field while the
# views keep redrawing; a quick click on its up arrow, the mouse kept still, shows the new value
# at once; "Toggle Wireframe" turns every view to outlines and back; opening a
# rollout grows the window and closing it shrinks it back; "Quit" ends the program with 0.
#
# Controls are found in screenshots of the panel rather than at fixed places. Down the panel's
# right edge every rollout header, every spinner's arrow buttons and the Quit button show as
# bands of colour: the headers share the colour of the first band, and the Quit button is the
# lowest. Near the left edge only the top-level rows reach: there "Toggle Wireframe"'s box is
# the band just above the Quit button. Rows lie one header pitch apart, so "Toggle Moving Sun"
# and "Time", the last rows of "Environment", are one and two pitches above "Toggle Wireframe".
. "$(dirname "$0")/lib.sh"
e2e_begin
work=$E2E_WORK

start_teaparty
wait_all_windows
panel_find

# --- Looking at the windows -------------------------------------------------------------------

shot() { window_png "$1" >"$2"; }

# A digest of an image's pixels, to tell two screenshots apart.
pixels() { convert "$1" -depth 8 rgb:- | md5sum | cut -d' ' -f1; }

# Per mille of an image's pixels that have the colour of its top-left corner, the sky.
sky_share() {
  convert "$1" -depth 8 txt:- |
    awk 'NR == 1 { next } NR == 2 { sky = $3 } { n++; if ($3 == sky) s++ } END { print int(1000 * s / n) }'
}

# The panel's width and height now.
panel_size() {
  local w h
  read -r _ _ w h <<<"$(panel_geometry)"
  echo "$w $h"
}

# The centres of bands ("colour top bottom" in, numbers out).
centre() { band_centres | cut -d' ' -f2; }

# Centres of the rollout headers now on the panel, top to bottom.
header_rows() { edge_bands | awk -v c="$header_colour" '$1 == c { print $2 }'; }

views=(Front Side Perspective)
declare -A view_id
for v in "${views[@]}"; do view_id[$v]=$(wait_window "$v"); done

# Screenshots of the three views as PREFIX-Front.png, ...
shoot_views() {
  local v
  for v in "${views[@]}"; do shot "${view_id[$v]}" "$work/$1-$v.png"; done
}

# --- Finding the controls -------------------------------------------------------------------

sleep 1  # the panel has sized itself to its contents
read -r width height0 <<<"$(panel_size)"
right=$((width - 12))
header_colour=$(header_colour)
mapfile -t headers < <(header_rows)
# "View Controls", "Environment", and inside it "Park" and "Tea party".
[ "${#headers[@]}" -eq 4 ] || fail "${#headers[@]} rollout headers at start-up, expected 4"
pitch=$((headers[1] - headers[0]))
quit_row=$(edge_bands | tail -n 1 | cut -d' ' -f2)
read -r wire_colour wire_top wire_bottom <<<"$(panel_bands 12 | tail -n 2 | sed -n 1p)"
wire_row=$(((wire_top + wire_bottom) / 2))
[ "$wire_colour" != "$header_colour" ] && [ "$wire_row" -lt "$quit_row" ] ||
  fail "no \"Toggle Wireframe\" box above \"Quit\" (left edge: $(panel_bands 12 | tr '\n' ';'))"
sun_row=$((wire_row - pitch))
time_row=$((wire_row - 2 * pitch))
# The "Time" row has its arrow buttons at the right edge: the pitch holds down to here.
panel_bands "$right" | centre | grep -x "$time_row" >/dev/null ||
  fail "no spinner at the \"Time\" row y=$time_row (right edge: $(panel_bands "$right" | tr '\n' ';'))"
echo "ok: rows found: headers ${headers[*]}, pitch $pitch, Time $time_row," \
  "Toggle Moving Sun $sun_row, Toggle Wireframe $wire_row, Quit $quit_row"

# The "Time" row of a fresh screenshot of the panel, as FILE.
shoot_time_row() {
  window_png "$PANEL_ID" | convert png:- -crop "${width}x$((pitch - 4))+0+$((time_row - pitch / 2 + 2))" +repage "$1"
}

# --- "Toggle Moving Sun": the sky stops, the views go on ------------------------------------

shoot_time_row "$work/time-0.png"
time_moves() {
  shoot_time_row "$work/time-1.png"
  [ "$(pixels "$work/time-0.png")" != "$(pixels "$work/time-1.png")" ]
}
eventually 10 "the \"Time\" field did not change while the sun moves" time_moves

panel_click 60 "$sun_row"
sleep 1
shoot_time_row "$work/time-2.png"
shoot_views still-1
sleep 2
shoot_time_row "$work/time-3.png"
shoot_views still-2
[ "$(pixels "$work/time-2.png")" = "$(pixels "$work/time-3.png")" ] ||
  fail "the \"Time\" field still changes after \"Toggle Moving Sun\" was cleared"
for v in "${views[@]}"; do
  [ "$(pixels "$work/still-1-$v.png")" = "$(pixels "$work/still-2-$v.png")" ] ||
    fail "\"$v\" still changes after \"Toggle Moving Sun\" was cleared"
done
echo "ok: clearing \"Toggle Moving Sun\" froze the \"Time\" field and all three views"

# --- A quick click on an arrow shows at once, the mouse kept still ---------------------------

# The pointer rests on "Time"'s up arrow first, so that the arrow is drawn hovered in both
# pictures and only the number can tell them apart.
read -r px py _ _ <<<"$(panel_geometry)"
timeout 5 xdotool mousemove $((px + right)) $((py + time_row)) || fail "could not move the pointer"
sleep 0.5
shoot_time_row "$work/arrow-0.png"
timeout 5 xdotool mousedown 1 sleep 0.05 mouseup 1 || fail "could not click the \"Time\" arrow"
sleep 0.2
shoot_time_row "$work/arrow-1.png"
[ "$(pixels "$work/arrow-0.png")" != "$(pixels "$work/arrow-1.png")" ] ||
  fail "a quick click on the \"Time\" arrow left the row unchanged 0.2 s later, the mouse still"
park
echo "ok: a quick click on the \"Time\" arrow showed the new value with the mouse kept still"

# --- "Toggle Wireframe": outlines, and back -------------------------------------------------

# True once every view differs from its screenshot PREFIX-VIEW.png (or, with "same", equals it).
views_compare() {
  local how=$1 prefix=$2 v a b
  for v in "${views[@]}"; do
    shot "${view_id[$v]}" "$work/now-$v.png"
    a=$(pixels "$work/now-$v.png")
    b=$(pixels "$work/$prefix-$v.png")
    if [ "$how" = same ]; then [ "$a" = "$b" ] || return 1; else [ "$a" != "$b" ] || return 1; fi
  done
}

panel_click 60 "$wire_row"
# The frozen views change only if they still redraw.
eventually 10 "the views did not change after \"Toggle Wireframe\" was set" views_compare differ still-2
sleep 0.5
shoot_views wire
for v in "${views[@]}"; do
  solid=$(sky_share "$work/still-2-$v.png")
  wire=$(sky_share "$work/wire-$v.png")
  # Outlines leave most of what the solid shapes covered showing the sky.
  [ "$wire" -ge $((solid + 50)) ] ||
    fail "\"$v\" in wireframe shows ${wire} per mille sky against ${solid} solid; expected outlines"
  echo "ok: \"$v\" sky ${solid} per mille solid, ${wire} in wireframe"
done

panel_click 60 "$wire_row"
eventually 10 "the views did not return to their solid pictures" views_compare same still-2
echo "ok: clearing \"Toggle Wireframe\" brought back the very same solid pictures"

# --- A rollout opening and closing -----------------------------------------------------------

grown() {
  local h
  read -r _ h <<<"$(panel_size)"
  [ "$h" -gt "$height0" ]
}
back_to_start() {
  local h
  read -r _ h <<<"$(panel_size)"
  [ "$h" -eq "$height0" ]
}
panel_click $((width / 2)) "${headers[0]}"
eventually 10 "the panel did not grow when \"View Controls\" opened" grown
sleep 0.5
mapfile -t open_headers < <(header_rows)
# Its three view rollouts appear, closed.
[ "${#open_headers[@]}" -eq 7 ] ||
  fail "${#open_headers[@]} rollout headers with \"View Controls\" open, expected 7"
read -r _ height1 <<<"$(panel_size)"
echo "ok: opening \"View Controls\" grew the panel from $height0 to $height1 pixels"

panel_click $((width / 2)) "${headers[0]}"
eventually 10 "the panel did not shrink back when \"View Controls\" closed" back_to_start
echo "ok: closing it brought the panel back to $height0 pixels"

# --- Typing into "Time" and leaving with Tab keeps the typing -------------------------------

# The field ends where the arrows begin: two arrows a frame height (the pitch less the 4-pixel
# row spacing) and 2 pixels apart each, before the window's 8-pixel padding.
field_x=$((width - 8 - 2 * (pitch - 2) - 40))
shoot_views pretype
read -r px py _ _ <<<"$(panel_geometry)"
timeout 10 xdotool mousemove $((px + field_x)) $((py + time_row)) mousedown 1 sleep 0.1 mouseup 1 ||
  fail "could not click the \"Time\" field"
sleep 0.5
timeout 10 xdotool type --delay 80 13 || fail "could not type into \"Time\""
timeout 5 xdotool key Tab || fail "could not press Tab"
sleep 0.3
timeout 5 xdotool key Escape || fail "could not press Escape"  # closes the field Tab opened
park
eventually 10 "the views did not change after 13 was typed into \"Time\" and Tab pressed" \
  views_compare differ pretype
sleep 0.5
shot "${view_id[Front]}" "$work/typed-Front.png"
sky_rgb() { convert "$1" -crop 1x1+4+4 -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1; }
before=$(sky_rgb "$work/pretype-Front.png")
after=$(sky_rgb "$work/typed-Front.png")
brightness() { printf '%d\n' $((0x${1:1:2} + 0x${1:3:2} + 0x${1:5:2})); }
[ "$(brightness "$after")" -gt $(($(brightness "$before") + 100)) ] ||
  fail "the Front view's sky went from $before to $after after typing 13 into \"Time\"; expected the day's light"
echo "ok: 13 typed into \"Time\" and Tab: the Front sky went from $before to $after"

# --- "Quit" -------------------------------------------------------------------------------------

sleep 0.5
quit_row=$(panel_bands "$right" | tail -n 1 | centre)
panel_click $((width / 2)) "$quit_row"
expect_exit 0 10
echo "ok: \"Quit\" ended the program with status 0"
echo "PASS"
