#!/usr/bin/env bash
# test_glui_clicks.sh - fast clicks in the real "Control" window, press and release sent back to
# back as a test tool or a touchpad tap sends them: a click on the first rollout's header opens
# it and the window grows to its contents; a flood of clicks is worked off at once, so a click
# aimed after it shows promptly; a click on "Quit" (the last control) ends with 0.
. "$(dirname "$0")/lib.sh"
e2e_begin

# Clicks the control (its header or button) with no pause between press and release.
fast_click() {
  local x y
  read -r x y <<<"$(control_point "$1")"
  timeout 5 xdotool mousemove "$x" "$y" click 1 || fail "could not click \"$1\""
}

# Waits up to 10 s for the window's height to differ from $2; prints the new height.
wait_height_change() {
  local id=$1 old=$2 deadline h
  deadline=$((SECONDS + 10))
  while [ "$SECONDS" -lt "$deadline" ]; do
    h=$(window_geometry "$id" | awk '{print $4}')
    if [ "$h" != "$old" ]; then
      echo "$h"
      return 0
    fi
    sleep 0.1
  done
  fail "the Control window stayed $old pixels tall"
}

# Waits up to 20 s for the window's size to hold still for a second (the panel sizes itself to
# its contents over its first frames, and again after a rollout opens); prints "WIDTH HEIGHT".
# A resize still to come would otherwise pass for the click's effect.
wait_settled() {
  local id=$1 deadline since last now
  deadline=$((SECONDS + 20))
  last=""
  since=$SECONDS
  while [ "$SECONDS" -lt "$deadline" ]; do
    now=$(window_geometry "$id" | awk '{print $3, $4}')
    if [ "$now" != "$last" ]; then
      last=$now
      since=$SECONDS
    elif [ $((SECONDS - since)) -ge 2 ]; then
      echo "$now"
      return 0
    fi
    sleep 0.2
  done
  fail "the Control window kept changing size for 20s (last $last)"
}

start_teaparty
wait_all_windows
panel_find
id=$PANEL_ID
read -r width height < <(wait_settled "$id")

fast_click "View Controls"
grown=$(wait_height_change "$id" "$height")
[ "$grown" -gt "$height" ] || fail "opening a rollout shrank the window ($height -> $grown)"
echo "ok: a fast click opened \"View Controls\"; the window grew from $height to $grown"

read -r width height < <(wait_settled "$id")
# 2000 clicks as fast as X takes them on "Toggle Moving Sun" (an even number: it ends set), then
# one on "Toggle Wireframe". Worked off a frame at a time, they took minutes.
read -r sx sy <<<"$(control_point "Toggle Moving Sun")"
timeout 120 xdotool mousemove "$sx" "$sy" click --repeat 2000 --delay 1 1 || fail "could not flood the panel"
fast_click "Toggle Wireframe"
eventually 30 "the click on \"Toggle Wireframe\" after a flood did not show" \
  control_field_is "Toggle Wireframe" 5 same 1
eventually 10 "the flood left \"Toggle Moving Sun\" cleared" control_field_is "Toggle Moving Sun" 5 same 1
echo "ok: after 2000 clicks in a burst, a click on \"Toggle Wireframe\" showed"

fast_click Quit
expect_exit 0
echo "ok: a fast click on \"Quit\" ended the program with 0"
echo "PASS"
