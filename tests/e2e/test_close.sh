#!/usr/bin/env bash
# test_close.sh - what other X clients can do to the viewer's four windows, and how it ends:
# closing one (WM_DELETE_WINDOW, as a window manager's close button sends it) ends the whole
# program with status 0; destroying one outright, or cutting the viewer's connection (as xkill
# does), ends it promptly with status 1 and a single line on stderr that says what happened,
# never a hang (destroying "Front" once left it waiting on a lock for good) and never a viewer
# left running without a window (destroying "Control" did).
. "$(dirname "$0")/lib.sh"
e2e_begin

# what is done | to the window | status | the line on stderr (a grep -E pattern), or -
while read -r action title status line; do
  start_teaparty
  wait_all_windows
  id=$(wait_window "$title")
  case "$action" in
    close) close_window "$id" ;;
    destroy | kill) timeout 5 "$TEAPARTY_CLOSE_WINDOW" "--$action" "$id" || fail "could not $action window \"$title\"" ;;
  esac
  expect_exit "$status" 20
  if [ "$line" = - ]; then
    [ ! -s "$TP_LOG" ] || fail "after \"$title\" was $action: unexpected output: $(head -c 300 "$TP_LOG")"
  else
    [ "$(wc -l <"$TP_LOG")" -eq 1 ] && grep -qE "^teaparty: ($line)" "$TP_LOG" ||
      fail "after \"$title\" was $action: not one line matching '$line' but: $(head -c 600 "$TP_LOG")"
  fi
  echo "ok: $action \"$title\" ends with $status"
done <<'EOF_CASES'
close   Front       0 -
close   Side        0 -
close   Perspective 0 -
close   Control     0 -
destroy Front       1 the "Front" window was destroyed|X error: .*; the viewer ends$
destroy Side        1 the "Side" window was destroyed|X error: .*; the viewer ends$
destroy Perspective 1 the "Perspective" window was destroyed|X error: .*; the viewer ends$
destroy Control     1 the "Control" window was destroyed|X error: .*; the viewer ends$
kill    Front       1 the connection to the X display was lost
kill    Control     1 the connection to the X display was lost
EOF_CASES
echo "PASS"
