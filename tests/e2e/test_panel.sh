#!/usr/bin/env bash
# test_panel.sh - the "Control" window used with the mouse as a user uses it (press, a short
# pause, release): clearing "Toggle Moving Sun" freezes the sky and the "Time" field while the
# views keep redrawing; a quick click on its up arrow, the mouse kept still, shows the new value
# at once; with the scene still, the pointer resting on the "Time" field is shown (highlight,
# pointer shape, tooltip) on time and nothing is redrawn after; a wheel notch over it steps it,
# one over a header scrolls the panel;
# "Toggle Wireframe" turns every view to outlines and back; opening a
# rollout grows the window and closing it shrinks it back; "Quit" ends the program with 0.
#
# Controls are found where the panel says it drew them (the layout it writes for tests, see
# tests/e2e/lib.sh); what they do is seen in screenshots of the panel and the views. The rollout
# headers are seen to be shaded by depth.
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

views=(Front Side Perspective)
declare -A view_id
for v in "${views[@]}"; do view_id[$v]=$(wait_window "$v"); done

# Screenshots of the three views as PREFIX-Front.png, ...
shoot_views() {
  local v
  for v in "${views[@]}"; do shot "${view_id[$v]}" "$work/$1-$v.png"; done
}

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

# --- Finding the controls -------------------------------------------------------------------

sleep 1  # the panel has sized itself to its contents
read -r width height0 <<<"$(panel_size)"
mapfile -t headers < <(shown_rollouts)
# "View Controls", "Environment", and inside it "Park" and "Tea party"; only "Environment" open.
[ "${headers[*]}" = ">View Controls|0 >Environment|1 Environment>Park|0 Environment>Tea party|0" ] ||
  fail "the rollouts at start-up are '${headers[*]}'"
read -r _ ty0 _ ty1 <<<"$(control_field Time 4)"
echo "ok: the panel ${width}x$height0 shows the rollouts ${headers[*]}; the \"Time\" field spans y $ty0 to $ty1"

# The "Time" row of a fresh screenshot of the panel, as FILE.
shoot_time_row() {
  window_png "$PANEL_ID" | convert png:- -crop "${width}x$((ty1 - ty0))+0+$ty0" +repage "$1"
}

# --- Rollout headers show their depth ---------------------------------------------------------

# The colour a header is drawn in, 6 pixels in from its right end, on one picture of the panel.
window_png "$PANEL_ID" >"$work/panel.png"
header_rgb() {
  local x0 y0 x1 y1
  read -r x0 y0 x1 y1 <<<"$(control_field "$1" 4)"
  image_pixel "$work/panel.png" $((x1 - 6)) $(((y0 + y1) / 2))
}
luma() { awk '{ print int(0.3 * $1 + 0.59 * $2 + 0.11 * $3) }' <<<"$1"; }
background=$(image_pixel "$work/panel.png" 2 2)
outer=$(header_rgb "View Controls")
inner=$(header_rgb "Park")
[ "$outer" != "$background" ] && [ "$inner" != "$background" ] ||
  fail "a header has the panel's background colour ($background): View Controls $outer, Park $inner"
[ "$(luma "$outer")" -gt "$(luma "$inner")" ] ||
  fail "the top-level header ($outer) is not brighter than the nested one ($inner)"
[ "$(header_rgb Environment)" = "$outer" ] && [ "$(header_rgb "Tea party")" = "$inner" ] ||
  fail "headers of one depth differ: $outer and $(header_rgb Environment), $inner and $(header_rgb "Tea party")"
echo "ok: top-level headers are drawn $outer, nested ones $inner, on a background of $background"

# --- "Toggle Moving Sun": the sky stops, the views go on ------------------------------------

shoot_time_row "$work/time-0.png"
time_moves() {
  shoot_time_row "$work/time-1.png"
  [ "$(pixels "$work/time-0.png")" != "$(pixels "$work/time-1.png")" ]
}
eventually 10 "the \"Time\" field did not change while the sun moves" time_moves

click_control "Toggle Moving Sun"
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
before=$(control_shown Time)
read -r ax ay <<<"$(control_point Time up)"
timeout 5 xdotool mousemove "$ax" "$ay" || fail "could not move the pointer"
sleep 0.5
shoot_time_row "$work/arrow-0.png"
timeout 5 xdotool mousedown 1 sleep 0.05 mouseup 1 || fail "could not click the \"Time\" arrow"
sleep 0.2
shoot_time_row "$work/arrow-1.png"
[ "$(pixels "$work/arrow-0.png")" != "$(pixels "$work/arrow-1.png")" ] ||
  fail "a quick click on the \"Time\" arrow left the row unchanged 0.2 s later, the mouse still"
after=$(control_shown Time)
# The sun stands still: one click is one step up to the next tenth of an hour.
awk -v a="$before" -v b="$after" 'BEGIN { exit !(b > a && b - a <= 0.1005 && b ~ /\.[0-9]00$/) }' ||
  fail "one click on the \"Time\" up arrow went from $before to $after"
park
echo "ok: a quick click on the \"Time\" arrow showed the new value with the mouse kept still ($before to $after)"

# --- Hovering with the scene still ------------------------------------------------------------
# The pointer comes onto the "Time" field in 17 small steps and rests there: the field is drawn
# highlighted, the pointer takes its left-right shape, the tooltip shows within a generous bound
# (its delay is half a second), on the screen; then nothing is redrawn while nothing changes.

frames() { cat "$PANEL_LAYOUT.frames"; }
pointer_is() { panel_layout | grep -qx "pointer|$1||-|$2|-|-|-|-"; }
tooltip_line() { panel_layout | awk -F'|' '$1 == "tooltip"'; }
window_png "$PANEL_ID" >"$work/unhovered.png"
read -r fx fy <<<"$(control_point Time)"
for i in $(seq 17 -1 1); do
  timeout 5 xdotool mousemove $((fx - 2 * i)) $((fy + 2 * i)) || fail "could not move the pointer"
  sleep 0.03
done
timeout 5 xdotool mousemove "$fx" "$fy" || fail "could not move the pointer"
eventually 10 "the pointer at rest on \"Time\" was not seen there with its left-right shape" \
  pointer_is "Environment>Time" left-right
tooltip_shown() { [ -n "$(tooltip_line)" ]; }
eventually 10 "no tooltip came while the pointer rested on \"Time\"" tooltip_shown
read -r tx0 ty0 tx1 ty1 <<<"$(tooltip_line | cut -d'|' -f4)"
crop() { convert "$1" -crop "$((tx1 - tx0))x$((ty1 - ty0))+$tx0+$ty0" +repage "$2"; }
tooltip_on_screen() {
  window_png "$PANEL_ID" >"$work/hovered.png"
  crop "$work/unhovered.png" "$work/tip-0.png"
  crop "$work/hovered.png" "$work/tip-1.png"
  [ "$(pixels "$work/tip-0.png")" != "$(pixels "$work/tip-1.png")" ]
}
eventually 10 "the tooltip's place ($tx0 $ty0 $tx1 $ty1) shows no tooltip on the screen" tooltip_on_screen
read -r x0 y0 x1 y1 <<<"$(control_field Time 4)"
field_px() { image_pixel "$1" $((x0 + 4)) $((y0 + 3)); }
[ "$(field_px "$work/hovered.png")" != "$(field_px "$work/unhovered.png")" ] ||
  fail "the \"Time\" field under the pointer is drawn as it was before ($(field_px "$work/hovered.png"))"
at_rest=$(frames)
sleep 1.5
[ "$(frames)" = "$at_rest" ] || fail "the panel drew $(($(frames) - at_rest)) frames in 1.5 s with nothing changing"
echo "ok: with the scene still, resting on \"Time\" shows the highlight, the left-right pointer and the tooltip; no frame is drawn meanwhile"
park

# --- A wheel notch over "Time" steps it --------------------------------------------------------
before=$(control_shown Time)
read -r fx fy <<<"$(control_point Time)"
timeout 5 xdotool mousemove "$fx" "$fy" click 4 || fail "could not turn the wheel over \"Time\""
eventually 10 "a wheel notch over \"Time\" left it at $before" control_field_is Time 5 differs "$before"
after=$(control_shown Time)
awk -v a="$before" -v b="$after" 'BEGIN { exit !(b > a && b - a <= 0.1005 && b ~ /\.[0-9]00$/) }' ||
  fail "one wheel notch up over \"Time\" went from $before to $after"
echo "ok: a wheel notch over \"Time\" stepped it from $before to $after"
park

# --- "Toggle Wireframe": outlines, and back -------------------------------------------------

# The arrow moved the sun a little: the solid pictures to compare with are taken once the views
# show that and hold still.
views_settled() {
  shoot_views solid
  sleep 0.5
  views_compare same solid
}
eventually 10 "the views did not hold still after the \"Time\" arrow" views_settled

click_control "Toggle Wireframe"
# The frozen views change only if they still redraw.
eventually 10 "the views did not change after \"Toggle Wireframe\" was set" views_compare differ solid
sleep 0.5
shoot_views wire
for v in "${views[@]}"; do
  solid=$(sky_share "$work/solid-$v.png")
  wire=$(sky_share "$work/wire-$v.png")
  # Outlines leave most of what the solid shapes covered showing the sky.
  [ "$wire" -ge $((solid + 50)) ] ||
    fail "\"$v\" in wireframe shows ${wire} per mille sky against ${solid} solid; expected outlines"
  echo "ok: \"$v\" sky ${solid} per mille solid, ${wire} in wireframe"
done

click_control "Toggle Wireframe"
eventually 10 "the views did not return to their solid pictures" views_compare same solid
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
click_control "View Controls"
eventually 10 "the panel did not grow when \"View Controls\" opened" grown
sleep 0.5
mapfile -t open_headers < <(shown_rollouts)
# Its three view rollouts appear, closed.
[ "${#open_headers[@]}" -eq 7 ] && [ "${open_headers[1]}" = "View Controls>Perspective View Control|0" ] ||
  fail "with \"View Controls\" open the rollouts are '${open_headers[*]}'"
read -r _ height1 <<<"$(panel_size)"
echo "ok: opening \"View Controls\" grew the panel from $height0 to $height1 pixels"

click_control "View Controls"
eventually 10 "the panel did not shrink back when \"View Controls\" closed" back_to_start
echo "ok: closing it brought the panel back to $height0 pixels"

# --- Typing into "Time" and leaving with Tab keeps the typing -------------------------------

shoot_views pretype
type_into Time 13 Tab Escape  # Escape closes the field Tab opened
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

# --- The wheel over a header scrolls the panel and steps nothing -----------------------------

# True once the panel's last row, "Quit", lies below its window: there is something to scroll.
quit_below() {
  local y1 ph
  read -r _ _ _ y1 <<<"$(control_field Quit 4)"
  read -r _ _ _ ph <<<"$(panel_geometry)"
  [ "$y1" -gt "$ph" ]
}
for r in "View Controls" "Perspective View Control" "Front View Control" "Side View Control" \
  Park Tree Lamp Sun "Tea party" Teapot Teacup Teaspoon; do
  quit_below && break
  open_rollout "$r"
done
quit_below || fail "with every rollout open, \"Quit\" still lies inside the panel's window: nothing to scroll"
header_top() { control_field "$1" 4 | cut -d' ' -f2; }
values() { panel_layout | awk -F'|' '$3 != "" { print $2 ">" $3 "=" $5 }'; }
values_before=$(values)
top_before=$(header_top "View Controls")
read -r hx hy <<<"$(control_point "View Controls")"
timeout 5 xdotool mousemove "$hx" "$hy" click 5 || fail "could not turn the wheel over \"View Controls\""
scrolled() { [ "$(header_top "View Controls")" -lt "$top_before" ]; }
eventually 10 "a wheel notch down over the header \"View Controls\" did not scroll the panel" scrolled
park
sleep 0.5
[ "$(values)" = "$values_before" ] ||
  fail "the wheel over a header changed a value: $(diff <(echo "$values_before") <(values) | grep '^>' | head -n 3)"
echo "ok: a wheel notch over the header \"View Controls\" scrolled the panel ($top_before to $(header_top "View Controls")) and changed no value"

# Back up by the wheel over a header still in the window, then the groups closed again.
read -r _ _ _ ph <<<"$(panel_geometry)"
visible_header=$(panel_layout | awk -F'|' -v h="$ph" '$1 == "rollout" { split($4, r, " "); if (r[2] >= 0 && r[4] < h) { print $2 ">" $3; exit } }')
[ -n "$visible_header" ] || fail "no rollout header left in the panel's window after scrolling"
read -r hx hy <<<"$(control_point "$visible_header")"
timeout 5 xdotool mousemove "$hx" "$hy" click 4 click 4 || fail "could not turn the wheel back"
at_top() { [ "$(header_top "View Controls")" -eq "$top_before" ]; }
eventually 10 "two wheel notches up over \"$visible_header\" did not scroll the panel back" at_top
park
for r in "View Controls" Park "Tea party"; do close_rollout "$r"; done
eventually 10 "the panel did not shrink back once the groups closed" back_to_start
echo "ok: the wheel back up scrolled the panel to its top; closed again, it is $height0 pixels tall"

# --- "Quit" -------------------------------------------------------------------------------------

sleep 0.5
click_control Quit
expect_exit 0 10
echo "ok: \"Quit\" ended the program with status 0"
echo "PASS"
