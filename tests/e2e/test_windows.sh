#!/usr/bin/env bash
# test_windows.sh - after start-up the three 400 x 400 view windows and the "Control" window
# stand where the program puts them, under their titles, and the program keeps running.
. "$(dirname "$0")/lib.sh"
e2e_begin
start_teaparty
wait_all_windows

check_place() {
  local title=$1 want=$2 id got
  id=$(wait_window "$title")
  got=$(window_geometry "$id")
  [ "$got" = "$want" ] || fail "\"$title\": x y width height = $got, expected $want"
}
check_place Front "10 10 400 400"
check_place Side "450 10 400 400"
check_place Perspective "50 470 400 400"

id=$(wait_window Control)
read -r x y w h <<<"$(window_geometry "$id")"
[ "$x $y" = "900 50" ] || fail "\"Control\" at ($x, $y), expected (900, 50)"
[ "$w" -gt 0 ] && [ "$h" -gt 0 ] || fail "\"Control\" has no area: ${w} x ${h}"

count=$(timeout 5 xdotool search --onlyvisible --name '.' | while read -r w; do
  xdotool getwindowname "$w"; done | grep -cxE 'Front|Side|Perspective|Control' || true)
[ "$count" -eq 4 ] || fail "expected exactly one window of each title, found $count"

expect_running 2
echo "PASS"
