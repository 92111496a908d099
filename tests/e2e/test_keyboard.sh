#!/usr/bin/env bash
# test_keyboard.sh - Escape in any view window ends the program with status 0; other keys,
# and Escape typed into the "Control" window, leave it running.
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
echo "PASS"
