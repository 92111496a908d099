#!/usr/bin/env bash
# test_close.sh - closing any of the four windows (WM_DELETE_WINDOW, as a window manager's close
# button sends it) ends the whole program with status 0.
. "$(dirname "$0")/lib.sh"
e2e_begin

for title in Front Side Perspective Control; do
  start_teaparty
  wait_all_windows
  close_window "$(wait_window "$title")"
  expect_exit 0
  echo "ok: closing \"$title\" ends with 0"
done
echo "PASS"
