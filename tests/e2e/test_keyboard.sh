#!/usr/bin/env bash
# test_keyboard.sh - Escape in any view window ends the program with status 0; other keys,
# and Escape typed into the "Control" window, leave it running. In the panel, Shift+Tab (which
# the X keymap makes ISO_Left_Tab) goes back to the previous spinner's field.
. "$(dirname "$0")/lib.sh"
e2e_begin

for title in Front Side Perspective; do
  start_teaparty
  wait_all_windows
  id=$(wait_window "$title")
  type_keys "$id" q Q space Return
  expect_running 1
  type_keys "$id" Escape
  expect_exit 0
  echo "ok: Escape in \"$title\" ends with 0"
done

start_teaparty
wait_all_windows
type_keys "$(wait_window Control)" Escape q
expect_running 1
type_keys "$(wait_window Front)" Escape
expect_exit 0
echo "ok: Escape in \"Control\" does not end the program"

# "Sun Speed" comes right before "Time": Shift+Tab from the typing in "Time" applies it and
# opens "Sun Speed" with its number selected, so what is typed next replaces it.
start_teaparty
wait_all_windows
panel_find
click_control "Toggle Moving Sun"
eventually 10 "\"Toggle Moving Sun\" stayed set" control_field_is "Toggle Moving Sun" 5 same 0
type_into Time 7 shift+Tab
sleep 0.5
timeout 20 xdotool type --delay 60 -- 0.01 || fail "could not type into the panel"
timeout 10 xdotool key Return || fail "could not press Return"
eventually 10 "\"Time\" did not keep 7 at Shift+Tab (shows $(control_shown Time))" \
  control_field_is Time 5 same 7.000
eventually 10 "Shift+Tab did not reach \"Sun Speed\" (it shows $(control_shown 'Sun Speed'))" \
  control_field_is "Sun Speed" 5 same 0.010
echo "ok: Shift+Tab went back from \"Time\" to \"Sun Speed\""
echo "PASS"
