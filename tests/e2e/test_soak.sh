#!/usr/bin/env bash
# test_soak.sh - the short soak: two minutes of the real teaparty with the sun moving and random
# input on its "Control" panel (scripts/soak.sh), passing only when the program neither exits
# nor crashes, every action changed what it aimed at, the panel ends as it began, Escape ends
# it with status 0, and its resident memory grows by at most 1 MB after the first minute. The
# seed is printed for a replay.
. "$(dirname "$0")/lib.sh"

: "${TEAPARTY_BIN:?TEAPARTY_BIN must name the teaparty executable}"
export TEAPARTY_BIN

status=0
"$TEAPARTY_SOURCE_DIR/scripts/soak.sh" 2 --max-growth-mb 1 || status=$?
[ "$status" -eq 0 ] || fail "scripts/soak.sh 2 --max-growth-mb 1 exited $status"
echo "PASS: two-minute soak"
